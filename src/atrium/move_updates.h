// move_updates: the list updates that tell a host how one puzzle moved.
//
// When a single puzzle is hidden, unhidden or cleared it leaves one puzzle
// section and may join another, possibly on the other tab. The host keeps
// its lists and animates the change when it can; this function decides,
// from the two locations alone, which effects say so: a "perform-updates"
// batch per list, or "recreate-sections" where animating is unsafe. It reads
// no database, no environment and no model, so every platform case is a row
// of a table test.
//
// Positions in a batch follow the host protocol: each update refers to the
// list as the updates before it in the same batch left it. The old side's
// updates therefore carry the positions of the list before the move and the
// new side's those after it, and both fit one batch when the puzzle stays on
// its tab:
//
//   - The old side removes the row (or, when it was the section's last
//     row, the section) and rebinds the header that shows the section's
//     count. Android also reloads every row, or section, that moved up,
//     since its headers carry their section offset in the "push-layer"
//     callback; Apple reloads nothing but, after removing or inserting a
//     section, rebinds the header of each puzzle section that follows it.
//   - The new side inserts the row (or the section) and mirrors the rest.
//   - A tab that gets both sides gets one batch, the old side's updates
//     first, so that a host checking each batch's counts against the model
//     never sees a batch that was meant for a list the model no longer has.
//   - On Apple, a tab that is not the selected tab, or that had a pushed
//     layer when the move began, is recreated instead (once per tab): its
//     list may not have laid out since it last changed.
//   - Badge reloads (after a clear) join a tab's animated batch when it has
//     one; those that find none are answered apart, for the caller to queue
//     after the layer checks.

#ifndef QZ_ATRIUM_MOVE_UPDATES_H_
#define QZ_ATRIUM_MOVE_UPDATES_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "qz/app_profile.h"
#include "qz/value.h"

namespace qz::atrium {

// The platform decides the updates; it is the app profile's.
using qz::Platform;

// Where the puzzle is in one tab's layer-1 list, with that list's sizes at
// the same moment (before the move for the old location, after it for the
// new one).
struct PuzzleSpot {
  int64_t tab = 0;
  int64_t section_offset = 0;    // among the tab's puzzle sections
  int64_t section_index = 0;     // among all sections of layer 1
  int64_t item_index = 0;        // within the section
  int64_t section_length = 0;    // ids of the puzzle section, above 0
  int64_t count_sections = 0;    // sections of layer 1
  int64_t puzzle_sections = 0;   // puzzle sections of layer 1
};

// What the host shows of one tab when the move begins.
struct TabView {
  bool selected = false;     // the selected tab
  bool had_pushed_layer = false;
};

struct MoveInput {
  Platform platform = Platform::apple;
  PuzzleSpot old_spot{};
  std::optional<PuzzleSpot> new_spot{};  // nothing when the puzzle joined no list
  std::vector<TabView> tabs{};           // one per tab, in tab order
  // Tabs whose badges section must be read again, with its section index.
  struct BadgesReload {
    int64_t tab = 0;
    int64_t index = 0;
  };
  std::vector<BadgesReload> badges{};
};

struct MoveUpdates {
  List effects{};        // queue now, in order
  List later_effects{};  // the badge batches of tabs without an animated batch
};

// The effects of a move. Requires tabs to cover both spots' tabs and both
// section lengths to be above 0 (the caller's consistency checks).
MoveUpdates move_updates(const MoveInput& in);

}  // namespace qz::atrium

#endif  // QZ_ATRIUM_MOVE_UPDATES_H_
