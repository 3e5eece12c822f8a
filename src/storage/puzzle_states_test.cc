// The puzzle-state readers, the solved-and-hidden list, award counts, the
// repeated-story test, and hiding, unhiding and clearing.

#include "qz/db_sql_states.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "testing/error_of.h"
#include "qz/clock.h"
#include "qz/error.h"
#include "testing/fixture.h"

namespace qz::db_sql {
namespace {

using qz::testing::Library;
using qz::testing::Progress;

// Turns a missing row into an empty Value and a found row into a List, so one table of cases can
// expect either. A row that holds only nulls stays a List and is not mistaken for a missing one.
Value row_value(std::optional<db::Row> r) { return r ? Value(List(r->begin(), r->end())) : Value(); }

using testing::error_of;

// Puzzle 1 started, 2 solved (no hints) with an expert time, 3 hidden, 4
// untouched, 5 solved with no expert time, 6 has a row but is not in the
// catalog.
void fill_states(Library& lib) {
  lib.add_publisher({.id = 1});
  lib.add_volume_set({.id = 1});
  lib.add_volume({.id = 1});
  lib.add_puzzle({.id = 1});
  // The only expert time in the set. Puzzle 5 is solved without one, so the reader that joins both
  // must return its row with a null in that place.
  lib.add_puzzle({.id = 2, .expert_time = 40});
  lib.add_puzzle({.id = 3});
  lib.add_puzzle({.id = 4});
  lib.add_puzzle({.id = 5});
  lib.add_progress({.puzzle_id = 1, .time_taken = 12.5, .hints_taken = 2, .details = "[1]"});
  // A row with an award must clear its details, because the table demands exactly one of the two.
  // The same holds for each solved row in these tests.
  lib.add_progress({.puzzle_id = 2, .time_taken = 50.0, .details = Value(), .award = 1});
  lib.add_progress({.puzzle_id = 3, .time_taken = 7.0, .hints_taken = 1, .hidden = true});
  // Award 0 is a real award, so this puzzle counts as solved. Code that tested the award for truth
  // instead of null would fail on it.
  lib.add_progress({.puzzle_id = 5, .time_taken = 9.0, .hints_taken = 3, .details = Value(), .award = 0});
  // With a row but no catalog entry, puzzle 6 exists for the state readers, yet the reader that
  // also fetches the expert time finds nothing.
  lib.add_progress({.puzzle_id = 6, .time_taken = 1.0});
}

// Runs every reader through one table, against rows of different kinds. Puzzle 4 has no row and is
// the case of nothing found, which gives an empty Value from each reader and false from the
// existence check.
TEST(PuzzleStateReaders, EachReaderOnEachKindOfRow) {
  Library lib("quib");
  fill_states(lib);
  DbSql q = lib.query();
  using Reader = std::function<Value(int64_t)>;
  // The lambdas bring the readers' different result types to Value, so that they fit one function
  // type and can be compared in one loop.
  Reader hints = [&](int64_t id) { return puzzle_state_hints_taken(q, id); };
  Reader time = [&](int64_t id) { return puzzle_state_time_taken(q, id); };
  Reader hints_award = [&](int64_t id) { return row_value(puzzle_state_hints_and_award(q, id)); };
  Reader four = [&](int64_t id) { return row_value(puzzle_state_hints_time_award_and_expert_time(q, id)); };
  Reader hidden = [&](int64_t id) { return row_value(puzzle_state_hidden_state(q, id)); };
  Reader exists = [&](int64_t id) { return Value(puzzle_state_exists(q, id)); };
  struct Case {
    const char* reader;
    Reader read;
    int64_t id;
    Value expected;
  } cases[] = {
      {"hints", hints, 1, 2},
      {"hints", hints, 4, Value()},
      {"time", time, 1, 12.5},
      {"time", time, 4, Value()},
      {"hints and award", hints_award, 1, List{2, Value()}},
      {"hints and award", hints_award, 2, List{0, 1}},
      {"hints and award", hints_award, 4, Value()},
      {"hints, time, award, expert time", four, 2, List{0, 50.0, 1, 40.0}},
      {"hints, time, award, expert time", four, 5, List{3, 9.0, 0, Value()}},
      {"hints, time, award, expert time", four, 4, Value()},
      {"hints, time, award, expert time", four, 6, Value()},
      {"hidden state", hidden, 3, List{1, 7.0}},
      {"hidden state", hidden, 1, List{0, 12.5}},
      {"hidden state", hidden, 4, Value()},
      {"exists", exists, 6, true},
      {"exists", exists, 4, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.read(c.id), c.expected) << c.reader << " of " << c.id;
}

// A solved puzzle gives back its own id, not its award: puzzle 2 has award 1 and puzzle 5 has
// award 0. The messages separate a puzzle with no row from one whose row has no award, and hidden
// puzzle 3 falls in the second group.
TEST(PuzzleStateReaders, AssertSolved) {
  Library lib("quib");
  fill_states(lib);
  DbSql q = lib.query();
  EXPECT_EQ(puzzle_state_assert_solved(q, 2), 2);
  EXPECT_EQ(puzzle_state_assert_solved(q, 5), 5);
  struct {
    int64_t id;
    const char* message;
  } failures[] = {{4, "puzzle not solved: 4 (no state)"},
                  {1, "puzzle not solved: 1 (no award)"},
                  {3, "puzzle not solved: 3 (no award)"}};
  for (const auto& f : failures)
    EXPECT_EQ(error_of([&] { puzzle_state_assert_solved(q, f.id); }), f.message) << f.id;
}

TEST(PuzzleStateReaders, AwardCount) {
  Library lib("quib");
  // No puzzles are added to the catalog, so the counts must come from the state rows alone.
  const std::pair<int64_t, int64_t> awards[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}};
  for (auto [id, award] : awards)
    lib.add_progress({.puzzle_id = id, .details = Value(), .award = award});
  // An unsolved row, which must not be counted under award 0 or any other.
  lib.add_progress({.puzzle_id = 5});
  DbSql q = lib.query();
  EXPECT_EQ(puzzle_states_award_count(q, 0), 1);
  EXPECT_EQ(puzzle_states_award_count(q, 1), 2);
  EXPECT_EQ(puzzle_states_award_count(q, 2), 1);
  EXPECT_EQ(puzzle_states_award_counts(q), (AwardCounts{1, 2, 1})) << "the three at once";
  // Removes the only row with award 2. The combined count must then report 0 in the third place,
  // with the other two unmoved.
  lib.exec(qz::testing::File::state, "DELETE FROM puzzle_states WHERE award = 2");
  EXPECT_EQ(puzzle_states_award_count(q, 2), 0);
  EXPECT_EQ(puzzle_states_award_counts(q), (AwardCounts{1, 2, 0}));
}

// Solved puzzles come before hidden ones, and within each kind the latest change comes first. Kind
// outranks time: hidden puzzle 3, stamped 20, follows solved puzzle 1, stamped 5. Puzzles 2 and 5
// tie at 9 and are expected in that order.
TEST(PuzzleStateReaders, MorePuzzles) {
  Library lib("quib");
  lib.add_volume({.id = 1});
  // Puzzle 8 never gets a row, so it must not appear in the list.
  for (int64_t id : {1, 2, 3, 4, 5, 6, 8}) lib.add_puzzle({.id = id});
  lib.add_puzzle({.id = 7, .volume_id = 9});  // its volume is missing
  lib.add_progress({.puzzle_id = 1, .last_modified_at = 5, .details = Value(), .award = 0});
  lib.add_progress({.puzzle_id = 2, .last_modified_at = 9, .details = Value(), .award = 2});
  lib.add_progress({.puzzle_id = 3, .last_modified_at = 20, .hidden = true});
  lib.add_progress({.puzzle_id = 4, .last_modified_at = 30});  // only progress
  lib.add_progress({.puzzle_id = 5, .last_modified_at = 9, .details = Value(), .award = 1});
  lib.add_progress({.puzzle_id = 6, .last_modified_at = 1, .hidden = true});
  // Stamped 50, later than every listed row, so if the missing volume did not exclude it, it would
  // stand first.
  lib.add_progress({.puzzle_id = 7, .last_modified_at = 50, .details = Value(), .award = 0});
  lib.add_progress({.puzzle_id = 9, .last_modified_at = 50, .hidden = true});  // not in the catalog
  EXPECT_EQ(puzzle_states_more_puzzles(lib.query()).all(),
            (std::vector<db::Row>{{"solved", 2}, {"solved", 5}, {"solved", 1}, {"hidden", 3}, {"hidden", 6}}));
}

// Puzzles 1..6 tell stories 10, 10, 10, 20, 20 and none; `played` get rows.
// Each "shared" story adds two more played puzzles of a new story; with
// `storyless_pair`, two more played puzzles list a NULL story id, which is
// no story and so is not shared.
TEST(PuzzleStateReaders, RepeatedStory) {
  // Taken together, the cases give the rule: the answer is true when the puzzle has no row,
  // exactly one other played puzzle tells its story, and fewer than ten stories are shared by two
  // or more played puzzles. In the last case, nine added stories plus story 20, played as 4 and 5,
  // reach ten, so the answer turns false.
  struct Case {
    const char* name;
    std::vector<int64_t> played;
    int shared_stories;
    int64_t puzzle;
    bool expected;
    bool storyless_pair = false;
  } cases[] = {
      {"two played puzzles without a story id share none", {1}, 9, 2, true, true},
      {"one other played puzzle tells the story", {1}, 0, 2, true},
      {"the puzzle itself has a row", {1, 2}, 0, 2, false},
      {"two other played puzzles tell it", {1, 2}, 0, 3, false},
      {"nobody played the story", {4}, 0, 1, false},
      {"the puzzle has no story id", {1}, 0, 6, false},
      {"nine stories already shared", {1}, 9, 2, true},
      {"ten stories already shared", {1}, 10, 2, false},
      {"the shared story itself counts", {4, 5, 1}, 9, 2, false},
  };
  for (const Case& c : cases) {
    // A fresh library for each case keeps the played rows and shared stories of one from counting
    // in the next.
    Library lib("dorv", "mirl");
    lib.add_volume({.id = 1});
    const std::pair<int64_t, int64_t> stories[] = {{1, 10}, {2, 10}, {3, 10}, {4, 20}, {5, 20}};
    for (auto [id, story] : stories)
      lib.add_puzzle({.id = id, .story_id = story});
    lib.add_puzzle({.id = 6});
    for (int64_t id : c.played) lib.add_progress({.puzzle_id = id});
    for (int s = 0; s < c.shared_stories; ++s) {
      // Step s uses ids 100 + 2s and 101 + 2s with story 1000 + s; s = 9 gives 118, 119 and 1009.
      // None of them meets puzzles 1 to 6, the pair 90 and 91, or stories 10 and 20.
      for (int64_t id : {100 + 2 * s, 101 + 2 * s}) {
        lib.add_puzzle({.id = id, .story_id = 1000 + s});
        lib.add_progress({.puzzle_id = id});
      }
    }
    if (c.storyless_pair) {
      for (int64_t id : {90, 91}) {
        lib.add_puzzle({.id = id});
        // Writes an explicit NULL story id for both puzzles. Grouping by story id would put the
        // two NULLs together as one more shared story, making ten with the nine already there and
        // turning the expected true into false.
        lib.exec(qz::testing::File::catalog, "INSERT INTO puzzles_raw (puzzle_id, story_id) VALUES (?1, NULL)", {id});
        lib.add_progress({.puzzle_id = id});
      }
    }
    EXPECT_EQ(puzzle_state_repeated_story(lib.query(), c.puzzle), c.expected) << c.name;
  }
}

TEST(PuzzleStateChanges, HideAndUnhideAnUntouchedPuzzle) {
  Library lib("quib");
  DbSql q = lib.query();
  puzzle_state_hide(q, 8, 500);
  // The values are the stamp, time taken, hints, details, award and hidden mark. Details are an
  // empty list and not null, because a row without an award must have details.
  EXPECT_EQ(lib.progress_row(8), (db::Row{500, 0.0, 0, "[]", Value(), 1}));
  EXPECT_EQ(row_value(puzzle_state_hidden_state(q, 8)), (List{1, 0.0}));
  // Time 0 means the row existed only to carry the hidden mark, so unhiding deletes it and the
  // puzzle is untouched again.
  puzzle_state_unhide_with_time(q, 8, 0);
  EXPECT_FALSE(puzzle_state_exists(q, 8));
}

TEST(PuzzleStateChanges, HideAndUnhideAStartedPuzzle) {
  Library lib("quib");
  lib.add_progress({.puzzle_id = 8, .last_modified_at = 100, .time_taken = 12.5, .hints_taken = 2,
                    .details = "[3]"});
  DbSql q = lib.query();
  puzzle_state_hide(q, 8, 500);
  EXPECT_EQ(lib.progress_row(8), (db::Row{500, 12.5, 2, "[3]", Value(), 1}));
  puzzle_state_hide(q, 8, 900);  // already hidden: nothing changes
  EXPECT_EQ(lib.progress_row(8), (db::Row{500, 12.5, 2, "[3]", Value(), 1}));

  // The hides above pass their own times. Unhiding takes its stamp from the clock, so the clock is
  // fixed only from here.
  clock::FixedClock now(1700000000);
  // A time other than 0 keeps the row. The argument only picks that path and is not written; the
  // 12.5 checked below was already stored.
  puzzle_state_unhide_with_time(q, 8, 12.5);
  EXPECT_EQ(lib.progress_row(8), (db::Row{1700000000, 12.5, 2, "[3]", Value(), 0}));
}

TEST(PuzzleStateChanges, HideWithoutTimeTakesTheClock) {
  Library lib("quib");
  clock::FixedClock now(777);
  // The time is left out, so the stamp comes from the fixed clock.
  puzzle_state_hide(lib.query(), 8);
  EXPECT_EQ(lib.progress_row(8), (db::Row{777, 0.0, 0, "[]", Value(), 1}));
}

TEST(PuzzleStateChanges, HideRejectsWhatItCannotStore) {
  Library lib("quib");
  lib.add_progress({.puzzle_id = 8, .last_modified_at = 100, .details = Value(), .award = 1});
  DbSql q = lib.query();
  // The row has award 1, so setting its hidden mark breaks the table's CHECK and the update fails
  // as a whole.
  std::string solved = error_of([&] { puzzle_state_hide(q, 8, 500); });
  EXPECT_NE(solved.find("CHECK constraint failed"), std::string::npos) << solved;
  // 275 is SQLite's extended code for a failed CHECK: the constraint code 19 plus 1 shifted left
  // by 8.
  EXPECT_NE(solved.find("[SQLite 275]"), std::string::npos) << solved;
  EXPECT_EQ(lib.progress_row(8), (db::Row{100, 10.0, 0, Value(), 1, 0}));
  // The type of the time is checked before the transaction starts, so no row for puzzle 9 is left
  // behind.
  EXPECT_EQ(error_of([&] { puzzle_state_hide(q, 9, "soon"); }),
            "puzzle-state-hide: time must be a number, got text");
  EXPECT_FALSE(puzzle_state_exists(q, 9));
}

TEST(PuzzleStateChanges, Clear) {
  Library lib("quib");
  lib.add_progress({.puzzle_id = 8});
  DbSql q = lib.query();
  EXPECT_EQ(puzzle_state_clear(q, 8), std::optional<bool>(true));
  // Clearing a puzzle with no row gives no value, not false.
  EXPECT_EQ(puzzle_state_clear(q, 8), std::nullopt);
  EXPECT_FALSE(puzzle_state_exists(q, 8));
}

// A table written by an older version, migrated by the first open, serves
// every query; the hidden migration's column constraint still keeps awards
// off hidden rows.
TEST(PuzzleStateChanges, OldShapeTableAfterMigration) {
  Library lib("quib");
  lib.add_volume({.id = 1});
  lib.add_puzzle({.id = 101});
  lib.add_puzzle({.id = 102, .expert_time = 420});
  lib.add_puzzle({.id = 104, .expert_time = 600});
  // The old table has to be in place before the query layer opens the file, since that open
  // migrates it.
  lib.exec_testdata(qz::testing::File::state, "state/puzzle-states-old.sql");
  DbSql q = lib.query();
  EXPECT_EQ(lib.progress_row(101), (db::Row{1700000000, 42.5, 2, "[1,2,3]", Value(), 0}));
  EXPECT_EQ(lib.progress_row(102), (db::Row{1700000101, 100.0, 0, Value(), 2, 0}));
  // Puzzle 101 has only progress, so it is not listed until it is hidden or solved.
  EXPECT_EQ(puzzle_states_more_puzzles(q).all(), (std::vector<db::Row>{{"solved", 104}, {"solved", 102}}));
  puzzle_state_hide(q, 101, 1800000000);
  EXPECT_EQ(row_value(puzzle_state_hidden_state(q, 101)), (List{1, 42.5}));
  // Puzzle 104 already has an award, so the hide must fail here just as it does on a newly made
  // table.
  std::string solved = error_of([&] { puzzle_state_hide(q, 104, 1800000000); });
  EXPECT_NE(solved.find("CHECK constraint failed"), std::string::npos) << solved;
}

}  // namespace
}  // namespace qz::db_sql
