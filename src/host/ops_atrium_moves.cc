// Host operations of the library model's selection, bulk actions and moves.
//
// The model crosses as a handle, first. Tabs and puzzle ids are passed on
// as the values the host sent, so that the model's checks name what was
// wrong ("tab not number: text", "puzzle identifier not integer: 3.5").
// begin-selecting, select-all, deselect-all and bulk-action are the
// callbacks of title-bar items, called with the handle and the effect's
// arguments; the others the host calls itself.

#include "host/registry.h"
#include "qz/atrium.h"
#include "qz/atrium_moves.h"

namespace qz::host {
namespace {

using atrium::Model;

std::shared_ptr<Model> model(Args& a) { return a.handle<Model>(0, "model"); }

// An operation of (model, tab).
void add_tab_op(Registry& r, const char* name, void (*op)(Model&, const Value&)) {
  r.add(name, [op](Args& a) -> Value {
    auto m = model(a);
    op(*m, a.required(1, "tab"));
    return Value();
  });
}

Value location_record(const std::optional<atrium::PuzzleLocation>& at) {
  if (!at) return Value();
  return Record{{"tab", at->tab},
                {"section-offset", at->section_offset},
                {"section-index", at->section_index},
                {"item-index", at->item_index}};
}

}  // namespace

void register_atrium_moves_ops(Registry& r) {
  add_tab_op(r, "atrium.begin-selecting", atrium::begin_selecting);
  add_tab_op(r, "atrium.end-selecting", atrium::end_selecting);
  add_tab_op(r, "atrium.select-all", atrium::select_all);
  add_tab_op(r, "atrium.deselect-all", atrium::deselect_all);
  add_tab_op(r, "atrium.bulk-action", atrium::bulk_action);
  r.add("atrium.toggle-selected", [](Args& a) -> Value {
    auto m = model(a);
    const Value& tab = a.required(1, "tab");
    atrium::toggle_selected(*m, tab, a.integer(2, "puzzle-id"));
    return Value();
  });
  r.add("atrium.hide-puzzle", [](Args& a) -> Value {
    auto m = model(a);
    atrium::hide_puzzle(*m, a.required(1, "puzzle-id"), a.at(2));
    return Value();
  });
  r.add("atrium.unhide-puzzle", [](Args& a) -> Value {
    auto m = model(a);
    atrium::unhide_puzzle(*m, a.required(1, "puzzle-id"));
    return Value();
  });
  r.add("atrium.clear-puzzle", [](Args& a) -> Value {
    auto m = model(a);
    atrium::clear_puzzle(*m, a.required(1, "puzzle-id"));
    return Value();
  });
  r.add("atrium.puzzle-location", [](Args& a) -> Value {
    auto m = model(a);
    return location_record(atrium::puzzle_location(*m, a.integer(1, "puzzle-id")));
  });
}

}  // namespace qz::host
