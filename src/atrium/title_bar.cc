// The title bar of each tab and layer, and the bulk action that a pushed
// section offers while selecting.
//
// Layer 1 shows the guide on the puzzles tab. Layer 2 shows "Select" on the
// left of an editable tab; while selecting, the left side selects or
// deselects all and the right side carries out the section's action on the
// selected puzzles.

#include <string>

#include "atrium/detail.h"
#include "qz/assets.h"
#include "qz/error.h"

namespace qz::atrium {
namespace {

namespace tb = protocol::title_bar;

constexpr detail::Action kHide{"hide", "Hide", "pink"};
constexpr detail::Action kClear{"clear", "Clear", "pink"};
constexpr detail::Action kUnhide{"unhide", "Unhide", "cyan"};

// The puzzles tab, or the more tab while it lists any puzzle.
bool editable(const Model& m, int64_t tab) {
  if (tab == kPuzzlesTab) return true;
  return detail::puzzle_section_count(m, tab) > 0;  // sections are never empty
}

// Whether every puzzle of the pushed section is selected.
bool all_selected(const Model& m, int64_t tab) {
  const PushedLayer& layer = m.pushed_layers.at(tab);
  const int64_t n = detail::section_size(m, tab, layer.section_offset);
  if (n == 0 || static_cast<int64_t>(layer.selected_ids.size()) < n) return false;
  for (int64_t i = 0; i < n; ++i)
    if (!layer.selected_ids.contains(detail::section_id(m, tab, layer.section_offset, i))) return false;
  return true;
}

List left_items(const Model& m, int64_t tab, int64_t layer) {
  if (layer != 2) return {};
  if (is_selecting(m, tab)) {
    const bool all = all_selected(m, tab);
    std::string label = assets::text(all ? "Deselect All" : "Select All");
    return {tb::item({.title = label, .show_title = true, .enabled = true, .description = label,
                      .effects = {protocol::effect::callback(all ? "deselect-all" : "select-all", {Value(tab)})}})};
  }
  if (!editable(m, tab)) return {};
  std::string label = assets::text("Select");
  return {tb::item({.title = label, .show_title = true, .enabled = true, .prominent = false, .description = label,
                    .effects = {protocol::effect::callback("begin-selecting", {Value(tab)})}})};
}

List right_items(const Model& m, int64_t tab, int64_t layer) {
  if (layer == 2) {
    if (!is_selecting(m, tab)) return {};
    const Value* key = detail::section_key(m, tab, m.pushed_layers.at(tab).section_offset);
    std::optional<detail::Action> action = key ? detail::action_for(tab, *key) : std::nullopt;
    if (!action) return {};
    int64_t count = static_cast<int64_t>(m.pushed_layers.at(tab).selected_ids.size());
    std::string title = assets::text(action->title);
    List effects;
    if (count > 0) effects.push_back(protocol::effect::callback("bulk-action", {Value(tab)}));
    return {tb::item({.title = title, .show_title = true, .enabled = count > 0, .prominent = count > 0,
                      .description = title + " " + std::to_string(count),
                      .color = Value(assets::color(action->color)), .effects = std::move(effects)})};
  }
  if (tab != kPuzzlesTab) return {};
  return {tb::item({.title = assets::text("Guide"), .show_title = true, .enabled = true, .prominent = false,
                    .effects = {protocol::effect::show_web_view(assets::app_guide_file())}})};
}

}  // namespace

namespace detail {

std::optional<Action> action_for(int64_t tab, const Value& key) {
  if (tab == kPuzzlesTab) return kHide;
  if (tab == kMoreTab && key == Value("solved")) return kClear;
  if (tab == kMoreTab && key == Value("hidden")) return kUnhide;
  return std::nullopt;
}

}  // namespace detail

List title_bar_items(const Model& m, const Value& tab, const Value& side, const Value& layer) {
  int64_t t = assert_valid_tab(tab);
  int64_t l = layer == Value(2) ? 2 : 1;
  if (side.is_absent()) {
    List items = right_items(m, t, l);
    for (Value& v : left_items(m, t, l)) items.push_back(std::move(v));
    return items;
  }
  if (side == Value("left")) return left_items(m, t, l);
  if (side == Value("right")) return right_items(m, t, l);
  throw Error("invalid side: " + side.to_display());
}

}  // namespace qz::atrium
