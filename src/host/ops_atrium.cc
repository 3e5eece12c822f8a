// Host operations of the library screen model, atrium.
//
// The model crosses as a handle; every operation but `new` takes it first.
// The callbacks that its effects name (select-tab, push-layer,
// toggle-perspective, toggle-language) are ordinary operations here, called
// with the handle and then the effect's arguments. Tabs and layers are
// passed on as the values the host sent, so that the model's own checks name
// what was wrong ("tab not number: text", "invalid layer"); `section` and
// `item` take their key path as the arguments after the indices.

#include "host/registry.h"
#include "qz/atrium.h"
#include "qz/db.h"

namespace qz::host {
namespace {

using atrium::Model;

std::shared_ptr<Model> model(Args& a) { return a.handle<Model>(0, "model"); }

template <typename T>
Value optional_value(const std::optional<T>& v) {
  return v ? Value(*v) : Value();
}

Value nothing() { return Value(); }

void register_frame(Registry& r) {
  r.add("atrium.new", [](Args& a) -> Value {
    auto db = a.handle<db::Database>(0, "db");
    return a.session().open(atrium::make(db), "atrium model");
  });
  r.add("atrium.on-show", [](Args& a) -> Value {
    atrium::on_show(*model(a));
    return nothing();
  });
  r.add("atrium.reload", [](Args& a) -> Value {
    atrium::reload(*model(a));
    return nothing();
  });
  r.add("atrium.dequeue-pending-effect",
        [](Args& a) -> Value { return atrium::dequeue_pending_effect(*model(a)); });
  r.add("atrium.set-width", [](Args& a) -> Value {
    auto m = model(a);
    atrium::set_width(*m, a.required(1, "width"));
    return nothing();
  });
  r.add("atrium.width-large?", [](Args& a) -> Value { return atrium::is_width_large(*model(a)); });
  r.add("atrium.full-item-width", [](Args& a) -> Value { return atrium::full_item_width(*model(a)); });
}

void register_tabs(Registry& r) {
  r.add("atrium.count-tabs", [](Args& a) -> Value { return atrium::count_tabs(*model(a)); });
  r.add("atrium.tab", [](Args& a) -> Value {
    auto m = model(a);
    return atrium::tab(*m, a.required(1, "index"));
  });
  r.add("atrium.select-tab", [](Args& a) -> Value {
    auto m = model(a);
    atrium::select_tab(*m, a.required(1, "tab"));
    return nothing();
  });
  r.add("atrium.selected-tab", [](Args& a) -> Value { return atrium::selected_tab(*model(a)); });
  r.add("atrium.tab->string", [](Args& a) -> Value {
    model(a);
    return atrium::tab_to_string(a.required(1, "tab"));
  });
  r.add("atrium.string->tab", [](Args& a) -> Value {
    model(a);
    return optional_value(atrium::string_to_tab(a.text(1, "name")));
  });
  r.add("atrium.assert-valid-tab", [](Args& a) -> Value {
    model(a);
    return atrium::assert_valid_tab(a.required(1, "tab"));
  });
  r.add("atrium.tab-bar-hidden?", [](Args& a) -> Value { return atrium::tab_bar_hidden(*model(a)); });
  r.add("atrium.selecting?", [](Args& a) -> Value {
    auto m = model(a);
    return atrium::is_selecting(*m, atrium::assert_valid_tab(a.required(1, "tab")));
  });
  r.add("atrium.title-bar-items", [](Args& a) -> Value {
    auto m = model(a);
    return atrium::title_bar_items(*m, a.required(1, "tab"), a.at(2), a.at(3));
  });
}

void register_sections(Registry& r) {
  r.add("atrium.count-sections", [](Args& a) -> Value {
    auto m = model(a);
    return atrium::count_sections(*m, a.required(1, "tab"), a.required(2, "layer"));
  });
  r.add("atrium.section", [](Args& a) -> Value {
    auto m = model(a);
    return atrium::section(*m, a.required(1, "tab"), a.required(2, "layer"), a.integer(3, "index"), a.rest(4));
  });
  r.add("atrium.item", [](Args& a) -> Value {
    auto m = model(a);
    return atrium::item(*m, a.required(1, "tab"), a.required(2, "layer"), a.integer(3, "section"),
                        a.integer(4, "index"), a.rest(5));
  });
  r.add("atrium.first-section-index", [](Args& a) -> Value {
    auto m = model(a);
    return optional_value(
        atrium::first_section_index(*m, atrium::assert_valid_tab(a.required(1, "tab")), a.text(2, "kind")));
  });
  r.add("atrium.push-layer", [](Args& a) -> Value {
    auto m = model(a);
    atrium::push_layer(*m, a.required(1, "tab"), a.required(2, "kind"), a.integer(3, "section-offset"));
    return nothing();
  });
  r.add("atrium.pop-layer", [](Args& a) -> Value {
    auto m = model(a);
    atrium::pop_layer(*m, a.required(1, "tab"));
    return nothing();
  });
  r.add("atrium.layer-2-title", [](Args& a) -> Value {
    auto m = model(a);
    return optional_value(atrium::layer2_title(*m, atrium::assert_valid_tab(a.required(1, "tab"))));
  });
}

void register_puzzles(Registry& r) {
  r.add("atrium.reload-puzzles", [](Args& a) -> Value {
    auto m = model(a);
    std::optional<int64_t> tab;
    if (!a.at(1).is_absent()) tab = atrium::assert_valid_tab(a.at(1));
    atrium::reload_puzzles(*m, tab);
    return nothing();
  });
  r.add("atrium.fetch-puzzles", [](Args& a) -> Value {
    auto m = model(a);
    List sections;
    for (const atrium::PuzzleSection& s : atrium::fetch_puzzles(*m, atrium::assert_valid_tab(a.required(1, "tab"))))
      sections.push_back(Record{{"key", s.key}, {"ids", List(s.ids.begin(), s.ids.end())}});
    return sections;
  });
  r.add("atrium.next-puzzle-id", [](Args& a) -> Value {
    auto m = model(a);
    return optional_value(atrium::next_puzzle_id(*m, a.integer(1, "puzzle-id")));
  });
  r.add("atrium.difficulty-text", [](Args& a) -> Value { return atrium::difficulty_text(a.required(0, "difficulty")); });
  r.add("atrium.difficulty-description",
        [](Args& a) -> Value { return optional_value(atrium::difficulty_description(a.required(0, "difficulty"))); });
  r.add("atrium.difficulty-color", [](Args& a) -> Value { return atrium::difficulty_color(a.required(0, "difficulty")); });
  r.add("atrium.describe-puzzle-section-key", [](Args& a) -> Value {
    auto m = model(a);
    return atrium::describe_puzzle_section_key(*m, atrium::assert_valid_tab(a.required(1, "tab")),
                                               a.required(2, "key"));
  });
}

void register_choices(Registry& r) {
  r.add("atrium.language", [](Args& a) -> Value { return optional_value(atrium::language(*model(a))); });
  r.add("atrium.toggle-language", [](Args& a) -> Value {
    auto m = model(a);
    atrium::toggle_language(*m, a.integer(1, "index"));
    return nothing();
  });
  r.add("atrium.perspective", [](Args& a) -> Value { return atrium::perspective(*model(a)); });
  r.add("atrium.set-perspective", [](Args& a) -> Value {
    auto m = model(a);
    atrium::set_perspective(*m, a.text(1, "perspective"));
    return nothing();
  });
  r.add("atrium.toggle-perspective", [](Args& a) -> Value {
    atrium::toggle_perspective(*model(a));
    return nothing();
  });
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
