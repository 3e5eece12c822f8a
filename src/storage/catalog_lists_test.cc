// The four library lists: which puzzles they list and in which order.

#include <gtest/gtest.h>

#include <functional>

#include "qz/db_sql_catalog.h"
#include "testing/fixture.h"

namespace qz::db_sql {
namespace {

using qz::testing::Library;
using Rows = std::vector<db::Row>;

// Publisher 1 <- set 10 <- volumes 7 (en) and 5 (es); publisher 2 <- set 20
// <- volume 3 (en). Difficulty 2 puzzles 30, 70, 71 are untouched; 31 and 32
// have progress (32 newer); 73 is solved and 74 hidden; 75 is hidden but
// was never solved.
void fill_quib(Library& lib) {
  lib.add_publisher({.id = 1});
  lib.add_publisher({.id = 2});
  lib.add_volume_set({.id = 10, .publisher_id = 1});
  lib.add_volume_set({.id = 20, .publisher_id = 2});
  // Volume 3 has the lowest volume id but hangs under publisher 2, so the publisher list must put
  // its puzzles 30 to 32 last; by volume id alone they would come before 50 and 70.
  lib.add_volume({.id = 3, .language = "en", .volume_set_id = 20});
  lib.add_volume({.id = 7, .language = "en", .volume_set_id = 10});
  lib.add_volume({.id = 5, .language = "es", .volume_set_id = 10});
  // Puzzle 72 is the only one of volume 7 with difficulty 1: the difficulty list parts it from 70
  // and 71, while the publisher list puts it right after them.
  struct {
    int64_t id, volume, position, difficulty;
  } puzzles[] = {{71, 7, 2, 2}, {70, 7, 1, 2}, {30, 3, 1, 2}, {31, 3, 2, 2}, {32, 3, 3, 2},
                 {72, 7, 3, 1}, {73, 7, 4, 2}, {74, 7, 5, 2}, {50, 5, 1, 1}};
  for (const auto& p : puzzles)
    lib.add_puzzle({.id = p.id, .volume_id = p.volume, .position = p.position, .difficulty = p.difficulty});
  lib.add_progress({.puzzle_id = 31, .last_modified_at = 50});
  // Puzzle 31 has the lower id and position, so 32 can only come first through its newer change,
  // 80 against 50.
  lib.add_progress({.puzzle_id = 32, .last_modified_at = 80});
  // Award 0 still counts as an award: a list that tested for a nonzero value instead of NULL would
  // show 73, and its change at 90 would put it ahead of 32.
  lib.add_progress({.puzzle_id = 73, .last_modified_at = 90, .details = Value(), .award = 0});
  lib.add_progress({.puzzle_id = 74, .last_modified_at = 95, .hidden = true});
}

TEST(LibraryLists, Quib) {
  Library lib("quib");
  fill_quib(lib);
  DbSql q = lib.query();
  // An expected row is the section key, then the puzzle id. Both the order and the absence of 73
  // and 74 are checked, since the whole list is compared.
  struct Case {
    const char* list;
    std::function<db::Rows(const DbSql&, std::string_view)> run;
    const char* pattern;
    Rows expected;
  } cases[] = {
      {"by difficulty", puzzles_quib_by_difficulty, "%",
       {{1, 50}, {1, 72}, {2, 32}, {2, 31}, {2, 30}, {2, 70}, {2, 71}}},
      {"by difficulty", puzzles_quib_by_difficulty, "en",
       {{1, 72}, {2, 32}, {2, 31}, {2, 30}, {2, 70}, {2, 71}}},
      {"by difficulty", puzzles_quib_by_difficulty, "es", {{1, 50}}},
      {"by difficulty", puzzles_quib_by_difficulty, "fr", {}},
      {"by publisher", puzzles_quib_by_publisher, "%",
       {{1, 50}, {1, 70}, {1, 71}, {1, 72}, {2, 32}, {2, 31}, {2, 30}}},
      {"by publisher", puzzles_quib_by_publisher, "es", {{1, 50}}},
  };
  // all() reads to the end, which releases the cached statement; the cases of one list share its
  // SQL text, and a second use during an unfinished iteration would throw.
  for (const Case& c : cases) EXPECT_EQ(c.run(q, c.pattern).all(), c.expected) << c.list << " " << c.pattern;
}

// Volumes: 1 without product, 2 "casebook", 3 and 4 both "mirl-unlimited"
// (3 is the first). Puzzle 15 is solved and 21 hidden.
void fill_dorv(Library& lib) {
  lib.add_volume({.id = 1});
  lib.add_volume({.id = 2, .product = "casebook"});
  lib.add_volume({.id = 3, .product = "mirl-unlimited"});
  // Volume 4 repeats the product of volume 3 to tell the lists apart: with that key the library
  // leaves out both volumes, but the unlimited list takes only volume 3, so puzzle 30 is in
  // neither.
  lib.add_volume({.id = 4, .product = "mirl-unlimited"});
  // The section key is the level digit followed by the size: level 0 and size 45 make "045" for
  // puzzle 12. Puzzle 11 at position 1 must precede 10 at position 2, which rules out ordering by
  // id alone.
  struct {
    int64_t id, volume, position, level, size;
  } puzzles[] = {{10, 1, 2, 0, 34}, {11, 1, 1, 0, 34}, {12, 2, 1, 0, 45}, {13, 2, 2, 1, 34},
                 {14, 1, 3, 1, 34}, {15, 1, 4, 1, 34}, {20, 3, 1, 0, 34}, {21, 3, 2, 2, 34},
                 {22, 3, 3, 1, 34}, {30, 4, 1, 0, 34}};
  for (const auto& p : puzzles)
    lib.add_puzzle({.id = p.id, .volume_id = p.volume, .position = p.position, .level = p.level, .size = p.size});
  lib.add_progress({.puzzle_id = 13, .last_modified_at = 10});
  lib.add_progress({.puzzle_id = 14, .last_modified_at = 20});
  // No expert time is given here, so the award passes at setup may lower this 2 to 1; either value
  // keeps the puzzle out.
  lib.add_progress({.puzzle_id = 15, .last_modified_at = 30, .details = Value(), .award = 2});
  // Puzzle 21 is the only one of level 2, so a "234" section in a result means that a hidden
  // puzzle got through.
  lib.add_progress({.puzzle_id = 21, .last_modified_at = 40, .hidden = true});
}

TEST(LibraryLists, Dorv) {
  Library lib("dorv", "mirl");
  fill_dorv(lib);
  DbSql q = lib.query();
  using Key = std::optional<std::string_view>;
  // An absent key has opposite effects: the library then leaves out no volume, and the unlimited
  // list is empty.
  struct Case {
    const char* list;
    std::function<db::Rows(const DbSql&, Key)> run;
    Key key;
    Rows expected;
  } cases[] = {
      // Puzzles 11, 20 and 30 agree on level, size and position: by id.
      {"library", puzzles_dorv_library, std::nullopt,
       {{"034", 11}, {"034", 20}, {"034", 30}, {"034", 10}, {"045", 12}, {"134", 14}, {"134", 13}, {"134", 22}}},
      {"library", puzzles_dorv_library, "mirl-unlimited",
       {{"034", 11}, {"034", 10}, {"045", 12}, {"134", 14}, {"134", 13}}},
      {"library", puzzles_dorv_library, "casebook",
       {{"034", 11}, {"034", 20}, {"034", 30}, {"034", 10}, {"134", 14}, {"134", 22}}},
      // A NULL product reads as "", so the empty key leaves out volume 1.
      {"library", puzzles_dorv_library, "", {{"034", 20}, {"034", 30}, {"045", 12}, {"134", 13}, {"134", 22}}},
      {"unlimited", puzzles_dorv_unlimited, "mirl-unlimited", {{"034", 20}, {"134", 22}}},
      {"unlimited", puzzles_dorv_unlimited, std::nullopt, {}},
      {"unlimited", puzzles_dorv_unlimited, "none such", {}},
  };
  // The message prints an absent key as "(absent)", since it would otherwise look the same as the
  // empty key, which gives another list.
  for (const Case& c : cases)
    EXPECT_EQ(c.run(q, c.key).all(), c.expected) << c.list << " " << (c.key ? *c.key : "(absent)");
}

}  // namespace
}  // namespace qz::db_sql
