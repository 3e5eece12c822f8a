// The section kinds of the library and the section protocol over them.
//
// A tab's layer 1 lists, kind by kind in the order of kKinds, as many
// sections as the kind's counter gives for that tab; section index i names
// the section of the kind whose run of indexes holds i, at offset i minus
// the run's first index. Layer 2 holds the one pushed section, if any. No
// index is written down per kind: counts, first indexes and lookups are all
// sums over this table.

#include <array>
#include <string>

#include "atrium/detail.h"
#include "qz/error.h"

namespace qz::atrium {
namespace detail {
namespace {

using Counter = int64_t (*)(const Model&);

int64_t none(const Model&) { return 0; }
int64_t one(const Model&) { return 1; }
int64_t switch_if_any(const Model&) { return has_perspective_switch() ? 1 : 0; }
int64_t quib_only(const Model&) { return is_quib() ? 1 : 0; }
int64_t puzzles_of_tab0(const Model& m) { return puzzle_section_count(m, 0); }
int64_t puzzles_of_tab1(const Model& m) { return puzzle_section_count(m, 1); }

struct Kind {
  std::string_view name;
  std::array<Counter, 2> count;  // sections on tab 0, tab 1
  protocol::LazyRecord (*section)(const Model&, int64_t tab, int64_t offset);
  Value (*item)(const Model&, int64_t tab, int64_t offset, int64_t index);
};

constexpr Kind kKinds[] = {
    {"badges", {one, none}, badges_section, badge_item},
    {"perspectives", {switch_if_any, none}, perspectives_section, perspectives_item},
    {"about", {none, one}, about_section, about_item},
    {"puzzles", {puzzles_of_tab0, puzzles_of_tab1}, puzzles_section, puzzle_item},
    {"languages", {none, quib_only}, languages_section, language_item},
    {"promotions", {none, one}, promotions_section, promotion_item},
};

// The number of sections of the kind on the tab: one per puzzle section of
// the tab's list for "puzzles", 0 or 1 for every other kind.
int64_t sections_of(const Kind& k, const Model& m, int64_t tab) { return k.count[static_cast<size_t>(tab)](m); }

const Kind* find_kind(std::string_view name) {
  for (const Kind& k : kKinds)
    if (k.name == name) return &k;
  return nullptr;
}

int64_t layer1_count(const Model& m, int64_t tab) {
  int64_t total = 0;
  for (const Kind& k : kKinds) total += sections_of(k, m, tab);
  return total;
}

int64_t layer2_count(const Model& m, int64_t tab) { return m.pushed_layers.contains(tab) ? 1 : 0; }

const Kind& kind_of(const SectionRef& ref) { return *find_kind(ref.kind); }

// The section at `index` of the tab's layer, checked.
std::pair<const Kind*, SectionRef> section_at(const Model& m, const Value& tab, const Value& layer,
                                              int64_t index) {
  int64_t t = assert_valid_tab(tab);
  std::optional<SectionRef> ref = locate(m, t, checked_layer(layer), index);
  if (!ref) throw Error("index out of bounds");
  return {&kind_of(*ref), *ref};
}

}  // namespace

bool is_section_kind(std::string_view kind) { return find_kind(kind) != nullptr; }

int64_t checked_layer(const Value& layer) {
  if (layer.is_int() && (layer.as_int() == 1 || layer.as_int() == 2)) return layer.as_int();
  throw Error("invalid layer");
}

std::optional<SectionRef> locate(const Model& m, int64_t tab, int64_t layer, int64_t index) {
  if (index < 0) return std::nullopt;
  if (layer == 2) {
    auto pushed = m.pushed_layers.find(tab);
    if (pushed == m.pushed_layers.end() || index != 0) return std::nullopt;
    const Kind* k = find_kind(pushed->second.kind);
    return SectionRef{k->name, pushed->second.section_offset};
  }
  for (const Kind& k : kKinds) {
    int64_t count = sections_of(k, m, tab);
    if (index < count) return SectionRef{k.name, index};
    index -= count;
  }
  return std::nullopt;
}

}  // namespace detail

int64_t count_sections(const Model& m, const Value& tab, const Value& layer) {
  int64_t t = assert_valid_tab(tab);
  return detail::checked_layer(layer) == 1 ? detail::layer1_count(m, t) : detail::layer2_count(m, t);
}

std::optional<int64_t> first_section_index(const Model& m, int64_t tab, std::string_view kind) {
  int64_t t = assert_valid_tab(tab);
  int64_t first = 0;
  for (const detail::Kind& k : detail::kKinds) {
    int64_t count = sections_of(k, m, t);
    if (k.name == kind) return count > 0 ? std::optional<int64_t>(first) : std::nullopt;
    first += count;
  }
  return std::nullopt;
}

Value section(const Model& m, const Value& tab, const Value& layer, int64_t index, std::span<const Value> keys) {
  auto [kind, ref] = detail::section_at(m, tab, layer, index);
  int64_t t = tab.as_int();
  if (layer.as_int() == 2) return detail::pushed_section(m, t).read(keys);
  return kind->section(m, t, ref.offset).read(keys);
}

Value item(const Model& m, const Value& tab, const Value& layer, int64_t section_index, int64_t item_index,
           std::span<const Value> keys) {
  auto [kind, ref] = detail::section_at(m, tab, layer, section_index);
  return key_path(kind->item(m, tab.as_int(), ref.offset, item_index), keys);
}

}  // namespace qz::atrium
