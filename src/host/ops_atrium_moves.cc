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

void register_atrium_moves_ops(Registry& r) {
  using namespace atrium;
  r.bind("atrium.begin-selecting", given<&begin_selecting>, "model", "tab");
  r.bind("atrium.end-selecting", given<&end_selecting>, "model", "tab");
  r.bind("atrium.select-all", given<&select_all>, "model", "tab");
  r.bind("atrium.deselect-all", given<&deselect_all>, "model", "tab");
  r.bind("atrium.bulk-action", given<&bulk_action>, "model", "tab");
  r.bind("atrium.toggle-selected", given<&toggle_selected>, "model", "tab", "puzzle-id");
  r.bind("atrium.hide-puzzle", read_as<&hide_puzzle, Model&, Given, const Value&>, "model", "puzzle-id", "time");
  r.bind("atrium.unhide-puzzle", given<&unhide_puzzle>, "model", "puzzle-id");
  r.bind("atrium.clear-puzzle", given<&clear_puzzle>, "model", "puzzle-id");
  r.bind("atrium.puzzle-location", puzzle_location, "model", "puzzle-id");
}

}  // namespace qz::host
