// Layer 2: one puzzle section pushed over a tab's own list.
//
// A pushed layer names its section by offset among the tab's puzzle
// sections and remembers the key it had; whenever the lists are read again,
// check_pushed_layer() compares the two, so that a layer whose section moved,
// changed or emptied is popped rather than showing another section.

#include <string>

#include "atrium/detail.h"
#include "qz/assets.h"
#include "qz/error.h"

namespace qz::atrium {

void push_layer(Model& m, const Value& tab, const Value& kind, int64_t section_offset) {
  int64_t t = assert_valid_tab(tab);
  if (!kind.is_text() || !detail::is_section_kind(kind.as_text()))
    throw Error("invalid section kind: " + kind.to_display());
  if (kind.as_text() != "puzzles") throw Error("cannot push section kind: " + kind.as_text());
  const Value* key = detail::section_key(m, t, section_offset);
  if (key == nullptr) throw Error("section offset out of bounds: " + std::to_string(section_offset));
  std::string title = detail::puzzle_section_header(m, t, section_offset).get("title").as_text();
  m.pushed_layers[t] = PushedLayer{kind.as_text(), section_offset, *key, false, {}};
  m.pending_effects.enqueue(protocol::effect::push_layer(t, std::move(title)));
}

void pop_layer(Model& m, const Value& tab) {
  int64_t t = assert_valid_tab(tab);
  auto pushed = m.pushed_layers.find(t);
  if (pushed == m.pushed_layers.end()) return;
  const bool was_selecting = pushed->second.selecting;
  m.pushed_layers.erase(pushed);
  if (was_selecting) {
    m.pending_effects.enqueue(protocol::effect::end_selecting(t, 2));
    // Still hidden while the other tab's layer selects.
    m.pending_effects.enqueue(protocol::effect::set_tab_bar_hidden(tab_bar_hidden(m)));
  }
  m.pending_effects.enqueue(protocol::effect::pop_layer(t));
}

namespace detail {

bool pushed_section_current(const Model& m, int64_t tab) {
  auto pushed = m.pushed_layers.find(tab);
  if (pushed == m.pushed_layers.end()) return false;
  const Value* key = detail::section_key(m, tab, pushed->second.section_offset);
  return key != nullptr && *key == pushed->second.section_key && detail::section_size(m, tab, pushed->second.section_offset) > 0;
}

void check_pushed_layer(Model& m, int64_t tab) {
  if (!m.pushed_layers.contains(tab)) return;
  if (pushed_section_current(m, tab)) m.pending_effects.enqueue(protocol::effect::recreate_sections(tab, 2));
  else pop_layer(m, tab);
}

}  // namespace detail

std::optional<std::string> layer2_title(const Model& m, int64_t tab) {
  auto pushed = m.pushed_layers.find(tab);
  if (pushed == m.pushed_layers.end()) return std::nullopt;
  const PushedLayer& layer = pushed->second;
  if (layer.selecting) {
    size_t n = layer.selected_ids.size();
    if (n == 0) return assets::text("Select Items");
    return std::to_string(n) + " " + assets::text("Selected");
  }
  if (detail::section_key(m, tab, layer.section_offset) == nullptr) return std::nullopt;
  return detail::puzzle_section_header(m, tab, layer.section_offset).get("title").as_text();
}

}  // namespace qz::atrium
