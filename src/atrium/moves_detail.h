// Internal pieces shared by the selection, bulk-action and move files of
// the library screen model. Not part of the public interface.

#ifndef QZ_ATRIUM_MOVES_DETAIL_H_
#define QZ_ATRIUM_MOVES_DETAIL_H_

#include <cstdint>
#include <vector>

#include "atrium/move_updates.h"
#include "qz/atrium.h"
#include "qz/value.h"

namespace qz::atrium::detail {

// The tab's pushed layer; raises "no pushed layer" without one.
PushedLayer& pushed_layer(Model& m, int64_t tab);
// The same, and raises "not selecting" unless it is selecting.
PushedLayer& selecting_layer(Model& m, int64_t tab);

// The puzzle id of a host value: raises "puzzle identifier not number:
// KIND" or "puzzle identifier not integer: ID".
int64_t checked_puzzle_id(const Value& id);

// Queues the sync effect of a changed puzzle ("sync-cleared-puzzle" when its
// row is gone, else "sync-updated-puzzle"); Apple only, Android has none.
void sync(Model& m, int64_t puzzle_id, bool cleared);

// The layer check of every tab that has a pushed layer, `first` first and
// then the others in tab order: pop a layer whose section is gone, changed
// or empty, recreate the others.
void check_pushed_layers(Model& m, int64_t first);

// Every tab with a badges section, with its index, in tab order.
std::vector<MoveInput::BadgesReload> badges_sections(const Model& m);

// One "perform-updates" per tab with a badges section, reloading it.
void queue_badges_reloads(Model& m);

}  // namespace qz::atrium::detail

#endif  // QZ_ATRIUM_MOVES_DETAIL_H_
