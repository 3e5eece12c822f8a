// Host operations of the library screen model, atrium.
//
// The model crosses as a handle; every operation but `new` takes it first.
// The callbacks that its effects name (select-tab, push-layer,
// toggle-perspective, toggle-language) are ordinary operations here, called
// with the handle and then the effect's arguments. Tabs and layers reach the
// model as the values the host sent, so that its own checks name what was
// wrong ("tab not number: text", "invalid layer"); `section` and `item` take
// their key path as the arguments after the indices.

#include "host/binder.h"
#include "qz/atrium.h"

namespace qz::host {

QZ_HANDLE_KIND(atrium::Model, "atrium model");

namespace {

// A value argument that must be given (a tab, a layer, a width): a missing
// one is the boundary's "missing argument" error, any kind is passed on.
struct Given {
  const Value& value;
};

}  // namespace

template <>
struct ArgReader<Given> {
  using Stored = std::reference_wrapper<const Value>;
  static Stored read(Args& a, size_t i, std::string_view name) { return std::cref(a.required(i, name)); }
  static Given pass(const Stored& s) { return Given{s.get()}; }
};

namespace {

using atrium::Model;

// A puzzle list as the host reads it: a list of {key, ids}.
List puzzle_list(const atrium::PuzzleList& list) {
  List out;
  for (const atrium::PuzzleSection& s : list)
    out.push_back(Record{{"key", s.key}, {"ids", List(s.ids.begin(), s.ids.end())}});
  return out;
}

void register_frame(Registry& r) {
  using namespace atrium;
  r.bind("atrium.new", make, "db");
  r.bind("atrium.on-show", on_show, "model");
  r.bind("atrium.reload", reload, "model");
  r.bind("atrium.dequeue-pending-effect", dequeue_pending_effect, "model");
  r.bind("atrium.set-width", [](Model& m, Given width) { set_width(m, width.value); }, "model", "width");
  r.bind("atrium.width-large?", is_width_large, "model");
  r.bind("atrium.full-item-width", full_item_width, "model");
}

void register_tabs(Registry& r) {
  using namespace atrium;
  r.bind("atrium.count-tabs", count_tabs, "model");
  r.bind("atrium.tab", [](const Model& m, Given index) { return tab(m, index.value); }, "model", "index");
  r.bind("atrium.select-tab", [](Model& m, Given t) { select_tab(m, t.value); }, "model", "tab");
  r.bind("atrium.selected-tab", selected_tab, "model");
  r.bind("atrium.tab->string", [](const Model&, Given t) { return tab_to_string(t.value); }, "model", "tab");
  r.bind("atrium.string->tab", [](const Model&, std::string_view name) { return string_to_tab(name); }, "model",
         "name");
  r.bind("atrium.assert-valid-tab", [](const Model&, Given t) { return assert_valid_tab(t.value); }, "model", "tab");
  r.bind("atrium.tab-bar-hidden?", tab_bar_hidden, "model");
  r.bind("atrium.selecting?", [](const Model& m, Given t) { return is_selecting(m, assert_valid_tab(t.value)); },
         "model", "tab");
  r.bind("atrium.title-bar-items",
         [](const Model& m, Given t, Value side, Value layer) { return title_bar_items(m, t.value, side, layer); },
         "model", "tab", "side", "layer");
}

void register_sections(Registry& r) {
  using namespace atrium;
  r.bind("atrium.count-sections", [](const Model& m, Given t, Given layer) { return count_sections(m, t.value, layer.value); },
         "model", "tab", "layer");
  r.bind("atrium.section",
         [](const Model& m, Given t, Given layer, int64_t index, std::span<const Value> keys) {
           return section(m, t.value, layer.value, index, keys);
         },
         "model", "tab", "layer", "index", "key");
  r.bind("atrium.item",
         [](const Model& m, Given t, Given layer, int64_t s, int64_t index, std::span<const Value> keys) {
           return item(m, t.value, layer.value, s, index, keys);
         },
         "model", "tab", "layer", "section", "index", "key");
  r.bind("atrium.first-section-index",
         [](const Model& m, Given t, std::string_view kind) {
           return first_section_index(m, assert_valid_tab(t.value), kind);
         },
         "model", "tab", "kind");
  r.bind("atrium.push-layer",
         [](Model& m, Given t, Given kind, int64_t offset) { push_layer(m, t.value, kind.value, offset); }, "model",
         "tab", "kind", "section-offset");
  r.bind("atrium.pop-layer", [](Model& m, Given t) { pop_layer(m, t.value); }, "model", "tab");
  r.bind("atrium.layer-2-title", [](const Model& m, Given t) { return layer2_title(m, assert_valid_tab(t.value)); },
         "model", "tab");
}

void register_puzzles(Registry& r) {
  using namespace atrium;
  r.bind("atrium.reload-puzzles",
         [](Model& m, Value t) {
           reload_puzzles(m, t.is_absent() ? std::nullopt : std::optional<int64_t>(assert_valid_tab(t)));
         },
         "model", "tab");
  r.bind("atrium.fetch-puzzles",
         [](const Model& m, Given t) { return puzzle_list(fetch_puzzles(m, assert_valid_tab(t.value))); }, "model",
         "tab");
  r.bind("atrium.next-puzzle-id", next_puzzle_id, "model", "puzzle-id");
  r.bind("atrium.difficulty-text", [](Given d) { return difficulty_text(d.value); }, "difficulty");
  r.bind("atrium.difficulty-description", [](Given d) { return difficulty_description(d.value); }, "difficulty");
  r.bind("atrium.difficulty-color", [](Given d) { return difficulty_color(d.value); }, "difficulty");
  r.bind("atrium.describe-puzzle-section-key",
         [](const Model& m, Given t, Given key) {
           return describe_puzzle_section_key(m, assert_valid_tab(t.value), key.value);
         },
         "model", "tab", "key");
}

void register_choices(Registry& r) {
  using namespace atrium;
  r.bind("atrium.language", language, "model");
  r.bind("atrium.toggle-language", toggle_language, "model", "index");
  r.bind("atrium.perspective", perspective, "model");
  r.bind("atrium.set-perspective", set_perspective, "model", "perspective");
  r.bind("atrium.toggle-perspective", toggle_perspective, "model");
}

}  // namespace

void register_atrium_ops(Registry& r) {
  register_frame(r);
  register_tabs(r);
  register_sections(r);
  register_puzzles(r);
  register_choices(r);
}

}  // namespace qz::host
