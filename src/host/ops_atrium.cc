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
  static ArgType arg_type() { return {"any"}; }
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
  static ArgType arg_type() { return {"any", ArgFlag::optional}; }
};

template <>
struct RecordName<atrium::PuzzleSection> {
  static constexpr std::string_view name = "puzzle-section";
};

namespace {

using atrium::Model;

constexpr protocol::shape::Shape<2> kPuzzleSection{
    "puzzle-section", "a section of a tab's puzzle list, as the library model keeps it",
    {{{"key", "any", "the section key: a difficulty, publisher id, level-and-size key, solved or hidden"},
      {"ids", "list<integer>", "its puzzles in display order, never empty"}}}};

void register_frame(Registry& r) {
  using namespace atrium;
  r.record(kPuzzleSection);
  r.bind("atrium.new", make, "db")
      .doc("the library screen model; reads every tab's puzzle list");
  r.bind("atrium.on-show", on_show, "model")
      .doc("the library came into view: every call but the first reads the lists again")
      .queues({"recreate-sections", "reload-title-bar", "end-selecting", "set-tab-bar-hidden", "pop-layer",
               "show-tab", "request-app-review"});
  r.bind("atrium.reload", reload, "model")
      .doc("reads every tab's puzzle list again; queues nothing");
  r.bind("atrium.dequeue-pending-effect", dequeue_pending_effect, "model")
      .doc("the oldest queued effect, or null")
      .returns("effect?");
  r.bind("atrium.set-width", given<&set_width>, "model", "width")
      .doc("the width of the host's list, in its layout units; 300 until set")
      .arg("width", "number");
  r.bind("atrium.width-large?", is_width_large, "model")
      .doc("the width is 640 or more");
  r.bind("atrium.full-item-width", full_item_width, "model")
      .doc("the width up to 600")
      .returns("number");
}

void register_tabs(Registry& r) {
  using namespace atrium;
  r.bind("atrium.count-tabs", count_tabs, "model")
      .doc("the number of tabs, 2");
  r.bind("atrium.tab", given<&tab>, "model", "index")
      .doc("a tab: its title, icon and select-tab callback")
      .returns("tab");
  r.bind("atrium.select-tab", given<&select_tab>, "model", "tab")
      .doc("makes a tab the selected one")
      .callback()
      .queues({"show-tab", "scroll-to-section"});
  r.bind("atrium.selected-tab", selected_tab, "model")
      .doc("the stored tab, 0 when none is");
  // The model is taken first, as by every operation of the module, and
  // checked, but these three do not need it.
  r.bind("atrium.tab->string", read_as<&tab_to_string, Ignored<Model>, Given>, "model", "tab")
      .doc("the name of a tab: puzzles or more");
  r.bind("atrium.string->tab", read_as<&string_to_tab, Ignored<Model>, std::string_view>, "model", "name")
      .doc("the tab of a name, or null");
  r.bind("atrium.assert-valid-tab", read_as<&assert_valid_tab, Ignored<Model>, Given>, "model", "tab")
      .doc("the tab, checked");
  r.bind("atrium.tab-bar-hidden?", tab_bar_hidden, "model")
      .doc("the tab bar is hidden: a pushed layer is selecting");
  r.bind("atrium.selecting?", read_as<&is_selecting, const Model&, ValidTab>, "model", "tab")
      .doc("the tab's pushed layer is selecting");
  r.bind("atrium.title-bar-items", read_as<&title_bar_items, const Model&, Given, const Value&, const Value&>,
         "model", "tab", "side", "layer")
      .doc("the title bar's items for a tab, side (left, right, null for both) and layer")
      .returns("list<title-bar-item>")
      .arg("side", "text")
      .arg("layer", "integer");
}

void register_sections(Registry& r) {
  using namespace atrium;
  r.bind("atrium.count-sections", given<&count_sections>, "model", "tab", "layer")
      .doc("the number of sections of a tab's layer");
  r.bind("atrium.section", given<&section>, "model", "tab", "layer", "index", "key")
      .doc("a section of a tab's layer; with keys, the value they select")
      .returns("section");
  r.bind("atrium.item", given<&item>, "model", "tab", "layer", "section", "index", "key")
      .doc("an item of a section, or null past the last badge; with keys, the value they select")
      .returns("item?");
  r.bind("atrium.first-section-index",
         read_as<&first_section_index, const Model&, ValidTab, std::string_view>, "model", "tab", "kind")
      .doc("the index of the first section of a kind, or null when the tab has none");
  r.bind("atrium.push-layer", given<&push_layer>, "model", "tab", "kind", "section-offset")
      .doc("pushes a puzzle section over the tab: the callback of its header")
      .arg("kind", "text")
      .callback()
      .queues({"push-layer"});
  r.bind("atrium.pop-layer", given<&pop_layer>, "model", "tab")
      .doc("removes the tab's pushed layer")
      .queues({"end-selecting", "set-tab-bar-hidden", "pop-layer"});
  r.bind("atrium.layer-2-title", read_as<&layer2_title, const Model&, ValidTab>, "model", "tab")
      .doc("the title that goes with a layer-2 reload-title-bar, or null");
}

void register_puzzles(Registry& r) {
  using namespace atrium;
  r.bind("atrium.reload-puzzles", read_as<&reload_puzzles, Model&, OptionalTab>, "model", "tab")
      .doc("reads a tab's puzzle list again, or every tab's");
  r.bind("atrium.fetch-puzzles", read_as<&fetch_puzzles, const Model&, ValidTab>, "model", "tab")
      .doc("a tab's puzzle list, read anew");
  r.bind("atrium.next-puzzle-id", next_puzzle_id, "model", "puzzle-id")
      .doc("the puzzle to play after one, or null after the last");
  r.bind("atrium.difficulty-text", given<&difficulty_text>, "difficulty")
      .doc("a difficulty as shown: squares (quib) or level and size (dorv)");
  r.bind("atrium.difficulty-description", given<&difficulty_description>, "difficulty")
      .doc("a difficulty as spoken, or null (dorv)");
  r.bind("atrium.difficulty-color", given<&difficulty_color>, "difficulty")
      .doc("a difficulty's colour, or null (dorv)")
      .returns("integer?");
  r.bind("atrium.describe-puzzle-section-key",
         read_as<&describe_puzzle_section_key, const Model&, ValidTab, Given>, "model", "tab", "key")
      .doc("the title of a puzzle section with a key");
}

void register_choices(Registry& r) {
  using namespace atrium;
  r.bind("atrium.language", language, "model")
      .doc("the library's language, en or es, or null for all (quib)");
  r.bind("atrium.toggle-language", toggle_language, "model", "index")
      .doc("switches a language toggle: the callback of an enabled one (quib)")
      .callback()
      .queues({"recreate-sections", "end-selecting", "set-tab-bar-hidden", "pop-layer"});
  r.bind("atrium.perspective", perspective, "model")
      .doc("the puzzles tab's perspective");
  r.bind("atrium.set-perspective", set_perspective, "model", "perspective")
      .doc("stores a perspective of the app kind");
  r.bind("atrium.toggle-perspective", toggle_perspective, "model")
      .doc("switches to the other perspective: the callback of the switch")
      .callback()
      .queues({"perform-updates", "recreate-sections", "reload-title-bar", "end-selecting", "set-tab-bar-hidden",
               "pop-layer"});
}

}  // namespace

// The model's own checks of the values a host sends as they are, and the
// argument each blames; every atrium operation that takes that argument gets
// them. Runs once both atrium families are registered.
constexpr std::pair<std::string_view, std::string_view> kModelChecks[] = {
    {"tab ", "tab"},
    {"expected number TAB", "tab"},
    {"expected integer TAB", "tab"},
    {"expected string result", "tab"},
    {"invalid layer", "layer"},
    {"index out of bounds", "index"},
    {"invalid index", "index"},
    {"invalid side", "side"},
    {"invalid section kind", "kind"},
    {"cannot push section kind", "kind"},
    {"section offset out of bounds", "section-offset"},
    {"width must be", "width"},
    {"invalid perspective", "perspective"},
    {"puzzle identifier", "puzzle-id"},
    {"puzzle not found", "puzzle-id"},
};

void register_atrium_checks(Registry& r) {
  // item's section index is checked as the section's, its own as an item's.
  r.describe("atrium.item")->blames("index out of bounds", "section");
  for (const std::string& call : r.names()) {
    if (!call.starts_with("atrium.")) continue;
    Description& d = *r.describe(call);
    for (const auto& [prefix, argument] : kModelChecks)
      if (d.has_argument(argument)) d.blames(prefix, argument);
  }
  // tab (model, index) checks its index as a tab.
  r.describe("atrium.tab")->blames("tab ", "index");
}

void register_atrium_ops(Registry& r) {
  register_frame(r);
  register_tabs(r);
  register_sections(r);
  register_puzzles(r);
  register_choices(r);
}

}  // namespace qz::host
