// Host operations of the library model's selection, bulk actions and moves.
//
// The model crosses as a handle, first. Tabs and puzzle ids are passed on
// as the values the host sent, so that the model's checks name what was
// wrong ("tab not number: text", "puzzle identifier not integer: 3.5").
// begin-selecting, select-all, deselect-all and bulk-action are the
// callbacks of title-bar items, called with the handle and the effect's
// arguments; the others the host calls itself.

#include "host/binder.h"
#include "qz/atrium.h"
#include "qz/atrium_moves.h"

namespace qz::host {
namespace {

using atrium::Model;

Value location_record(const std::optional<atrium::PuzzleLocation>& at) {
  if (!at) return Value();
  return Record{{"tab", at->tab},
                {"section-offset", at->section_offset},
                {"section-index", at->section_index},
                {"item-index", at->item_index}};
}

// An operation of (model, tab).
template <void (*op)(Model&, const Value&)>
void tab_op(Model& m, Given tab) {
  op(m, tab.value);
}

}  // namespace

void register_atrium_moves_ops(Registry& r) {
  using namespace atrium;
  r.bind("atrium.begin-selecting", tab_op<begin_selecting>, "model", "tab");
  r.bind("atrium.end-selecting", tab_op<end_selecting>, "model", "tab");
  r.bind("atrium.select-all", tab_op<select_all>, "model", "tab");
  r.bind("atrium.deselect-all", tab_op<deselect_all>, "model", "tab");
  r.bind("atrium.bulk-action", tab_op<bulk_action>, "model", "tab");
  r.bind("atrium.toggle-selected", [](Model& m, Given t, int64_t id) { toggle_selected(m, t.value, id); }, "model",
         "tab", "puzzle-id");
  r.bind("atrium.hide-puzzle", [](Model& m, Given id, Value time) { hide_puzzle(m, id.value, time); }, "model",
         "puzzle-id", "time");
  r.bind("atrium.unhide-puzzle", [](Model& m, Given id) { unhide_puzzle(m, id.value); }, "model", "puzzle-id");
  r.bind("atrium.clear-puzzle", [](Model& m, Given id) { clear_puzzle(m, id.value); }, "model", "puzzle-id");
  r.bind("atrium.puzzle-location", [](const Model& m, int64_t id) { return location_record(puzzle_location(m, id)); },
         "model", "puzzle-id");
}

}  // namespace qz::host
