// The arguments that both hint entries (suggest_move() and deep_hint())
// reject before they read a cell, with the error each gives. Tests of either
// entry run the same table, so the two cannot drift apart.

#ifndef QZ_BOARD_TESTING_ENTRY_ERRORS_H_
#define QZ_BOARD_TESTING_ENTRY_ERRORS_H_

#include <cstdint>

namespace qz::dorv_board_hints::testing {

struct EntryError {
  int64_t titles, n;
  const char* message;
};

inline constexpr EntryError kEntryErrors[] = {
    {1, 4, "invalid title count: 1"},
    {2, 4, "unsupported groups-per-side: 1"},
    {5, 4, "unsupported groups-per-side: 4"},
    {3, 65, "unsupported subtitle count: 65"},
};

}  // namespace qz::dorv_board_hints::testing

#endif  // QZ_BOARD_TESTING_ENTRY_ERRORS_H_
