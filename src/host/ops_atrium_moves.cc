// Host operations of the library model's selection, bulk actions and moves.
//
// The model crosses as a handle, first. Tabs and puzzle ids are passed on
// as the values the host sent, so that the model's checks name what was
// wrong ("tab not number: text", "puzzle identifier not integer: 3.5").
// begin-selecting, select-all, deselect-all and bulk-action are the
// callbacks of title-bar items, called with the handle and the effect's
// arguments; the others the host calls itself. A puzzle's location crosses
// as {tab, section-offset, section-index, item-index}.

#include "host/binder.h"
#include "qz/atrium.h"
#include "qz/atrium_moves.h"

namespace qz::host {

template <>
struct RecordName<atrium::PuzzleLocation> {
  static constexpr std::string_view name = "puzzle-location";
};

namespace {

constexpr protocol::shape::Shape<4> kPuzzleLocation{
    "puzzle-location", "where a puzzle is in the library's lists",
    {{{"tab", "integer", "the tab, from 0"},
      {"section-offset", "integer", "its puzzle section among the tab's, from 0"},
      {"section-index", "integer", "that section's index in layer 1"},
      {"item-index", "integer", "the puzzle's item in the section"}}}};

}  // namespace

void register_atrium_moves_ops(Registry& r) {
  using namespace atrium;
  r.record(kPuzzleLocation);
  r.bind("atrium.begin-selecting", given<&begin_selecting>, "model", "tab")
      .doc("starts multiple selection in the tab's pushed layer")
      .callback()
      .queues({"set-tab-bar-hidden", "reload-title-bar", "begin-selecting", "recreate-sections"});
  r.bind("atrium.end-selecting", given<&end_selecting>, "model", "tab")
      .doc("ends multiple selection in the tab's pushed layer")
      .queues({"set-tab-bar-hidden", "reload-title-bar", "end-selecting", "recreate-sections"});
  r.bind("atrium.select-all", given<&select_all>, "model", "tab")
      .doc("selects every puzzle of the pushed layer")
      .callback()
      .queues({"reload-title-bar", "select-all"});
  r.bind("atrium.deselect-all", given<&deselect_all>, "model", "tab")
      .doc("selects no puzzle of the pushed layer")
      .callback()
      .queues({"reload-title-bar", "deselect-all"});
  r.bind("atrium.bulk-action", given<&bulk_action>, "model", "tab")
      .doc("hides, clears or unhides the selected puzzles")
      .callback()
      .queues({"set-tab-bar-hidden", "reload-title-bar", "end-selecting", "recreate-sections", "perform-updates",
               "pop-layer", "sync-updated-puzzle", "sync-cleared-puzzle"});
  r.bind("atrium.toggle-selected", given<&toggle_selected>, "model", "tab", "puzzle-id")
      .doc("selects or deselects one puzzle while selecting")
      .arg("puzzle-id", "integer")
      .queues({"reload-title-bar"});
  r.bind("atrium.hide-puzzle", read_as<&hide_puzzle, Model&, Given, const Value&>, "model", "puzzle-id", "time")
      .doc("hides one puzzle, at a time or now")
      .arg("time", "number")
      .queues({"perform-updates", "recreate-sections", "end-selecting", "set-tab-bar-hidden", "pop-layer",
               "sync-updated-puzzle"});
  r.bind("atrium.unhide-puzzle", given<&unhide_puzzle>, "model", "puzzle-id")
      .doc("shows a hidden puzzle again")
      .queues({"perform-updates", "recreate-sections", "end-selecting", "set-tab-bar-hidden", "pop-layer",
               "sync-updated-puzzle", "sync-cleared-puzzle"});
  r.bind("atrium.clear-puzzle", given<&clear_puzzle>, "model", "puzzle-id")
      .doc("clears one puzzle's progress")
      .queues({"perform-updates", "recreate-sections", "end-selecting", "set-tab-bar-hidden", "pop-layer",
               "sync-cleared-puzzle"});
  r.bind("atrium.puzzle-location", puzzle_location, "model", "puzzle-id")
      .doc("where a puzzle is in the lists, or null");
}

}  // namespace qz::host
