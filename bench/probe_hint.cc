// probe_hint BOARD: one hint call on a board of boards.h, for counting its
// instructions with callgrind:
//
//   valgrind --tool=callgrind --toggle-collect=qz_probe_measured ./probe_hint quad-late
//
// The suggest-move boards (empty, quad-early, quad-late) and the big boards
// (big-empty, big-2, ...) ask suggest-move; the deep boards (deep-1, ...)
// ask the deep hint. A first call outside the measured function warms the
// process up (lazy binding of library calls), so the count is that of one
// call as a running host makes it. Exits 1 for an unknown board or a board
// that does not give its expected hint.

#include <cstdio>
#include <optional>
#include <vector>

#include "boards.h"

namespace hints = qz::dorv_board_hints;

namespace {

using Entry = std::optional<hints::Hint> (*)(int64_t, int64_t, std::string_view);

struct Probe {
  qz::bench::Board board;
  Entry entry;
  int items;
};

}  // namespace

extern "C" __attribute__((noinline)) bool qz_probe_measured(const Probe& probe) {
  std::optional<hints::Hint> hint = probe.entry(qz::bench::kTitles, probe.items, probe.board.cells);
  return (hint ? hint->message : std::string_view()) == probe.board.message;
}

int main(int argc, char** argv) {
  std::vector<Probe> probes;
  for (const qz::bench::Board& b :
       {qz::bench::empty_board(), qz::bench::quad_early_board(), qz::bench::quad_late_board()})
    probes.push_back({b, hints::suggest_move, qz::bench::kItems});
  for (const qz::bench::Board& b : qz::bench::deep_boards()) probes.push_back({b, hints::deep_hint, qz::bench::kItems});
  const std::string_view wanted = argc == 2 ? argv[1] : "";
  if (wanted.rfind("big-", 0) == 0)
    for (const qz::bench::Board& b : qz::bench::big_boards())
      probes.push_back({b, hints::suggest_move, qz::bench::kBigItems});
  for (const Probe& probe : probes) {
    if (probe.board.name != wanted) continue;
    probe.entry(qz::bench::kTitles, probe.items, probe.board.cells);
    if (qz_probe_measured(probe)) return 0;
    std::fprintf(stderr, "probe_hint: %s does not give its hint\n", argv[1]);
    return 1;
  }
  std::fprintf(stderr, "usage: probe_hint empty|quad-early|quad-late|deep-N|big-empty|big-N\n");
  return 1;
}
