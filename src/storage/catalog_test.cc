// The single-puzzle readers and the library item, against small catalogs of
// both app kinds.

#include "qz/db_sql_catalog.h"

#include <gtest/gtest.h>

#include <functional>

#include "qz/error.h"
#include "storage/db_internal.h"
#include "testing/fixture.h"

namespace qz::db_sql {
namespace {

using qz::testing::Library;

// quib: publisher 1 <- set 10 <- volume 3; puzzle 31 titled with progress,
// puzzle 32 untitled and untouched; details only for 31; publisher 2 has no
// set, so puzzle 41 of volume 4 (set 20, no row) has no item.
void fill_quib(Library& lib) {
  lib.add_publisher({.id = 1, .name = "Harbor Press"});
  lib.add_volume_set({.id = 10, .publisher_id = 1});
  // A quib item shows the artwork of its volume, so "volume-classic" is expected for both 31 and
  // 32.
  lib.add_volume({.id = 3, .title = "Classic Lines", .artwork = "volume-classic", .volume_set_id = 10});
  lib.add_volume({.id = 4, .title = "Orphans", .volume_set_id = 20});
  lib.add_puzzle({.id = 31, .volume_id = 3, .position = 1, .title = "First Light", .expert_time = 300,
                  .difficulty = 2});
  // With no title, expert time, details or progress, puzzle 32 shows which gaps leave a row with
  // absent values and which leave no row at all.
  lib.add_puzzle({.id = 32, .volume_id = 3, .position = 2, .difficulty = 1});
  lib.add_puzzle({.id = 41, .volume_id = 4, .position = 1, .difficulty = 1});
  lib.add_details({.puzzle_id = 31, .pretty_quote = "Hello (World) there", .pretty_source = "A greeting",
                   .uses_text_in_round_brackets = 1});
  // No puzzle 99 exists in the catalog. The quote text reader looks at the details table alone and
  // finds this row; the grid quote reader joins the catalog's puzzles and must find nothing.
  lib.add_details({.puzzle_id = 99, .pretty_quote = "Orphaned", .pretty_source = "Nobody"});
  // Only 31 gets a state row. The item of 32 must still be found, with its last two values absent,
  // so a join that required progress would fail here.
  lib.add_progress({.puzzle_id = 31, .last_modified_at = 100, .time_taken = 12.5, .details = Value(),
                    .award = 1});
}

TEST(CatalogReaders, Quib) {
  Library lib("quib");
  fill_quib(lib);
  DbSql q = lib.query();
  using Reader = std::function<Value(int64_t)>;
  // Keeps a missing row apart from a row of NULLs: puzzle 32 gives a list whose first value is
  // absent, while the unknown puzzle 77 gives a plain absent value. The readers of a single value
  // make no such difference: a NULL expert time and a missing publisher both read as absent.
  auto row = [](std::optional<db::Row> r) { return r ? Value(List(r->begin(), r->end())) : Value(); };
  struct Case {
    const char* name;
    // Wraps readers of different signatures and result types as one call by id. The lambdas hold q
    // and row by reference, so the cases must run while both are in scope.
    Reader read;
    int64_t id;
    Value expected;
  } cases[] = {
      {"title", [&](int64_t id) { return row(puzzle_quib_title(q, id)); }, 31,
       List{"First Light", "Classic Lines", 1}},
      {"untitled", [&](int64_t id) { return row(puzzle_quib_title(q, id)); }, 32,
       List{Value(), "Classic Lines", 2}},
      {"title of missing puzzle", [&](int64_t id) { return row(puzzle_quib_title(q, id)); }, 77, Value()},
      {"expert time", [&](int64_t id) { return puzzle_expert_time(q, id); }, 31, 300.0},
      {"no expert time", [&](int64_t id) { return puzzle_expert_time(q, id); }, 32, Value()},
      {"quote text", [&](int64_t id) { return row(puzzle_details_quote_text(q, id)); }, 31,
       List{"Hello (World) there", "A greeting"}},
      {"quote text without catalog row", [&](int64_t id) { return row(puzzle_details_quote_text(q, id)); }, 99,
       List{"Orphaned", "Nobody"}},
      {"grid quote", [&](int64_t id) { return row(puzzle_details_grid_quote(q, id)); }, 31,
       List{1, "Hello (World) there"}},
      {"grid quote without details", [&](int64_t id) { return row(puzzle_details_grid_quote(q, id)); }, 32,
       Value()},
      {"grid quote without catalog row", [&](int64_t id) { return row(puzzle_details_grid_quote(q, id)); }, 99,
       Value()},
      {"publisher", [&](int64_t id) { return publisher_name(q, id); }, 1, "Harbor Press"},
      {"missing publisher", [&](int64_t id) { return publisher_name(q, id); }, 2, Value()},
      {"item with progress", [&](int64_t id) { return row(puzzle_item(q, "quib", id)); }, 31,
       List{1, "First Light", "volume-classic", 2, Value(), "Classic Lines", "Harbor Press", 12.5, 1}},
      {"untouched item without title", [&](int64_t id) { return row(puzzle_item(q, "quib", id)); }, 32,
       List{2, Value(), "volume-classic", 1, Value(), "Classic Lines", "Harbor Press", Value(), Value()}},
      {"item whose volume set is missing", [&](int64_t id) { return row(puzzle_item(q, "quib", id)); }, 41,
       Value()},
  };
  for (const Case& c : cases) EXPECT_EQ(c.read(c.id), c.expected) << c.name << " of " << c.id;
}

TEST(CatalogReaders, Dorv) {
  Library lib("dorv", "mirl");
  lib.add_volume({.id = 1});
  // Level 1 and size 45 must come out joined as the text "145" in the item. Unlike a quib item,
  // this one shows the puzzle's own artwork.
  lib.add_puzzle({.id = 5, .position = 4, .title = "Night Train", .expert_time = 240, .level = 1, .size = 45,
                  .artwork = "night-train", .story = "Who sleeps where?"});
  // Level 0 checks that the joined value stays text: "034" would lose its first digit as a number.
  // Artwork and story are left to the fixture's defaults, which the expected item names as
  // "puzzle-artwork" and "A story.".
  lib.add_puzzle({.id = 6, .position = 5, .title = "Garden", .level = 0, .size = 34});
  // Only the time is set, so 3.0 is the one value present among the last four of the item.
  lib.add_progress({.puzzle_id = 6, .time_taken = 3.0});
  DbSql q = lib.query();
  using Reader = std::function<Value(int64_t)>;
  auto row = [](std::optional<db::Row> r) { return r ? Value(List(r->begin(), r->end())) : Value(); };
  struct Case {
    const char* name;
    Reader read;
    int64_t id;
    Value expected;
  } cases[] = {
      {"title", [&](int64_t id) { return puzzle_title(q, id); }, 5, "Night Train"},
      {"size", [&](int64_t id) { return puzzle_size(q, id); }, 5, 45},
      {"expert time", [&](int64_t id) { return puzzle_expert_time(q, id); }, 5, 240.0},
      {"artwork", [&](int64_t id) { return puzzle_artwork(q, id); }, 5, "night-train"},
      {"story", [&](int64_t id) { return row(puzzle_story(q, id)); }, 5,
       List{"Night Train", "night-train", "Who sleeps where?"}},
      {"title of missing puzzle", [&](int64_t id) { return puzzle_title(q, id); }, 9, Value()},
      {"story of missing puzzle", [&](int64_t id) { return row(puzzle_story(q, id)); }, 9, Value()},
      {"untouched item", [&](int64_t id) { return row(puzzle_item(q, "dorv", id)); }, 5,
       List{4, "Night Train", "night-train", "145", "Who sleeps where?", Value(), Value(), Value(), Value()}},
      {"item with progress, level 0 keeps its digit", [&](int64_t id) { return row(puzzle_item(q, "dorv", id)); },
       6, List{5, "Garden", "puzzle-artwork", "034", "A story.", Value(), Value(), 3.0, Value()}},
  };
  // A failure doesn't stop the loop, so the name and id in the message tell which of the cases
  // sharing a reader went wrong.
  for (const Case& c : cases) EXPECT_EQ(c.read(c.id), c.expected) << c.name << " of " << c.id;
}

// puzzle_item() compares the app name exactly and throws before it reaches the database, so an
// empty name, another case and a longer name must all be refused.
TEST(CatalogReaders, ItemOfAnotherAppFailsBeforeAnyStatement) {
  Library lib("quib");
  DbSql q = lib.query();
  // Taken after query(), whose setup may have cached statements of its own, so that the later
  // comparison measures only the calls below.
  size_t cached = db::detail::cached_statements(*q.db);
  for (const char* app : {"", "Quib", "dorv-mirl"}) {
    try {
      puzzle_item(q, app, 1);
      // Without this, a call that returned normally would pass unnoticed, as the check of the
      // message runs only in the handler. It doesn't end the test, so the remaining names are
      // still tried.
      ADD_FAILURE() << "no error for app " << app;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "invalid app") << app;
    }
  }
  // step() caches each new SQL text when it prepares it, and no item was read before in this test,
  // so an unchanged count shows that no item statement was prepared.
  EXPECT_EQ(db::detail::cached_statements(*q.db), cached);
}

}  // namespace
}  // namespace qz::db_sql
