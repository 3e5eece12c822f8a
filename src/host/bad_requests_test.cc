// Requests that a hostile or broken host might send: each answers a clear
// error and the next request is served, in a session, through `qz host`,
// and through the C ABI on a thread with a phone's small stack.

#include <pthread.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/run_command.h"
#include "host/session.h"
#include "qz/qz.h"

namespace qz::host {
namespace {

// Repeats open and close the same number of times around inner: "[" and "]" at two levels around
// nothing give "[[]]".
std::string nested(const std::string& open, const std::string& inner, const std::string& close, int levels) {
  std::string out;
  for (int i = 0; i < levels; ++i) out += open;
  out += inner;
  for (int i = 0; i < levels; ++i) out += close;
  return out;
}

// The id is null even when the deep part is the id itself: nothing of a request that is refused
// for its depth is echoed.
const std::string kTooDeep = R"({"id":null,"error":"request nests deeper than 128 levels","code":"bad-request"})";
const std::string kNotJson = R"({"id":null,"error":"request is not valid JSON","code":"bad-request"})";
const std::string kNotObject = R"({"id":null,"error":"request is not a JSON object","code":"bad-request"})";
// Handle 1 is the first that a session gives out, so this answer fits only the first database
// opened in a fresh session.
const std::string kServed = R"({"id":"next","ok":{"handle":1}})";

struct Case {
  // May hold raw NUL bytes, which is why some cases are joined from std::string parts: a plain
  // literal would be cut at the first NUL.
  std::string request;
  // The whole response, compared character by character, so the order of its fields counts too.
  std::string response;
};

// Run in order on one session: the first request opens handle 1 and frees
// it, so later ones can use it stale.
std::vector<Case> cases() {
  using std::string;
  return {
      {R"({"id":"next","call":"db.new","args":[":memory:"]})", kServed},
      {R"({"call":"db.free","args":[{"handle":1}]})", R"({"id":null,"ok":true})"},
      // Deep nesting, in args and in id, just over the limit and far over it.
      {R"({"call":"db-path.new","args":)" + nested("[", "", "]", 128) + "}", kTooDeep},
      {R"({"call":"db-path.new","args":[)" + nested(R"({"a":)", "1", "}", 20000) + "]}", kTooDeep},
      {R"({"id":)" + nested("[", "", "]", 128) + R"(,"call":"db-path.new"})", kTooDeep},
      {R"({"id":)" + nested("[", "", "]", 20000) + R"(,"call":"db-path.new"})", kTooDeep},
      {R"({"id":)" + nested("[", "7", "]", 127) + R"(,"call":"db-path.nothing"})",  // at the limit
       R"({"id":)" + nested("[", "7", "]", 127) + R"(,"error":"unknown operation: db-path.nothing","code":"unknown-operation"})"},
      {"[\"[[[[\",\"{{{{\"]", kNotObject},  // brackets inside strings do not count
      {R"({"call":"x","args":[")" + string(200, '[') + R"("]})", R"({"id":null,"error":"unknown operation: x","code":"unknown-operation"})"},
      // Huge numbers.
      {R"({"call":"db.new","args":[1e400]})", kNotJson},
      {R"({"call":"db.new","args":[18446744073709551615]})",
       R"({"id":null,"error":"integer out of range: 18446744073709551615","code":"bad-request"})"},
      {R"({"call":"db.new","args":[99999999999999999999]})",
       R"({"id":null,"error":"db.new: argument path must be text, got floating point","code":"bad-argument","argument":"path","value":1e+20})"},
      {R"({"call":"dorv-board-hints.suggest-move","args":[9223372036854775807,9223372036854775807,""]})",
       R"({"id":null,"error":"unsupported groups-per-side: 9223372036854775806","code":"bad-argument","argument":"title count","value":9223372036854775807})"},
      {R"({"call":"dorv-board-hints.suggest-move","args":[-9223372036854775808,-9223372036854775808,""]})",
       R"({"id":null,"error":"invalid title count: -9223372036854775808","code":"bad-argument","argument":"title count","value":-9223372036854775808})"},
      // NUL bytes and invalid UTF-8.
      {R"({"call":"db-path.new\u0000x"})", R"({"id":null,"error":"unknown operation: db-path.new\u0000x","code":"unknown-operation"})"},
      {string(R"({"call":"db-path.new"})") + '\0' + "garbage", kNotJson},
      {string(R"({"call":"db-path.new"})") + '\0', kNotJson},
      {string(R"({"call":"db-path.new","args":[")") + '\0' + "\"]}", kNotJson},
      {"{\"call\":\"db.new\",\"args\":[\"\xc3\x28\"]}", kNotJson},
      {R"({"call":"db.new","args":["\ud800"]})", kNotJson},
      // Wrong kinds.
      {R"({"call":3})", R"({"id":null,"error":"request has no call","code":"bad-request"})"},
      {R"({"call":"db.new","args":{"path":"x"}})", R"({"id":null,"error":"db.new: args is not a list","code":"bad-request"})"},
      {R"({"call":"db.new","args":[["x"]]})", R"({"id":null,"error":"db.new: argument path must be text, got list","code":"bad-argument","argument":"path","value":["x"]})"},
      {R"({"call":"scaffold.puzzle-exists?","args":["db",1]})",
       R"({"id":null,"error":"scaffold.puzzle-exists?: argument db* is not a handle: db","code":"bad-argument","argument":"db*","value":"db"})"},
      // Stale, negative, huge and malformed handles.
      {R"({"call":"db.step","args":[{"handle":1},"SELECT 1"]})",
       R"({"id":null,"error":"db.step: argument db: handle 1 is not open","code":"not-open","argument":"db","value":{"handle":1}})"},
      {R"({"call":"db.step","args":[{"handle":-1},"SELECT 1"]})",
       R"({"id":null,"error":"db.step: argument db: handle -1 is not open","code":"not-open","argument":"db","value":{"handle":-1}})"},
      {R"({"call":"db.step","args":[{"handle":9223372036854775807},"SELECT 1"]})",
       R"({"id":null,"error":"db.step: argument db: handle 9223372036854775807 is not open","code":"not-open","argument":"db","value":{"handle":9223372036854775807}})"},
      {R"({"call":"db.step","args":[{"handle":1.0},"SELECT 1"]})",
       R"({"id":null,"error":"db.step: argument db is not a handle: {handle: 1.0}","code":"bad-argument","argument":"db","value":{"handle":1.0}})"},
      // Not an object, and nothing at all.
      {R"("db.new")", kNotObject},
      {"null", kNotObject},
      {"[]", kNotObject},
      {"", kNotJson},
      {" \t\r", kNotJson},
      {R"({"call":"db-path.new"} {})", kNotJson},
      // And the session still serves.
      {R"({"id":"next","call":"db.new","args":[":memory:"]})", R"({"id":"next","ok":{"handle":2}})"},
  };
}

TEST(BadRequests, EachAnswersAnErrorAndTheNextIsServed) {
  // One session serves all cases in order, so the stale handle and the final handle 2 depend on
  // the requests before them.
  Session s;
  for (const Case& c : cases()) {
    // Cut to 200 characters, because the deepest requests run to tens of thousands.
    SCOPED_TRACE(c.request.substr(0, 200));
    EXPECT_EQ(s.call(c.request), c.response);
  }
}

TEST(BadRequests, TheHostCommandAnswersTheSame) {
  // The same lines through `qz host`, the empty one included.
  std::string dir = std::filesystem::temp_directory_path() / ("qz-bad-requests-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string input = dir + "/requests.jsonl";
  std::vector<std::string> expected;
  {
    // Binary mode writes the bytes as they are. The block closes the file before the command reads
    // it; otherwise the last lines might still be in the buffer.
    std::ofstream out(input, std::ios::binary);
    for (const Case& c : cases()) {
      // Each request is one line, so no case may contain a newline. The empty request becomes an
      // empty line and must still be answered.
      out << c.request << '\n';
      expected.push_back(c.response);
    }
  }
  testing::RunResult r = testing::run(std::string(QZ_BINARY) + " host < " + input);
  // Removed before the checks, so that a failed ASSERT does not leave the directory behind.
  std::filesystem::remove_all(dir);
  // Bad requests are answered, not fatal: the command still ends with status 0.
  EXPECT_EQ(r.status, 0);
  std::istringstream lines(r.out);
  std::string line;
  for (size_t i = 0; i < expected.size(); ++i) {
    // Stops at the first missing line, since every later one would be missing too.
    ASSERT_TRUE(std::getline(lines, line)) << "no response to line " << i;
    EXPECT_EQ(line, expected[i]) << "line " << i;
  }
  // One response for each request and no more: an extra line would put a host out of step.
  EXPECT_FALSE(std::getline(lines, line)) << "extra response: " << line;
}

// The C ABI on a thread with 512 KB of stack, as a phone's worker thread
// may have: deep nesting must not run it out.
TEST(BadRequests, DeepNestingOnASmallStackThroughTheCAbi) {
  // Shared with the thread without a lock: it is filled before the thread starts, and the
  // responses are read only after the join.
  struct Work {
    std::vector<std::string> requests;
    std::vector<std::string> responses;
  } work;
  // Both depths are well over the limit of 128. Each is tried with arrays in args and with objects
  // in the id, which makes four requests to refuse and one to serve.
  for (int levels : {1500, 20000}) {
    work.requests.push_back(R"({"call":"db-path.new","args":)" + nested("[", "", "]", levels) + "}");
    work.requests.push_back(R"({"id":)" + nested(R"({"a":)", "1", "}", levels) + R"(,"call":"db-path.new"})");
  }
  work.requests.push_back(R"({"id":"next","call":"db.new","args":[":memory:"]})");
  // Captures nothing, so it converts to the plain function pointer that pthread_create() takes;
  // its data comes through the argument.
  auto run = [](void* arg) -> void* {
    Work& w = *static_cast<Work*>(arg);
    qz_session* s = qz_session_new();
    for (const std::string& request : w.requests) {
      // The request ends at its first NUL here, so the cases with raw NUL bytes cannot be sent
      // this way.
      char* response = qz_session_call(s, request.c_str());
      // The text is copied before the response is freed. A null answer is recorded as "NULL", as a
      // string must not be built from a null pointer.
      w.responses.emplace_back(response ? response : "NULL");
      qz_string_free(response);
    }
    qz_session_free(s);
    return nullptr;
  };
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // The size must be set before the thread is created. std::thread has no way to ask for one,
  // hence the pthread calls.
  pthread_attr_setstacksize(&attr, 512 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, run, &work), 0);
  // The thread uses work, which lives in this function, so it must end before the function
  // returns.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  // Checked first, as the loop below uses one index for both and back() needs an element.
  ASSERT_EQ(work.responses.size(), work.requests.size());
  // Every response but the last must be the depth error. The last shows that the same session
  // still opens a database after four refusals.
  for (size_t i = 0; i + 1 < work.responses.size(); ++i) EXPECT_EQ(work.responses[i], kTooDeep) << "request " << i;
  EXPECT_EQ(work.responses.back(), kServed);
}

}  // namespace
}  // namespace qz::host
