// Multiple selection in a pushed puzzle section.
//
// The selection lives in the tab's pushed layer: `selecting` and the
// selected ids, both reset whenever selection begins or ends. Each operation
// changes the state first and then queues its effects, so that the title
// each "reload-title-bar" carries is the one after the change.


#include "atrium/detail.h"
#include "atrium/moves_detail.h"
#include "qz/atrium_moves.h"
#include "qz/error.h"

namespace qz::atrium {
namespace {

namespace effect = protocol::effect;

void reload_title(Model& m, int64_t tab) {
  m.pending_effects.enqueue(effect::reload_title_bar(tab, 2, layer2_title(m, tab)));
}

// Begins or ends selection with its four effects. The tab bar stays hidden
// while the other tab's layer still selects.
void set_selecting(Model& m, int64_t tab, PushedLayer& layer, bool selecting) {
  layer.selecting = selecting;
  layer.selected_ids.clear();
  m.pending_effects.enqueue(effect::set_tab_bar_hidden(tab_bar_hidden(m)));
  reload_title(m, tab);
  m.pending_effects.enqueue(selecting ? effect::begin_selecting(tab, 2) : effect::end_selecting(tab, 2));
  m.pending_effects.enqueue(effect::recreate_sections(tab, 2));
}

}  // namespace

namespace detail {

PushedLayer& pushed_layer(Model& m, int64_t tab) {
  auto pushed = m.pushed_layers.find(tab);
  if (pushed == m.pushed_layers.end()) throw Error(ErrorCode::kBadState, "no pushed layer");
  return pushed->second;
}

PushedLayer& selecting_layer(Model& m, int64_t tab) {
  PushedLayer& layer = pushed_layer(m, tab);
  if (!layer.selecting) throw Error(ErrorCode::kBadState, "not selecting");
  return layer;
}

}  // namespace detail

void begin_selecting(Model& m, const Value& tab) {
  const int64_t t = assert_valid_tab(tab);
  PushedLayer& layer = detail::pushed_layer(m, t);
  if (layer.selecting) throw Error(ErrorCode::kBadState, "already selecting");
  set_selecting(m, t, layer, true);
}

void end_selecting(Model& m, const Value& tab) {
  const int64_t t = assert_valid_tab(tab);
  set_selecting(m, t, detail::selecting_layer(m, t), false);
}

void toggle_selected(Model& m, const Value& tab, int64_t puzzle_id) {
  const int64_t t = assert_valid_tab(tab);
  PushedLayer& layer = detail::selecting_layer(m, t);
  if (!layer.selected_ids.erase(puzzle_id)) layer.selected_ids.insert(puzzle_id);
  reload_title(m, t);
}

void select_all(Model& m, const Value& tab) {
  const int64_t t = assert_valid_tab(tab);
  PushedLayer& layer = detail::selecting_layer(m, t);
  const std::vector<int64_t> ids = detail::section_ids(m, t, layer.section_offset);
  layer.selected_ids.insert(ids.begin(), ids.end());
  reload_title(m, t);
  m.pending_effects.enqueue(effect::select_all(t, 2));
}

void deselect_all(Model& m, const Value& tab) {
  const int64_t t = assert_valid_tab(tab);
  detail::selecting_layer(m, t).selected_ids.clear();
  reload_title(m, t);
  m.pending_effects.enqueue(effect::deselect_all(t, 2));
}

}  // namespace qz::atrium
