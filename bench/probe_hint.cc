// probe_hint BOARD: one suggest-move call on a board of boards.h, for
// counting its instructions with callgrind:
//
//   valgrind --tool=callgrind --toggle-collect=qz_probe_measured ./probe_hint quad-late
//
// A first call outside the measured function warms the process up (lazy
// binding of library calls), so the count is that of one call as a running
// host makes it. Exits 1 for an unknown board or a board that does not give
// its expected hint.

#include <cstdio>
#include <optional>

#include "boards.h"

namespace hints = qz::dorv_board_hints;

extern "C" __attribute__((noinline)) bool qz_probe_measured(const qz::bench::Board& board) {
  std::optional<hints::Hint> hint = hints::suggest_move(qz::bench::kTitles, qz::bench::kItems, board.cells);
  return (hint ? hint->message : std::string_view()) == board.message;
}

int main(int argc, char** argv) {
  const qz::bench::Board boards[] = {qz::bench::empty_board(), qz::bench::quad_early_board(),
                                     qz::bench::quad_late_board()};
  for (const qz::bench::Board& board : boards) {
    if (argc != 2 || board.name != argv[1]) continue;
    hints::suggest_move(qz::bench::kTitles, qz::bench::kItems, board.cells);
    if (qz_probe_measured(board)) return 0;
    std::fprintf(stderr, "probe_hint: %s does not give its hint\n", argv[1]);
    return 1;
  }
  std::fprintf(stderr, "usage: probe_hint empty|quad-early|quad-late\n");
  return 1;
}
