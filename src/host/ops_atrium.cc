// Host operations of the library screen model, atrium.
//
// The model crosses as a handle; every operation but `new` takes it first.
// The callbacks that its effects name (select-tab, push-layer,
// toggle-perspective, toggle-language) are ordinary operations here, called
// with the handle and then the effect's arguments. Tabs and layers reach the
// model as the values the host sent, so that its own checks name what was
// wrong ("tab not number: text", "invalid layer"); `section` and `item` take
// their key path as the arguments after the indices. Puzzle lists cross as
// lists of {key, ids}.

#include "host/binder.h"
#include "qz/atrium.h"

namespace qz::host {

// A tab that must be valid (assert-valid-tab: "tab not number: text", "tab
// too large: 5"). It is required when read, and checked after every other
// argument is read, as the boundary has always answered.
struct ValidTab {};

template <>
struct ArgReader<ValidTab> {
  using Stored = std::reference_wrapper<const Value>;
  static Stored read(Args& a, size_t i, std::string_view name) { return std::cref(a.required(i, name)); }
  static ValidTab pass(const Stored&) { return {}; }
  static std::tuple<int64_t> parts(const Stored& s) { return {atrium::assert_valid_tab(s.get())}; }
};

// A valid tab, or every tab when left out (nullopt).
struct OptionalTab {};

template <>
struct ArgReader<OptionalTab> {
  using Stored = std::reference_wrapper<const Value>;
  static Stored read(Args& a, size_t i, std::string_view) { return std::cref(a.at(i)); }
  static OptionalTab pass(const Stored&) { return {}; }
  static std::tuple<std::optional<int64_t>> parts(const Stored& s) {
    if (s.get().is_absent()) return {std::nullopt};
    return {atrium::assert_valid_tab(s.get())};
  }
};

namespace {

using atrium::Model;

void register_frame(Registry& r) {
  using namespace atrium;
  r.bind("atrium.new", make, "db");
  r.bind("atrium.on-show", on_show, "model");
  r.bind("atrium.reload", reload, "model");
  r.bind("atrium.dequeue-pending-effect", dequeue_pending_effect, "model");
  r.bind("atrium.set-width", given<&set_width>, "model", "width");
  r.bind("atrium.width-large?", is_width_large, "model");
  r.bind("atrium.full-item-width", full_item_width, "model");
}

void register_tabs(Registry& r) {
  using namespace atrium;
  r.bind("atrium.count-tabs", count_tabs, "model");
  r.bind("atrium.tab", given<&tab>, "model", "index");
  r.bind("atrium.select-tab", given<&select_tab>, "model", "tab");
  r.bind("atrium.selected-tab", selected_tab, "model");
  // The model is taken first, as by every operation of the module, and
  // checked, but these three do not need it.
  r.bind("atrium.tab->string", read_as<&tab_to_string, Ignored<Model>, Given>, "model", "tab");
  r.bind("atrium.string->tab", read_as<&string_to_tab, Ignored<Model>, std::string_view>, "model", "name");
  r.bind("atrium.assert-valid-tab", read_as<&assert_valid_tab, Ignored<Model>, Given>, "model", "tab");
  r.bind("atrium.tab-bar-hidden?", tab_bar_hidden, "model");
  r.bind("atrium.selecting?", read_as<&is_selecting, const Model&, ValidTab>, "model", "tab");
  r.bind("atrium.title-bar-items", read_as<&title_bar_items, const Model&, Given, const Value&, const Value&>,
         "model", "tab", "side", "layer");
}

void register_sections(Registry& r) {
  using namespace atrium;
  r.bind("atrium.count-sections", given<&count_sections>, "model", "tab", "layer");
  r.bind("atrium.section", given<&section>, "model", "tab", "layer", "index", "key");
  r.bind("atrium.item", given<&item>, "model", "tab", "layer", "section", "index", "key");
  r.bind("atrium.first-section-index",
         read_as<&first_section_index, const Model&, ValidTab, std::string_view>, "model", "tab", "kind");
  r.bind("atrium.push-layer", given<&push_layer>, "model", "tab", "kind", "section-offset");
  r.bind("atrium.pop-layer", given<&pop_layer>, "model", "tab");
  r.bind("atrium.layer-2-title", read_as<&layer2_title, const Model&, ValidTab>, "model", "tab");
}

void register_puzzles(Registry& r) {
  using namespace atrium;
  r.bind("atrium.reload-puzzles", read_as<&reload_puzzles, Model&, OptionalTab>, "model", "tab");
  r.bind("atrium.fetch-puzzles", read_as<&fetch_puzzles, const Model&, ValidTab>, "model", "tab");
  r.bind("atrium.next-puzzle-id", next_puzzle_id, "model", "puzzle-id");
  r.bind("atrium.difficulty-text", given<&difficulty_text>, "difficulty");
  r.bind("atrium.difficulty-description", given<&difficulty_description>, "difficulty");
  r.bind("atrium.difficulty-color", given<&difficulty_color>, "difficulty");
  r.bind("atrium.describe-puzzle-section-key",
         read_as<&describe_puzzle_section_key, const Model&, ValidTab, Given>, "model", "tab", "key");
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
