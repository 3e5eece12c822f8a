// gameplay: the screen model around the host's puzzle engine.
//
// The engine draws and plays the puzzle; this model supplies the rest of the
// screen: its title, a message at the head of the clue list, the quotation in
// the form in which it is written into the grid (quib), the title-bar button
// that opens the guide, the story dialog of a grid deduction puzzle (dorv),
// and the dialog shown when the smart-hint solver finds nothing.
//
// The model keeps only its state: the puzzle on the screen, whether the story
// has been queued for it, and a first-in first-out queue of effects for the
// host. Everything else (app kind, settings, catalog rows, progress) is read
// when asked, so a change of a setting shows at the next read. The host owns
// the model and drains its queue after on_show() and after each callback
// ("show-story", "set-show-story-on-launch").
//
// Operations that read the puzzle while none is set raise "puzzle not set".
// A puzzle that the catalog lacks reads as nothing (absent).

#ifndef QZ_GAMEPLAY_H_
#define QZ_GAMEPLAY_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "qz/db.h"
#include "qz/db_sql.h"
#include "qz/protocol.h"
#include "qz/value.h"

namespace qz::gameplay {

// The fixed texts of the screen, never translated.
namespace texts {
inline constexpr std::string_view repeated_story =
    "Looks familiar?  This puzzle shares story elements with one you played earlier but is otherwise "
    "brand new.";
inline constexpr std::string_view zoom_tip =
    "Tip: pinch to zoom the grid, and tap a row or column label to highlight it.";
inline constexpr std::string_view story_button = "OK";
inline constexpr std::string_view story_switch = "Show Automatically";
inline constexpr std::string_view no_hint_title = "No Grid Pattern Hints Found";
inline constexpr std::string_view no_hint_message = "Want to sneak a peek at the worked answer for ideas?";
inline constexpr std::string_view no_hint_confirm = "Show Answer";
inline constexpr std::string_view no_hint_cancel = "Cancel";
}  // namespace texts

struct State {
  protocol::EffectQueue pending_effects;
  bool did_show = false;  // the story was queued for the current puzzle
  std::optional<int64_t> puzzle_id;
};

struct Model {
  db_sql::DbSql db_sql;  // over the host's database object (db_sql.db)
  State state;
};

// Makes a model over the host's database (setting the query layer up on the
// database's first use), with an empty queue, and set to `puzzle_id` when
// one is given.
std::shared_ptr<Model> make(std::shared_ptr<db::Database> db, std::optional<int64_t> puzzle_id = std::nullopt);

// Points the model at another puzzle and forgets that the story was shown.
Model& set_puzzle(Model& m, int64_t puzzle_id);
std::optional<int64_t> puzzle(const Model& m);

// The screen's title. quib: on Android the puzzle's own title, or else
// "VOLUME, #N"; on Apple always "#N". dorv: the puzzle's title. Any other
// app raises "invalid app".
Value title(const Model& m);

// The repeated-story message (dorv, mirl edition), else the zoom tip the
// first time a puzzle of size 45 or more is opened (which stores the
// "gameplay-shown-zoom-tip" flag), else nothing.
Value initial_clue_list_message(Model& m);

// quib: the puzzle's quotation as it is written into the grid (see
// grid_text); nothing when the details lack the puzzle.
Value grid_quote(const Model& m);

// The quotation turned into grid text: unless `keep_brackets`, every
// balanced pair of parentheses is removed with what it holds (an unpaired
// bracket stays) and each run of blanks, tabs and line breaks becomes one
// blank; then a to z become A to Z, every other byte unchanged.
std::string grid_text(std::string_view quote, bool keep_brackets);

// The title-bar item "Guide" that shows the app's guide in a web view.
Record guide_title_bar_button(const Model& m);

// The dialog shown when the smart-hint solver has no hint to give.
Record no_board_hint_dialog(const Model& m);

// Callback: queues the puzzle's story dialog, whose switch turns the
// automatic story on or off. Queues nothing for a puzzle the catalog lacks.
void show_story(Model& m);

// Callback: false stores "hide-on-launch" under "gameplay-story", true
// removes the key.
void set_show_story_on_launch(Model& m, bool show);

// Queues a "show-story" callback once per opening of an unstarted dorv
// puzzle while the automatic story is on.
void on_show(Model& m);

// The oldest queued effect, removed; absent when the queue is empty.
Value dequeue_pending_effect(Model& m);

}  // namespace qz::gameplay

#endif  // QZ_GAMEPLAY_H_
