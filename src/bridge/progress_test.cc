// The progress bridge: writing a row from key and value pairs, and the
// tests and lists the engine asks for.

#include <gtest/gtest.h>

#include <string>

#include "qz/clock.h"
#include "qz/error.h"
#include "qz/scaffold.h"
#include "qz/scaffold_dorv.h"
#include "storage/db_internal.h"
#include "testing/fixture.h"

namespace qz::scaffold {
namespace {

using qz::testing::Library;
using qz::testing::Progress;
using qz::testing::ScopedEnv;

// Drives the bridge's progress functions against small libraries and reads the outcome back, as a
// raw row or through the bridge's own lists and tests. update_puzzle() merges the given keys over
// the stored row, or over defaults when there is none, and a rejected write must leave the table
// as it was. The other tests cover reads and deletes, the setup that the first call runs, and two
// switches, one read from the settings and one from environment variables.
const Value kAbsent;

// The row that a fixture should leave in the table, for comparison with progress_row(): no puzzle
// id, and the flag as the integer 1 or 0 that the column holds.
db::Row stored(const Progress& p) {
  return {p.last_modified_at, p.time_taken, p.hints_taken, p.details, p.award, p.hidden ? 1 : 0};
}

// Stored rows below: [last_modified_at, time_taken, hints_taken, details,
// award, is_hidden].
TEST(UpdatePuzzle, Cases) {
  // Last change, time, hints and details all differ from the defaults of a new row (5000, 0.0, 0,
  // "[]"), so a merge that fell back to defaults would show.
  const Progress started{.puzzle_id = 8, .last_modified_at = 1000, .time_taken = 10.0, .hints_taken = 2,
                         .details = "[1]"};
  // Equal to `started` but for details and award, so it doubles as the expected row after solving.
  const Progress solved{.puzzle_id = 8, .last_modified_at = 1000, .time_taken = 10.0, .hints_taken = 2,
                        .details = kAbsent, .award = 1};
  const Progress hidden{.puzzle_id = 8, .last_modified_at = 1000, .time_taken = 10.0, .hints_taken = 2,
                        .details = "[1]", .hidden = true};
  struct Case {
    const char* name;
    std::optional<Progress> before;
    // A flat list of key, value, key, value. In {"details", "[2]", "award"} the third item has no
    // partner, so award is written as absent and the solved row becomes an unsolved one.
    List pairs;
    std::optional<db::Row> after;
    std::string error = {};  // part of the message; the row then stays `before`
  } cases[] = {
      {"new row from one key", std::nullopt, {"time-taken", 12.5}, db::Row{5000, 12.5, 0, "[]", kAbsent, 0}},
      {"new row from nothing", std::nullopt, {}, db::Row{5000, 0.0, 0, "[]", kAbsent, 0}},
      {"solving keeps time, hints and last change", started, {"award", 1, "details", kAbsent}, stored(solved)},
      {"a value missing at the end counts as absent", solved, {"details", "[2]", "award"},
       db::Row{1000, 10.0, 2, "[2]", kAbsent, 0}},
      {"all six keys replace everything", hidden,
       {"last-modified-at", 2000, "time-taken", 3.5, "hints-taken", 4, "details", "[9]", "award", kAbsent, "hidden",
        false},
       db::Row{2000, 3.5, 4, "[9]", kAbsent, 0}},
      {"the later of two equal keys wins", started, {"hints-taken", 1, "hints-taken", 3},
       db::Row{1000, 10.0, 3, "[1]", kAbsent, 0}},
      {"absent and unknown keys are skipped", started, {kAbsent, 5, "colour", "red", 7, 7, "hints-taken", 6},
       db::Row{1000, 10.0, 6, "[1]", kAbsent, 0}},
      {"a fractional time is kept", started, {"last-modified-at", 1234.75}, db::Row{1234.75, 10.0, 2, "[1]", kAbsent, 0}},
      {"solving a hidden puzzle unhides it", hidden, {"award", 0, "details", kAbsent, "hidden", false},
       db::Row{1000, 10.0, 2, kAbsent, 0, 0}},
      {"hiding keeps the progress", started, {"hidden", true}, db::Row{1000, 10.0, 2, "[1]", kAbsent, 1}},
      {"details on a solved row", solved, {"details", "[2]"}, std::nullopt, "CHECK constraint failed"},
      {"award on an unsolved row", started, {"award", 2}, std::nullopt, "CHECK constraint failed"},
      {"award on a hidden row", hidden, {"award", 0, "details", kAbsent}, std::nullopt, "CHECK constraint failed"},
      {"neither details nor award", started, {"details", kAbsent}, std::nullopt, "CHECK constraint failed"},
      {"empty details", started, {"details", ""}, std::nullopt, "CHECK constraint failed"},
      {"negative time", started, {"time-taken", -1.0}, std::nullopt, "CHECK constraint failed"},
      {"award out of range", solved, {"award", 3}, std::nullopt, "CHECK constraint failed"},
      {"absent time on a new row", std::nullopt, {"last-modified-at", kAbsent}, std::nullopt,
       "NOT NULL constraint failed: puzzle_states.last_modified_at"},
      {"a time that is a text", started, {"time-taken", "soon"}, std::nullopt,
       "update-puzzle: time-taken must be number, got text"},
      {"hints as a real", started, {"hints-taken", 2.0}, std::nullopt,
       "update-puzzle: hints-taken must be integer, got floating point"},
      {"hidden as an integer", started, {"hidden", 1}, std::nullopt, "update-puzzle: hidden must be boolean, got integer"},
      {"details as a list", started, {"details", List{1}}, std::nullopt, "update-puzzle: details must be text, got list"},
      {"award as a text", started, {"award", "1"}, std::nullopt, "update-puzzle: award must be integer, got text"},
  };
  // 5000 appears only in rows made from nothing. Merges keep the stored 1000 unless
  // last-modified-at is given, since update_puzzle() doesn't stamp the time itself.
  clock::FixedClock now(5000);
  for (const Case& c : cases) {
    // No puzzle is added to the catalog: progress can be written for an id that it lacks.
    Library lib("quib");
    if (c.before) lib.add_progress(*c.before);
    std::optional<db::Row> expected = c.after;
    if (!c.error.empty()) {
      try {
        update_puzzle(lib.db(), 8, c.pairs);
        // Records the failure without leaving the loop, so the stored row is still compared below.
        ADD_FAILURE() << c.name << ": no error";
      } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.name << ": " << e.what();
      }
      // A failed write must change nothing: the old row is still there, or there is still none.
      expected = c.before ? std::optional<db::Row>(stored(*c.before)) : std::nullopt;
    } else {
      update_puzzle(lib.db(), 8, c.pairs);
    }
    EXPECT_EQ(lib.progress_row(8), expected) << c.name;
  }
}

TEST(ProgressBridge, ListsAndTests) {
  Library lib("quib");
  lib.add_volume({.id = 1});
  lib.add_puzzle({.id = 1, .expert_time = 300});
  lib.add_puzzle({.id = 2});
  // Added ahead of puzzle 1, to show that the list is sorted by id, and with a fraction that the
  // cast to integer cuts off: 1000.75 reads as 1000.
  lib.add_progress({.puzzle_id = 3, .last_modified_at = 1000.75});
  lib.add_progress({.puzzle_id = 1, .last_modified_at = 99, .details = kAbsent, .award = 2});
  lib.add_progress({.puzzle_id = 4, .last_modified_at = 7, .hidden = true});
  auto db = lib.db();
  EXPECT_EQ(ids_and_last_modified_for_puzzle_states(db), (List{List{1, 99}, List{3, 1000}, List{4, 7}}));
  EXPECT_EQ(last_modified(db, 3), Value(1000));
  EXPECT_EQ(last_modified(db, 2), kAbsent);
  EXPECT_EQ(expert_time(db, 1), Value(300.0));
  // A puzzle without an expert time and an id outside the catalog give the same absent value.
  EXPECT_EQ(expert_time(db, 2), kAbsent);
  EXPECT_EQ(expert_time(db, 9), kAbsent);

  struct {
    int64_t id;
    // A stored row is either started or solved, by whether its award is NULL; the hidden flag has
    // no say, and neither does the catalog.
    bool exists, state_exists, started, solved;
  } cases[] = {
      {1, true, true, false, true},    // solved
      {2, true, false, false, false},  // untouched
      {3, false, true, true, false},   // started, not in the catalog
      {4, false, true, true, false},   // hidden and unsolved: started
  };
  for (const auto& c : cases) {
    EXPECT_EQ(puzzle_exists(db, c.id), c.exists) << c.id;
    EXPECT_EQ(puzzle_state_exists(db, c.id), c.state_exists) << c.id;
    EXPECT_EQ(started_puzzle(db, c.id), c.started) << c.id;
    EXPECT_EQ(solved_puzzle(db, c.id), c.solved) << c.id;
  }

  delete_puzzle_state(db, 3);
  // Deleting a row that is already gone is no error.
  delete_puzzle_state(db, 3);
  EXPECT_FALSE(puzzle_state_exists(db, 3));
  EXPECT_TRUE(puzzle_state_exists(db, 1));
  delete_all_puzzle_states(db);
  EXPECT_EQ(ids_and_last_modified_for_puzzle_states(db), List{});
}

TEST(ProgressBridge, FirstCallRunsTheSetup) {
  Library lib("dorv", "olst");
  auto db = lib.db();
  // Must come before any bridge call on this handle, as even the read below runs the setup.
  EXPECT_FALSE(db::detail::db_sql_initialized(*db));
  EXPECT_FALSE(scaffold_dorv::puzzle_state_exists(db, 1));
  EXPECT_TRUE(db::detail::db_sql_initialized(*db));
}

TEST(ProgressBridge, ZenEnabledWhateverTheValue) {
  Library lib("quib");
  auto db = lib.db();
  EXPECT_FALSE(zen_enabled(db));
  // The key's presence decides, not its value: 0 and the text "off" count as enabled too.
  for (Value v : {Value(1), Value(0), Value("off")}) {
    db_sql::settings_set(lib.query(), "zen", v);
    EXPECT_TRUE(zen_enabled(db)) << v.to_display();
  }
}

TEST(ProgressBridge, SmartHints) {
  struct {
    const char* app;
    std::optional<std::string> variant;
    // The first needs both the dorv app and the mirl variant, the second the variant alone.
    bool scaffold, scaffold_dorv;
  } cases[] = {
      {"dorv", "mirl", true, true},  {"dorv", "olst", false, false}, {"dorv", "test", false, false},
      {"quib", std::nullopt, false, false}, {"quib", "mirl", false, true},  // scaffold-dorv ignores QZ_APP
  };
  for (const auto& c : cases) {
    ScopedEnv app("QZ_APP", c.app);
    ScopedEnv variant("QZ_APP_VARIANT", c.variant);
    EXPECT_EQ(has_smart_hints(), c.scaffold) << c.app << " " << c.variant.value_or("-");
    EXPECT_EQ(scaffold_dorv::has_smart_hints(), c.scaffold_dorv) << c.app << " " << c.variant.value_or("-");
  }
}

}  // namespace
}  // namespace qz::scaffold
