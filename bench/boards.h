// The costliest boards for suggest-move: four categories of seven items.
//
// The empty board tries all seven techniques and finds nothing. The quad
// boards hold a locked quad and nothing that an earlier technique could use,
// so every earlier technique scans the whole board first; "late" puts the
// quad in the last band that the solver visits.

#ifndef QZ_BENCH_BOARDS_H_
#define QZ_BENCH_BOARDS_H_

#include <string>
#include <string_view>

#include "qz/dorv_board_hints.h"

namespace qz::bench {

inline constexpr int kTitles = 4;
inline constexpr int kItems = 7;

struct Board {
  std::string_view name;
  std::string cells;
  std::string_view message;  // of the hint the board gives, empty for none
};

namespace detail {

constexpr int kRowWidth = 3 * kItems;  // cells in each row of A

// Block A x B of the four-category board, 0-based row and column.
inline size_t cell_a_b(int row, int column) { return static_cast<size_t>(row * kRowWidth + column); }
// Block C x B: rows of C come after those of A and D.
inline size_t cell_c_b(int row, int column) {
  return static_cast<size_t>(kItems * 3 * kItems + kItems * 2 * kItems + row * kItems + column);
}

// Lines 1 to 4 open only at slots {1,2}, {2,3}, {3,4}, {1,4} (so FALSE at
// every other slot); line 5 TRUE at slot 5, which keeps the slots 5 to 7
// from forming a locked triple the other way round.
template <typename CellAt>
std::string quad_board(CellAt cell_at) {
  std::string cells(static_cast<size_t>(6 * kItems * kItems), '_');
  const int open[4][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};
  for (int line = 0; line < 4; ++line)
    for (int slot = 0; slot < kItems; ++slot)
      if (slot != open[line][0] && slot != open[line][1]) cells[cell_at(line, slot)] = 'X';
  cells[cell_at(4, 4)] = 'O';
  return cells;
}

}  // namespace detail

inline Board empty_board() { return {"empty", std::string(static_cast<size_t>(6 * kItems * kItems), '_'), {}}; }

// Rows A1 to A4 in block A x B: found in the first band.
inline Board quad_early_board() {
  return {"quad-early", detail::quad_board([](int line, int slot) { return detail::cell_a_b(line, slot); }),
          dorv_board_hints::kLockedQuadMessage};
}

// Board columns B1 to B4 within the rows of C: found only in row band C,
// the last band.
inline Board quad_late_board() {
  return {"quad-late", detail::quad_board([](int line, int slot) { return detail::cell_c_b(slot, line); }),
          dorv_board_hints::kLockedQuadMessage};
}

}  // namespace qz::bench

#endif  // QZ_BENCH_BOARDS_H_
