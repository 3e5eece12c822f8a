// Host operations of the screen models gameplay, hint, congrats and theme.
//
// Each model crosses as a handle; every operation but `new` takes it first.
// Callback operations (gameplay's show-story and set-show-story-on-launch,
// congrats' toggle-zen) are ordinary operations here, called as the host
// carries out a "callback" effect: the handle, then the effect's arguments.
// `item` takes its key path as the arguments after the indices.

#include "host/registry.h"
#include "qz/congrats.h"
#include "qz/db.h"
#include "qz/gameplay.h"
#include "qz/hint.h"
#include "qz/theme.h"

namespace qz::host {
namespace {

std::shared_ptr<db::Database> database(Args& a) { return a.handle<db::Database>(0, "db"); }

Value optional_id(std::optional<int64_t> id) { return id ? Value(*id) : Value(); }

void register_gameplay(Registry& r) {
  using gameplay::Model;
  auto model = [](Args& a) { return a.handle<Model>(0, "model"); };
  r.add("gameplay.new", [](Args& a) -> Value {
    return a.session().open(gameplay::make(database(a), a.optional_integer(1, "puzzle-id")), "gameplay model");
  });
  r.add("gameplay.set-puzzle", [model](Args& a) -> Value {
    gameplay::set_puzzle(*model(a), a.integer(1, "puzzle-id"));
    return a.at(0);
  });
  r.add("gameplay.puzzle", [model](Args& a) -> Value { return optional_id(gameplay::puzzle(*model(a))); });
  r.add("gameplay.title", [model](Args& a) -> Value { return gameplay::title(*model(a)); });
  r.add("gameplay.initial-clue-list-message",
        [model](Args& a) -> Value { return gameplay::initial_clue_list_message(*model(a)); });
  r.add("gameplay.grid-quote", [model](Args& a) -> Value { return gameplay::grid_quote(*model(a)); });
  r.add("gameplay.guide-title-bar-button",
        [model](Args& a) -> Value { return gameplay::guide_title_bar_button(*model(a)); });
  r.add("gameplay.no-board-hint-dialog",
        [model](Args& a) -> Value { return gameplay::no_board_hint_dialog(*model(a)); });
  r.add("gameplay.show-story", [model](Args& a) -> Value {
    gameplay::show_story(*model(a));
    return Value();
  });
  r.add("gameplay.set-show-story-on-launch", [model](Args& a) -> Value {
    auto m = model(a);
    gameplay::set_show_story_on_launch(*m, a.boolean(1, "show"));
    return Value();
  });
  r.add("gameplay.on-show", [model](Args& a) -> Value {
    gameplay::on_show(*model(a));
    return Value();
  });
  r.add("gameplay.dequeue-pending-effect",
        [model](Args& a) -> Value { return gameplay::dequeue_pending_effect(*model(a)); });
}

void register_hint(Registry& r) {
  using hint::Model;
  auto model = [](Args& a) { return a.handle<Model>(0, "model"); };
  r.add("hint.new", [](Args& a) -> Value {
    return a.session().open(hint::make(database(a), a.optional_integer(1, "puzzle-id")), "hint model");
  });
  r.add("hint.set-puzzle", [model](Args& a) -> Value {
    hint::set_puzzle(*model(a), a.integer(1, "puzzle-id"));
    return Value();
  });
  r.add("hint.count-items", [model](Args& a) -> Value { return hint::count_items(*model(a)); });
  r.add("hint.item", [model](Args& a) -> Value {
    auto m = model(a);
    return hint::item(*m, a.integer(1, "index"), a.rest(2));
  });
}

void register_congrats(Registry& r) {
  using congrats::Model;
  auto model = [](Args& a) { return a.handle<Model>(0, "model"); };
  r.add("congrats.new", [](Args& a) -> Value {
    auto db = database(a);
    auto m = congrats::make(db, a.optional_integer(1, "puzzle-id"), a.at(2));
    return a.session().open(m, "congrats model");
  });
  r.add("congrats.set-puzzle", [model](Args& a) -> Value {
    auto m = model(a);
    congrats::set_puzzle(*m, a.integer(1, "puzzle-id"), a.at(2));
    return Value();
  });
  r.add("congrats.puzzle-set?", [model](Args& a) -> Value { return congrats::puzzle_set(*model(a)); });
  r.add("congrats.random-seed", [model](Args& a) -> Value {
    auto m = model(a);
    std::optional<int64_t> seed = a.optional_integer(1, "seed");
    if (!seed) return congrats::random_seed(*m);
    congrats::set_random_seed(*m, *seed);
    return Value();
  });
  r.add("congrats.count-sections", [model](Args& a) -> Value { return congrats::count_sections(*model(a)); });
  r.add("congrats.section", [model](Args& a) -> Value {
    auto m = model(a);
    return congrats::section(*m, a.integer(1, "section"));
  });
  r.add("congrats.item", [model](Args& a) -> Value {
    auto m = model(a);
    return congrats::item(*m, a.integer(1, "section"), a.integer(2, "row"), a.rest(3));
  });
  r.add("congrats.toggle-zen", [model](Args& a) -> Value {
    congrats::toggle_zen(*model(a));
    return Value();
  });
}

void register_theme(Registry& r) {
  using theme::Model;
  auto model = [](Args& a) { return a.handle<Model>(0, "model"); };
  r.add("theme.new", [](Args& a) -> Value { return a.session().open(theme::make(database(a)), "theme model"); });
  r.add("theme.title", [model](Args& a) -> Value { return theme::title(*model(a)); });
  r.add("theme.get", [model](Args& a) -> Value { return theme::get(*model(a)); });
  r.add("theme.set", [model](Args& a) -> Value {
    auto m = model(a);
    theme::set(*m, a.text(1, "variant"));
    return Value();
  });
  r.add("theme.count-items", [model](Args& a) -> Value { return theme::count_items(*model(a)); });
  r.add("theme.item", [model](Args& a) -> Value {
    auto m = model(a);
    return theme::item(*m, a.integer(1, "index"));
  });
  r.add("theme.launch-effects", [model](Args& a) -> Value {
    std::optional<List> effects = theme::launch_effects(*model(a));
    return effects ? Value(std::move(*effects)) : Value();
  });
}

}  // namespace

void register_screen_ops(Registry& r) {
  register_gameplay(r);
  register_hint(r);
  register_congrats(r);
  register_theme(r);
}

}  // namespace qz::host
