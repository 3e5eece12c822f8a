// Puzzle sections: how the lists are chosen and grouped, the section records
// and headers, every field of a puzzle item by tab, perspective, award and
// zen mode, and the difficulty texts.

#include "atrium/testing/atrium_test_util.h"
#include "qz/assets.h"
#include "qz/build_settings.h"

namespace qz::atrium {
namespace {

using testing::error_of;
using testing::json;
using testing::ScopedEnv;

// Expected colours come from the same lookup as the real ones, so the tests check which colour
// name is chosen, not its value.
Value palette(const char* name) { return Value(assets::color(name)); }

// Covers both kinds of difficulty. Integers have a description, and a colour up to 5;
// level-and-size texts have neither.
TEST(DifficultyTest, TextsAndColours) {
  struct Case {
    Value difficulty;
    const char* text;
    std::optional<std::string> description;
    Value color;
  } cases[] = {
      {1, "■", "Difficulty 1", palette("green")},
      {2, "■■", "Difficulty 2", palette("green")},
      {3, "■■■", "Difficulty 3", palette("orange")},
      {4, "■■■■", "Difficulty 4", palette("orange")},
      {5, "■■■■■", "Difficulty 5", palette("red")},
      {6, "■■■■■■", "Difficulty 6", Value()},
      {Value("034"), "Casual 3×4", std::nullopt, Value()},
      {Value("145"), "Challenging 4×5", std::nullopt, Value()},
      {Value("255"), "Extreme 5×5", std::nullopt, Value()},
  };
  // One app serves for all the cases, grid texts included, because the three functions go by the
  // type of the value and not by the app.
  ScopedEnv app("QZ_APP", "quib");
  for (const Case& c : cases) {
    SCOPED_TRACE(json(c.difficulty));
    EXPECT_EQ(difficulty_text(c.difficulty), c.text);
    EXPECT_EQ(difficulty_description(c.difficulty), c.description);
    EXPECT_EQ(difficulty_color(c.difficulty), c.color);
  }
}

class PuzzleSectionsTest : public AtriumTest {
 protected:
  // Any award counts as solved here, 0 included: puzzle 3 below has award 0 and is expected on the
  // more tab with the congrats effect.
  void solve(int64_t id, int64_t award) { lib->add_progress({.puzzle_id = id, .details = Value(), .award = award}); }
};

// Puzzles 1 and 2 share difficulty 3 and become one section; puzzle 3 has difficulty 4 and starts
// the second.
TEST_F(PuzzleSectionsTest, NeighbouringKeysMakeOneSection) {
  library("quib");
  for (auto [id, d] : {std::pair{1, 3}, {2, 3}, {3, 4}}) lib->add_puzzle({.id = id, .difficulty = d});
  open();
  ASSERT_EQ(cached_list(*model, 0).size(), 2u);
  EXPECT_EQ(cached_list(*model, 0)[0].key, Value(3));
  EXPECT_EQ(cached_list(*model, 0)[0].ids, (std::vector<int64_t>{1, 2}));
  // Section index 2 is list offset 0, as the last push-layer argument shows: two other sections
  // come first on the puzzles tab. The rows equal the items here, since two is below the cap of
  // three.
  EXPECT_EQ(json(section_at(0, 1, 2)),
            R"({"kind":"puzzles","header":{"title":"Difficulty 3","subtitle":"2 Puzzles",)"
            R"("trailer":{"text":"■■■","color":)" + json(palette("orange")) +
                R"(},"effects":[{"kind":"callback","function":"push-layer","arguments":[0,"puzzles",0]}],)"
                R"("description":"Difficulty 3, 2 Puzzles"},"items":2,"rows":2,"item-width":240,"paging":true})");
  EXPECT_EQ(section_at(0, 1, 3, {"header", "subtitle"}), Value("1 Puzzle"));
  EXPECT_EQ(section_at(0, 1, 3, {"rows"}), Value(1));
  // No reload follows. The texts are looked up when a record is read, so the list chosen earlier
  // answers in Spanish at once, plural included.
  ScopedEnv spanish("QZ_LOCALE", "es");
  EXPECT_EQ(section_at(0, 1, 2, {"header", "subtitle"}), Value("2 Dameros"));
  EXPECT_EQ(section_at(0, 1, 3, {"header", "subtitle"}), Value("1 Damero"));
  EXPECT_EQ(section_at(0, 1, 3, {"header", "title"}), Value("Dificultad 4"));
}

// Five puzzles of the same default difficulty fall into one section, so the item count passes the
// row cap.
TEST_F(PuzzleSectionsTest, RowsAreAtMostThree) {
  library("quib");
  for (int id = 1; id <= 5; ++id) lib->add_puzzle({.id = id});
  open();
  EXPECT_EQ(section_at(0, 1, 2, {"rows"}), Value(3));
  EXPECT_EQ(section_at(0, 1, 2, {"items"}), Value(5));
  // Index 5 is the first past the end of five items and -1 the first below the start.
  EXPECT_EQ(error_of([&] { item_at(0, 1, 2, 5); }), "invalid index");
  EXPECT_EQ(error_of([&] { item_at(0, 1, 2, -1); }), "invalid index");
}

// The three volumes differ in what the item shows: volume 1 has a title that lacks its publisher's
// name, volume 2 has one that contains it, and volume 3 is Spanish, for the language filter.
TEST_F(PuzzleSectionsTest, QuotationItemsByPerspectiveAndLanguage) {
  library("quib");
  lib->add_publisher({.id = 2, .name = "Penguin"});
  lib->add_volume_set({.id = 2, .publisher_id = 2});
  lib->add_volume({.id = 2, .title = "Penguin Classics", .artwork = "penguin-art", .volume_set_id = 2});
  lib->add_volume({.id = 3, .title = "Clásicos", .language = "es"});
  // Has no title, so its position has to supply "Puzzle #7".
  lib->add_puzzle({.id = 1, .volume_id = 1, .position = 7, .difficulty = 2});
  lib->add_puzzle({.id = 2, .volume_id = 2, .title = "Wit", .difficulty = 1});
  lib->add_puzzle({.id = 3, .volume_id = 3, .title = "Uno", .difficulty = 1});
  // Set before open(), because the language decides which puzzles the list takes in when it is
  // read.
  ScopedEnv english("QZ_LOCALE", "en");
  open();
  ASSERT_EQ(cached_list(*model, 0).size(), 2u);  // the Spanish volume is left out
  // Difficulty 1 sorts first, so section 3 holds puzzle 1 with difficulty 2. Grouped by
  // difficulty, the item carries its publisher and no difficulty field.
  EXPECT_EQ(json(item_at(0, 1, 3, 0)),
            R"({"kind":"puzzle","puzzle-id":1,"title":"Puzzle #7","description":"Puzzle #7, Volume, Publisher",)"
            R"("opacity":1.0,"artwork":{"asset":"volume-artwork","opacity":1.0},"volume":"Volume",)"
            R"("publisher":"Publisher","effects":[{"kind":"show-gameplay","puzzle-id":1}]})");
  // The volume title names its publisher: no publisher part, no field.
  EXPECT_EQ(item_at(0, 1, 2, 0, {"description"}), Value("Wit, Penguin Classics"));
  EXPECT_EQ(item_at(0, 1, 2, 0, {"publisher"}), Value());

  // The new perspective regroups the list, so the cached one has to be read again.
  set_perspective(*model, "by-publisher");
  reload(*model);
  // The header has no trailer now, because the section key is a publisher id.
  EXPECT_EQ(json(section_at(0, 1, 2, {"header"})),
            R"({"title":"Publisher","subtitle":"1 Puzzle","effects":[{"kind":"callback","function":"push-layer",)"
            R"("arguments":[0,"puzzles",0]}],"description":"Publisher, 1 Puzzle"})");
  EXPECT_EQ(section_at(0, 1, 3, {"header", "title"}), Value("Penguin"));
  // By publisher the two fields trade places: the item gains its difficulty and loses the
  // publisher, which the section title names.
  EXPECT_EQ(json(item_at(0, 1, 2, 0, {"difficulty"})),
            R"({"text":"■■","description":"Difficulty 2","color":)" + json(palette("green")) + "}");
  EXPECT_EQ(item_at(0, 1, 2, 0, {"publisher"}), Value());

  // Unlike a change of texts alone, this one is followed by a reload, which leaves the Spanish
  // volume's puzzle as the single section.
  ScopedEnv spanish("QZ_LOCALE", "es");
  reload(*model);
  EXPECT_EQ(cached_list(*model, 0).size(), 1u);
  EXPECT_EQ(item_at(0, 1, 2, 0, {"title"}), Value("Uno"));
  // Lifts the language filter while the locale stays Spanish, so the English volumes come back and
  // the untitled puzzle reads "Damero #7".
  set_setting("language", "all");
  reload(*model);
  EXPECT_EQ(cached_list(*model, 0).size(), 2u);
  set_perspective(*model, "by-difficulty");
  reload(*model);
  EXPECT_EQ(item_at(0, 1, 3, 0, {"title"}), Value("Damero #7"));
}

// Each puzzle stands for one state: 1 started, 2 opened with no time, 3 to 5 solved with awards 0
// to 2, and 6 hidden. Puzzles 1 and 2 stay on the puzzles tab; the others move to the more tab.
TEST_F(PuzzleSectionsTest, ProgressAwardsAndZen) {
  library("quib");
  for (int id = 1; id <= 6; ++id) lib->add_puzzle({.id = id, .position = id, .difficulty = 3});
  lib->add_progress({.puzzle_id = 1, .time_taken = 30.0});
  // A progress row with zero time must leave the puzzle listed and not started.
  lib->add_progress({.puzzle_id = 2, .time_taken = 0.0});
  solve(3, 0);
  solve(4, 1);
  solve(5, 2);
  lib->add_progress({.puzzle_id = 6, .time_taken = 0.0, .hidden = true});
  open();
  // The fields that progress changes, joined by "|": description, status,
  // secondary asset, result, the kind of the one effect.
  auto fields = [&](int64_t tab, int64_t s, int64_t i) {
    std::string out;
    // In the last path, 1 picks the first effect: list items in a path count from 1, unlike the
    // section and item indices.
    for (std::initializer_list<Value> path :
         {std::initializer_list<Value>{"description"}, {"status"}, {"artwork", "secondary-asset"}, {"result"},
          {"effects", 1, "kind"}}) {
      Value v = item_at(tab, 1, s, i, path);
      // An absent value is written as "-", so a missing field still holds its place between the
      // bars.
      out += (out.empty() ? "" : "|") + (v.is_absent() ? std::string("-") : v.to_display());
    }
    return out;
  };
  const std::string bulb = assets::artwork_shorthand("light-bulb");
  const std::string pennant = assets::artwork_shorthand("pennant-star");
  struct Case {
    // On tab 0, section 2 is the first puzzle section; on tab 1, section 1 is Solved and section 2
    // is Hidden.
    int64_t tab, section, index;
    std::string fields, zen;  // zen: the same fields in zen mode
  } cases[] = {
      {0, 2, 0, "Puzzle #1, Volume, Publisher, Started|STARTED|-|-|show-gameplay",
       "Puzzle #1, Volume, Publisher, Started|STARTED|-|-|show-gameplay"},
      {0, 2, 1, "Puzzle #2, Volume, Publisher|-|-|-|show-gameplay", "Puzzle #2, Volume, Publisher|-|-|-|show-gameplay"},
      {1, 1, 0, "Puzzle #3, Volume, Publisher|-|-|-|show-congrats", "Puzzle #3, Volume, Publisher|-|-|-|show-congrats"},
      {1, 1, 1, "Puzzle #4, Volume, Publisher, No Hints|-|" + bulb + "|No Hints|show-congrats",
       "Puzzle #4, Volume, Publisher, No Hints|-|-|-|show-congrats"},
      {1, 1, 2, "Puzzle #5, Volume, Publisher, Expert|-|" + pennant + "|Expert|show-congrats",
       "Puzzle #5, Volume, Publisher, Expert|-|-|-|show-congrats"},
      {1, 2, 0, "Puzzle #6, Volume, Publisher|-|-|-|-", "Puzzle #6, Volume, Publisher|-|-|-|-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tab) + " " + std::to_string(c.section) + " " + std::to_string(c.index));
    EXPECT_EQ(fields(c.tab, c.section, c.index), c.fields);
    // Takes effect without a reload, since zen mode is read for each item. It must blank the
    // secondary asset and the result but leave the award in the description.
    set_setting("zen", 1);
    EXPECT_EQ(fields(c.tab, c.section, c.index), c.zen);
    // Clears the setting again, so that the next case's first reading is outside zen mode.
    set_setting("zen", Value());
  }
  // The more tab shows the difficulty and no publisher field; its titles.
  EXPECT_EQ(item_at(1, 1, 1, 0, {"difficulty", "text"}), Value("■■■"));
  EXPECT_EQ(item_at(1, 1, 1, 0, {"publisher"}), Value());
  EXPECT_EQ(section_at(1, 1, 1, {"header", "title"}), Value("Solved"));
  EXPECT_EQ(section_at(1, 1, 2, {"header", "title"}), Value("Hidden"));
  // The key is the text "solved", not a difficulty, so there is nothing to draw in a trailer.
  EXPECT_EQ(section_at(1, 1, 1, {"header", "trailer"}), Value());
  ScopedEnv spanish("QZ_LOCALE", "es");
  EXPECT_EQ(section_at(1, 1, 2, {"header", "title"}), Value("Ocultos"));
  EXPECT_EQ(item_at(0, 1, 2, 0, {"status"}), Value("EMPEZADO"));
  EXPECT_EQ(item_at(1, 1, 1, 2, {"result"}), Value("Experto"));
}

// With nothing solved there is no empty Solved section: Hidden moves up to index 1, between the
// tab's two other sections.
TEST_F(PuzzleSectionsTest, MoreTabWithOnlyHiddenPuzzles) {
  library("dorv", "mirl");
  lib->add_puzzle({.id = 1});
  lib->add_progress({.puzzle_id = 1, .hidden = true});
  open();
  EXPECT_EQ(count_sections(*model, 1, 1), 3);
  EXPECT_EQ(first_section_index(*model, 1, "puzzles"), 1);
  EXPECT_EQ(section_at(1, 1, 1, {"header", "title"}), Value("Hidden"));
  EXPECT_EQ(cached_list(*model, 0).size(), 0u);
  // The puzzle's tab is left with just the two sections that stand before any puzzles.
  EXPECT_EQ(count_sections(*model, 0, 1), 2);
}

// Puzzle 3 belongs to the unlimited volume, so in this edition it appears under its own
// perspective and not in the library.
TEST_F(PuzzleSectionsTest, GridItemsAndTheUnlimitedVolume) {
  library("dorv", "mirl");
  lib->add_volume({.id = 2, .product = std::string(build_settings::unlimited_key)});
  // Level 1 and size 45 make the key "145". Puzzle 2's key is "034", which sorts before it, so
  // Garden is at list offset 1 and section index 3.
  lib->add_puzzle({.id = 1, .title = "Garden", .level = 1, .size = 45, .artwork = "garden-art", .story = "Flowers."});
  lib->add_puzzle({.id = 2, .title = "Shop", .level = 0, .size = 34});
  lib->add_puzzle({.id = 3, .volume_id = 2, .title = "Endless", .level = 2, .size = 55});
  lib->add_progress({.puzzle_id = 1, .time_taken = 12.0});
  open();
  ASSERT_EQ(cached_list(*model, 0).size(), 2u);
  EXPECT_EQ(json(section_at(0, 1, 3, {"header"})),
            R"({"title":"Challenging 4×5","subtitle":"1 Puzzle","effects":[{"kind":"callback","function":"push-layer",)"
            R"("arguments":[0,"puzzles",1]}],"description":"Challenging 4×5, 1 Puzzle"})");
  // The item has no difficulty field, as the section title gives it, and no volume or publisher
  // either.
  EXPECT_EQ(json(item_at(0, 1, 3, 0)),
            R"({"kind":"puzzle","puzzle-id":1,"title":"Garden","description":"Garden, Started","opacity":1.0,)"
            R"("artwork":{"asset":"garden-art","opacity":1.0},"story":"Flowers.","status":"STARTED",)"
            R"("effects":[{"kind":"show-gameplay","puzzle-id":1}]})");
  {
    // With this variable set, the asset takes the form of an Android resource name: a prefix, and
    // underscores for hyphens. The block confines it to this one check.
    ScopedEnv android("ANDROID_ROOT", "/system");
    EXPECT_EQ(item_at(0, 1, 3, 0, {"artwork", "asset"}), Value("artwork_garden_art"));
  }
  set_perspective(*model, "unlimited");
  reload(*model);
  ASSERT_EQ(cached_list(*model, 0).size(), 1u);
  EXPECT_EQ(section_at(0, 1, 2, {"header", "title"}), Value("Extreme 5×5"));
  EXPECT_EQ(item_at(0, 1, 2, 0, {"puzzle-id"}), Value(3));
  // Other editions have no unlimited volume: the library lists every volume.
  for (const char* edition : {"test", "olst"}) {
    // Each edition must list all three keys in the library and leave the unlimited perspective
    // empty.
    SCOPED_TRACE(edition);
    ScopedEnv e("QZ_APP_VARIANT", edition);
    set_perspective(*model, "library");
    reload(*model);
    EXPECT_EQ(cached_list(*model, 0).size(), 3u);
    set_perspective(*model, "unlimited");
    reload(*model);
    EXPECT_EQ(cached_list(*model, 0).size(), 0u);
  }
}

// The expected numbers fit a margin of 60: narrow widths lose it whole (300 gives 240, 401 gives
// 341), and wide ones are then halved, (744 - 60) / 2 = 342 and (1024 - 60) / 2 = 482. A width of
// 60 would leave 0, and 1 is expected instead.
TEST_F(PuzzleSectionsTest, ItemWidthOfPuzzleSections) {
  library("quib");
  lib->add_puzzle({.id = 1});
  open();
  struct Case {
    int64_t width, expected;
  } cases[] = {{300, 240}, {744, 342}, {1024, 482}, {402, 342}, {401, 341}, {60, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // No reload is needed, as the item width is worked out when the field is read.
    set_width(*model, c.width);
    EXPECT_EQ(section_at(0, 1, 2, {"item-width"}), Value(c.expected));
  }
}

}  // namespace
}  // namespace qz::atrium
