// Error answers with their codes and fields, one host road through every
// code a request can meet: in a session, and the same lines through
// `qz host`. The texts are the core's own, unchanged; the code and the
// fields stand after them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/errors.h"
#include "host/json.h"
#include "host/session.h"
#include "testing/fixture.h"
#include "testing/run_command.h"
#include "testing/scoped_env.h"

namespace qz::host {
namespace {

struct Case {
  std::string request;
  std::string response;
};

// Over the sample grid library; handle 1 is the database, 2 a hint menu
// without a puzzle, 3 the library, 4 a query layer freed at once.
std::vector<Case> cases(const std::string& state) {
  const std::string long_text(300, 'x');
  return {
      {R"({"id":1,"call":"db.new","args":[")" + state + R"("]})", R"({"id":1,"ok":{"handle":1}})"},
      {R"({"id":2,"call":"hint.new","args":[{"handle":1}]})", R"({"id":2,"ok":{"handle":2}})"},
      {R"({"id":3,"call":"atrium.new","args":[{"handle":1}]})", R"({"id":3,"ok":{"handle":3}})"},
      {R"({"id":4,"call":"db-sql.new","args":[{"handle":1}]})", R"({"id":4,"ok":{"handle":4}})"},
      {R"({"id":5,"call":"session.free","args":[{"handle":4}]})", R"({"id":5,"ok":null})"},
      // bad-request
      {"not json", R"({"id":null,"error":"request is not valid JSON","code":"bad-request"})"},
      {R"({"id":6,"call":"db.new","args":{"path":"x"}})",
       R"({"id":6,"error":"db.new: args is not a list","code":"bad-request"})"},
      // unknown-operation
      {R"({"id":7,"call":"nomodule.x"})", R"({"id":7,"error":"unknown module: nomodule","code":"unknown-operation"})"},
      {R"({"id":8,"call":"db.nothing"})", R"({"id":8,"error":"unknown operation: db.nothing","code":"unknown-operation"})"},
      // bad-argument: the boundary's checks and the model's, each naming
      // its argument; a long text is shown cut to 200 characters.
      {R"({"id":9,"call":"db.new"})",
       R"({"id":9,"error":"db.new: missing argument path","code":"bad-argument","argument":"path"})"},
      {R"({"id":10,"call":"scaffold.puzzle-exists?","args":[{"handle":1},"101"]})",
       R"({"id":10,"error":"scaffold.puzzle-exists?: argument puzzle-id must be integer, got text","code":"bad-argument","argument":"puzzle-id","value":"101"})"},
      {R"({"id":11,"call":"atrium.select-tab","args":[{"handle":3},7]})",
       R"({"id":11,"error":"tab too large: 7","code":"bad-argument","argument":"tab","value":7})"},
      {R"({"id":12,"call":"atrium.select-tab","args":[{"handle":3},")" + long_text + R"("]})",
       R"({"id":12,"error":"tab not number: text","code":"bad-argument","argument":"tab","value":")" +
           long_text.substr(0, 200) + R"("})"},
      {R"({"id":13,"call":"hint.count-items","args":[{"handle":3}]})",
       R"({"id":13,"error":"hint.count-items: argument model: handle 3 is a atrium model, not the kind this operation takes","code":"bad-argument","argument":"model","value":{"handle":3}})"},
      // not-open
      {R"({"id":14,"call":"db-sql.settings-get","args":[{"handle":4},"k"]})",
       R"({"id":14,"error":"db-sql.settings-get: argument db-sql: handle 4 is not open","code":"not-open","argument":"db-sql","value":{"handle":4}})"},
      // not-found
      {R"({"id":15,"call":"scaffold-dorv.puzzle","args":[{"handle":1},999]})",
       R"({"id":15,"error":"puzzle not in catalog: 999","code":"not-found","argument":"puzzle-id","value":999})"},
      {R"({"id":16,"call":"atrium.hide-puzzle","args":[{"handle":3},999]})",
       R"({"id":16,"error":"puzzle not found: 999","code":"not-found","argument":"puzzle-id","value":999})"},
      // bad-state
      {R"({"id":17,"call":"hint.item","args":[{"handle":2},0]})",
       R"({"id":17,"error":"puzzle not set","code":"bad-state"})"},
      {R"({"id":18,"call":"atrium.end-selecting","args":[{"handle":3},0]})",
       R"({"id":18,"error":"no pushed layer","code":"bad-state"})"},
      {R"({"id":19,"call":"atrium.language","args":[{"handle":3}]})",
       R"({"id":19,"error":"languages not supported","code":"bad-state"})"},
      // storage: SQLite's text; a broken table rule with what to do instead
      {R"({"id":20,"call":"db.step","args":[{"handle":1},"SELEC 1"]})",
       R"({"id":20,"error":"near \"SELEC\": syntax error [SQLite 1]:\nSELEC 1","code":"storage","sqlite":1})"},
      {R"({"id":21,"call":"scaffold-dorv.update-puzzle","args":[{"handle":1},101,"details","[1]","award",0]})",
       R"({"id":21,"error":"CHECK constraint failed: (details IS NULL) <> (award IS NULL) [SQLite 275]","code":"storage","sqlite":275,"detail":"A puzzle holds saved details or an award, never both and never neither: store the award and clear the details (\"details\", null) in the same update-puzzle call, and give details without an award while it is unsolved."})"},
      {R"({"id":22,"call":"scaffold-dorv.update-puzzle","args":[{"handle":1},101,"hidden",true,"details",null,"award",0]})",
       R"({"id":22,"error":"CHECK constraint failed: is_hidden = 0 OR award IS NULL [SQLite 275]","code":"storage","sqlite":275,"detail":"A hidden puzzle takes no award: unhide it (\"hidden\", false) before storing an award, and do not hide a solved puzzle."})"},
      {R"({"id":23,"call":"scaffold-dorv.update-puzzle","args":[{"handle":1},101,"time-taken",60.0,"details",null,"award",0]})",
       R"({"id":23,"ok":null})"},
      {R"({"id":24,"call":"atrium.hide-puzzle","args":[{"handle":3},101]})",
       R"({"id":24,"error":"CHECK constraint failed: is_hidden = 0 OR award IS NULL [SQLite 275]","code":"storage","sqlite":275,"detail":"A hidden puzzle takes no award: unhide it (\"hidden\", false) before storing an award, and do not hide a solved puzzle."})"},
      {R"({"id":25,"call":"db.new","args":["/nonexistent/folder/Database.sqlite"]})",
       R"({"id":25,"error":"unable to open database file [SQLite 14]","code":"storage","sqlite":14,"path":"/nonexistent/folder/Database.sqlite"})"},
  };
}

class ErrorAnswers : public ::testing::Test {
 protected:
  ErrorAnswers() { lib.load_sample(); }
  // Unset before the library sets its own.
  struct Unset {
    Unset(testing::ScopedEnvironment& e) { e.unset_all(); }
  };
  testing::ScopedEnvironment env;
  Unset unset{env};
  testing::Library lib{"dorv", "mirl"};
};

TEST_F(ErrorAnswers, InASession) {
  Session s;
  for (const Case& c : cases(lib.path(testing::File::state))) EXPECT_EQ(s.call(c.request), c.response) << c.request;
}

TEST_F(ErrorAnswers, ThroughTheHostCommand) {
  std::string input = lib.dir() + "/requests.jsonl";
  std::vector<Case> all = cases(lib.path(testing::File::state));
  {
    std::ofstream out(input, std::ios::binary);
    for (const Case& c : all) out << c.request << '\n';
  }
  testing::RunResult r = testing::run(std::string(QZ_BINARY) + " host < " + input);
  EXPECT_EQ(r.status, 0);
  std::istringstream lines(r.out);
  std::string line;
  for (const Case& c : all) {
    ASSERT_TRUE(std::getline(lines, line)) << "no response to " << c.request;
    EXPECT_EQ(line, c.response) << c.request;
  }
}

// Every code has its doc, what a host does, and texts.
TEST(ErrorDocs, EveryCodeIsDescribed) {
  size_t n = 0;
  for (const ErrorDoc& d : error_docs()) {
    EXPECT_EQ(static_cast<size_t>(d.code), n++) << error_code_name(d.code) << " out of the order of ErrorCode";
    EXPECT_FALSE(d.doc.empty()) << error_code_name(d.code);
    EXPECT_FALSE(d.host.empty()) << error_code_name(d.code);
    EXPECT_FALSE(d.texts.empty()) << error_code_name(d.code);
  }
  EXPECT_EQ(n, 8u);
}

// Every error that the source raises with a text of its own is among the
// texts of its code: a new raise site, or one given another code, fails
// here until the table in errors.cc lists it.
TEST(ErrorDocs, ListEveryTextThatTheSourceRaises) {
  namespace fs = std::filesystem;
  // Error(CODE, "text..." or Error("text...": the literal start of the text.
  const std::regex site(R"re(Error\((?:ErrorCode::k(\w+), )?(?:std::string\()?"((?:[^"\\]|\\.)*)")re");
  size_t sites = 0;
  for (const auto& entry : fs::recursive_directory_iterator(std::string(QZ_TESTDATA) + "/../src")) {
    std::string path = entry.path().string();
    if (entry.path().extension() != ".cc" || path.ends_with("_test.cc") || path.find("/testing/") != std::string::npos)
      continue;
    // The schema's own writers, whose errors only `qz schema` meets.
    if (entry.path().filename().string().starts_with("schema_")) continue;
    std::ifstream in(path);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      for (std::sregex_iterator it(line.begin(), line.end(), site), end; it != end; ++it) {
        std::string code = (*it)[1].matched ? (*it)[1].str() : "BadArgument";
        std::string text = std::regex_replace((*it)[2].str(), std::regex(R"(\\n)"), "\n");
        ++sites;
        bool listed = false;
        for (const ErrorDoc& d : error_docs()) {
          std::string name(error_code_name(d.code));
          // kBadArgument is "bad-argument": compare without case and hyphens.
          std::string plain;
          for (char c : name)
            if (c != '-') plain += c;
          std::string wanted;
          for (char c : code) wanted += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          if (plain != wanted) continue;
          for (std::string_view t : d.texts) listed = listed || t.starts_with(text);
        }
        EXPECT_TRUE(listed) << path << ":" << number << ": the text \"" << text << "\" (" << code
                            << ") is not among its code's texts in src/host/errors.cc";
      }
    }
  }
  EXPECT_GT(sites, 80u);
}

}  // namespace
}  // namespace qz::host
