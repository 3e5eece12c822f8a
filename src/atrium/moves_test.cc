// Selection, bulk actions and single moves on a real model: the effects in
// order, the database afterwards, and the errors.

#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "atrium/lists.h"
#include "atrium/testing/atrium_test_util.h"
#include "qz/atrium_moves.h"
#include "qz/db_sql_states.h"

namespace qz::atrium {
namespace {

using testing::error_of;
using testing::json;
using testing::ScopedEnv;
namespace effect = protocol::effect;
namespace update = protocol::update;

std::vector<std::string> effects(std::initializer_list<Record> records) {
  std::vector<std::string> out;
  for (const Record& r : records) out.push_back(json(r));
  return out;
}

class MovesTest : public AtriumTest {
 protected:
  // quib puzzles of difficulty d, at positions 1.. of volume 1.
  void puzzles(std::initializer_list<int64_t> ids, int64_t d = 1) {
    for (int64_t id : ids) lib->add_puzzle({.id = id, .position = id, .difficulty = d});
  }
  void solved(int64_t id, int64_t award = 0) {
    lib->add_progress({.puzzle_id = id, .details = Value(), .award = award});
  }
  void hidden(int64_t id, double time_taken = 0, int64_t at = 1000) {
    lib->add_progress({.puzzle_id = id, .last_modified_at = at, .time_taken = time_taken, .hidden = true});
  }
  bool has_state(int64_t id) { return lib->progress_row(id).has_value(); }
  // Pushes the tab's puzzle section at `offset` and drops its effects.
  void push(int64_t tab, int64_t offset) {
    push_layer(*model, tab, "puzzles", offset);
    drain();
  }
  void selecting(int64_t tab, std::initializer_list<int64_t> ids) {
    begin_selecting(*model, tab);
    for (int64_t id : ids) toggle_selected(*model, tab, id);
    drain();
  }
};

TEST_F(MovesTest, SelectionErrors) {
  library("quib");
  puzzles({1, 2});
  open();
  struct Case {
    const char* what;
    std::function<void()> op;
    const char* without_layer;
    const char* not_selecting;
  } cases[] = {
      {"begin-selecting", [&] { begin_selecting(*model, 0); }, "no pushed layer", "no error"},
      {"end-selecting", [&] { end_selecting(*model, 0); }, "no pushed layer", "not selecting"},
      {"toggle-selected", [&] { toggle_selected(*model, 0, 1); }, "no pushed layer", "not selecting"},
      {"select-all", [&] { select_all(*model, 0); }, "no pushed layer", "not selecting"},
      {"deselect-all", [&] { deselect_all(*model, 0); }, "no pushed layer", "not selecting"},
      {"bulk-action", [&] { bulk_action(*model, 0); }, "no pushed layer", "not selecting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pop_layer(*model, 0);
    EXPECT_EQ(error_of(c.op), c.without_layer);
    push(0, 0);
    EXPECT_EQ(error_of(c.op), c.not_selecting);
  }
  begin_selecting(*model, 0);
  EXPECT_EQ(error_of([&] { begin_selecting(*model, 0); }), "already selecting");
  EXPECT_EQ(error_of([&] { bulk_action(*model, 0); }), "no items selected");
  EXPECT_EQ(error_of([&] { begin_selecting(*model, 2); }), "tab too large: 2");
  EXPECT_EQ(error_of([&] { hide_puzzle(*model, 3.5); }), "puzzle identifier not integer: 3.5");
  EXPECT_EQ(error_of([&] { hide_puzzle(*model, "1"); }), "puzzle identifier not number: text");
  EXPECT_EQ(error_of([&] { unhide_puzzle(*model, Value()); }), "puzzle identifier not number: absent");
  EXPECT_EQ(error_of([&] { clear_puzzle(*model, 1.0); }), "puzzle identifier not integer: 1.0");
}

// A pushed section whose key has no action (only a broken model holds one)
// fails before anything changes; the selection goes on.
TEST_F(MovesTest, BulkActionOfASectionWithoutAction) {
  library("quib");
  puzzles({3});
  solved(3);
  open();
  push(1, 0);
  selecting(1, {3});
  detail::adopt(*model, detail::whole_lists({cached_list(*model, 0), {{Value("stale"), {3}}}}));
  model->pushed_layers.at(1).section_key = Value("stale");
  EXPECT_EQ(error_of([&] { bulk_action(*model, 1); }), "unknown action for section");
  EXPECT_TRUE(model->pushed_layers.at(1).selecting);
  EXPECT_TRUE(drain().empty());
  EXPECT_TRUE(has_state(3));
}

// Every "set-tab-bar-hidden" carries tab-bar-hidden? after the change, so a
// host that follows the effects keeps the tab bar hidden while either tab's
// layer still selects.
TEST_F(MovesTest, TheTabBarStaysHiddenWhileAnotherTabSelects) {
  library("quib");
  puzzles({1});
  puzzles({2});
  solved(2);
  open();
  const struct {
    const char* what;
    std::function<void()> op;
    bool hidden;
  } cases[] = {
      {"begin on tab 0", [&] { begin_selecting(*model, 0); }, true},
      {"begin on tab 1", [&] { begin_selecting(*model, 1); }, true},
      {"end on tab 1", [&] { end_selecting(*model, 1); }, true},
      {"begin on tab 1 again", [&] { begin_selecting(*model, 1); }, true},
      {"pop tab 0 while selecting", [&] { pop_layer(*model, 0); }, true},
      {"pop tab 1 while selecting", [&] { pop_layer(*model, 1); }, false},
  };
  push(0, 0);
  push(1, 0);
  for (const auto& c : cases) {
    c.op();
    std::vector<std::string> bar;
    for (const std::string& e : drain()) {
      if (e.find("set-tab-bar-hidden") != std::string::npos) bar.push_back(e);
    }
    EXPECT_EQ(bar, effects({effect::set_tab_bar_hidden(c.hidden)})) << c.what;
    EXPECT_EQ(tab_bar_hidden(*model), c.hidden) << c.what;
  }
}

TEST_F(MovesTest, SelectionEffectsAndTitles) {
  library("quib");
  puzzles({1, 2});
  open();
  push(0, 0);
  begin_selecting(*model, 0);
  EXPECT_EQ(drain(), effects({effect::set_tab_bar_hidden(true), effect::reload_title_bar(0, 2, "Select Items"),
                              effect::begin_selecting(0, 2), effect::recreate_sections(0, 2)}));
  EXPECT_TRUE(tab_bar_hidden(*model));
  toggle_selected(*model, 0, 2);
  EXPECT_EQ(drain(), effects({effect::reload_title_bar(0, 2, "1 Selected")}));
  EXPECT_EQ(item_at(0, 2, 0, 1, {"selected"}), Value(true));
  toggle_selected(*model, 0, 2);
  EXPECT_EQ(drain(), effects({effect::reload_title_bar(0, 2, "Select Items")}));
  select_all(*model, 0);
  EXPECT_EQ(drain(), effects({effect::reload_title_bar(0, 2, "2 Selected"), effect::select_all(0, 2)}));
  EXPECT_EQ(key_path(title_bar_items(*model, 0, "left", 2), List{1, "title"}), Value("Deselect All"));
  deselect_all(*model, 0);
  EXPECT_EQ(drain(), effects({effect::reload_title_bar(0, 2, "Select Items"), effect::deselect_all(0, 2)}));
  EXPECT_EQ(key_path(title_bar_items(*model, 0, "left", 2), List{1, "title"}), Value("Select All"));
  end_selecting(*model, 0);
  EXPECT_EQ(drain(), effects({effect::set_tab_bar_hidden(false), effect::reload_title_bar(0, 2, "Difficulty 1"),
                              effect::end_selecting(0, 2), effect::recreate_sections(0, 2)}));
  EXPECT_FALSE(tab_bar_hidden(*model));
}

TEST_F(MovesTest, BulkHideOfTwoOfFive) {
  library("quib");
  puzzles({1, 2, 3, 4, 5});
  open();
  push(0, 0);
  selecting(0, {4, 2});
  bulk_action(*model, 0);
  EXPECT_EQ(drain(), effects({effect::set_tab_bar_hidden(false), effect::reload_title_bar(0, 2, "Difficulty 1"),
                              effect::end_selecting(0, 2), effect::recreate_sections(0, 2),
                              effect::recreate_sections(0, 1), effect::recreate_sections(1, 1),
                              effect::recreate_sections(0, 2), effect::sync_updated_puzzle(2),
                              effect::sync_updated_puzzle(4)}));
  EXPECT_EQ(cached_list(*model, 0)[0].ids, (std::vector<int64_t>{1, 3, 5}));
  EXPECT_EQ(cached_list(*model, 1)[0].key, Value("hidden"));
  EXPECT_FALSE(is_selecting(*model, 0));
}

TEST_F(MovesTest, BulkHideOfAWholeSectionPopsTheLayer) {
  library("quib");
  puzzles({1, 2});
  open();
  push(0, 0);
  begin_selecting(*model, 0);
  select_all(*model, 0);
  drain();
  ScopedEnv android("ANDROID_ROOT", "/system");
  bulk_action(*model, 0);
  EXPECT_EQ(drain(), effects({effect::set_tab_bar_hidden(false), effect::reload_title_bar(0, 2, "Difficulty 1"),
                              effect::end_selecting(0, 2), effect::recreate_sections(0, 2),
                              effect::recreate_sections(0, 1), effect::recreate_sections(1, 1),
                              effect::pop_layer(0)}));
  EXPECT_FALSE(model->pushed_layers.contains(0));
}

TEST_F(MovesTest, BulkClearReloadsTheBadges) {
  library("quib");
  puzzles({1, 2, 3});
  solved(1);
  solved(2, 2);
  open();
  push(1, 0);
  selecting(1, {1, 2});
  bulk_action(*model, 1);
  EXPECT_EQ(drain(), effects({effect::set_tab_bar_hidden(false), effect::reload_title_bar(1, 2, "Solved"),
                              effect::end_selecting(1, 2), effect::recreate_sections(1, 2),
                              effect::recreate_sections(0, 1), effect::recreate_sections(1, 1),
                              effect::perform_updates(0, 1, {update::reload_sections(0, 1)}, true),
                              effect::pop_layer(1), effect::sync_cleared_puzzle(1),
                              effect::sync_cleared_puzzle(2)}));
  EXPECT_FALSE(has_state(1));
  EXPECT_FALSE(has_state(2));
}

// A puzzle solved behind the model's back is still in its cached list; hiding
// it fails in the middle of the bulk action, and the hides before it are
// rolled back.
TEST_F(MovesTest, BulkActionIsAllOrNothing) {
  library("quib");
  puzzles({1, 2, 3});
  open();
  push(0, 0);
  begin_selecting(*model, 0);
  select_all(*model, 0);
  drain();
  solved(2);
  const std::string error = error_of([&] { bulk_action(*model, 0); });
  EXPECT_NE(error.find("constraint"), std::string::npos) << error;
  EXPECT_FALSE(has_state(1));
  EXPECT_FALSE(has_state(3));
  EXPECT_EQ(drain(), effects({effect::set_tab_bar_hidden(false), effect::reload_title_bar(0, 2, "Difficulty 1"),
                              effect::end_selecting(0, 2), effect::recreate_sections(0, 2)}));
  EXPECT_EQ(cached_list(*model, 0)[0].ids, (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(cached_list(*model, 1).size(), 0u);
  EXPECT_FALSE(is_selecting(*model, 0));
}

TEST_F(MovesTest, BulkActionRefusesASectionThatChangedUnderTheLayer) {
  library("quib");
  puzzles({1, 2});
  solved(1);
  hidden(2);
  open();
  push(1, 0);
  selecting(1, {1});
  lib->exec(testing::File::state, "DELETE FROM puzzle_states WHERE puzzle_id = 1");
  reload(*model);  // the hidden section is at offset 0 now
  EXPECT_EQ(error_of([&] { bulk_action(*model, 1); }),
            "pushed section changed: solved is no longer at offset 0, read the lists again");
  EXPECT_TRUE(has_state(2));
  EXPECT_TRUE(is_selecting(*model, 1));
  EXPECT_EQ(drain(), std::vector<std::string>{});
}

TEST_F(MovesTest, BulkActionLeavesIdsNoLongerInTheSection) {
  library("quib");
  puzzles({1, 2, 3});
  open();
  push(0, 0);
  selecting(0, {2, 99});
  bulk_action(*model, 0);
  const std::vector<std::string> out = drain();
  EXPECT_EQ(out.back(), json(effect::sync_updated_puzzle(2)));
  EXPECT_EQ(out[out.size() - 2], json(effect::recreate_sections(0, 2)));
  EXPECT_TRUE(has_state(2));
  EXPECT_FALSE(has_state(99));
}

// Unhiding into the puzzles tab moves the section that tab 0 shows pushed.
TEST_F(MovesTest, BulkActionChecksTheOtherTabsLayerToo) {
  library("quib");
  puzzles({1, 2}, 2);
  puzzles({5}, 1);
  hidden(5);
  open();
  push(0, 0);  // difficulty 2
  push(1, 0);  // hidden
  selecting(1, {5});
  bulk_action(*model, 1);
  const std::vector<std::string> out = drain();
  const std::vector<std::string> tail(out.end() - 5, out.end());
  EXPECT_EQ(tail, effects({effect::recreate_sections(0, 1), effect::recreate_sections(1, 1), effect::pop_layer(1),
                           effect::pop_layer(0), effect::sync_cleared_puzzle(5)}));
  EXPECT_FALSE(has_state(5));
}

TEST_F(MovesTest, HideTheSecondOfThreeOnEitherPlatform) {
  library("quib");
  puzzles({1, 2, 3});
  puzzles({11, 12, 13, 14}, 2);
  for (int64_t id : {11, 12, 13, 14}) hidden(id);
  open();
  hide_puzzle(*model, 2, 2000);
  EXPECT_EQ(drain(), effects({effect::perform_updates(
                                  0, 1, {update::remove_items(2, 1, 1), update::rebind_section_header(2)}, true),
                              effect::recreate_sections(1, 1), effect::sync_updated_puzzle(2)}));

  library("quib");
  puzzles({1, 2, 3});
  puzzles({11, 12, 13, 14}, 2);
  for (int64_t id : {11, 12, 13, 14}) hidden(id);
  open();
  ScopedEnv android("ANDROID_ROOT", "/system");
  hide_puzzle(*model, 2, 2000);
  EXPECT_EQ(drain(),
            effects({effect::perform_updates(0, 1,
                                             {update::remove_items(2, 1, 1), update::reload_items(2, 1, 1),
                                              update::rebind_section_header(2)},
                                             true),
                     effect::perform_updates(1, 1,
                                             {update::insert_items(1, 0, 1), update::reload_items(1, 1, 4),
                                              update::rebind_section_header(1)},
                                             true)}));
}

TEST_F(MovesTest, MovesThatChangeNothing) {
  library("quib");
  puzzles({1, 2});
  lib->add_volume({.id = 2, .language = "es"});
  lib->add_puzzle({.id = 21, .volume_id = 2});
  solved(2);
  open();
  ScopedEnv english("QZ_LOCALE", "en");
  reload(*model);
  EXPECT_EQ(error_of([&] { hide_puzzle(*model, 21); }), "puzzle not found: 21");
  EXPECT_FALSE(has_state(21));
  EXPECT_NE(error_of([&] { hide_puzzle(*model, 2); }).find("constraint"), std::string::npos);
  EXPECT_EQ(lib->progress_row(2)->at(5), Value(0));  // not hidden
  clear_puzzle(*model, 1);
  unhide_puzzle(*model, 1);
  unhide_puzzle(*model, 2);
  EXPECT_EQ(drain(), std::vector<std::string>{});
}

TEST_F(MovesTest, UnhideKeepsProgressOnlyWhenThereIsSome) {
  library("quib");
  puzzles({1, 2, 3});
  hidden(1, 0);
  hidden(2, 30);
  open();
  unhide_puzzle(*model, 1);
  EXPECT_EQ(drain().back(), json(effect::sync_cleared_puzzle(1)));
  EXPECT_FALSE(has_state(1));
  unhide_puzzle(*model, 2);
  EXPECT_EQ(drain().back(), json(effect::sync_updated_puzzle(2)));
  ASSERT_TRUE(has_state(2));
  EXPECT_EQ(lib->progress_row(2)->at(5), Value(0));
}

// Another process (the widget) writes progress of a hidden, untouched
// puzzle while the library unhides it: the unhide reads the row again under
// the write lock, so it keeps the new progress instead of removing the row.
TEST_F(MovesTest, UnhideDoesNotRemoveProgressWrittenMeanwhile) {
  library("quib");
  puzzles({1});
  hidden(1, 0);
  open();
  sqlite3* widget = nullptr;
  ASSERT_EQ(sqlite3_open(lib->path(testing::File::state).c_str(), &widget), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(widget, "BEGIN IMMEDIATE; UPDATE puzzle_states SET time_taken = 50 WHERE puzzle_id = 1",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::thread library_screen([&] { unhide_puzzle(*model, 1); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(sqlite3_exec(widget, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  library_screen.join();
  sqlite3_close(widget);
  ASSERT_TRUE(has_state(1)) << "the widget's progress was removed";
  EXPECT_EQ(lib->progress_row(1)->at(1), Value(50.0));
  EXPECT_EQ(lib->progress_row(1)->at(5), Value(0));
}

// Another process (a widget, a second app process) changes progress between
// the library's on-show and a move. The move's batch describes the moved
// puzzle alone, so it holds only when the lists read for the move differ
// from the old ones by that puzzle alone; otherwise every list that changed
// is recreated.
TEST_F(MovesTest, AMoveAfterAnotherProcessWrote) {
  auto other_process = [&](const char* sql) { lib->exec(testing::File::state, sql); };
  const struct {
    const char* what;
    const char* elsewhere;  // what the other process does after on-show
    std::function<void()> move;
    std::vector<std::string> want;
  } cases[] = {
      {"it solved two neighbours of the puzzle hidden next: their section's rows differ by three",
       "INSERT INTO puzzle_states VALUES (303, 1, 5, 0, NULL, 1, 0), (305, 1, 5, 0, NULL, 1, 0)",
       [&] { hide_puzzle(*model, 304, 2000); },
       effects({effect::recreate_sections(0, 1), effect::recreate_sections(1, 1), effect::sync_updated_puzzle(304)})},
      {"it hid the very puzzle hidden next: the step changes nothing, the lists differ by that puzzle",
       "INSERT INTO puzzle_states VALUES (304, 1500, 0, 0, '[]', NULL, 1)",
       [&] { hide_puzzle(*model, 304, 2000); },
       effects({effect::perform_updates(0, 1, {update::remove_items(2, 1, 1), update::rebind_section_header(2)}, true),
                effect::recreate_sections(1, 1), effect::sync_updated_puzzle(304)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    library("quib");
    puzzles({303, 304, 305, 306});
    puzzles({310}, 2);
    hidden(310);
    open();
    on_show(*model);
    drain();
    other_process(c.elsewhere);
    c.move();
    EXPECT_EQ(drain(), c.want);
  }
}

// The other process clears a hidden puzzle while the library unhides it:
// the step, under the write lock, finds no row and changes nothing; the
// lists differ by that puzzle alone, so the move answers its batch, and
// syncs the puzzle as cleared, as the step found it.
TEST_F(MovesTest, AnUnhideThatAnotherProcessMadeFirst) {
  library("quib");
  puzzles({303, 304});
  puzzles({310}, 2);
  hidden(310, 30);
  open();
  on_show(*model);
  drain();
  sqlite3* widget = nullptr;
  ASSERT_EQ(sqlite3_open(lib->path(testing::File::state).c_str(), &widget), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(widget, "BEGIN IMMEDIATE; DELETE FROM puzzle_states WHERE puzzle_id = 310", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  std::thread library_screen([&] { unhide_puzzle(*model, 310); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(sqlite3_exec(widget, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  library_screen.join();
  sqlite3_close(widget);
  EXPECT_EQ(drain(), effects({effect::recreate_sections(1, 1),
                              effect::perform_updates(0, 1, {update::insert_sections(3, 1)}, true),
                              effect::sync_cleared_puzzle(310)}));
  EXPECT_FALSE(has_state(310));
}

// A Spanish puzzle unhidden from a pushed "Hidden" section while the library
// lists English only joins no list; the layer still shows the section.
TEST_F(MovesTest, AMoveIntoNoListStillChecksTheLayer) {
  library("quib");
  lib->add_volume({.id = 2, .language = "es"});
  lib->add_puzzle({.id = 21, .volume_id = 2});
  lib->add_puzzle({.id = 22, .volume_id = 2, .position = 2});
  hidden(21, 0, 2000);
  hidden(22);
  ScopedEnv english("QZ_LOCALE", "en");
  open();
  select_tab(*model, 1);
  push(1, 0);
  unhide_puzzle(*model, 21);
  EXPECT_EQ(drain(), effects({effect::recreate_sections(1, 1), effect::recreate_sections(1, 2),
                              effect::sync_cleared_puzzle(21)}));
  EXPECT_FALSE(has_state(21));
}

// Clearing a started puzzle keeps it on its tab: one batch, with the badges.
TEST_F(MovesTest, AMoveWithinATabIsOneBatch) {
  library("quib");
  puzzles({1, 2, 3});
  lib->add_progress({.puzzle_id = 3});
  open();
  ASSERT_EQ(cached_list(*model, 0)[0].ids, (std::vector<int64_t>{3, 1, 2}));
  clear_puzzle(*model, 3);
  EXPECT_EQ(drain(), effects({effect::perform_updates(0, 1,
                                                      {update::remove_items(2, 0, 1), update::rebind_section_header(2),
                                                       update::insert_items(2, 2, 1), update::rebind_section_header(2),
                                                       update::reload_sections(0, 1)},
                                                      true),
                              effect::sync_cleared_puzzle(3)}));
}

// On Apple, a tab whose pushed layer the move pops is recreated, not
// animated: the list under the layer has not laid out since it changed.
TEST_F(MovesTest, ATabThatHadAPushedLayerIsRecreated) {
  library("quib");
  puzzles({1});
  puzzles({2}, 2);
  open();
  push(0, 0);
  hide_puzzle(*model, 1);
  EXPECT_EQ(drain(), effects({effect::pop_layer(0), effect::recreate_sections(0, 1), effect::recreate_sections(1, 1),
                              effect::sync_updated_puzzle(1)}));
}

// The language and perspective switches read the lists again, so they check
// the pushed layer too: here the pushed section leaves the list.
TEST_F(MovesTest, SwitchesCheckThePushedLayer) {
  library("quib");
  lib->add_volume({.id = 2, .language = "es"});
  puzzles({1});
  lib->add_puzzle({.id = 21, .volume_id = 2, .difficulty = 2});
  set_setting("language", "all");
  open();
  push(0, 1);  // difficulty 2, Spanish only
  toggle_language(*model, 1);
  EXPECT_EQ(drain(), effects({effect::pop_layer(0)}));

  push(0, 0);
  toggle_perspective(*model);
  const std::vector<std::string> out = drain();
  EXPECT_EQ(out.back(), json(effect::pop_layer(0)));
}

}  // namespace
}  // namespace qz::atrium
