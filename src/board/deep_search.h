// The deep hint's search, with its one setting a caller may choose.
//
// find_deep() is deep_hint() on a supported board (gps 2 or 3, n 1 to
// kMaxItems), with 1-based cells. Step 2 keeps every candidate between its
// rounds when that takes at most `snapshot_budget` bytes, and otherwise runs
// them in passes of doubling rounds; both give the same answer.

#ifndef QZ_BOARD_DEEP_SEARCH_H_
#define QZ_BOARD_DEEP_SEARCH_H_

#include <cstddef>
#include <optional>
#include <string_view>

#include "qz/dorv_board_hints.h"

namespace qz::dorv_board_hints::detail {

// The room deep_hint() gives step 2 for keeping candidates.
inline constexpr size_t kSnapshotBudget = size_t{32} << 20;

std::optional<Hint> find_deep(int gps, int n, std::string_view text, size_t snapshot_budget);

}  // namespace qz::dorv_board_hints::detail

#endif  // QZ_BOARD_DEEP_SEARCH_H_
