// Host operations of the screen models gameplay, hint, congrats and theme.
//
// Each model crosses as a handle; every operation but `new` takes it first.
// Callback operations (gameplay's show-story and set-show-story-on-launch,
// congrats' toggle-zen) are ordinary operations here, called as the host
// carries out a "callback" effect: the handle, then the effect's arguments.
// `item` takes its key path as the arguments after the indices.

#include "host/binder.h"
#include "qz/congrats.h"
#include "qz/gameplay.h"
#include "qz/hint.h"
#include "qz/theme.h"

namespace qz::host {

QZ_HANDLE_KIND(gameplay::Model, "gameplay model");
QZ_HANDLE_KIND(hint::Model, "hint model");
QZ_HANDLE_KIND(congrats::Model, "congrats model");
QZ_HANDLE_KIND(theme::Model, "theme model");

namespace {

void register_gameplay(Registry& r) {
  using namespace gameplay;
  r.bind("gameplay.new", make, "db", "puzzle-id");
  // Adapter, an operation that answers its own handle: the model itself, as
  // the handle it was given.
  r.add("gameplay.set-puzzle", [](Args& a) -> Value {
    auto m = a.handle<Model>(0, "model");
    set_puzzle(*m, a.integer(1, "puzzle-id"));
    return a.at(0);
  });
  r.bind("gameplay.puzzle", puzzle, "model");
  r.bind("gameplay.title", title, "model");
  r.bind("gameplay.initial-clue-list-message", initial_clue_list_message, "model");
  r.bind("gameplay.grid-quote", grid_quote, "model");
  r.bind("gameplay.guide-title-bar-button", guide_title_bar_button, "model");
  r.bind("gameplay.no-board-hint-dialog", no_board_hint_dialog, "model");
  r.bind("gameplay.show-story", show_story, "model");
  r.bind("gameplay.set-show-story-on-launch", set_show_story_on_launch, "model", "show");
  r.bind("gameplay.on-show", on_show, "model");
  r.bind("gameplay.dequeue-pending-effect", dequeue_pending_effect, "model");
}

void register_hint(Registry& r) {
  using namespace hint;
  r.bind("hint.new", make, "db", "puzzle-id");
  r.bind("hint.set-puzzle", set_puzzle, "model", "puzzle-id");
  r.bind("hint.count-items", count_items, "model");
  r.bind("hint.item", item, "model", "index", "key");
}

void register_congrats(Registry& r) {
  using namespace congrats;
  r.bind("congrats.new", make, "db", "puzzle-id", "marker");
  r.bind("congrats.set-puzzle", set_puzzle, "model", "puzzle-id", "marker");
  r.bind("congrats.puzzle-set?", puzzle_set, "model");
  r.bind("congrats.random-seed", random_seed, "model", "seed");
  r.bind("congrats.count-sections", count_sections, "model");
  r.bind("congrats.section", section, "model", "section");
  r.bind("congrats.item", item, "model", "section", "row", "key");
  r.bind("congrats.toggle-zen", toggle_zen, "model");
}

void register_theme(Registry& r) {
  using namespace theme;
  r.bind("theme.new", make, "db");
  r.bind("theme.title", title, "model");
  r.bind("theme.get", get, "model");
  r.bind("theme.set", set, "model", "variant");
  r.bind("theme.count-items", count_items, "model");
  r.bind("theme.item", item, "model", "index");
  r.bind("theme.launch-effects", launch_effects, "model");
}

}  // namespace

void register_screen_ops(Registry& r) {
  register_gameplay(r);
  register_hint(r);
  register_congrats(r);
  register_theme(r);
}

}  // namespace qz::host
