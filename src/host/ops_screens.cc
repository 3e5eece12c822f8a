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

// The kind text is also written by hand in gameplay.set-puzzle, as "handle:gameplay model" in its
// takes and returns; a change here has to be made there too.
QZ_HANDLE_KIND(gameplay::Model, "gameplay model");
QZ_HANDLE_KIND(hint::Model, "hint model");
QZ_HANDLE_KIND(congrats::Model, "congrats model");
QZ_HANDLE_KIND(theme::Model, "theme model");

namespace {

// Effects reach the host through the model's queue. on-show may queue a "callback" effect;
// carrying it out can call show-story, which queues "show-dialog"; dequeue-pending-effect then
// hands that over. The host therefore has to go on dequeuing after a callback.
void register_gameplay(Registry& r) {
  using namespace gameplay;
  r.bind("gameplay.new", make, "db", "puzzle-id")
      .doc("the gameplay screen model, set to the puzzle when one is given");
  // Adapter, an operation that answers its own handle: the model itself, as
  // the handle it was given.
  r.add("gameplay.set-puzzle", [](Args& a) -> Value {
    // A bare lambda carries no signature for the registry to describe, hence the takes and returns
    // written out below.
    auto m = a.handle<Model>(0, "model");
    // The id is read before set_puzzle is entered, so a missing or non-integer id throws and
    // leaves the model at its former puzzle.
    set_puzzle(*m, a.integer(1, "puzzle-id"));
    // Answers the handle value that came in, not a second handle to the model, so the host still
    // has one to free.
    return a.at(0);
  })
      .doc("points the model at a puzzle; answers the model")
      .takes({{"model", "handle:gameplay model"}, {"puzzle-id", "integer"}})
      .returns("handle:gameplay model");
  r.bind("gameplay.puzzle", puzzle, "model")
      .doc("the puzzle id, or null");
  r.bind("gameplay.title", title, "model")
      .doc("the screen's title")
      .returns("text?");
  r.bind("gameplay.initial-clue-list-message", initial_clue_list_message, "model")
      .doc("a message for the head of the clue list, or null")
      .returns("text?");
  r.bind("gameplay.grid-quote", grid_quote, "model")
      .doc("the quotation as written into the grid (quib)")
      .returns("text?");
  r.bind("gameplay.guide-title-bar-button", guide_title_bar_button, "model")
      .doc("the title-bar button that opens the guide")
      .returns("title-bar-item");
  r.bind("gameplay.no-board-hint-dialog", no_board_hint_dialog, "model")
      .doc("the dialog to show when no smart hint is found")
      .returns("dialog");
  // The dialog is not this operation's answer; it waits in the queue until dequeue-pending-effect
  // fetches it.
  r.bind("gameplay.show-story", show_story, "model")
      .doc("queues the puzzle's story dialog")
      .callback()
      .queues({"show-dialog"});
  r.bind("gameplay.set-show-story-on-launch", set_show_story_on_launch, "model", "show")
      .doc("whether the story opens by itself when a puzzle is first opened")
      .callback();
  // Not marked as a callback: the host calls it on its own when the screen appears. It declares
  // "callback" rather than "show-dialog" because the dialog itself is queued one step later, by
  // show-story.
  r.bind("gameplay.on-show", on_show, "model")
      .doc("the screen came into view; may queue the story")
      .queues({"callback"});
  r.bind("gameplay.dequeue-pending-effect", dequeue_pending_effect, "model")
      .doc("the oldest queued effect, or null")
      .returns("effect?");
}

void register_hint(Registry& r) {
  using namespace hint;
  r.bind("hint.new", make, "db", "puzzle-id")
      .doc("the hint menu model, set to the puzzle when one is given");
  // Needs no adapter, unlike gameplay.set-puzzle, as it does not hand the model's handle back.
  r.bind("hint.set-puzzle", set_puzzle, "model", "puzzle-id")
      .doc("points the model at a puzzle");
  // The count follows zen mode, so it has to be asked for again once the mode has changed.
  r.bind("hint.count-items", count_items, "model")
      .doc("the number of rows: 3 in zen mode, else 4");
  // A row past the end is an ordinary null here, so no error is declared; congrats.item and
  // theme.item report a range error instead.
  r.bind("hint.item", item, "model", "index", "key")
      .doc("a row, or null past the last; with keys, the value they select")
      .returns("item?");
}

void register_congrats(Registry& r) {
  using namespace congrats;
  // arg replaces the type of the one argument it names. It throws if the name is not among those
  // given to bind, so a misspelling shows at registration.
  r.bind("congrats.new", make, "db", "puzzle-id", "marker")
      .doc("the congratulations screen model, set to the solved puzzle when one is given")
      .arg("marker", "text");
  r.bind("congrats.set-puzzle", set_puzzle, "model", "puzzle-id", "marker")
      .doc("points the model at a solved puzzle; the marker \"presented-from-atrium\" when shown from the library")
      .arg("marker", "text");
  r.bind("congrats.puzzle-set?", puzzle_set, "model")
      .doc("a puzzle is set");
  // One operation both reads and writes: without a seed it answers the current one, with a seed it
  // stores that and answers null.
  r.bind("congrats.random-seed", random_seed, "model", "seed")
      .doc("the seed that chooses the cheer; with a seed, stores it and answers null");
  r.bind("congrats.count-sections", count_sections, "model")
      .doc("the number of sections, 2");
  r.bind("congrats.section", section, "model", "section")
      .doc("a section: its number of rows")
      .returns("congrats-section")
      .blames("section out of range", "section");
  // Separate prefixes keep the two range errors apart, so a bad section is not reported as a bad
  // row.
  r.bind("congrats.item", item, "model", "section", "row", "key")
      .doc("a row; with keys, the value they select")
      .returns("item")
      .blames("section out of range", "section")
      .blames("row out of range", "row");
  r.bind("congrats.toggle-zen", toggle_zen, "model")
      .doc("flips zen mode, which hides the results")
      .callback();
}

void register_theme(Registry& r) {
  using namespace theme;
  r.bind("theme.new", make, "db")
      .doc("the theme menu model");
  r.bind("theme.title", title, "model")
      .doc("the menu's title");
  r.bind("theme.get", get, "model")
      .doc("the stored choice: system, light or dark");
  // Choosing system leaves nothing stored, so theme.get's "system" stands for the absence of a
  // choice.
  r.bind("theme.set", set, "model", "variant")
      .doc("stores the choice; system removes it");
  r.bind("theme.count-items", count_items, "model")
      .doc("the number of rows, 3");
  // The message speaks of a row while the argument is called index; blames ties the two together.
  r.bind("theme.item", item, "model", "index")
      .doc("a row")
      .returns("theme-item")
      .blames("row out of range", "index");
  r.bind("theme.launch-effects", launch_effects, "model")
      .doc("the effects to carry out at app start, or null while the choice is system")
      .returns("list<effect>?");
}

}  // namespace

// Each helper uses its own module prefix, so the shared names, such as new, item and set-puzzle,
// do not collide.
void register_screen_ops(Registry& r) {
  register_gameplay(r);
  register_hint(r);
  register_congrats(r);
  register_theme(r);
}

}  // namespace qz::host
