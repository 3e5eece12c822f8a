// The smart hints on their costliest boards (boards.h): suggest-move and the
// deep hint on four categories of seven items, and suggest-move on boards of
// 64 items against the empty board of that size. Each suggest-move
// benchmark also counts the heap allocations of one call ("allocs"): only
// the returned hint should need any.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "boards.h"
#include "qz/dorv_board_hints.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Counting replacements of the global allocation functions. GCC cannot see
// that the replaced operator new allocates with malloc.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

namespace hints = qz::dorv_board_hints;
using qz::bench::Board;
using Entry = std::optional<hints::Hint> (*)(int64_t, int64_t, std::string_view);

void run(benchmark::State& state, const Board& board, Entry entry, int items) {
  const std::string& cells = board.cells;
  std::optional<hints::Hint> first = entry(qz::bench::kTitles, items, cells);
  if ((first ? first->message : std::string_view()) != board.message) {
    state.SkipWithError("the board does not give the expected hint");
    return;
  }
  state.SetLabel(std::string(board.name));
  long before = allocations.load();
  for (auto _ : state) {
    std::optional<hints::Hint> hint = entry(qz::bench::kTitles, items, cells);
    benchmark::DoNotOptimize(hint);
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations.load() - before),
                                                benchmark::Counter::kAvgIterations);
}

void BM_SuggestMoveEmptyBoard(benchmark::State& state) {
  run(state, qz::bench::empty_board(), hints::suggest_move, qz::bench::kItems);
}
BENCHMARK(BM_SuggestMoveEmptyBoard);

void BM_SuggestMoveLockedQuadEarly(benchmark::State& state) {
  run(state, qz::bench::quad_early_board(), hints::suggest_move, qz::bench::kItems);
}
BENCHMARK(BM_SuggestMoveLockedQuadEarly);

void BM_SuggestMoveLockedQuadLate(benchmark::State& state) {
  run(state, qz::bench::quad_late_board(), hints::suggest_move, qz::bench::kItems);
}
BENCHMARK(BM_SuggestMoveLockedQuadLate);

// The deep hint's costliest boards, one benchmark each.
void BM_DeepHint(benchmark::State& state) {
  static const std::vector<Board> boards = qz::bench::deep_boards();
  run(state, boards[static_cast<size_t>(state.range(0))], hints::deep_hint, qz::bench::kItems);
}
BENCHMARK(BM_DeepHint)
    ->DenseRange(0, static_cast<int>(qz::bench::deep_boards().size()) - 1)
    ->Unit(benchmark::kMillisecond);

// Boards of 64 items with no hint, and the empty one (argument 0).
void BM_SuggestMoveBig(benchmark::State& state) {
  static const std::vector<Board> boards = qz::bench::big_boards();
  run(state, boards[static_cast<size_t>(state.range(0))], hints::suggest_move, qz::bench::kBigItems);
}
BENCHMARK(BM_SuggestMoveBig)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The locked-set finders on their worst block: 64 lines that each have the
// same single option, so no running union ever grows past one slot and every
// three (four) candidates are tried without finding a set.
void BM_FindLockedWorstBlock(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  hints::BlockOptions options{};
  for (hints::SlotSet& line : options) line.add(1);
  auto finder = size == 3 ? hints::find_locked_triple : hints::find_locked_quad;
  for (auto _ : state) {
    std::optional<hints::LockedSet> set = finder(options, hints::kMaxItems);
    benchmark::DoNotOptimize(set);
  }
}
BENCHMARK(BM_FindLockedWorstBlock)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
