// The quotation puzzle record.

#include <gtest/gtest.h>

#include <string>

#include "qz/clock.h"
#include "qz/db_sql_catalog.h"
#include "qz/error.h"
#include "qz/scaffold.h"
#include "testing/fixture.h"

namespace qz::db_sql {
namespace {

using qz::testing::Details;
using qz::testing::File;
using qz::testing::Library;

// A default-constructed Value is absent. The tests store it in a column to stand for NULL and
// expect it where an answer holds nothing.
const Value kAbsent;

// Turns the failure into text so that a case can compare it. Only Error is caught: an exception of
// another type leaves the function and fails the test.
std::string error_of(const DbSql& q, int64_t id) {
  try {
    scaffold_quib_puzzle(q, id);
  } catch (const Error& e) {
    return e.what();
  }
  // Returned when nothing was thrown. It contains none of the expected messages, so a case that
  // wrongly succeeds fails with a readable text.
  return "(no error)";
}

// Both rows take the id from the details, so they join. The fixed 420 and 2 come back as
// expert-time and difficulty in the full-record test.
void add_puzzle(Library& lib, const Details& d) {
  lib.add_puzzle({.id = d.puzzle_id, .expert_time = 420, .difficulty = 2});
  lib.add_details(d);
}

// Compares the whole record, and Record equality includes field order, so the expected list also
// pins the order in which the fields are built.
TEST(QuibPuzzle, UntouchedPuzzleHasTheDefaults) {
  Library lib("quib");
  add_puzzle(lib, {.puzzle_id = 5, .pretty_quote = "Hello (World) there", .pretty_source = "A greeting",
                   .uses_text_in_round_brackets = 1, .key_type = "letters", .clues = R"(["Greeting", "Planet"])",
                   .solution = R"([["H","E"],["W"]])"});
  // With no progress row, last-modified-at is taken from the clock. Fixing it at 4242 makes that
  // value exact, and the destructor puts the previous clock back.
  clock::FixedClock now(4242);
  // Kinds count as well as amounts: expert-time must be the real 420.0 and difficulty the integer
  // 2, since an integer never equals a real. There is no award field, as an absent value is not
  // stored. The two answers in the solution become entries "1" and "2".
  Record expected{{"id", 5},
                  {"difficulty", 2},
                  {"expert-time", 420.0},
                  {"ignore-numbers-in-quote", false},
                  {"clues", List{"Greeting", "Planet"}},
                  {"key-type", "letters"},
                  {"pretty-quote", "Hello (World) there"},
                  {"pretty-source", "A greeting"},
                  {"solution", Record{{"1", List{"H", "E"}}, {"2", List{"W"}}}},
                  {"uses-text-in-round-brackets", true},
                  {"last-modified-at", 4242},
                  {"time-taken", 0.0},
                  {"hints-taken", 0},
                  {"details", "[]"},
                  {"hidden", false}};
  EXPECT_EQ(scaffold_quib_puzzle(lib.query(), 5), expected);
  // The defaults are made up for the answer only; a read must not leave a progress row behind.
  EXPECT_FALSE(lib.progress_row(5)) << "reading stored a row";
}

TEST(QuibPuzzle, ProgressComesFromTheStateRow) {
  Library lib("quib");
  add_puzzle(lib, {.puzzle_id = 5});
  add_puzzle(lib, {.puzzle_id = 6});
  // A NULL in the details column leaves the field out of the record, unlike the "[]" of a puzzle
  // with no row at all. An award of 0 is a value and stays.
  lib.add_progress({.puzzle_id = 5, .last_modified_at = 900, .time_taken = 33.5, .hints_taken = 1,
                    .details = kAbsent, .award = 0});
  lib.add_progress({.puzzle_id = 6, .last_modified_at = 901, .details = "[7]", .hidden = true});
  DbSql q = lib.query();
  struct {
    int64_t id;
    Record progress;
  } cases[] = {
      {5, {{"last-modified-at", 900}, {"time-taken", 33.5}, {"hints-taken", 1}, {"award", 0}, {"hidden", false}}},
      {6, {{"last-modified-at", 901}, {"time-taken", 10.0}, {"hints-taken", 0}, {"details", "[7]"},
           {"hidden", true}}},
  };
  for (const auto& c : cases) {
    Record record = scaffold_quib_puzzle(q, c.id);
    Record progress;
    // Copies out just the progress fields, in the order the expected records use. Setting an
    // absent value stores nothing, so a missing field drops out, and one that should be missing,
    // such as the award of puzzle 6, fails the comparison.
    for (const char* key : {"last-modified-at", "time-taken", "hints-taken", "details", "award", "hidden"})
      progress.set(key, record.get(key));
    EXPECT_EQ(progress, c.progress) << c.id;
  }
}

// Each case sets one column and reads one field. Solution keys are positions in the stored array:
// [[1],[],[3]] gives "1" and "3", with no renumbering after the empty answer. Arrays and objects
// inside an element come back as JSON text, and null as an absent element. Of the flag values
// tried, only 1 reads as true; 0, 2 and NULL read as false.
TEST(QuibPuzzle, StoredJsonAndFlags) {
  struct Case {
    const char* name;
    Details details;
    const char* field;
    Value expected;
  } cases[] = {
      {"three answers", {.puzzle_id = 1, .solution = R"([["A"],["B","C"],["D"]])"}, "solution",
       Record{{"1", List{"A"}}, {"2", List{"B", "C"}}, {"3", List{"D"}}}},
      {"an empty answer has no entry", {.puzzle_id = 1, .solution = "[[1],[],[3]]"}, "solution",
       Record{{"1", List{1}}, {"3", List{3}}}},
      {"ten answers count in decimal", {.puzzle_id = 1, .solution = "[[1],[2],[3],[4],[5],[6],[7],[8],[9],[10]]"},
       "solution",
       Record{{"1", List{1}}, {"2", List{2}}, {"3", List{3}}, {"4", List{4}}, {"5", List{5}}, {"6", List{6}},
              {"7", List{7}}, {"8", List{8}}, {"9", List{9}}, {"10", List{10}}}},
      {"no answers", {.puzzle_id = 1, .solution = "[]"}, "solution", Record{}},
      {"nested elements keep their JSON", {.puzzle_id = 1, .solution = R"([[[1,2],{"k":"v"},null]])"}, "solution",
       Record{{"1", List{"[1,2]", R"({"k":"v"})", kAbsent}}}},
      {"clue elements", {.puzzle_id = 1, .clues = R"(["a", 2, 2.5, [3], {"k":1}])"}, "clues",
       List{"a", 2, 2.5, "[3]", R"({"k":1})"}},
      {"key type passes through", {.puzzle_id = 1, .key_type = "numbers"}, "key-type", "numbers"},
      {"flag 1", {.puzzle_id = 1, .ignore_numbers_in_quote = 1}, "ignore-numbers-in-quote", true},
      {"flag 0", {.puzzle_id = 1, .ignore_numbers_in_quote = 0}, "ignore-numbers-in-quote", false},
      {"flag NULL", {.puzzle_id = 1, .ignore_numbers_in_quote = kAbsent}, "ignore-numbers-in-quote", false},
      {"flag 2", {.puzzle_id = 1, .ignore_numbers_in_quote = 2}, "ignore-numbers-in-quote", false},
      {"round brackets NULL", {.puzzle_id = 1, .uses_text_in_round_brackets = kAbsent},
       "uses-text-in-round-brackets", false},
  };
  for (const Case& c : cases) {
    // Every case uses puzzle 1, so each needs a library of its own to keep the rows from clashing.
    Library lib("quib");
    add_puzzle(lib, c.details);
    EXPECT_EQ(scaffold_quib_puzzle(lib.query(), 1).get(c.field), c.expected) << c.name;
  }
}

TEST(QuibPuzzle, Failures) {
  struct Case {
    const char* name;
    Details details;
    // Choose which of the two rows is stored. When the catalog row is missing, that is the error
    // reported, whether or not the details row exists.
    bool catalog_row, details_row;
    // The id asked for, which differs from the stored one only in the first case: 1 is stored and
    // 9 is read.
    int64_t id;
    std::string error;
  } cases[] = {
      {"an unknown id", {.puzzle_id = 1}, true, true, 9, "puzzle not in catalog: 9"},
      {"no details row", {.puzzle_id = 1}, true, false, 1, "puzzle has no details: 1"},
      {"details but no catalog row", {.puzzle_id = 1}, false, true, 1, "puzzle not in catalog: 1"},
      {"clues not an array", {.puzzle_id = 1, .clues = R"({"a":1})"}, true, true, 1,
       "clues of puzzle 1 is not a JSON array"},
      {"solution not of arrays", {.puzzle_id = 1, .solution = "[[1],2]"}, true, true, 1,
       "solution of puzzle 1 is not a JSON array of arrays"},
      {"solution not JSON", {.puzzle_id = 1, .solution = "[[1],"}, true, true, 1, "malformed JSON [SQLite 1]"},
  };
  for (const Case& c : cases) {
    Library lib("quib");
    // The rows are added one by one, not through add_puzzle(), because a case may leave either
    // out.
    if (c.catalog_row) lib.add_puzzle({.id = c.details.puzzle_id});
    if (c.details_row) lib.add_details(c.details);
    std::string error = error_of(lib.query(), c.id);
    // The expected text need only occur within the message, so a longer message around it still
    // passes.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

// The content columns may live in either table of the join.
TEST(QuibPuzzle, ContentColumnsInTheCatalog) {
  Library lib("quib");
  // The column moves from one table to the other before any row is added. A query that tied it to
  // puzzle_details would fail on this schema.
  lib.exec(File::details, "ALTER TABLE puzzle_details DROP COLUMN uses_text_in_round_brackets");
  lib.exec(File::catalog, "ALTER TABLE puzzles ADD COLUMN uses_text_in_round_brackets INTEGER");
  lib.add_puzzle({.id = 1});
  lib.exec(File::catalog, "UPDATE puzzles SET uses_text_in_round_brackets = 1");
  // Written as SQL with its columns named, so that the dropped one is left out.
  lib.exec(File::details, "INSERT INTO puzzle_details (puzzle_id, pretty_quote, pretty_source, clues, solution) "
                          "VALUES (1, 'Quote', 'Source', '[]', '[]')");
  DbSql q = lib.query();
  EXPECT_EQ(scaffold_quib_puzzle(q, 1).get("uses-text-in-round-brackets"), Value(true));
  EXPECT_EQ(puzzle_details_grid_quote(q, 1), (db::Row{1, "Quote"}));
}

// The lookup needs no details row. A puzzle that is not in the catalog gives an absent value here,
// where reading its record throws.
TEST(QuibPuzzle, VolumeOfPuzzle) {
  Library lib("quib");
  lib.add_puzzle({.id = 5, .volume_id = 7});
  DbSql q = lib.query();
  EXPECT_EQ(scaffold_quib_id_for_volume_with_puzzle(q, 5), Value(7));
  EXPECT_EQ(scaffold_quib_id_for_volume_with_puzzle(q, 6), kAbsent);
}

}  // namespace
}  // namespace qz::db_sql
