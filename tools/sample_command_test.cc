// `qz sample` as a host developer runs it: it writes the library, a home
// folder and a session for each app and edition it is asked for, prints
// the environment line of each, and every session replays through
// `qz host` in the environment its line gives, with only the errors it
// provokes on purpose.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/run_command.h"

namespace {

namespace fs = std::filesystem;
using qz::testing::run;

const std::string kQz = QZ_BINARY;

// `text` in single quotes for the shell.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class SampleCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // A name that a shell and a JSON text must both quote.
    dir_ = fs::temp_directory_path() / ("qz-sample-test-" + std::to_string(::getpid())) / "it's \"a\" lib";
    fs::remove_all(dir_.parent_path());
  }
  void TearDown() override { fs::remove_all(dir_.parent_path()); }

  fs::path dir_;
};

TEST_F(SampleCommand, PrintsEachAppsEnvironmentAndItsSessionsReplay) {
  auto r = run(kQz + " sample " + quoted(dir_.string()) + " 2>&1");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string lib = quoted(dir_.string());
  struct Case {
    std::string tag, line;
    size_t errors;  // the ones the session asks for
  } cases[] = {
      {"quib", "QZ_APP=quib QZ_LIB=" + lib + " QZ_HOME=" + quoted((dir_ / "home-quib").string()), 1},
      {"dorv-mirl",
       "QZ_APP=dorv QZ_APP_VARIANT=mirl QZ_LIB=" + lib + " QZ_HOME=" + quoted((dir_ / "home-dorv-mirl").string()), 2},
      {"dorv-olst",
       "QZ_APP=dorv QZ_APP_VARIANT=olst QZ_LIB=" + lib + " QZ_HOME=" + quoted((dir_ / "home-dorv-olst").string()), 0},
      {"dorv-test",
       "QZ_APP=dorv QZ_APP_VARIANT=test QZ_LIB=" + lib + " QZ_HOME=" + quoted((dir_ / "home-dorv-test").string()), 0},
  };
  std::vector<std::string> printed = lines_of(r.out);
  ASSERT_EQ(printed.size(), std::size(cases)) << r.out;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(printed[i], c.line);
    EXPECT_TRUE(fs::is_directory(dir_ / ("home-" + c.tag)));
    EXPECT_TRUE(fs::exists(dir_ / ("db-" + c.tag + "-catalog.sqlite")));
    EXPECT_TRUE(fs::exists(dir_ / ("db-" + c.tag + "-details.sqlite")));
    fs::path session = dir_ / ("session-" + c.tag + ".jsonl");
    std::ifstream in(session);
    std::string requests((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(requests.find("@HOME@"), std::string::npos);
    // The printed line, pasted before `qz host` as a shell line.
    auto replay = run("cd " + lib + " && " + printed[i] + " " + kQz + " host <" + quoted(session.string()));
    EXPECT_EQ(replay.status, 0);
    EXPECT_EQ(lines_of(replay.out).size(), lines_of(requests).size()) << replay.out;
    EXPECT_EQ(count_of(replay.out, "\"error\":"), c.errors) << replay.out;
    EXPECT_TRUE(fs::exists(dir_ / ("home-" + c.tag) / "Database.sqlite"));
  }
}

TEST_F(SampleCommand, WritesTheAppAndEditionAskedFor) {
  struct Case {
    std::string args;
    int status;
    std::vector<std::string> tags;  // the apps written and printed
    std::string error;
  } cases[] = {
      {"--app quib", 0, {"quib"}, ""},
      {"--app dorv", 0, {"dorv-mirl", "dorv-olst", "dorv-test"}, ""},
      {"--app dorv --edition olst", 0, {"dorv-olst"}, ""},
      {"--edition test", 1, {}, "qz sample: --edition is only for --app dorv\n"},
      {"--app quib --edition mirl", 1, {}, "qz sample: --edition is only for --app dorv\n"},
      {"--app dorv --edition plain", 105, {}, "--edition: plain not in {mirl,olst,test}"},
      {"--app other", 105, {}, "--app: other not in {quib,dorv}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    fs::remove_all(dir_);
    auto r = run(kQz + " sample " + quoted(dir_.string()) + " " + c.args + " 2>&1");
    EXPECT_EQ(r.status, c.status) << r.out;
    if (!c.error.empty()) {
      EXPECT_EQ(r.out.substr(0, c.error.size()), c.error);
    }
    std::vector<std::string> printed = c.status == 0 ? lines_of(r.out) : std::vector<std::string>{};
    ASSERT_EQ(printed.size(), c.tags.size()) << r.out;
    for (size_t i = 0; i < c.tags.size(); ++i)
      EXPECT_NE(printed[i].find("/home-" + c.tags[i] + "'"), std::string::npos) << printed[i];
    size_t sessions = 0;
    if (fs::exists(dir_))
      for (const auto& entry : fs::directory_iterator(dir_)) sessions += entry.path().extension() == ".jsonl";
    EXPECT_EQ(sessions, c.tags.size());
  }
}

}  // namespace
