// The grid deduction puzzle record: the query layer's part and the
// bridge's puzzle().

#include <gtest/gtest.h>

#include <string>

#include "qz/clock.h"
#include "qz/error.h"
#include "qz/scaffold_dorv.h"
#include "testing/fixture.h"

namespace qz::scaffold_dorv {
namespace {

using qz::testing::Library;
using qz::testing::ScopedEnv;

// Builds small libraries, loads a puzzle from them and compares the result with a full record,
// single fields or part of an error text. The query layer's scaffold_dorv_puzzle() gives the
// stored values with labels, clues and solution parsed; puzzle() goes further, with a platform
// artwork name, solution coordinates and a check of the board. Tests that ask only the query layer
// can therefore use labels that puzzle() would refuse.
const Value kAbsent;

Value label(const char* title, List subtitles) { return Record{{"title", title}, {"subtitles", std::move(subtitles)}}; }

// Writes both rows that a record needs, catalog and details, under the one id taken from `d`. The
// catalog values are fixed, so a test varies the details alone.
void add_puzzle(Library& lib, const qz::testing::Details& d) {
  lib.add_puzzle({.id = d.puzzle_id, .title = "Night Train", .expert_time = 240, .level = 1, .size = 34,
                  .artwork = "night-train", .story = "Who sleeps where?"});
  lib.add_details(d);
}

TEST(DorvPuzzle, RecordOfAnUntouchedPuzzle) {
  Library lib("dorv", "mirl");
  // Set before either read, yet only the bridge's record is expected to change: the query layer
  // still returns night-train, while puzzle() gives artwork_night_train.
  ScopedEnv android("ANDROID_ROOT", "/system");
  add_puzzle(lib, {.puzzle_id = 5, .clues = R"(["Ann is first", 3])", .solution = "[0, 47, 48]",
                   .answer_text = "Ann sleeps above."});
  // Without a progress row last-modified-at falls back to the current time, so the clock is pinned
  // to make 4242 predictable.
  clock::FixedClock now(4242);
  // The details row above sets no labels, so these are the fixture's defaults: three categories of
  // four. That makes three pairs of categories with 4 x 4 cells each, 48 in all, numbered 0 to 47.
  List labels{label("A", {"a1", "a2", "a3", "a4"}), label("B", {"b1", "b2", "b3", "b4"}),
              label("C", {"c1", "c2", "c3", "c4"})};
  Record stored{{"id", 5},
                {"title", "Night Train"},
                {"artwork", "night-train"},
                {"story", "Who sleeps where?"},
                {"difficulty", "34"},
                {"expert-time", 240.0},
                {"labels", labels},
                {"clues", List{"Ann is first", 3}},
                {"solution", List{0, 47, 48}},
                {"answer", "Ann sleeps above."},
                {"last-modified-at", 4242},
                {"time-taken", 0.0},
                {"hints-taken", 0},
                {"details", "[]"},
                {"hidden", false}};
  EXPECT_EQ(db_sql::scaffold_dorv_puzzle(lib.query(), 5), stored);

  // puzzle(): the platform's artwork name, and the coordinates of the cells
  // (48 names no cell of a three-category board of four) after the solution.
  Record engine{{"id", 5},
                {"title", "Night Train"},
                {"artwork", "artwork_night_train"},
                {"story", "Who sleeps where?"},
                {"difficulty", "34"},
                {"expert-time", 240.0},
                {"labels", labels},
                {"clues", List{"Ann is first", 3}},
                {"solution", List{0, 47, 48}},
                {"solution-coordinates", List{"A1B1", "C4B4"}},
                {"answer", "Ann sleeps above."},
                {"last-modified-at", 4242},
                {"time-taken", 0.0},
                {"hints-taken", 0},
                {"details", "[]"},
                {"hidden", false}};
  EXPECT_EQ(puzzle(lib.db(), 5), engine);
  EXPECT_FALSE(lib.progress_row(5)) << "reading stored a row";
}

// An award of 0 is still an award, so its presence and not its truth marks a puzzle as solved. The
// absent details are expected to leave no key in the record.
TEST(DorvPuzzle, SolvedPuzzleHasItsAwardAndNoDetails) {
  Library lib("dorv", "olst");
  add_puzzle(lib, {.puzzle_id = 5});
  lib.add_progress({.puzzle_id = 5, .last_modified_at = 77, .time_taken = 61.5, .hints_taken = 2,
                    .details = kAbsent, .award = 0});
  Record record = puzzle(lib.db(), 5);
  EXPECT_EQ(record.get("award"), Value(0));
  EXPECT_FALSE(record.has("details"));
  EXPECT_EQ(record.get("time-taken"), Value(61.5));
  EXPECT_EQ(record.get("last-modified-at"), Value(77));
}

// Asks the query layer directly, where a puzzle without labels gets an empty list; puzzle() raises
// an error for the same data.
TEST(DorvPuzzle, Labels) {
  struct Case {
    const char* name;
    const char* json;
    List expected;
  } cases[] = {
      {"in stored order", R"([{"title":"Guest","subtitles":["Ann","Ben"]},{"title":"Dish","subtitles":["Pie","Soup"]}])",
       {label("Guest", {"Ann", "Ben"}), label("Dish", {"Pie", "Soup"})}},
      {"members in either order", R"([{"subtitles":["Ann","Ben"],"title":"Guest"},{"title":"Dish","subtitles":["Pie"]}])",
       {label("Guest", {"Ann", "Ben"}), label("Dish", {"Pie"})}},
      {"deeper titles are not labels",
       R"([{"title":"Guest","subtitles":["Ann"],"note":{"title":"x","subtitles":["y"]}}])",
       {label("Guest", {"Ann"})}},
      {"a label without subtitles", R"([{"title":"Guest"}])", {label("Guest", {})}},
      {"no labels", "[]", {}},
  };
  for (const Case& c : cases) {
    Library lib("dorv", "mirl");
    add_puzzle(lib, {.puzzle_id = 5, .labels = c.json});
    EXPECT_EQ(db_sql::scaffold_dorv_puzzle(lib.query(), 5).get("labels"), Value(c.expected)) << c.name;
  }
}

TEST(DorvPuzzle, Failures) {
  struct Case {
    const char* name;
    const char* labels;
    // False leaves the catalog row alone, which separates a puzzle without details from an unknown
    // id.
    bool details_row;
    int64_t id;
    // Part of the message. Labels are counted from 0, so "label 1" is the second one, the one
    // without a title.
    std::string error;
  } cases[] = {
      {"an unknown id", "[]", true, 9, "puzzle not in catalog: 9"},
      {"no details row", "[]", false, 5, "puzzle has no details: 5"},
      {"no labels", "[]", true, 5, "puzzle has no labels: 5"},
      {"subtitles without a title", R"([{"title":"A","subtitles":["a"]},{"subtitles":["b"]}])", true, 5,
       "labels of puzzle 5: label 1 has no title"},
      {"two categories", R"([{"title":"A","subtitles":["a"]},{"title":"B","subtitles":["b"]}])", true, 5,
       "unsupported groups-per-side: 1"},
      {"labels not JSON", "[{", true, 5, "malformed JSON [SQLite 1]"},
  };
  for (const Case& c : cases) {
    Library lib("dorv", "mirl");
    lib.add_puzzle({.id = 5});
    if (c.details_row) lib.add_details({.puzzle_id = 5, .labels = c.labels});
    // Stays in place when nothing is thrown, so the search below fails and prints it.
    std::string error = "(no error)";
    try {
      puzzle(lib.db(), c.id);
    } catch (const Error& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace qz::scaffold_dorv
