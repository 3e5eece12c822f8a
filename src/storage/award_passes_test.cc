// Setup's award passes: skipped, run over the rows this core changed, or run
// in full, and the stored awards always those of the full passes.

#include "storage/award_passes.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "qz/db.h"
#include "qz/db_sql.h"
#include "qz/scaffold.h"
#include "testing/fixture.h"

namespace qz::award_passes {
namespace {

namespace fs = std::filesystem;
using testing::File;
using testing::Library;

// Which pass statements an open ran.
enum class Ran { none, some_rows, every_row };

const char* name_of(Ran r) { return r == Ran::none ? "none" : r == Ran::some_rows ? "some rows" : "every row"; }

int trace(unsigned, void* out, void* stmt, void*) {
  const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
  std::string text = sql ? sql : "";
  if (text.rfind("UPDATE main.puzzle_states SET award", 0) != 0) return 0;
  Ran& ran = *static_cast<Ran*>(out);
  const Ran now = text.find("json_each") != std::string::npos ? Ran::some_rows : Ran::every_row;
  if (ran != Ran::every_row) ran = now;
  return 0;
}

class AwardPassesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lib_.add_publisher({.id = 1});
    lib_.add_volume_set({.id = 1});
    lib_.add_volume({.id = 1});
    for (int64_t id = 1; id <= 4; ++id) lib_.add_puzzle({.id = id, .expert_time = 100.0});
    lib_.add_puzzle({.id = 5});  // no expert time
    lib_.query();  // the first setup: every row, and the record
  }

  // Opens the state file as a new launch does and reports what ran.
  Ran open_again() {
    db_.reset();
    db_ = db::open(lib_.path(File::state));
    Ran ran = Ran::none;
    sqlite3_trace_v2(db_->connection(), SQLITE_TRACE_STMT, trace, &ran);
    db_sql::open(db_);
    sqlite3_trace_v2(db_->connection(), 0, nullptr, nullptr);
    return ran;
  }

  // A puzzle solved through this core's bridge, without hints, in `time`.
  void solve(int64_t id, double time) {
    const Value pairs[] = {"time-taken", time, "hints-taken", 0, "details", Value(), "award", 1};
    db_sql::scaffold_update_puzzle(db_sql::open(db_), id, pairs);
  }

  // Another program's write, through a connection of its own.
  void write_elsewhere(const std::string& sql) { lib_.exec(File::state, sql); }

  std::vector<db::Row> awards() {
    return db::steps(*db_, "SELECT puzzle_id, award, last_modified_at FROM main.puzzle_states ORDER BY 1").all();
  }

  // The awards that the full passes give the state file as it is now.
  std::vector<db::Row> full_passes_awards() {
    const fs::path copy = lib_.dir() + "/full.sqlite";
    fs::copy_file(lib_.path(File::state), copy, fs::copy_options::overwrite_existing);
    auto other = db::open(copy.string());
    db::step(*other, "ATTACH ?1 AS catalog", {lib_.path(File::catalog)});
    db::step(*other,
             "UPDATE main.puzzle_states SET award = 2, last_modified_at = last_modified_at + 1 "
             "FROM catalog.puzzles AS p WHERE p.puzzle_id = puzzle_states.puzzle_id AND puzzle_states.award = 1 "
             "AND p.expert_time IS NOT NULL AND puzzle_states.time_taken <= p.expert_time");
    db::step(*other,
             "UPDATE main.puzzle_states SET award = 1 WHERE award = 2 AND NOT EXISTS (SELECT 1 FROM catalog.puzzles "
             "AS p WHERE p.puzzle_id = puzzle_states.puzzle_id AND p.expert_time IS NOT NULL)");
    return db::steps(*other, "SELECT puzzle_id, award, last_modified_at FROM main.puzzle_states ORDER BY 1").all();
  }

  std::string record_path() const { return lib_.path(File::state) + "-derived/award-passes"; }

  Library lib_{"quib"};
  std::shared_ptr<db::Database> db_;
};

// What happened between two launches, and what the second must run.
TEST_F(AwardPassesTest, RunOnlyWhereTheyCanChangeSomething) {
  struct Case {
    const char* what;
    std::function<void()> before;  // with the first launch open
    std::function<void()> between;  // with nothing open
    Ran want;
  } cases[] = {
      {"nothing", [] {}, [] {}, Ran::none},
      {"this core solved two puzzles, and the library came back into view",
       [&] {
         solve(1, 90);
         solve(2, 150);
         checkpoint(db_sql::open(db_));
       },
       [] {}, Ran::some_rows},
      {"this core solved a puzzle, but the app ended before the library showed", [&] { solve(3, 50); }, [] {},
       Ran::every_row},
      {"another program solved a puzzle", [] {},
       [&] { write_elsewhere("INSERT INTO puzzle_states VALUES (4, 60, 10, 0, NULL, 1, 0)"); }, Ran::every_row},
      {"another program wrote while the library showed",
       [&] {
         solve(3, 40);
         write_elsewhere("UPDATE puzzle_states SET time_taken = 20 WHERE puzzle_id = 4");
         checkpoint(db_sql::open(db_));
       },
       [] {}, Ran::every_row},
      {"the catalog's expert times changed", [] {},
       [&] { lib_.exec(File::catalog, "UPDATE puzzles SET expert_time = NULL WHERE puzzle_id = 1"); },
       Ran::every_row},
      {"the record was damaged", [] {}, [&] { fs::resize_file(record_path(), 30); },
       Ran::every_row},
      {"the state file was restored from a copy", [] {},
       [&] {
         const std::string path = lib_.path(File::state);
         fs::copy_file(path, path + ".copy");
         fs::rename(path + ".copy", path);
       },
       Ran::every_row},
  };
  open_again();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_again();  // a launch whose record is fresh
    c.before();
    db_.reset();
    c.between();
    Ran ran = open_again();
    EXPECT_EQ(name_of(ran), std::string(name_of(c.want)));
    EXPECT_EQ(awards(), full_passes_awards());
  }
}

TEST_F(AwardPassesTest, ASolveWithinTheExpertTimeBecomesExpertAtTheNextLaunch) {
  open_again();
  solve(1, 100);  // within: expert at the next launch
  solve(2, 101);  // not within
  checkpoint(db_sql::open(db_));
  ASSERT_EQ(name_of(open_again()), std::string("some rows"));
  const std::vector<db::Row> got = awards();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0][1], Value(2));
  EXPECT_EQ(got[1][1], Value(1));
  EXPECT_EQ(name_of(open_again()), std::string("none"));  // and the launch after skips them again
}

TEST_F(AwardPassesTest, NothingIsRecordedWhereNothingCanBeWritten) {
  // A state database in memory has no folder for derived data: the passes
  // run in full at every setup, as they always did.
  auto memory = db::open(":memory:");
  Ran ran = Ran::none;
  sqlite3_trace_v2(memory->connection(), SQLITE_TRACE_STMT, trace, &ran);
  db_sql::open(memory);
  EXPECT_EQ(name_of(ran), std::string("every row"));
}

}  // namespace
}  // namespace qz::award_passes
