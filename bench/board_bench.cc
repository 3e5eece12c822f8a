// suggest-move on the costliest boards (boards.h). Each benchmark also counts
// the heap allocations of one call ("allocs"): only the returned hint
// should need any.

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

void run(benchmark::State& state, const Board& board) {
  const std::string& cells = board.cells;
  std::optional<hints::Hint> first = hints::suggest_move(qz::bench::kTitles, qz::bench::kItems, cells);
  if ((first ? first->message : std::string_view()) != board.message) {
    state.SkipWithError("the board does not give the expected hint");
    return;
  }
  long before = allocations.load();
  for (auto _ : state) {
    std::optional<hints::Hint> hint = hints::suggest_move(qz::bench::kTitles, qz::bench::kItems, cells);
    benchmark::DoNotOptimize(hint);
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations.load() - before),
                                                benchmark::Counter::kAvgIterations);
}

void BM_SuggestMoveEmptyBoard(benchmark::State& state) { run(state, qz::bench::empty_board()); }
BENCHMARK(BM_SuggestMoveEmptyBoard);

void BM_SuggestMoveLockedQuadEarly(benchmark::State& state) { run(state, qz::bench::quad_early_board()); }
BENCHMARK(BM_SuggestMoveLockedQuadEarly);

void BM_SuggestMoveLockedQuadLate(benchmark::State& state) { run(state, qz::bench::quad_late_board()); }
BENCHMARK(BM_SuggestMoveLockedQuadLate);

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
