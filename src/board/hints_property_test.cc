// Soundness of the solver: on random boards whose marks agree with a random
// solution, every hint concludes only empty cells, each with the mark that
// the solution gives it. Each board is followed hint by hint (applying every
// conclusion) until the solver finds nothing, so one board tests many states.
// Seeds are fixed: a failure names its seed and board and reproduces.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "board/testing/boards.h"
#include "qz/dorv_board.h"
#include "qz/dorv_board_hints.h"

namespace qz::dorv_board_hints {
namespace {

namespace board = qz::dorv_board;

// The truth of every cell (0-based) under one random solution.
class Solution {
 public:
  Solution(int titles, int n, std::mt19937& rng) {
    // group[c][k]: the solution's pairing group of item k + 1 of category c.
    const std::array<std::vector<int>, 4> group = testing::random_groups(titles, n, rng);
    int gps = titles - 1;
    board::RowTable rows = board::cell_indices_for_rows(gps, n);
    int cells = rows.back().first + rows.back().count - 1;
    for (int k = 1; k <= cells; ++k) {
      board::RowColumn rc = *board::index_to_row_column(rows, k);
      board::ItemCoordinate a = *board::encode_offset(rc.row, board::row_letters(gps), n);
      board::ItemCoordinate b = *board::encode_offset(rc.column, board::column_letters(gps), n);
      auto g = [&](board::ItemCoordinate x) { return group[static_cast<size_t>(x.letter - 'A')][static_cast<size_t>(x.number - 1)]; };
      truth_.push_back(g(a) == g(b));
    }
  }
  size_t size() const { return truth_.size(); }
  bool at(size_t cell) const { return truth_[cell]; }

 private:
  std::vector<bool> truth_;
};

// How a board is drawn: which marks it may show, how densely, and whether
// the host's string stops short of the board.
enum class Style { any_mark, false_only, short_string };

std::string draw_board(const Solution& solution, Style style, std::mt19937& rng) {
  auto density = static_cast<unsigned>(5 + rng() % 90);  // percent of cells marked
  std::string cells;
  for (size_t k = 0; k < solution.size(); ++k) {
    bool marked = rng() % 100 < density && (style != Style::false_only || !solution.at(k));
    cells += !marked ? '_' : solution.at(k) ? 'O' : 'X';
  }
  if (style == Style::short_string) cells.resize(rng() % (cells.size() + 1));
  return cells;
}

std::string describe(const Hint& hint) {
  std::string out = std::string(hint.message) + " reason";
  for (int c : hint.reason) out += " " + std::to_string(c);
  out += " conclusion";
  for (int c : hint.conclusion) out += " " + std::to_string(c);
  return out;
}

// What is wrong with a hint, or "" when it is sound.
std::string check(const Hint& hint, bool mark, const std::string& cells, const Solution& solution) {
  if (hint.conclusion.empty()) return "no conclusion";
  for (int c : hint.conclusion) {
    auto cell = [c] { return "cell " + std::to_string(c); };
    if (c < 0 || static_cast<size_t>(c) >= cells.size()) return cell() + " is not on the board";
    if (cells[static_cast<size_t>(c)] != '_') return cell() + " is already marked";
    if (solution.at(static_cast<size_t>(c)) != mark) return cell() + " gets the wrong mark";
  }
  return "";
}

constexpr uint32_t kSeeds[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987, 1597};
constexpr int kBoardsPerSeed = 4;  // for each size and style

TEST(HintsProperty, EveryHintAgreesWithTheSolution) {
  std::map<std::string_view, int> fired;
  int boards = 0;
  for (uint32_t seed : kSeeds) {
    std::mt19937 rng(seed);
    for (int titles : {3, 4}) {
      for (int n = 2; n <= 7; ++n) {
        for (Style style : {Style::any_mark, Style::false_only, Style::short_string}) {
          for (int round = 0; round < kBoardsPerSeed; ++round, ++boards) {
            Solution solution(titles, n, rng);
            std::string cells = draw_board(solution, style, rng);
            // Follow the hints until none is left; each one marks at least one
            // empty cell, so this ends.
            while (std::optional<Hint> hint = suggest_move(titles, n, cells)) {
              ++fired[hint->message];
              bool mark = hint->message == kMarkTrueMessage;
              if (std::string fault = check(*hint, mark, cells, solution); !fault.empty()) {
                FAIL() << fault << "\n  seed " << seed << ", " << titles << " categories, n " << n << ", round "
                       << round << "\n  board " << cells << "\n  hint " << describe(*hint);
              }
              for (int c : hint->conclusion) cells[static_cast<size_t>(c)] = mark ? 'O' : 'X';
            }
          }
        }
      }
    }
  }
  // The boards reach every technique, so each one's soundness is tested.
  for (std::string_view message : {kMarkTrueMessage, kMarkFalseMessage, kCrossEliminationMessage, kSkewedMessage,
                                   kPseudoPairMessage, kLockedTripleMessage, kLockedQuadMessage})
    EXPECT_GT(fired[message], 0) << message;
  RecordProperty("boards", boards);
}

// The solver reads transpositions off the bands' bit sets; the building
// blocks of the host boundary scan the board as the technique reads. Both
// give the same hint on every board, short cell strings too.
TEST(HintsProperty, TranspositionFromMarksAsScanned) {
  for (uint32_t seed : kSeeds) {
    std::mt19937 rng(seed);
    for (int titles : {3, 4}) {
      for (int n = 2; n <= 9; ++n) {
        const int gps = titles - 1;
        board::RowTable rows = board::cell_indices_for_rows(gps, n);
        board::ColumnTable columns = board::cell_indices_for_columns(gps, n);
        for (Style style : {Style::any_mark, Style::false_only, Style::short_string}) {
          for (int round = 0; round < kBoardsPerSeed; ++round) {
            Solution solution(titles, n, rng);
            const std::string cells = draw_board(solution, style, rng);
            EXPECT_EQ(transposition(gps, n, rows, columns, Cells(cells)),
                      check_transposition(gps, n, rows, Cells(cells)))
                << "seed " << seed << ", " << titles << " categories, n " << n << "\n  board " << cells;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qz::dorv_board_hints
