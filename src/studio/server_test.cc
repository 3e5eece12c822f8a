// The studio's server through cpp-httplib's client, over a real `qz host`:
// the page, /call answering as the session does, every refusal, the set-up
// switch, serialized calls from several threads, and stopping.

#include "studio/server.h"

#include <httplib.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "host/session.h"
#include "qz/qz.h"

namespace qz::studio {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A studio serving on a thread of its own, for one test.
class Running {
 public:
  // Starts the studio completely before the thread exists: port(), folder() and client() are
  // usable once this returns, because the Studio constructor has bound the port by then.
  explicit Running(Options options = {}) {
    // Replaces whatever command the caller set; the other options, such as keep, pass through
    // unchanged.
    options.qz = QZ_BINARY;
    studio_ = std::make_unique<Studio>(std::move(options));
    // Started last because the thread uses studio_ at once. If the Studio constructor throws, no
    // thread has been started that would need joining.
    thread_ = std::thread([this] { studio_->serve(); });
  }
  // stop() must come before join(): serve() runs until it is stopped, so joining first would wait
  // forever. The join must also happen before studio_ is destroyed, since the thread is still
  // inside it, and a std::thread destroyed while joinable ends the process.
  ~Running() {
    studio_->stop();
    thread_.join();
  }
  Studio& studio() { return *studio_; }
  int port() const { return studio_->port(); }
  std::string host() const { return "127.0.0.1:" + std::to_string(port()); }

  // The timeouts, in seconds, turn a server that hangs into a failed test instead of a test run
  // that never ends.
  httplib::Client client() const {
    httplib::Client c("127.0.0.1", port());
    c.set_connection_timeout(5);
    c.set_read_timeout(10);
    return c;
  }
  // POST /call with the studio's own Host and Origin; answers the body.
  std::string call(const std::string& body) const {
    // Each call makes a client, and so a connection, of its own, which lets several threads use
    // this method together. A transport failure comes back as text rather than a crash, so the
    // caller's comparison fails and shows the reason. The status is checked with EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    httplib::Result r = client().Post("/call", {{"Origin", "http://" + host()}}, body, "application/json");
    if (!r) return "no answer: " + httplib::to_string(r.error());
    EXPECT_EQ(r->status, 200) << body << " answered " << r->body;
    return r->body;
  }

 private:
  std::unique_ptr<Studio> studio_;
  std::thread thread_;
};

TEST(StudioServer, ServesThePageAndItsSchema) {
  Running running;
  httplib::Client client = running.client();
  struct Case {
    const char* path;
    const char* type;
  } cases[] = {
      {"/", "text/html; charset=utf-8"},
      {"/index.html", "text/html; charset=utf-8"},
      {"/main.js", "text/javascript; charset=utf-8"},
      {"/studio.css", "text/css; charset=utf-8"},
      {"/protocol.json", "application/json"},
      {"/favicon.ico", "image/svg+xml"},
  };
  for (const Case& c : cases) {
    httplib::Result r = client.Get(c.path);
    ASSERT_TRUE(r) << c.path;
    EXPECT_EQ(r->status, 200) << c.path;
    EXPECT_EQ(r->get_header_value("Content-Type"), c.type) << c.path;
    // rfind with position 0 only matches at the start, so this pins the first directive of the
    // policy and leaves the ones after it free to change.
    EXPECT_EQ(r->get_header_value("Content-Security-Policy").rfind("default-src 'self'", 0), 0u) << c.path;
    EXPECT_FALSE(r->body.empty()) << c.path;
  }
  json schema = json::parse(client.Get("/protocol.json")->body);
  EXPECT_TRUE(schema.contains("effects"));
  EXPECT_TRUE(schema.contains("records"));
}

TEST(StudioServer, CallAnswersAsTheSessionDoes) {
  Running running;
  // Requests whose answers do not depend on the environment, so that a
  // session of this process answers them the same.
  const char* cases[] = {
      R"({"id":1,"call":"session.version"})",
      R"({"id":"x","call":"dorv-board-hints.suggest-move","args":[3,4,"XXX_"]})",
      R"({"id":2,"call":"dorv-board.index->row-column","args":[[{"first":1,"count":8}],3]})",
      R"({"id":3,"call":"nope.nothing"})",
      R"({"id":4,"call":"atrium.select-tab","args":[{"handle":99},0]})",
      R"({"call":"dorv-board.groups-per-side","args":[18446744073709551616]})",
      R"([1,2])",
      R"(not json)",
      "",
  };
  // One local session takes all the cases, in the order the child gets them, so both have the same
  // history when their answers are compared. Among the cases, 18446744073709551616 is 2^64, one
  // more than an unsigned 64-bit integer holds, and the last ones are not valid requests at all.
  host::Session session;
  for (const char* request : cases) EXPECT_EQ(running.call(request), session.call(request)) << request;
  // A body over several lines says the same as on one.
  EXPECT_EQ(running.call("{\n  \"id\": 5,\n  \"call\": \"session.version\"\n}"),
            session.call(R"({"id":5,"call":"session.version"})"));
  // Here the line break is inside a JSON string, where JSON does not allow a raw one. The expected
  // answer is the one an empty request gets.
  EXPECT_EQ(running.call("{\"call\":\"session.\nversion\"}"), session.call(""));
  // The session is the studio's child over the sample library.
  json locations = json::parse(running.call(R"({"call":"db-path.new"})"));
  // The default set-up is quib, so its home folder is home-quib. The state database lies in that
  // folder and the catalog directly in the library, which shows that the child got both paths from
  // the studio.
  EXPECT_EQ(locations["ok"]["state"], (running.studio().folder() / "home-quib" / "Database.sqlite").string());
  EXPECT_EQ(locations["ok"]["catalog"], (running.studio().folder() / "db-quib-catalog.sqlite").string());
}

// The cases aim to break one rule at a time, so that the status tells which check refused. The
// form post, for instance, carries the studio's own Origin, and only its content type can earn the
// 415. The oversized body is 1048577 bytes, one over the limit.
TEST(StudioServer, RefusesOtherPagesMethodsPathsAndSizesAndGoesOn) {
  Running running;
  std::string port = std::to_string(running.port());
  std::string own = "http://127.0.0.1:" + port;
  std::string good = R"({"call":"session.version"})";
  struct Case {
    const char* what;
    const char* method;
    std::string path;
    httplib::Headers headers;
    std::string content_type;
    std::string body;
    int status;
  } cases[] = {
      {"another host name", "POST", "/call", {{"Host", "evil.example:" + port}}, "application/json", good, 403},
      {"a rebound name", "POST", "/call", {{"Host", "127.0.0.1.nip.example:" + port}}, "application/json", good, 403},
      {"another port", "POST", "/call", {{"Host", "127.0.0.1:1"}}, "application/json", good, 403},
      {"another origin", "POST", "/call", {{"Origin", "http://evil.example"}}, "application/json", good, 403},
      {"an opaque origin", "POST", "/call", {{"Origin", "null"}}, "application/json", good, 403},
      {"a form post", "POST", "/call", {{"Origin", own}}, "application/x-www-form-urlencoded", good, 415},
      {"plain text", "POST", "/call", {}, "text/plain", good, 415},
      {"no content type", "POST", "/call", {}, "", good, 415},
      {"a switch from elsewhere", "POST", "/session", {{"Origin", "http://evil.example"}}, "application/json",
       R"({"app":"dorv"})", 403},
      {"a body over 1 MiB", "POST", "/call", {}, "application/json", std::string((1 << 20) + 1, ' '), 413},
      {"GET of /call", "GET", "/call", {}, "", "", 405},
      {"PUT of /call", "PUT", "/call", {}, "application/json", good, 405},
      {"DELETE of /call", "DELETE", "/call", {}, "", "", 405},
      {"OPTIONS of /call", "OPTIONS", "/call", {}, "", "", 405},
      {"POST of the page", "POST", "/", {}, "application/json", good, 405},
      {"another path", "GET", "/etc/passwd", {}, "", "", 404},
      {"another POST path", "POST", "/calls", {}, "application/json", good, 404},
      {"a path outside the page", "GET", "/../CMakeLists.txt", {}, "", "", 404},
      {"a path that is not UTF-8", "GET", "/%FF%FE", {}, "", "", 404},
      {"an origin that is not UTF-8", "POST", "/call", {{"Origin", "http://\xff"}}, "application/json", good, 403},
      {"a bad set-up", "POST", "/session", {}, "application/json", R"({"app":"chess"})", 400},
      {"a set-up that is not JSON", "POST", "/session", {}, "application/json", "{app", 400},
  };
  for (const Case& c : cases) {
    // A new client for each case, so that a connection closed after a refusal cannot disturb the
    // next case.
    httplib::Client client = running.client();
    std::string method = c.method;
    // A method not named in the branches falls through to OPTIONS, so a case with another method
    // needs a branch of its own.
    httplib::Result r = [&] {
      if (method == "GET") return client.Get(c.path.c_str(), c.headers);
      if (method == "POST") return client.Post(c.path.c_str(), c.headers, c.body, c.content_type.c_str());
      if (method == "PUT") return client.Put(c.path.c_str(), c.headers, c.body, c.content_type.c_str());
      if (method == "DELETE") return client.Delete(c.path.c_str(), c.headers);
      return client.Options(c.path.c_str(), c.headers);
    }();
    ASSERT_TRUE(r) << c.what << ": " << httplib::to_string(r.error());
    EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
    // With exceptions off, a body that is not JSON parses to a discarded value. is_object() is
    // false for it, so the check below stops there and fails with the body printed.
    json answer = json::parse(r->body, nullptr, false);
    EXPECT_TRUE(answer.is_object() && answer["error"].is_string() && answer["code"].is_string())
        << c.what << ": " << r->body;
    if (c.status == 405) {
      EXPECT_FALSE(r->get_header_value("Allow").empty()) << c.what;
    }
    // The server goes on serving, and the session is the same.
    EXPECT_NE(running.call(good).find("\"ok\""), std::string::npos) << "after " << c.what;
  }
  // localhost is the studio's own name too; a body of exactly 1 MiB passes.
  httplib::Client client = running.client();
  // Pads the request to the exact limit. The opening is 33 bytes and the closing quote and brace
  // are 2, so 1048576 - 33 - 2 = 1048541 times x bring the total to 1048576. Changing the opening
  // text keeps the total right, as its size is read from the string.
  std::string padded = R"({"call":"session.version","pad":")";
  padded += std::string((1 << 20) - padded.size() - 2, 'x') + "\"}";
  // Host and Origin both say localhost here, and the content type carries a charset parameter,
  // which must not make it count as another type.
  httplib::Result r = client.Post("/call", {{"Host", "localhost:" + port}, {"Origin", "http://localhost:" + port}},
                                  padded, "application/json; charset=utf-8");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200) << r->body;
  EXPECT_NE(r->body.find("\"ok\""), std::string::npos) << r->body;
}

// Six threads make 30 calls each, 180 in all. If two exchanges with the child were mixed up, a
// thread would receive an answer with another call's id.
TEST(StudioServer, CallsFromSeveralThreadsAreSerialized) {
  Running running;
  constexpr int kThreads = 6, kCalls = 30;
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the threads run. The rest may be
    // captured by reference, since the threads are joined before those variables go away.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kCalls; ++i) {
        // Unique over all threads as long as kCalls stays at or below 1000: call 5 of thread 2 has
        // id 2005.
        int id = t * 1000 + i;
        // Alternate a quick call and one with a longer answer.
        std::string call = i % 2 ? R"("call":"session.version")"
                                 : R"("call":"dorv-board.cell-indices-for-columns","args":[3,7])";
        json answer = json::parse(running.call("{\"id\":" + std::to_string(id) + "," + call + "}"), nullptr, false);
        // The order matters: a body that failed to parse is not an object, and the id must not be
        // looked up in it. Failures are only counted here and judged once, after the join.
        if (!answer.is_object() || answer["id"] != id || !answer.contains("ok")) ++mismatches;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(mismatches, 0);
}

TEST(StudioServer, SwitchingTheSetUpStartsAnotherSession) {
  Running running;
  httplib::Client client = running.client();
  // Taken before the switch, to show below that the child was replaced and not merely told of the
  // new set-up.
  int first = running.studio().session_pid();
  httplib::Result r = client.Post("/session", R"({"app":"dorv","edition":"olst","platform":"android"})",
                                  "application/json");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
  json setup = json::parse(r->body);
  EXPECT_EQ(setup["app"], "dorv");
  EXPECT_EQ(setup["edition"], "olst");
  EXPECT_EQ(setup["platform"], "android");
  EXPECT_EQ(json::parse(client.Get("/session")->body)["edition"], "olst");
  EXPECT_NE(running.studio().session_pid(), first);
  EXPECT_EQ(running.call(R"({"call":"scaffold-dorv.has-smart-hints?"})"), R"({"id":null,"ok":false})");
  EXPECT_EQ(running.call(R"({"call":"assets.icon","args":["sofa"]})"), R"({"id":null,"ok":"baseline_weekend_24"})");
  json locations = json::parse(running.call(R"({"call":"db-path.new"})"))["ok"];
  EXPECT_EQ(locations["catalog"], (running.studio().folder() / "db-dorv-olst-catalog.sqlite").string());
  // The edition's library lists the sample's puzzles.
  running.call(R"({"call":"db.new","args":[")" + locations["state"].get<std::string>() + R"("]})");
  // The request names the database as handle 1, which counts on db.new having been the first call
  // in this child to hand out a handle.
  EXPECT_EQ(running.call(R"({"call":"scaffold-dorv.puzzle-exists?","args":[{"handle":1},101]})"),
            R"({"id":null,"ok":true})");
  // Only the app is given, so the edition olst is dropped while android stays. Were the edition
  // kept, the switch would be refused, as quib has none.
  r = client.Post("/session", R"({"app":"quib"})", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(json::parse(r->body)["platform"], "android");
  EXPECT_EQ(running.call(R"({"call":"scaffold.has-smart-hints?"})"), R"({"id":null,"ok":false})");
}

TEST(StudioServer, AnEndedSessionAnswersAnErrorAndTheNextCallStartsAnother) {
  Running running;
  // This guard matters beyond the test: session_pid() answers -1 when no child runs, and kill()
  // with -1 signals every process the user is allowed to signal.
  ASSERT_GT(running.studio().session_pid(), 0);
  kill(running.studio().session_pid(), SIGKILL);
  // Posted directly because Running::call() expects status 200. The call that meets the dead child
  // is answered 502 and not repeated on a new one; the call after it gets the new child.
  httplib::Result r = running.client().Post("/call", R"({"call":"session.version"})", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 502);
  EXPECT_EQ(json::parse(r->body)["code"], "internal");
  EXPECT_EQ(json::parse(running.call(R"({"call":"session.version"})"))["ok"], qz_version());
}

TEST(StudioServer, StopsWithIdleConnectionsOpenAndRemovesItsFolder) {
  // Declared outside the block because it is needed after the studio is gone.
  fs::path folder;
  {
    Running running;
    folder = running.studio().folder();
    // Shows that the folder was really filled, so that its absence later means it was removed.
    ASSERT_TRUE(fs::exists(folder / "db-quib-catalog.sqlite"));
    httplib::Client idle = running.client();
    idle.set_keep_alive(true);
    ASSERT_TRUE(idle.Get("/"));
  }  // stop() and join: a connection kept alive must not hold serve() up
  EXPECT_FALSE(fs::exists(folder));

  // The process id keeps test runs at the same time apart. Clearing the folder first makes sure
  // that the files found at the end come from this run.
  fs::path keep = fs::temp_directory_path() / ("qz-studio-keep-" + std::to_string(getpid()));
  fs::remove_all(keep);
  {
    Options options;
    options.keep = keep.string();
    Running running(options);
    EXPECT_EQ(running.studio().folder(), keep);
  }
  // Checked after the studio has ended: a folder named in keep must survive it, with the library
  // and the home folder, so the test removes it itself.
  EXPECT_TRUE(fs::exists(keep / "db-quib-catalog.sqlite"));
  EXPECT_TRUE(fs::exists(keep / "home-quib"));
  fs::remove_all(keep);
}

}  // namespace
}  // namespace qz::studio
