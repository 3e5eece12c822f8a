// deep_chains [--count] [SEEDS [TITLES N]]: the deep hint as a host asks for it, on
// random boards, for finding its costliest boards and for checking that a
// change to the search leaves every answer as it was.
//
// For each seed from 1 to SEEDS (1,000 by default) and for marks of any kind
// and FALSE marks only, a random board of TITLES categories of N items (4
// and 7 by default) is followed by suggest-move to its end, then by deep
// hints, each followed by suggest-move again, until the deep hint finds
// nothing. Every deep-hint call prints one line:
//
//   CPU_NS<TAB>CELLS<TAB>ANSWER
//
// `deep_chains --probe CELLS` makes one call on a 4x7 board inside
// qz_probe_measured(), after one to warm up, for callgrind (as probe_hint).
// With --count, every call is made once, inside qz_probe_measured(), and
// CPU_NS is 0: callgrind then counts the instructions of each call, one
// dump each,
//
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect=qz_probe_measured
//     --dump-after=qz_probe_measured --callgrind-out-file=cg build/bench/bench/deep_chains --count 100
//
// (one command) writes cg.1, cg.2, ... in the order of the lines.
//
// CPU_NS is the least thread CPU time of three calls, ANSWER the hint's
// technique, mark, conclusion and reason (or "none"). The last line sums
// up: calls, median, 99th percentile and the most. So
//
//   build/bench/bench/deep_chains | cut -f2- > answers
//
// keeps the answers for a later diff, and `sort -n | tail` the costliest.

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "board/testing/boards.h"
#include "qz/dorv_board_hints.h"

namespace hints = qz::dorv_board_hints;
namespace testing = qz::dorv_board_hints::testing;

namespace {

long cpu_ns() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000000000L + t.tv_nsec;
}

std::string describe(const std::optional<hints::Hint>& hint) {
  if (!hint) return "none";
  std::string out(hint->technique);
  out.append(hint->mark ? " TRUE" : " FALSE").append(" conclusion");
  for (int c : hint->conclusion) out.append(" ").append(std::to_string(c));
  out.append(" reason");
  for (int c : hint->reason) out.append(" ").append(std::to_string(c));
  return out;
}

void mark(const hints::Hint& hint, std::string& cells) {
  for (int c : hint.conclusion) cells[static_cast<size_t>(c)] = hint.mark ? 'O' : 'X';
}

}  // namespace

// The measured call; its hint is left in `hint`.
extern "C" __attribute__((noinline)) bool qz_probe_measured(int titles, int n, const std::string& cells,
                                                            std::optional<hints::Hint>& hint) {
  hint = hints::deep_hint(titles, n, cells);
  return hint.has_value();
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--probe") {
    const std::string cells = argv[2];
    hints::deep_hint(4, 7, cells);
    std::optional<hints::Hint> hint;
    return qz_probe_measured(4, 7, cells, hint) ? 0 : 2;
  }
  const bool count = argc > 1 && std::string_view(argv[1]) == "--count";
  if (count) {
    --argc;
    ++argv;
  }
  const int seeds = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int titles = argc > 3 ? std::atoi(argv[2]) : 4;
  const int n = argc > 3 ? std::atoi(argv[3]) : 7;
  std::vector<long> times;
  for (int seed = 1; seed <= seeds; ++seed) {
    std::mt19937 rng(static_cast<uint32_t>(seed));
    for (testing::Style style : {testing::Style::any_mark, testing::Style::false_only}) {
      const testing::Solution solution(titles, n, rng);
      std::string cells = testing::draw_board(solution, style, rng);
      for (;;) {
        if (std::optional<hints::Hint> plain = hints::suggest_move(titles, n, cells)) {
          mark(*plain, cells);
          continue;
        }
        std::optional<hints::Hint> deep;
        long best = count ? 0 : -1;
        if (count) qz_probe_measured(titles, n, cells, deep);
        for (int k = 0; k < (count ? 0 : 3); ++k) {
          const long start = cpu_ns();
          deep = hints::deep_hint(titles, n, cells);
          const long took = cpu_ns() - start;
          if (best < 0 || took < best) best = took;
        }
        times.push_back(best);
        std::printf("%ld\t%s\t%s\n", best, cells.c_str(), describe(deep).c_str());
        if (!deep) break;
        mark(*deep, cells);
      }
    }
  }
  std::sort(times.begin(), times.end());
  if (times.empty()) return 0;
  auto at = [&](double q) { return times[static_cast<size_t>(q * static_cast<double>(times.size() - 1))]; };
  std::printf("# %zu calls, median %ld ns, p99 %ld ns, max %ld ns\n", times.size(), at(0.5), at(0.99), times.back());
  return 0;
}
