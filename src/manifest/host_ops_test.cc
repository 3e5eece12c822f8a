// The manifest operations as a host reaches them: JSON lines through a
// session, through `qz host`, and the `qz manifest` command for scripts.

#include <gtest/gtest.h>

#include "testing/run_command.h"
#include "host/session.h"
#include "manifest/testing/library_test.h"

namespace qz::manifest {
namespace {


// One session serves all requests of a test, while the stored manifest lives in the library
// directory, so a later request sees what an earlier one stored there.
class HostManifestTest : public LibraryTest {
 protected:
  std::string call(const std::string& request) { return session_.call(request); }
  host::Session session_;
};

// The manifest object of "kA a\nkB b c\n" as it crosses.
std::string object_json() {
  // Inside the raw strings `\n` stays a backslash and an n, which is the JSON escape, so the
  // result can be spliced both into a request and into an expected response. Responses are
  // compared as text, so the fields must stand in the order in which to_record lists them.
  return R"({"content":")" + kA + R"( a\n)" + kB + R"( b c\n","parsed-content":[{"hash":")" + kA +
         R"(","file":"a"},{"hash":")" + kB + R"(","file":"b c"}]})";
}

TEST_F(HostManifestTest, AnswersEachOperation) {
  // A JSON string literal with its quotes, ready to stand as an argument; its line feeds are
  // escapes too.
  const std::string text = R"(")" + kA + R"( a\n)" + kB + R"( b c\n")";
  set("QZ_APP", "dorv");
  set("QZ_APP_VARIANT", "mirl");
  // Gives the first diff one case of each kind: "a" is stored with another hash and is copied, "b
  // c" is not stored and is copied, "old" is stored only and is removed.
  write_file(lib_ / "MANIFEST-DORV-MIRL", kB + " a\n" + kA + " old\n");
  // The order of the cases matters: the first diff needs the copy written above, the replace
  // overwrites it, and the two diffs after that compare with the new copy. The text "\n" has no
  // entries, so there both stored files are removed.
  struct Case {
    std::string request, response;
  } cases[] = {
      {R"({"id":1,"call":"manifest.new","args":[)" + text + "]}", R"({"id":1,"ok":)" + object_json() + "}"},
      {R"({"id":2,"call":"manifest.file","args":[)" + object_json() + "]}",
       R"({"id":2,"ok":"MANIFEST-DORV-MIRL"})"},
      {R"({"id":3,"call":"manifest.diff","args":[)" + object_json() + "]}",
       R"({"id":3,"ok":{"copy":["a","b c"],"remove":["old"]}})"},
      {R"({"id":4,"call":"manifest.replace","args":[)" + object_json() + "]}", R"({"id":4,"ok":null})"},
      {R"({"id":5,"call":"manifest.diff","args":[)" + object_json() + "]}",
       R"({"id":5,"ok":{"copy":[],"remove":[]}})"},
      // A host may keep only the text: the entries are parsed again.
      {R"({"id":6,"call":"manifest.diff","args":[{"content":"\n"}]})",
       R"({"id":6,"ok":{"copy":[],"remove":["a","b c"]}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(call(c.request), c.response);
  }
  // The replace must have stored the text itself, with real line feeds in place of the JSON
  // escapes.
  EXPECT_EQ(read_file(lib_ / "MANIFEST-DORV-MIRL"), kA + " a\n" + kB + " b c\n");
}

TEST_F(HostManifestTest, RefusesBadInput) {
  // One digit short of the 32 that a hash needs.
  const std::string short_hash = kA.substr(0, 31);
  // Every refusal is a bad argument that names the argument, with its
  // value as sent.
  struct Case {
    // Both strings are spliced into the expected JSON as they stand. A backslash in a message is
    // therefore doubled: the message `a\r`, written with a visible backslash, crosses as `a\\r`.
    // `fields` brings its own leading comma.
    std::string request, error, fields;
  } cases[] = {
      {R"({"call":"manifest.new","args":[")" + short_hash + R"( a"]})", "hash too short: " + short_hash,
       R"(,"argument":"content","value":")" + short_hash + R"( a")"},
      {R"({"call":"manifest.new","args":[")" + kA + R"( ../a"]})", "unsafe file: ../a",
       R"(,"argument":"content","value":")" + kA + R"( ../a")"},
      // CRLF line endings: the first file would end in a carriage return.
      {R"({"call":"manifest.new","args":[")" + kA + R"( a\r\n"]})", R"(unsafe file: a\\r)",
       R"(,"argument":"content","value":")" + kA + R"( a\r\n")"},
      {R"({"call":"manifest.diff","args":[{"content":")" + kA + R"( a\u0000b"}]})", R"(unsafe file: a\\x00b)",
       R"(,"argument":"manifest","value":{"content":")" + kA + R"( a\u0000b"})"},
      {R"({"call":"manifest.new"})", "manifest.new: missing argument content", R"(,"argument":"content")"},
      {R"({"call":"manifest.new","args":[3]})", "manifest.new: argument content must be text, got integer",
       R"(,"argument":"content","value":3)"},
      {R"({"call":"manifest.file"})", "manifest.file: missing argument manifest", R"(,"argument":"manifest")"},
      {R"({"call":"manifest.diff","args":["x"]})", "manifest.diff: argument manifest must be record, got text",
       R"(,"argument":"manifest","value":"x")"},
      {R"({"call":"manifest.diff","args":[{}]})", "manifest.diff: argument manifest has no content",
       R"(,"argument":"manifest","value":{})"},
      {R"({"call":"manifest.replace","args":[{"content":1}]})",
       "manifest.replace: argument manifest: content must be text, got integer",
       R"(,"argument":"manifest","value":{"content":1})"},
      // A record whose entries were changed behind its text is not trusted.
      {R"({"call":"manifest.replace","args":[{"content":")" + kA +
           R"( a","parsed-content":[{"hash":")" + kA + R"(","file":"../../etc"}]}]})",
       "manifest.replace: argument manifest does not match its content",
       R"(,"argument":"manifest","value":{"content":")" + kA + R"( a","parsed-content":[{"hash":")" + kA +
           R"(","file":"../../etc"}]})"},
      {R"({"call":"manifest.diff","args":[{"content":"nospace"}]})", "malformed line: nospace",
       R"(,"argument":"manifest","value":{"content":"nospace"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    // No request here carries an id, so each answer has a null one.
    EXPECT_EQ(call(c.request), R"({"id":null,"error":")" + c.error + R"(","code":"bad-argument")" + c.fields + "}");
  }
  // The cases include calls of manifest.replace, which must fail before they write.
  EXPECT_EQ(listing(), "") << "nothing may be stored";
}

using testing::RunResult;
using testing::run;

using CommandTest = LibraryTest;

// Runs the built program through a shell, so exit status, output and the stored file are checked
// together.
TEST_F(CommandTest, DiffAndReplaceFromAScript) {
  const std::string qz = QZ_BINARY;
  const std::string shipped = (lib_ / "shipped").string();
  const std::string bad = (lib_ / "bad").string();
  const std::string empty = (lib_ / "empty").string();
  write_file(shipped, kA + " a\n" + kB + " b c\n");
  // The second line breaks the sort order, since "a" comes after "b"; a diff must then print the
  // error alone, without the copy or remove lines found up to there.
  write_file(bad, kA + " b\n" + kA + " a\n");
  // An empty manifest is valid and lists nothing, so a diff with it removes every stored file.
  write_file(empty, "");
  // Against `shipped`, "a" is missing, "b c" has another hash and "old" is no longer listed.
  write_file(stored(), kA + " b c\n" + kA + " old\n");
  // These cases share the stored copy and depend on their order. The diff with `empty` still lists
  // "b c" and "old", which shows that the refused replace changed nothing; after the good replace
  // the same diff prints nothing, and the host reports the new files.
  struct Case {
    std::string command;
    // Exit status, then output. Commands expected to fail add 2>&1 so that the message is part of
    // the output compared.
    RunResult want;
  } cases[] = {
      {qz + " manifest diff " + shipped, {0, "copy a\ncopy b c\nremove old\n"}},
      {qz + " manifest diff " + bad + " 2>&1", {1, "incorrectly sorted file: a\n"}},
      {qz + " manifest replace " + bad + " 2>&1", {1, "incorrectly sorted file: a\n"}},
      {qz + " manifest diff " + lib_.string() + "/none 2>&1",
       {1, "cannot read " + lib_.string() + "/none: No such file or directory\n"}},
      {qz + " manifest diff " + lib_.string() + " 2>&1",
       {1, "cannot read " + lib_.string() + ": Is a directory\n"}},
      {qz + " manifest diff " + empty, {0, "remove b c\nremove old\n"}},
      {qz + " manifest replace " + shipped, {0, ""}},
      {qz + " manifest diff " + shipped, {0, ""}},
      {"printf '%s\\n' '{\"id\":7,\"call\":\"manifest.diff\",\"args\":[{\"content\":\"\"}]}' | " + qz + " host",
       {0, R"({"id":7,"ok":{"copy":[],"remove":["a","b c"]}})"
           "\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    RunResult got = run(c.command);
    EXPECT_EQ(got.status, c.want.status);
    EXPECT_EQ(got.out, c.want.out);
  }
  EXPECT_EQ(read_file(stored()), read_file(shipped));
}

}  // namespace
}  // namespace qz::manifest
