// db-path.set-aside-state: the damaged state file moved aside with its
// companions, under a name that nothing holds yet.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "qz/clock.h"
#include "qz/db.h"
#include "qz/db_path.h"
#include "qz/error.h"
#include "testing/error_of.h"

namespace qz::db_path {
namespace {

namespace fs = std::filesystem;

// Runs set_aside_state on real files in a temporary directory and compares the directory's names
// and contents with what is expected. SetUp makes the directory, write() fills it, locations()
// points the call at its Database.sqlite, and files() reads the outcome back. The fixed clock
// makes the time in the new name known, so the tests can spell the name out.
class SetAsideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("qz-set-aside-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed skips TearDown, and its process id may come round again; leftovers
    // would then count as taken names.
    fs::remove_all(dir);
    fs::create_directories(dir);
    state = (dir / "Database.sqlite").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  // Every file of the directory with its text.
  std::map<std::string, std::string> files() {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::stringstream text;
      if (entry.is_regular_file()) text << std::ifstream(entry.path()).rdbuf();
      out[entry.path().filename().string()] = entry.is_regular_file() ? text.str() : "(directory)";
    }
    return out;
  }
  Locations locations() const { return Locations{state, "unused", "unused"}; }

  fs::path dir;
  std::string state;
  clock::FixedClock clock{1700000000};
};

TEST_F(SetAsideTest, MovesTheFileWithItsCompanionsUnderAFreeName) {
  // The counter first shows at 2: the first try has no suffix, so one taken name leads to this
  // name with -2.
  const std::string aside = "Database.sqlite.damaged-1700000000";
  struct Case {
    const char* name;
    std::map<std::string, std::string> before;
    std::optional<std::string> result;
    std::map<std::string, std::string> after;
  } cases[] = {
      {"no state file", {}, std::nullopt, {}},
      {"the file alone", {{"Database.sqlite", "damaged"}}, aside, {{aside, "damaged"}}},
      {"with its journal and a log",
       {{"Database.sqlite", "damaged"}, {"Database.sqlite-journal", "j"}, {"Database.sqlite-wal", "w"}},
       aside,
       {{aside, "damaged"}, {aside + "-journal", "j"}, {aside + "-wal", "w"}}},
      {"the name taken",
       {{"Database.sqlite", "damaged"}, {aside, "earlier"}},
       aside + "-2",
       {{aside, "earlier"}, {aside + "-2", "damaged"}}},
      {"a companion's name taken",
       {{"Database.sqlite", "damaged"}, {aside + "-journal", "earlier"}},
       aside + "-2",
       {{aside + "-journal", "earlier"}, {aside + "-2", "damaged"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the directory. Were the file that the second case set aside still there, the
    // third would find that name taken and get the suffix -2.
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    for (const auto& [name, text] : c.before) write(name, text);
    std::optional<std::string> result = set_aside_state(locations());
    // Cases give the bare file name, while the call returns the full path.
    EXPECT_EQ(result, c.result ? std::optional<std::string>((dir / *c.result).string()) : std::nullopt);
    EXPECT_EQ(files(), c.after);
  }
}

TEST_F(SetAsideTest, RefusesWhileTheFileIsOpen) {
  auto db = db::open(state);
  // A missing file gives nullopt before the open check is reached, so there has to be one on disk.
  db::step(*db, "CREATE TABLE t (n)");
  std::optional<Error> e;
  try {
    set_aside_state(locations());
  } catch (const Error& caught) {
    e = caught;
  }
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->message(), "state file is open: " + state);
  EXPECT_EQ(e->code(), ErrorCode::kBadState);
  EXPECT_TRUE(fs::exists(state));
  db::free(*db);
  // Closing ends the refusal, so the same call now moves the file.
  EXPECT_EQ(set_aside_state(locations()), (dir / "Database.sqlite.damaged-1700000000").string());
}

TEST_F(SetAsideTest, WhatCannotBeMovedStaysWhereItIs) {
  fs::create_directories(state);
  EXPECT_EQ(testing::error_of([&] { set_aside_state(locations()); }),
            "cannot set aside " + state + ": Is a directory");
  // The NUL is found before stat is called. C calls stop at it, so stat would see the directory's
  // own path and the error would be the one above.
  EXPECT_EQ(testing::error_of([&] { set_aside_state(Locations{state + std::string(1, '\0'), "", ""}); }),
            "database path contains a NUL byte");
  EXPECT_EQ(files(), (std::map<std::string, std::string>{{"Database.sqlite", "(directory)"}}));
}

}  // namespace
}  // namespace qz::db_path
