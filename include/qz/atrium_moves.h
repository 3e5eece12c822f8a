// atrium moves: selection, bulk actions and moving one puzzle, in the
// library screen model (qz/atrium.h).
//
// A pushed puzzle section (layer 2) can be put into multiple selection; the
// selected puzzles are then hidden (puzzles tab), cleared (the more tab's
// "solved" section) or shown again (its "hidden" section) in one bulk
// action, which has the host recreate its lists. The host can also hide,
// unhide or clear one puzzle: that moves it from one puzzle section to
// another, possibly on the other tab, and the model tells the host exactly
// which sections and rows to remove, insert and reload so that the change
// animates (see src/atrium/move_updates.h). On Apple hosts every change is
// followed by a "sync-updated-puzzle" or "sync-cleared-puzzle" effect for
// the puzzle.
//
// Guarantees the host can rely on:
//   - A bulk action changes the database all or nothing: its steps run in
//     one write transaction, and a failure rolls them all back (the
//     selection has ended by then and its effects stay queued; the cached
//     lists still match the database).
//   - A bulk action acts only on the pushed section as it stands: when the
//     section at the pushed offset no longer has the pushed key it fails
//     before any change, and selected ids no longer in the section are left
//     alone.
//   - After any change every tab with a pushed layer has it checked: popped
//     when its section is gone, changed or empty, else recreated.
//   - A single move answers one batch per list; a puzzle that stays on its
//     tab gets one batch with both sides, so a host that checks each batch's
//     counts never sees a batch meant for another state of the list. When
//     the lists read for the move differ from the old ones by more than the
//     moved puzzle (another process changed progress since they were read:
//     a widget, a second app process), the move queues "recreate-sections"
//     for each tab whose list changed instead, and checks every pushed
//     layer, so that the host's lists and the model's always agree.
//   - A move whose database step finds the change already made (another
//     process hid, unhid or cleared the puzzle first) changes nothing, and
//     still reads the lists and queues what a move queues; its sync effect
//     follows what the step found under the write lock.
//   - A move whose puzzle is in no list fails with "puzzle not found: ID"
//     and leaves the database unchanged, as does hiding a solved puzzle
//     (the database refuses it; nothing is queued).
//
// Errors: "no pushed layer", "already selecting", "not selecting",
// "unknown action for section", "no items selected", "puzzle identifier not
// number: KIND", "puzzle identifier not integer: ID", "puzzle not found:
// ID", besides the tab checks and the database's own errors. The
// assertions "internal inconsistency: empty section before move" and
// "internal inconsistency: empty section after move" guard the invariant
// that a cached puzzle section is never empty; nothing reaches them.

#ifndef QZ_ATRIUM_MOVES_H_
#define QZ_ATRIUM_MOVES_H_

#include <cstdint>
#include <functional>
#include <optional>

#include "qz/atrium.h"
#include "qz/protocol.h"
#include "qz/value.h"

namespace qz::atrium {

// ---- Selection (each takes a tab with a pushed layer, else raises "no
// pushed layer") ----

// Callback of the "Select" title-bar item. Raises "already selecting".
void begin_selecting(Model& m, const Value& tab);
// Leaves selection. Raises "not selecting".
void end_selecting(Model& m, const Value& tab);
// Adds the id to the selection, or removes it when it is there. Raises "not
// selecting".
void toggle_selected(Model& m, const Value& tab, int64_t puzzle_id);
// Callbacks of the left title-bar item while selecting. Raise "not
// selecting".
void select_all(Model& m, const Value& tab);
void deselect_all(Model& m, const Value& tab);

// Callback of the right title-bar item while selecting: hides, clears or
// unhides the selected puzzles of the pushed section (see above).
void bulk_action(Model& m, const Value& tab);

// ---- One puzzle ----

// Hides the puzzle, at `time` (seconds since the Unix epoch; absent for
// now). The id must be an integer ("puzzle identifier not number: KIND",
// "puzzle identifier not integer: ID").
void hide_puzzle(Model& m, const Value& puzzle_id, const Value& time = Value());
// Shows a hidden puzzle again; nothing for a puzzle that is not hidden.
void unhide_puzzle(Model& m, const Value& puzzle_id);
// Removes the puzzle's progress; nothing for a puzzle without any.
void clear_puzzle(Model& m, const Value& puzzle_id);

// Where a puzzle is in the cached lists: the first match going through the
// tabs, their puzzle sections and their ids in order.
struct PuzzleLocation {
  int64_t tab = 0;
  int64_t section_offset = 0;  // among the tab's puzzle sections
  int64_t section_index = 0;   // among all sections of layer 1
  int64_t item_index = 0;
};
std::optional<PuzzleLocation> puzzle_location(const Model& m, int64_t puzzle_id);
// A location as hosts read it: {tab, section-offset, section-index,
// item-index}.
Record to_record(const PuzzleLocation& at);

// Moves the puzzle by running `step` (its database change) and queues the
// updates that show the move, then checks the pushed layers of the tabs it
// left and joined. `reload_badges` also has every tab's badges section read
// again (after a clear). Raises "puzzle not found: ID" before `step` when no
// list holds the puzzle.
void move_puzzle(Model& m, int64_t puzzle_id, const std::function<void()>& step, bool reload_badges = false);

}  // namespace qz::atrium

#endif  // QZ_ATRIUM_MOVES_H_
