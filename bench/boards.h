// The costliest boards for the smart hints: four categories of seven items.
//
// For suggest-move: the empty board tries all seven techniques and finds
// nothing. The quad boards hold a locked quad and nothing that an earlier
// technique could use, so every earlier technique scans the whole board
// first; "late" puts the quad in the last band that the solver visits.
//
// For the deep hint: the costliest boards met on 1,000 random boards, each
// followed by suggest-move to its end and then by deep hints (each followed
// by suggest-move again) to theirs, as a host would ask: random solutions,
// marks of any kind or FALSE only, seeds 1 to 1,000. Most of those calls
// take microseconds; these take the longest. deep-7, the costliest of
// seeds 1 to 5,000 (deep_chains 5000), takes longer still.
//
// For big boards: random boards of 64 items with no hint (see big_board()),
// and the empty board of the same size.

#ifndef QZ_BENCH_BOARDS_H_
#define QZ_BENCH_BOARDS_H_

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "board/deep_layout.h"
#include "board/propagation.h"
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


// The deep hint's costliest boards, with the hint each gives.
inline std::vector<Board> deep_boards() {
  using namespace dorv_board_hints;
  return {
      {"deep-1",
       "___X__XX_____X___X__XX___XXX__________XX___________XX_________X_X_XX______XXXX__X____X____X_X_____"
       "X___X_XX__X____X_XX_X__XX_______XXX_______X_XX___X__X__X_X______X_XXXX___X_X_______X_X______XXXX__"
       "XX__X__X_XX__XX__X_XXX_X_X______X_X_X_XX_X__XX_X__X__X______X_______X__XX___X______XXXX__X_X__XX_X",
       kIfTrueNoOptionMessage},
      {"deep-2",
       "_X_XX_____XXX__X_____X__XX____XXXX______XX__X___X____X_____X____XX_X_XX___XX_XX_X__X_X_XX_XXXXXOXX"
       "_XXX_XX__X___XXXX_XX_X_XX____X_X_XXXXX_X_X___X______XX____X___X_X___XXX___X_______XX__X_X_X_XXXX_X"
       "XX_XXX__X____X_____X___________XX__X__X_X_X___X__X___XX_XX___XX_X_X_____XX_XX_X_XX_XX__X_XXX_X_X__",
       kIfTrueClashMessage},
      {"deep-3",
       "XXX_XX_XXX__XXXXXXXXOX_XX____X_XX__X__XXXX_XX_X_X_XX_X_XX__X_XXX_X___XXX__XX__X_X__XX_XXX___XXXX__"
       "_X_XX_XXXOXXXXXOXXXXXXXXOXXX__XXXX_XX_X_XX_X_X_XXX_XX___XX_X___X_XX____XXXX____XX_X__X_X_XXXXOXXXX"
       "XOXXXXX_XX_XXXXX___XXX_X__XXXXX_XX_XXX_XX_XXX__XX_XXX_X_XXOXXXX__XXXXXXXXOXXX_XXXXX_XXXXX__X_XX__X",
       kIfTrueNoOptionMessage},
      {"deep-4",
       "___X__XX_____X___X__XX___XXX__________XX___________XX_________X_X_XX______XXXX__X____X____X_X_____"
       "X___X_XX__X____X_XX_X__XX_______XXX_____X_X_XX___X__X__X_X______X_XXXX___X_X_______X_X______XXXX__"
       "XX__X__X_XX__XX__X_XXX_X_X______X_X_X_XX_X__XX_X__X__X______X_______X__XX___X______XXXX__X_X__XX_X",
       {}},
      {"deep-5",
       "_XXX_XXXXXXOXXX__XXXXX_X_XX_XX_XXX__XX_XXX__X_X____XXX____X_XX_XX_XXX_X_X_XXXXXX__XX__XX__X___XX__"
       "X___XX_X_X________X_X_XXXX_XXX___XXXX__X____XX_____XX___X__XX___XXX__XX__X____XXX__X_XXX__X_____XX"
       "___XX__XX_X_X_XXX_X_XX_X___X_X__X_XX_____X__XXX_XX_XXX_XX___X_XX_X_X_XX__XXX__XXX_XX_XXX_XXXX_XX__",
       kIfTrueNoOptionMessage},
      {"deep-6",
       "XX__XX_______X___X_X_X____XX__X_______X____X__X_XXXX___XX__X_X__X_X_X___X__XX__XXXX__X_X__X______X"
       "_X_XXX_X____XX_XXX___X___X__XX______X__X_X____XXXXXXX_X_X_____XXX___XX_XXX__X_X_X____XXX__XXXX_X__"
       "_XX___XXX_XX_XXX_XX_XXOXXXXXXXXXXXO_X_XX__X___X_X_X_X__XXX_X_X_XXXX____X______XX_X__XX__XX_XOXXXXX",
       kIfTrueNoOptionMessage},
      {"deep-7",
       "X__X_XXXX__X_X__X__X_OXXXXXXOXXXXXXXXX_X_XXXX___XXXXXXXOXXXXX__XXXX___X____XX_X_X_XXXX__X__XX_X__X"
       "__XX___X__XX__X_XX_XX_X__X_XXX___X_XXX__XXX_XXX_XX_XXX_XXX_X__XX_X_XXXXX__X_XX__X_X_X__X_XX__XX_XX"
       "___XXXXX__XX_XXX__X_X_X_X____XXX_X_X___XX_XXXXX__OXXXXXXX_XX_X_X_X__XXXX__X_XX__X___X___X__XXX___X",
       kIfTrueNoOptionMessage},
  };
}

// Big boards: four categories of 64 items.
inline constexpr int kBigItems = 64;

// A random board of 64 items with no hint: a random solution, each cell
// shown with the given percent chance, then every mark that the deep hint's
// rules derive from those added (they cover every technique, so nothing is
// left for suggest-move). Fixed seeds give the same board everywhere.
inline std::string big_board(unsigned percent, unsigned seed) {
  namespace d = dorv_board_hints::detail;
  std::mt19937 rng(seed);
  // group[c][k]: the item of A that item k of category c goes with.
  std::vector<std::vector<int>> group(4);
  for (int c = 0; c < 4; ++c) {
    for (int k = 0; k < kBigItems; ++k) group[static_cast<size_t>(c)].push_back(k);
    for (int k = kBigItems - 1; c > 0 && k > 0; --k)
      std::swap(group[static_cast<size_t>(c)][static_cast<size_t>(k)],
                group[static_cast<size_t>(c)][rng() % static_cast<unsigned>(k + 1)]);
  }
  const d::Layout layout(3, kBigItems);
  std::string cells(static_cast<size_t>(layout.cells()), '_');
  for (int cell = 1; cell <= layout.cells(); ++cell) {
    if (rng() % 100 >= percent) continue;
    const d::CellItems& i = layout.items(cell);
    cells[static_cast<size_t>(cell - 1)] = group[i.row_cat][i.row_item] == group[i.col_cat][i.col_item] ? 'O' : 'X';
  }
  d::Propagation p(layout);
  p.set_given(cells);
  p.run(0, false, d::Mode::fast);
  for (int cell : p.derived()) cells[static_cast<size_t>(cell - 1)] = p.at(cell) == 1 ? 'O' : 'X';
  return cells;
}

// The big boards of the benchmarks: the empty one, and a random one for
// each density.
inline std::vector<Board> big_boards() {
  std::vector<Board> out{{"big-empty", std::string(static_cast<size_t>(6 * kBigItems * kBigItems), '_'), {}}};
  static constexpr std::string_view names[] = {"big-2", "big-5", "big-10", "big-20", "big-40"};
  static constexpr unsigned percents[] = {2, 5, 10, 20, 40};
  for (size_t i = 0; i < std::size(percents); ++i) out.push_back({names[i], big_board(percents[i], 1), {}});
  return out;
}

}  // namespace qz::bench

#endif  // QZ_BENCH_BOARDS_H_
