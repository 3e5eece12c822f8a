// The library frame: tabs and their checks, the remembered tab, the section
// list of each edition, layers and widths, the title bar, on_show and the
// review rule.

#include <cmath>
#include <limits>

#include "atrium/testing/atrium_test_util.h"
#include "qz/clock.h"

namespace qz::atrium {
namespace {

using testing::error_of;
using testing::json;
using testing::ScopedEnv;

// Fixture for tests that fill a library, open the model on it, call the public functions and
// compare the results, mostly as JSON. Effects are checked through drain(), which also empties the
// queue, so each check sees just what was queued since the last one.
class FrameTest : public AtriumTest {
 protected:
  // Quotation library with puzzles of difficulties 1 (ids 1, 2) and 2 (id 3).
  void quib_library() {
    library("quib");
    // This gives two puzzle sections: offset 0 for difficulty 1 with ids 1 and 2, offset 1 for
    // difficulty 2 with id 3. After badges and perspectives they are sections 2 and 3 of layer 1.
    for (auto [id, d] : {std::pair{1, 1}, {2, 1}, {3, 2}}) lib->add_puzzle({.id = id, .difficulty = d});
  }
  // Writes a progress row straight to the database. A model that is already open keeps its cached
  // lists until reload() or a later on_show() reads them again.
  void solve(int64_t id, int64_t award = 0) {
    lib->add_progress({.puzzle_id = id, .details = Value(), .award = award});
  }
};

TEST_F(FrameTest, TabRecordsInBothLanguages) {
  quib_library();
  open();
  EXPECT_EQ(count_tabs(*model), 2);
  EXPECT_EQ(json(tab(*model, 0)), R"({"title":"Puzzles","icon":"sofa.fill","effects":)"
                                  R"([{"kind":"callback","function":"select-tab","arguments":[0]}]})");
  // The model is already open; titles follow the locale at the time tab() is called.
  ScopedEnv spanish("QZ_LOCALE", "es");
  EXPECT_EQ(tab(*model, 1).get("title"), Value("Más"));
  EXPECT_EQ(tab(*model, 0).get("title"), Value("Dameros"));
}

TEST_F(FrameTest, TabChecksNameWhatTheyGot) {
  quib_library();
  open();
  // The two functions check differently. assert_valid_tab looks at the kind and then the range,
  // while tab_to_string checks the kind and reports a number without a tab as an absent result. A
  // real is refused even when it is whole, as 1.0 is.
  struct Case {
    Value tab;
    const char* valid;      // assert_valid_tab
    const char* to_string;  // tab_to_string
  } cases[] = {
      {Value(), "tab not number: absent", "expected number TAB: absent"},
      {Value("1"), "tab not number: text", "expected number TAB: text"},
      {Value(1.0), "tab not integer: floating point", "expected integer TAB: floating point"},
      {Value(-1), "tab too small: -1", "expected string result: absent"},
      {Value(2), "tab too large: 2", "expected string result: absent"},
      {Value(1), "no error", "no error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(json(c.tab));
    EXPECT_EQ(error_of([&] { assert_valid_tab(c.tab); }), c.valid);
    EXPECT_EQ(error_of([&] { tab_to_string(c.tab); }), c.to_string);
    // select_tab and count_sections must raise the same messages as assert_valid_tab, so one
    // expected string serves all three.
    EXPECT_EQ(error_of([&] { select_tab(*model, c.tab); }), c.valid);
    EXPECT_EQ(error_of([&] { count_sections(*model, c.tab, 1); }), c.valid);
  }
  EXPECT_EQ(tab_to_string(1), "more");
  EXPECT_EQ(string_to_tab("puzzles"), 0);
  // "badges" names a section kind and not a tab; an unknown name gives nothing instead of an
  // error.
  EXPECT_EQ(string_to_tab("badges"), std::nullopt);
}

TEST_F(FrameTest, AnAppWithoutTabs) {
  quib_library();
  open();
  // The model was opened as quib. Outside a host request the app profile is read at every call, so
  // the same model now meets an app without a tab list.
  ScopedEnv other("QZ_APP", "yesk");
  EXPECT_EQ(error_of([&] { count_tabs(*model); }), "expected table result: absent");
  EXPECT_EQ(error_of([&] { select_tab(*model, 0); }), "expected table result: absent");
  EXPECT_EQ(error_of([&] { make(lib->db()); }), "expected table result: absent");
  EXPECT_EQ(error_of([&] { fetch_puzzles(*model, 0); }), "invalid app: yesk");
}

TEST_F(FrameTest, SelectTabStoresAndShows) {
  quib_library();
  open();
  EXPECT_EQ(selected_tab(*model), 0);
  select_tab(*model, 1);
  EXPECT_EQ(setting("atrium-tab"), Value(1));
  EXPECT_EQ(drain(), std::vector<std::string>{R"({"kind":"show-tab","tab":1})"});
  select_tab(*model, 1);  // Apple: the current tab again does nothing
  EXPECT_TRUE(drain().empty());
  select_tab(*model, 0);
  // The first tab is stored as an absent setting, which is also what a library that never stored a
  // tab holds.
  EXPECT_EQ(setting("atrium-tab"), Value());
  EXPECT_EQ(drain(), std::vector<std::string>{R"({"kind":"show-tab","tab":0})"});
  // On Android, choosing the tab already shown scrolls it to its first section instead of doing
  // nothing.
  ScopedEnv android("ANDROID_ROOT", "/system");
  select_tab(*model, 0);
  EXPECT_EQ(drain(), std::vector<std::string>{R"({"kind":"scroll-to-section","tab":0,"layer":1,"index":0})"});
}

TEST_F(FrameTest, ABadStoredTabFallsBackToTheFirst) {
  quib_library();
  open();
  // Text, a number past the last tab, a negative number and a real: each must read as tab 0 and
  // leave on_show() working.
  for (Value bad : {Value("more"), Value(2), Value(-1), Value(1.0)}) {
    SCOPED_TRACE(json(bad));
    set_setting("atrium-tab", bad);
    EXPECT_EQ(selected_tab(*model), 0);
    on_show(*model);
    // The second and later shows queue recreate and reload effects first. Nothing is solved here,
    // so no review request follows and show-tab stays last.
    EXPECT_EQ(drain().back(), R"({"kind":"show-tab","tab":0})");
  }
}

TEST_F(FrameTest, SectionListOfEachEdition) {
  // The numbers are section indexes. Puzzles start at 2 after badges and perspectives, but at 1 in
  // olst, which has no perspective switch. The more tab holds about, languages for quib only, and
  // promotions.
  struct Case {
    const char* app;
    std::optional<std::string> variant;
    int64_t first_puzzles;            // on the puzzles tab
    std::optional<int64_t> languages;  // on the more tab, with no solved or hidden puzzles
    int64_t more_count;
  } cases[] = {
      {"quib", std::nullopt, 2, 1, 3},
      {"dorv", "mirl", 2, std::nullopt, 2},
      {"dorv", "test", 2, std::nullopt, 2},
      {"dorv", "olst", 1, std::nullopt, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.app) + " " + c.variant.value_or(""));
    library(c.app, c.variant);
    lib->add_puzzle({.id = 1});
    open();
    EXPECT_EQ(first_section_index(*model, 0, "badges"), 0);
    // The perspectives section, where there is one, sits at index 1 and pushes the puzzles to 2,
    // so its expected place follows from first_puzzles.
    EXPECT_EQ(first_section_index(*model, 0, "perspectives"),
              c.first_puzzles == 2 ? std::optional<int64_t>(1) : std::nullopt);
    EXPECT_EQ(first_section_index(*model, 0, "puzzles"), c.first_puzzles);
    // The library has one unsolved puzzle and so one puzzle section: for quib 2 + 1 = 3 sections.
    EXPECT_EQ(count_sections(*model, 0, 1), c.first_puzzles + 1);
    EXPECT_EQ(section_at(0, 1, c.first_puzzles, {"kind"}), Value("puzzles"));
    EXPECT_EQ(first_section_index(*model, 1, "about"), 0);
    EXPECT_EQ(first_section_index(*model, 1, "puzzles"), std::nullopt);
    EXPECT_EQ(first_section_index(*model, 1, "languages"), c.languages);
    EXPECT_EQ(count_sections(*model, 1, 1), c.more_count);
    // Promotions close the tab in every edition, at index 3 - 1 = 2 for quib and 2 - 1 = 1 for the
    // others.
    EXPECT_EQ(section_at(1, 1, c.more_count - 1, {"kind"}), Value("promotions"));
    EXPECT_EQ(first_section_index(*model, 1, "nothing"), std::nullopt);
  }
}

TEST_F(FrameTest, IndexesAndLayersOutOfBounds) {
  quib_library();
  open();
  // Badges, perspectives and the two difficulties make 4, so index 4 is the first one out of
  // bounds.
  int64_t n = count_sections(*model, 0, 1);
  EXPECT_EQ(n, 4);
  // With nothing pushed, counting layer 2 gives 0, yet reading its section 0 raises an error, as
  // the first case below shows.
  EXPECT_EQ(count_sections(*model, 0, 2), 0);
  struct Case {
    Value layer;
    int64_t index;
    const char* expected;
  } cases[] = {
      {2, 0, "index out of bounds"}, {1, n, "index out of bounds"}, {1, -1, "index out of bounds"},
      {3, 0, "invalid layer"},       {0, 0, "invalid layer"},       {Value("1"), 0, "invalid layer"},
      {Value(1.0), 0, "invalid layer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(json(c.layer) + " " + std::to_string(c.index));
    EXPECT_EQ(error_of([&] { section(*model, 0, c.layer, c.index); }), c.expected);
    // item() checks the layer and the section before the item index, so it raises the same errors
    // as section().
    EXPECT_EQ(error_of([&] { item(*model, 0, c.layer, c.index, 0); }), c.expected);
  }
  EXPECT_EQ(error_of([&] { count_sections(*model, 0, 3); }), "invalid layer");
}

TEST_F(FrameTest, KeyPathsComputeOnlyTheirField) {
  quib_library();
  open();
  // A path mixes record keys and list indexes. Here it goes into the header of the difficulty 1
  // section, and on the next line on to the fourth argument of the header's second effect.
  EXPECT_EQ(section_at(0, 1, 2, {"header", "title"}), Value("Difficulty 1"));
  EXPECT_EQ(section_at(0, 1, 2, {"header", "effects", 1, "arguments", 3}), Value(0));
  // A key that is missing halfway makes the whole path absent, however much of the path is left.
  EXPECT_EQ(section_at(0, 1, 2, {"header", "nothing", "deeper"}), Value());
  EXPECT_EQ(section_at(0, 1, 0, {"header"}), Value());
  EXPECT_EQ(item_at(0, 1, 2, 1, {"puzzle-id"}), Value(2));
  // Without the progress table the badge count fails, but a path that does
  // not read it is never worked out.
  db::step(*lib->db(), "ALTER TABLE main.puzzle_states RENAME TO gone");
  // The section is a lazy record: "kind" and "rows" are constants, and only "items" counts the
  // awards.
  EXPECT_EQ(section_at(0, 1, 0, {"kind"}), Value("badges"));
  EXPECT_EQ(section_at(0, 1, 0, {"rows"}), Value(1));
  // Asking for the whole record works out "items" too, and that reaches the renamed table. The
  // message comes from SQLite, so only a part of it is compared.
  EXPECT_NE(error_of([&] { section_at(0, 1, 0); }).find("no such table"), std::string::npos);
  db::step(*lib->db(), "ALTER TABLE main.gone RENAME TO puzzle_states");
}

TEST_F(FrameTest, WidthsOfBothLayers) {
  quib_library();
  open();
  // Layer 2 has a section to measure only while one is pushed.
  push_layer(*model, 0, "puzzles", 0);
  // The puzzle width is the width less 60, shared by as many 342-wide columns as fit: 744 - 60 =
  // 684 gives two of 342, while 640 - 60 = 580 gives one of 580. The full width stops at 600. From
  // 640 on, layer 2 shows two rows at half the width, 744 / 2 = 372. No width falls below 1, even
  // for 0 or -2.
  struct Case {
    Value width;
    const char* layer2;  // the pushed section without header and items
    Value full;
    Value puzzles;  // layer-1 puzzle item width
  } cases[] = {
      {300, R"({"kind":"puzzles","rows":1,"paging":false})", 300, 240},
      {639, R"({"kind":"puzzles","rows":1,"paging":false})", 600, 579},
      {640, R"({"kind":"puzzles","item-width":320,"rows":2,"paging":false})", 600, 580},
      {744, R"({"kind":"puzzles","item-width":372,"rows":2,"paging":false})", 600, 342},
      {800, R"({"kind":"puzzles","item-width":400,"rows":2,"paging":false})", 600, 370},
      {1024, R"({"kind":"puzzles","item-width":512,"rows":2,"paging":false})", 600, 482},
      {0, R"({"kind":"puzzles","rows":1,"paging":false})", 1, 1},
      {-2, R"({"kind":"puzzles","rows":1,"paging":false})", 1, 1},
      {390.5, R"({"kind":"puzzles","rows":1,"paging":false})", 390.5, 330},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(json(c.width));
    set_width(*model, c.width);
    Value layer2 = section_at(0, 2, 0);
    // Header and items do not depend on the width, so they are taken out and the expected strings
    // show the layout alone.
    layer2.as_record().erase("header");
    layer2.as_record().erase("items");
    EXPECT_EQ(json(layer2), c.layer2);
    EXPECT_EQ(full_item_width(*model), c.full);
    EXPECT_EQ(section_at(0, 1, 2, {"item-width"}), c.puzzles);
    EXPECT_EQ(section_at(0, 1, 1, {"item-width"}), c.full);
  }
  // Text, absent, NaN and infinity are all refused. Only the start of the message is compared,
  // since what follows depends on the value.
  for (Value bad : {Value("wide"), Value(), Value(std::nan("")), Value(std::numeric_limits<double>::infinity())}) {
    SCOPED_TRACE(json(bad));
    EXPECT_EQ(error_of([&] { set_width(*model, bad); }).rfind("width must be a finite number: ", 0), 0u);
  }
  EXPECT_EQ(full_item_width(*model), Value(390.5));  // the last good width stays
}

TEST_F(FrameTest, PushAndPopLayers) {
  quib_library();
  open();
  // The kind is checked in two steps, first whether it exists and then whether it can be pushed,
  // and after that the offset. Tab 1 has no solved or hidden puzzles, so even offset 0 is out of
  // bounds there.
  EXPECT_EQ(error_of([&] { push_layer(*model, 0, "shelf", 0); }), "invalid section kind: shelf");
  EXPECT_EQ(error_of([&] { push_layer(*model, 0, 7, 0); }), "invalid section kind: 7");
  EXPECT_EQ(error_of([&] { push_layer(*model, 0, "badges", 0); }), "cannot push section kind: badges");
  EXPECT_EQ(error_of([&] { push_layer(*model, 0, "puzzles", 2); }), "section offset out of bounds: 2");
  EXPECT_EQ(error_of([&] { push_layer(*model, 1, "puzzles", 0); }), "section offset out of bounds: 0");
  // A push that failed must leave no layer behind.
  EXPECT_TRUE(model->pushed_layers.empty());

  pop_layer(*model, 0);  // nothing pushed: nothing happens
  EXPECT_TRUE(drain().empty());

  push_layer(*model, 0, "puzzles", 1);
  EXPECT_EQ(drain(), std::vector<std::string>{R"({"kind":"push-layer","tab":0,"layer":2,"title":"Difficulty 2"})"});
  EXPECT_EQ(count_sections(*model, 0, 2), 1);
  // The title went out with the push-layer effect, so the header in layer 2 keeps just the count.
  EXPECT_EQ(json(section_at(0, 2, 0, {"header"})), R"({"subtitle":"1 Puzzle"})");
  EXPECT_EQ(item_at(0, 2, 0, 0, {"puzzle-id"}), Value(3));
  EXPECT_EQ(layer2_title(*model, 0), "Difficulty 2");
  EXPECT_EQ(layer2_title(*model, 1), std::nullopt);

  // The state is set directly on the model, so no selecting effects are queued and the drain after
  // the pop shows the pop's own effects. The reference must not be used after pop_layer, which
  // removes the layer.
  PushedLayer& layer = model->pushed_layers.at(0);
  layer.selecting = true;
  EXPECT_TRUE(tab_bar_hidden(*model));
  EXPECT_EQ(layer2_title(*model, 0), "Select Items");
  layer.selected_ids = {3};
  EXPECT_EQ(layer2_title(*model, 0), "1 Selected");
  // Section 2 is difficulty 1 and its first puzzle has id 1, which is not among the selected ids.
  // The field is therefore present and false, not absent.
  EXPECT_EQ(item_at(0, 1, 2, 0, {"selected"}), Value(false));  // layer 1 selects too
  EXPECT_EQ(item_at(0, 2, 0, 0, {"selected"}), Value(true));
  // While selecting, an item carries no effects of its own.
  EXPECT_EQ(item_at(0, 2, 0, 0, {"effects"}), Value());

  pop_layer(*model, 0);
  // Popping a layer that is selecting first ends the selection and brings the tab bar back, and
  // only then removes the layer.
  EXPECT_EQ(drain(), (std::vector<std::string>{R"({"kind":"end-selecting","tab":0,"layer":2})",
                                               R"({"kind":"set-tab-bar-hidden","hidden":false})",
                                               R"({"kind":"pop-layer","tab":0})"}));
  EXPECT_FALSE(tab_bar_hidden(*model));
  EXPECT_EQ(count_sections(*model, 0, 2), 0);
}

TEST_F(FrameTest, TitleBarByTabLayerAndSelection) {
  quib_library();
  open();
  const std::string guide =
      R"({"title":"Guide","show-title":true,"enabled":true,"prominent":false,)"
      R"("effects":[{"kind":"show-web-view","file":"guide-quib.html"}]})";
  // An absent side asks for both sides, and an absent layer gives the items of layer 1 here, where
  // nothing is pushed.
  EXPECT_EQ(json(title_bar_items(*model, 0, Value(), Value())), "[" + guide + "]");
  EXPECT_EQ(json(title_bar_items(*model, 0, "left", 1)), "[]");
  EXPECT_EQ(json(title_bar_items(*model, 1, Value(), 1)), "[]");
  // Layer 2 of the more tab without any solved or hidden puzzle: not editable.
  EXPECT_EQ(json(title_bar_items(*model, 1, "left", 2)), "[]");
  EXPECT_EQ(error_of([&] { title_bar_items(*model, 0, "middle", 1); }), "invalid side: middle");

  push_layer(*model, 0, "puzzles", 0);
  EXPECT_EQ(json(title_bar_items(*model, 0, Value(), 2)),
            R"([{"title":"Select","show-title":true,"enabled":true,"prominent":false,"description":"Select",)"
            R"("effects":[{"kind":"callback","function":"begin-selecting","arguments":[0]}]}])");
  model->pushed_layers.at(0).selecting = true;
  // With nothing selected the action is still shown, but it is disabled and has no effects, so it
  // cannot start a bulk action that would fail with "no items selected".
  EXPECT_EQ(json(title_bar_items(*model, 0, "right", 2)),
            R"([{"title":"Hide","show-title":true,"enabled":false,"prominent":false,"description":"Hide 0",)"
            R"("color":16723285}])");
  EXPECT_EQ(title_bar_items(*model, 0, "left", 2)[0].as_record().get("title"), Value("Select All"));
  // Ids 1 and 2 are the whole section, so the left item changes from "Select All" to "Deselect
  // All" and the action becomes enabled and prominent.
  model->pushed_layers.at(0).selected_ids = {1, 2};
  EXPECT_EQ(json(title_bar_items(*model, 0, "right", 2)),
            R"([{"title":"Hide","show-title":true,"enabled":true,"prominent":true,"description":"Hide 2",)"
            R"("color":16723285,"effects":[{"kind":"callback","function":"bulk-action","arguments":[0]}]}])");
  EXPECT_EQ(json(title_bar_items(*model, 0, "left", 2)),
            R"([{"title":"Deselect All","show-title":true,"enabled":true,"description":"Deselect All",)"
            R"("effects":[{"kind":"callback","function":"deselect-all","arguments":[0]}]}])");
  // While selecting, each side has one item, and an absent side returns both.
  EXPECT_EQ(title_bar_items(*model, 0, Value(), 2).size(), 2u);
}

TEST_F(FrameTest, MoreTabActionsBySection) {
  quib_library();
  solve(1);
  // Puzzle 1 is solved and puzzle 2 hidden, which gives the more tab two puzzle sections: the
  // solved one at offset 0 and the hidden one at offset 1.
  lib->add_progress({.puzzle_id = 2, .hidden = true});
  open();
  struct Case {
    int64_t offset;
    const char* title;
  } cases[] = {{0, "Clear"}, {1, "Unhide"}};
  for (const Case& c : cases) {
    push_layer(*model, 1, "puzzles", c.offset);
    // Pushed layers are keyed by tab, hence at(1) for the more tab whatever the section offset is.
    model->pushed_layers.at(1).selecting = true;
    EXPECT_EQ(title_bar_items(*model, 1, "right", 2)[0].as_record().get("title"), Value(c.title));
  }
}

TEST_F(FrameTest, OnShowFirstAndLater) {
  quib_library();
  open();
  on_show(*model);
  // The first show does not read the lists again or recreate anything, since opening the model has
  // just read them.
  EXPECT_EQ(drain(), std::vector<std::string>{R"({"kind":"show-tab","tab":0})"});
  EXPECT_TRUE(model->did_show);
  select_tab(*model, 1);
  // Drops the show-tab effect of select_tab, so that the next check sees on_show() alone.
  drain();
  on_show(*model);
  // All sections are recreated before any title bar is reloaded, and the tab is shown last.
  EXPECT_EQ(drain(), (std::vector<std::string>{
                         R"({"kind":"recreate-sections","tab":0,"layer":1})",
                         R"({"kind":"recreate-sections","tab":1,"layer":1})",
                         R"({"kind":"reload-title-bar","tab":0,"layer":1})",
                         R"({"kind":"reload-title-bar","tab":1,"layer":1})",
                         R"({"kind":"show-tab","tab":1})",
                     }));
}

TEST_F(FrameTest, OnShowRereadsListsAndChecksPushedLayers) {
  quib_library();
  open();
  on_show(*model);
  push_layer(*model, 0, "puzzles", 0);  // difficulty 1: ids 1 and 2
  drain();
  solve(1);  // played meanwhile: the section shrinks but stays
  on_show(*model);
  std::vector<std::string> effects = drain();
  // The first four effects are the recreate and reload pairs of the two tabs; the check of the
  // pushed layer queues the fifth.
  EXPECT_EQ(effects[4], R"({"kind":"recreate-sections","tab":0,"layer":2})");
  EXPECT_EQ(section_at(0, 2, 0, {"items"}), Value(1));
  EXPECT_EQ(cached_list(*model, 1).size(), 1u);  // the more tab now lists it

  model->pushed_layers.at(0).selecting = true;
  // With both puzzles of difficulty 1 solved, offset 0 now holds difficulty 2. The offset is still
  // valid but its key differs, so the layer is popped instead of showing another section.
  solve(2);  // the pushed section is gone: difficulty 2 moved to offset 0
  on_show(*model);
  effects = drain();
  // Leaves out the four layer 1 effects in front and the show-tab effect at the end.
  EXPECT_EQ(std::vector<std::string>(effects.begin() + 4, effects.end() - 1),
            (std::vector<std::string>{R"({"kind":"end-selecting","tab":0,"layer":2})",
                                      R"({"kind":"set-tab-bar-hidden","hidden":false})",
                                      R"({"kind":"pop-layer","tab":0})"}));
  EXPECT_TRUE(model->pushed_layers.empty());
}

TEST_F(FrameTest, ReloadReadsListsAndQueuesNothing) {
  quib_library();
  open();
  solve(3);
  // The list still has both difficulties, because writing to the database does not touch the
  // cached lists.
  EXPECT_EQ(cached_list(*model, 0).size(), 2u);
  reload(*model);
  EXPECT_EQ(cached_list(*model, 0).size(), 1u);
  EXPECT_TRUE(drain().empty());
}

TEST_F(FrameTest, ReviewRuleOverVersionsAndNinetyDays) {
  library("quib");
  for (int id = 1; id <= 10; ++id) {
    lib->add_puzzle({.id = id});
    // The awards run through 0, 1 and 2. The rule counts the total, so all ten count and just
    // reach the default threshold of 10.
    solve(id, id % 3);
  }
  open();
  const int64_t day = 86400;
  // A fixed clock makes the 90-day limit exact: at 90 x 86400 = 7,776,000 seconds the interval has
  // passed, at 89 days it has not.
  clock::FixedClock now(1'000'000'000);
  ScopedEnv version("QZ_APP_VERSION", "1.0");
  // Days count from the start and not from the step before, so the clock goes back from 90 to 89
  // in the fourth step. The marks carry over from step to step, so the order matters.
  struct Step {
    int64_t days_later;
    const char* version;
    bool requests;
  } steps[] = {
      {0, "1.0", true},     // 10 solved, no marks
      {0, "1.0", false},    // same version
      {90, "1.0", false},   // 90 days, but the same version
      {89, "1.1", false},   // a new version within 90 days of the request
      {90, "1.1", true},    // a new version once 90 days have passed
      {200, "1.1", false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.days_later) + " " + s.version);
    ScopedEnv v("QZ_APP_VERSION", s.version);
    now.set(1'000'000'000 + s.days_later * day);
    on_show(*model);
    // on_show() queues the review request after everything else, so looking at the last effect is
    // enough.
    EXPECT_EQ(drain().back() == R"({"kind":"request-app-review"})", s.requests);
  }
  // The marks are those of the fifth step. The refused step at 200 days must not move them.
  EXPECT_EQ(setting("app-review-last-version"), Value("1.1"));
  EXPECT_EQ(setting("app-review-last-time"), Value(1'000'000'000 + 90 * day));
}

TEST_F(FrameTest, ReviewThresholdAndBadMarks) {
  library("quib");
  for (int id = 1; id <= 3; ++id) {
    lib->add_puzzle({.id = id});
    solve(id);
  }
  open();
  on_show(*model);
  // The single effect is show-tab.
  EXPECT_EQ(drain().size(), 1u);  // 3 solved: below the default 10
  ScopedEnv threshold("QZ_REVIEW_THRESHOLD", "3");
  // The time mark is text, so it counts as no request yet and the 90-day test is skipped. The
  // version mark differs from the current version, and 3 solved puzzles meet the lowered
  // threshold.
  set_setting("app-review-last-time", "yesterday");
  set_setting("app-review-last-version", "0.9");
  on_show(*model);
  EXPECT_EQ(drain().back(), R"({"kind":"request-app-review"})");
  // No version set: stored as absent, which then equals the unset version.
  EXPECT_EQ(setting("app-review-last-version"), Value());
  ScopedEnv not_a_number("QZ_REVIEW_THRESHOLD", "many");
  EXPECT_EQ(error_of([&] { on_show(*model); }), "no error");
}

TEST_F(FrameTest, NextPuzzleIdCrossesSections) {
  quib_library();
  // Solving puzzle 3 before opening empties difficulty 2, so the sections left are difficulty 1
  // with ids 1 and 2 and difficulty 3 with id 4.
  solve(3, 1);
  lib->add_puzzle({.id = 4, .difficulty = 3});
  open();
  struct Case {
    int64_t id;
    // The next id may lie in the following section, as from 2 to 4. The last puzzle, a solved one
    // and an unknown id all give nothing.
    std::optional<int64_t> next;
  } cases[] = {{1, 2}, {2, 4}, {4, std::nullopt}, {3, std::nullopt}, {99, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(next_puzzle_id(*model, c.id), c.next);
  }
  solve(2);  // solved since the last read: still found until the lists are read again
  EXPECT_EQ(next_puzzle_id(*model, 2), 4);
  reload(*model);
  // After the reload puzzle 2 is no longer listed and has no next, while puzzle 1 now leads
  // straight to 4.
  EXPECT_EQ(next_puzzle_id(*model, 2), std::nullopt);
  EXPECT_EQ(next_puzzle_id(*model, 1), 4);
}

TEST_F(FrameTest, CallbacksThroughTheSimulatedHost) {
  quib_library();
  open();
  // The simulated host carries out effects as a real one would: it runs the callbacks they name,
  // then the effects these queue, and logs them all in order.
  testing::HostSim h = host();
  h.carry_out_all(tab(*model, 1).get("effects").as_list());
  h.carry_out_all(section_at(0, 1, 2, {"header", "effects"}).as_list());
  // Each callback is followed by the effect it queued, which shows that the arguments stored in
  // the tab and header records fit the functions they call.
  EXPECT_EQ(json(h.take_log()),
            R"([{"kind":"callback","function":"select-tab","arguments":[1]},{"kind":"show-tab","tab":1},)"
            R"({"kind":"callback","function":"push-layer","arguments":[0,"puzzles",0]},)"
            R"({"kind":"push-layer","tab":0,"layer":2,"title":"Difficulty 1"}])");
  // The arguments are checked by kind before the function runs, and the error names the callback,
  // the argument and the kind it got.
  EXPECT_EQ(error_of([&] { h.carry_out(protocol::effect::callback("push-layer", {0, "puzzles", "x"})); }),
            "atrium.push-layer: argument section-offset must be integer, got text");
}

}  // namespace
}  // namespace qz::atrium
