// suggest-move on the costliest boards: four categories of seven items.
//
// The empty board tries all seven techniques and finds nothing. The quad
// boards hold a locked quad and nothing that an earlier technique could use,
// so every earlier technique scans the whole board first; "late" puts the
// quad in the last band that the solver visits. Each benchmark also counts
// the heap allocations of one call ("allocs"): only the returned hint
// should need any.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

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

constexpr int kTitles = 4;
constexpr int kItems = 7;
constexpr int kRowWidth = 3 * kItems;  // cells in each row of A

// Block A x B of the four-category board, 0-based row and column.
size_t cell_a_b(int row, int column) { return static_cast<size_t>(row * kRowWidth + column); }
// Block C x B: rows of C come after those of A and D.
size_t cell_c_b(int row, int column) {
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

void run(benchmark::State& state, const std::string& cells, std::string_view expected) {
  std::optional<hints::Hint> first = hints::suggest_move(kTitles, kItems, cells);
  if ((first ? first->message : std::string_view()) != expected) {
    state.SkipWithError("the board does not give the expected hint");
    return;
  }
  long before = allocations.load();
  for (auto _ : state) {
    std::optional<hints::Hint> hint = hints::suggest_move(kTitles, kItems, cells);
    benchmark::DoNotOptimize(hint);
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations.load() - before),
                                                benchmark::Counter::kAvgIterations);
}

void BM_SuggestMoveEmptyBoard(benchmark::State& state) {
  run(state, std::string(static_cast<size_t>(6 * kItems * kItems), '_'), {});
}
BENCHMARK(BM_SuggestMoveEmptyBoard);

// Rows A1 to A4 in block A x B: found in the first band.
void BM_SuggestMoveLockedQuadEarly(benchmark::State& state) {
  run(state, quad_board([](int line, int slot) { return cell_a_b(line, slot); }), hints::kLockedQuadMessage);
}
BENCHMARK(BM_SuggestMoveLockedQuadEarly);

// Board columns B1 to B4 within the rows of C: found only in row band C,
// the last band.
void BM_SuggestMoveLockedQuadLate(benchmark::State& state) {
  run(state, quad_board([](int line, int slot) { return cell_c_b(slot, line); }), hints::kLockedQuadMessage);
}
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
