// The deep hint on random boards with a hidden solution: every conclusion
// holds in every solution of the marks, and on boards whose marks determine
// the solution, hint chains (suggest-move, and the deep hint where it finds
// nothing) finish the board.
//
// Boards: 3 and 4 categories, 2 to 8 items, marks of any kind, FALSE marks
// only, or minimal marks (none can go without a second solution). Seeds are
// fixed and a failure names its seed and board. The long run takes more
// seeds:
//
//   QZ_DEEP_HINT_SEEDS=2000 build/default/src/board/board_test --gtest_filter='DeepHintProperty*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "board/deep_layout.h"
#include "board/deep_search.h"
#include "board/propagation.h"
#include "qz/dorv_board_hints.h"
#include "board/testing/boards.h"

namespace qz::dorv_board_hints {
namespace {

using testing::count_solutions;
using testing::draw_board;
using testing::Solution;
using testing::Style;

// Brute force up to this many items: a conclusion must hold in every
// solution of the marks. Above it, in the hidden one.
constexpr int kBruteForceItems = 6;

int seeds() {
  const char* env = std::getenv("QZ_DEEP_HINT_SEEDS");
  return env != nullptr ? std::atoi(env) : 3;
}

const char* style_name(Style s) {
  return s == Style::any_mark ? "any marks" : s == Style::false_only ? "FALSE only" : "minimal";
}

std::string describe(const Hint& hint) {
  std::string out = std::string(hint.technique) + (hint.mark ? " TRUE" : " FALSE") + " reason";
  for (int c : hint.reason) out += " " + std::to_string(c);
  out += " conclusion";
  for (int c : hint.conclusion) out += " " + std::to_string(c);
  return out;
}

// What is wrong with a hint on the board, or "" when it is sound.
std::string check(const Hint& hint, const std::string& cells, const Solution& solution) {
  if (hint.conclusion.empty()) return "no conclusion";
  if (hint.message.find(hint.mark ? "as TRUE." : "as FALSE.") == std::string_view::npos)
    return "the message asks for the other mark";
  for (int c : hint.conclusion) {
    const std::string cell = "cell " + std::to_string(c);
    if (c < 0 || static_cast<size_t>(c) >= cells.size()) return cell + " is not on the board";
    if (cells[static_cast<size_t>(c)] != '_') return cell + " is already marked";
    if (solution.at(static_cast<size_t>(c)) != hint.mark) return cell + " disagrees with the hidden solution";
    if (solution.n() <= kBruteForceItems) {
      std::string other = cells;
      other[static_cast<size_t>(c)] = hint.mark ? 'X' : 'O';
      if (count_solutions(solution.titles(), solution.n(), other, 1) != 0)
        return cell + " takes the other mark in a solution of the marks";
    }
  }
  for (int c : hint.reason)
    if (c < 0 || static_cast<size_t>(c) >= cells.size() || cells[static_cast<size_t>(c)] == '_')
      return "reason cell " + std::to_string(c) + " is not a mark";
  return "";
}

void mark_conclusion(const Hint& hint, std::string& cells) {
  for (int c : hint.conclusion) cells[static_cast<size_t>(c)] = hint.mark ? 'O' : 'X';
}

struct Board {
  uint32_t seed;
  int titles, n;
  Style style;
  Solution solution;
  std::string cells;
};

std::string where(const Board& b, const std::string& cells) {
  return "seed " + std::to_string(b.seed) + ", " + std::to_string(b.titles) + " categories, n " +
         std::to_string(b.n) + ", " + style_name(b.style) + "\n  board " + cells;
}

// Every board of the runs: for each seed, size and style, a few.
template <typename F>
void each_board(F&& f) {
  for (int s = 0; s < seeds(); ++s) {
    const auto seed = static_cast<uint32_t>(s + 1);
    std::mt19937 rng(seed);
    for (int titles : {3, 4}) {
      for (int n = 2; n <= 8; ++n) {
        for (Style style : {Style::any_mark, Style::false_only, Style::minimal}) {
          // Minimal boards cost a solution count per cell: fewer at the top.
          const int boards = style == Style::minimal && n >= 7 ? 1 : 3;
          for (int k = 0; k < boards; ++k) {
            Solution solution(titles, n, rng);
            std::string cells = draw_board(solution, style, rng);
            f(Board{seed, titles, n, style, std::move(solution), std::move(cells)});
          }
        }
      }
    }
  }
}

TEST(DeepHintProperty, EveryConclusionHoldsInEverySolution) {
  std::map<std::string_view, int> fired;
  each_board([&](const Board& b) {
    std::string cells = b.cells;
    // The deep hint alone, followed until it finds nothing; each marks at
    // least one empty cell, so this ends.
    while (std::optional<Hint> hint = deep_hint(b.titles, b.n, cells)) {
      ++fired[hint->message];
      if (std::string fault = check(*hint, cells, b.solution); !fault.empty())
        FAIL() << fault << "\n  " << where(b, cells) << "\n  hint " << describe(*hint);
      mark_conclusion(*hint, cells);
    }
  });
  // The boards reach both sharings, and contradictions of no option and of
  // clashing marks. (Two TRUE cells are rarely the quickest contradiction;
  // the worked boards show them.)
  for (std::string_view message : {kCrossingMessage, kSharingTrueMessage, kSharingFalseMessage})
    EXPECT_GT(fired[message], 0) << message;
  EXPECT_GT(fired[kIfTrueNoOptionMessage] + fired[kIfFalseNoOptionMessage], 0);
  EXPECT_GT(fired[kIfTrueClashMessage] + fired[kIfFalseClashMessage], 0);
}

TEST(DeepHintProperty, HintChainsFinishDeterminedBoards) {
  int determined = 0, deep = 0;
  each_board([&](const Board& b) {
    if (count_solutions(b.titles, b.n, b.cells, 2) != 1) return;
    ++determined;
    std::string cells = b.cells;
    for (;;) {
      std::optional<Hint> hint = suggest_move(b.titles, b.n, cells);
      if (!hint) {
        hint = deep_hint(b.titles, b.n, cells);
        if (!hint) break;
        ++deep;
        if (std::string fault = check(*hint, cells, b.solution); !fault.empty())
          FAIL() << fault << "\n  " << where(b, cells) << "\n  hint " << describe(*hint);
      }
      mark_conclusion(*hint, cells);
    }
    EXPECT_EQ(cells, b.solution.full()) << "the hints stop short\n  " << where(b, b.cells);
  });
  EXPECT_GT(determined, 0);
  EXPECT_GT(deep, 0);
  RecordProperty("determined boards", determined);
}

// Step 2 as its definition reads, without any of the search's shortcuts:
// every candidate propagated to its end, the fewest rounds, then the fewest
// reason cells, then the first. Cells 0-based.
struct Found {
  int cell = -1;
  bool assumed = false;
  std::vector<int> reason;
};
Found plain_contradiction(int titles, int n, const std::string& cells) {
  detail::Layout layout(titles - 1, n);
  detail::Propagation p(layout);
  p.set_given(cells);
  p.run(0, false, detail::Mode::exact);
  Found best;
  int rounds = 0;
  for (bool mark : {true, false}) {
    for (int c = 1; c <= layout.cells(); ++c) {
      if (p.given(c) != 0) continue;
      const detail::Outcome o = p.run(c, mark, detail::Mode::exact);
      if (o.end != detail::Outcome::End::contradiction) continue;
      std::vector<int> reason = p.reason();
      if (best.cell >= 0 && (o.rounds > rounds || (o.rounds == rounds && reason.size() >= best.reason.size())))
        continue;
      rounds = o.rounds;
      best = {c - 1, mark, std::move(reason)};
      for (int& r : best.reason) --r;
    }
  }
  return best;
}

// The search's shortcuts (skipping what a fixpoint or a solution already
// holds, the rounds allowed, the exact rounds only where a contradiction
// is found, candidates kept between rounds or run in passes) change no
// answer.
TEST(DeepHintProperty, ShortcutsChangeNoAnswer) {
  int compared = 0, contradictions = 0;
  each_board([&](const Board& b) {
    if (b.n > 6) return;
    std::string cells = b.cells;
    while (std::optional<Hint> hint = suggest_move(b.titles, b.n, cells)) mark_conclusion(*hint, cells);
    for (int step = 0; step < 8; ++step) {
      std::optional<Hint> hint = deep_hint(b.titles, b.n, cells);
      if (hint && hint->technique != "contradiction") {
        mark_conclusion(*hint, cells);
        continue;
      }
      const Found plain = plain_contradiction(b.titles, b.n, cells);
      ++compared;
      if (hint) ++contradictions;
      if (!hint) {
        EXPECT_EQ(plain.cell, -1) << where(b, cells);
        EXPECT_EQ(detail::find_deep(b.titles - 1, b.n, cells, 0), std::nullopt) << where(b, cells);
        return;
      }
      EXPECT_EQ(hint->conclusion, std::vector<int>{plain.cell}) << where(b, cells);
      EXPECT_EQ(hint->mark, !plain.assumed) << where(b, cells);
      EXPECT_EQ(hint->reason, plain.reason) << where(b, cells);
      // Without room to keep the candidates between rounds, in passes.
      std::optional<Hint> passes = detail::find_deep(b.titles - 1, b.n, cells, 0);
      ASSERT_TRUE(passes.has_value()) << where(b, cells);
      for (int& c : passes->reason) --c;
      for (int& c : passes->conclusion) --c;
      EXPECT_EQ(passes, hint) << where(b, cells);
      if (::testing::Test::HasFailure()) return;
      mark_conclusion(*hint, cells);
    }
  });
  EXPECT_GT(contradictions, 0);
  RecordProperty("compared", compared);
  RecordProperty("contradictions", contradictions);
}

}  // namespace
}  // namespace qz::dorv_board_hints
