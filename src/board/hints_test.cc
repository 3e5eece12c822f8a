// The solver on hand-made boards: each technique's scan order, its reason
// and conclusion order, and the order in which the techniques are tried.

#include <gtest/gtest.h>

#include <algorithm>

#include "board/testing/entry_errors.h"
#include "qz/dorv_board_hints.h"
#include "qz/error.h"

namespace qz::dorv_board_hints {
namespace {

int cell_count(int titles, int n) { return titles == 3 ? 3 * n * n : 6 * n * n; }

// A cell string with the given 0-based cells marked, all others "_".
std::string board(int titles, int n, std::vector<int> falses, std::vector<int> trues = {}) {
  std::string s(static_cast<size_t>(cell_count(titles, n)), '_');
  for (int c : falses) s.at(static_cast<size_t>(c)) = 'X';
  for (int c : trues) s.at(static_cast<size_t>(c)) = 'O';
  return s;
}

// Three categories: marks FALSE every cell of row A(row + 1) in block A x B
// except the open columns (0-based), "row A(row + 1) open only at those B".
void open_only(std::string& s, int n, int row, std::vector<int> open) {
  for (int c = 0; c < n; ++c)
    if (std::find(open.begin(), open.end(), c) == open.end()) s.at(static_cast<size_t>(row * 2 * n + c)) = 'X';
}

struct TechniqueCase {
  const char* name;
  int titles, n;
  std::string cells;
  std::vector<int> reason, conclusion;
  std::string_view message;
  std::string_view technique;
};

std::string three_open(int n, std::vector<std::vector<int>> rows) {
  std::string s = board(3, n, {});
  for (size_t r = 0; r < rows.size(); ++r) open_only(s, n, static_cast<int>(r), rows[r]);
  return s;
}

std::vector<TechniqueCase> cases() {
  std::string dots(48, '.');
  dots[1] = dots[2] = dots[3] = 'X';
  std::string long_board = board(3, 4, {0, 1, 2}) + "XXXXOOOO";
  // Rows A1, A2 open at B1, B2; rows A3 to A6 FALSE at B1, B2; A3, A4 open at B3, B4.
  std::string quad_after_pair = three_open(6, {{0, 1}, {0, 1}, {2, 3}, {2, 3}, {2, 3, 4, 5}, {2, 3, 4, 5}});
  return {
      // Missing-true.
      {"first line of column band B", 3, 4, board(3, 4, {0, 1, 2}), {0, 1, 2}, {3}, kMarkTrueMessage, "missing-true"},
      {"any other character is empty", 3, 4, dots, {1, 2, 3}, {0}, kMarkTrueMessage, "missing-true"},
      {"cells beyond the board are ignored", 3, 4, long_board, {0, 1, 2}, {3}, kMarkTrueMessage, "missing-true"},
      {"found only in row band A", 3, 4, board(3, 4, {8, 16, 24}), {8, 16, 24}, {0}, kMarkTrueMessage, "missing-true"},
      {"earliest technique wins", 3, 4, board(3, 4, {32, 36, 40}, {1, 6}), {32, 36, 40}, {44},
       kMarkTrueMessage, "missing-true"},
      // Transposition.
      {"two TRUE cells in a row", 3, 4, board(3, 4, {}, {1, 6}), {1, 6}, {41}, kMarkTrueMessage, "transposition"},
      {"TRUE and FALSE in a row", 3, 4, board(3, 4, {6}, {1}), {1, 6}, {41}, kMarkFalseMessage, "transposition"},
      {"TRUE inner preferred to an earlier FALSE", 3, 4, board(3, 4, {4}, {1, 6}), {1, 6}, {41},
       kMarkTrueMessage, "transposition"},
      {"earlier row wins over a TRUE pair below", 3, 4, board(3, 4, {4}, {1, 10, 15}), {1, 4}, {33},
       kMarkFalseMessage, "transposition"},
      {"found in a board column", 3, 4, board(3, 4, {}, {0, 36}), {0, 36}, {5}, kMarkTrueMessage, "transposition"},
      {"marked conclusion goes on to the next partner", 3, 4, board(3, 4, {4}, {1, 6, 41}), {1, 4}, {33},
       kMarkFalseMessage, "transposition"},
      // Cross-elimination and skewed cross-elimination.
      {"cross-elimination", 3, 4, board(3, 4, {2, 3, 32, 33}), {2, 3, 32, 33}, {4},
       kCrossEliminationMessage, "cross-elimination"},
      {"cross-elimination, marked pairing cell goes on to the next lb", 3, 4, board(3, 4, {2, 3, 4, 32, 33, 36, 37}),
       {2, 3, 36, 37}, {5}, kCrossEliminationMessage, "cross-elimination"},
      {"skewed into column band B", 3, 4, board(3, 4, {6, 7, 32, 36}), {6, 7, 32, 36}, {0},
       kSkewedMessage, "skewed-cross-elimination"},
      {"skewed, marked pairing cell goes on to the next slot", 3, 4, board(3, 4, {0, 6, 7, 32, 33, 36, 37}),
       {6, 7, 33, 37}, {1}, kSkewedMessage, "skewed-cross-elimination"},
      {"skewed into row band A", 3, 4, board(3, 4, {40, 44, 4, 5}), {4, 5, 40, 44}, {0},
       kSkewedMessage, "skewed-cross-elimination"},
      {"skewed, second target band", 4, 4, board(4, 4, {10, 11, 53, 61}), {10, 11, 53, 61}, {5},
       kSkewedMessage, "skewed-cross-elimination"},
      // Pseudo-true pair, locked triple and locked quad.
      {"pseudo-true pair", 3, 4, board(3, 4, {2, 3, 10, 11}), {0, 1, 8, 9}, {16, 17, 24, 25},
       kPseudoPairMessage, "pseudo-true-pair"},
      {"locked triple", 3, 6, three_open(6, {{0, 1}, {1, 2}, {0, 2}}), {0, 1, 2, 12, 13, 14, 24, 25, 26},
       {36, 37, 38, 48, 49, 50, 60, 61, 62}, kLockedTripleMessage, "locked-triple"},
      {"pair in the columns wins over the triple", 3, 5, three_open(5, {{0, 1}, {1, 2}, {0, 2}}),
       {33, 43, 34, 44}, {30, 40, 31, 41, 32, 42}, kPseudoPairMessage, "pseudo-true-pair"},
      {"locked quad", 3, 8, three_open(8, {{0, 1}, {1, 2}, {2, 3}, {0, 3}}),
       {0, 1, 2, 3, 16, 17, 18, 19, 32, 33, 34, 35, 48, 49, 50, 51},
       {64, 65, 66, 67, 80, 81, 82, 83, 96, 97, 98, 99, 112, 113, 114, 115}, kLockedQuadMessage, "locked-quad"},
      {"empty first pair ends the block", 3, 6, quad_after_pair, {0, 1, 2, 3, 12, 13, 14, 15, 24, 25, 26, 27, 36, 37, 38, 39},
       {50, 51, 62, 63}, kLockedQuadMessage, "locked-quad"},
  };
}

TEST(Hints, KnownBoards) {
  for (const TechniqueCase& c : cases()) {
    SCOPED_TRACE(c.name);
    std::optional<Hint> hint = suggest_move(c.titles, c.n, c.cells);
    ASSERT_TRUE(hint.has_value());
    EXPECT_EQ(hint->reason, c.reason);
    EXPECT_EQ(hint->conclusion, c.conclusion);
    EXPECT_EQ(hint->message, c.message);
    // The record says the mark that the message asks for.
    EXPECT_EQ(hint->technique, c.technique);
    EXPECT_EQ(hint->mark, c.message == kMarkTrueMessage);
  }
}

TEST(Hints, NothingToDeduce) {
  for (int titles : {3, 4}) {
    for (int n = 2; n <= 7; ++n) {
      SCOPED_TRACE(::testing::Message() << titles << " categories, n " << n);
      size_t cells = static_cast<size_t>(cell_count(titles, n));
      EXPECT_EQ(suggest_move(titles, n, std::string(cells, '_')), std::nullopt);
      EXPECT_EQ(suggest_move(titles, n, std::string(cells, 'X')), std::nullopt);
      EXPECT_EQ(suggest_move(titles, n, std::string(cells, 'O')), std::nullopt);
    }
  }
  EXPECT_EQ(suggest_move(3, 0, ""), std::nullopt);
  EXPECT_EQ(suggest_move(3, -2, "XXX"), std::nullopt);
}

// A line that holds a TRUE cell has its partner already, so its empty cells
// are no options. Each board agrees with a solution in which the rule-out
// that the technique would draw from those cells is wrong.
TEST(Hints, LineWithTrueCellOffersNoOptions) {
  struct Case {
    const char* name;
    int titles, n;
    std::string cells;
  } cases[] = {
      // A1 with B1 (and, by the solution, with C1): cross-elimination would
      // take B2, B3 as A1's options and rule out A1 with C1 (cell 4).
      {"cross-elimination", 3, 4, board(3, 4, {3, 33, 34}, {0})},
      // A1 with B3; A2 open at B1, B2: the pair would rule out A3, A4 there.
      {"pseudo-true pair", 3, 4, board(3, 4, {3, 10, 11}, {2})},
      // A1 with D1 (and with C1); D2, D3 ruled out for C1: taking D2, D3 as
      // A1's options would rule out A1 with C1 (cell 4) by skewed
      // cross-elimination.
      {"skewed cross-elimination", 4, 4, board(4, 4, {11, 60, 68}, {8})},
      // The same holds for a line that reaches past the end of a short cell
      // string: row A3 is unknown, so columns B2, B3 are not open at A1, A2
      // alone, and A1 with B1 (cell 0) must not be ruled out.
      {"cells beyond a short string", 3, 3, "______X__"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(suggest_move(c.titles, c.n, c.cells), std::nullopt);
  }
}

TEST(Hints, LockedSetFinders) {
  auto options = [](std::vector<std::vector<int>> lines) {
    BlockOptions out{};
    for (size_t l = 0; l < lines.size(); ++l)
      for (int s : lines[l]) out[l].add(s);
    return out;
  };
  auto set = [](std::initializer_list<int> lines, std::initializer_list<int> slots) {
    return LockedSet{SlotSet::of(lines), SlotSet::of(slots)};
  };
  // A single option joins a triple but never a pair; no options join nothing.
  BlockOptions single = options({{1}, {}, {1, 2}, {2, 3}, {1, 2, 3, 4}});
  EXPECT_EQ(find_locked_pair(single, 5), std::nullopt);
  EXPECT_EQ(find_locked_triple(single, 5), set({1, 3, 4}, {1, 2, 3}));
  // The smallest a, then the smallest b.
  EXPECT_EQ(find_locked_pair(options({{1, 2, 3}, {2, 4}, {1, 3}, {2, 4}, {2, 4}}), 5), (LockedPair{2, 4, 2, 4}));
  // The union must have exactly three slots: two, or four, give nothing.
  EXPECT_EQ(find_locked_triple(options({{1, 2}, {3, 4}, {1, 2}, {1}}), 4), std::nullopt);
  EXPECT_EQ(find_locked_quad(options({{1, 2}, {5, 6}, {2, 3}, {3, 4}, {1, 4}}), 6), set({1, 3, 4, 5}, {1, 2, 3, 4}));
  // n 2 forms neither a triple nor a quad.
  EXPECT_EQ(find_locked_triple(options({{1}, {2}}), 2), std::nullopt);
  EXPECT_EQ(find_locked_quad(options({{1}, {2}}), 2), std::nullopt);
}

TEST(Hints, Errors) {
  for (const testing::EntryError& c : testing::kEntryErrors) {
    SCOPED_TRACE(c.message);
    try {
      suggest_move(c.titles, c.n, "___");
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  dorv_board::RowTable rows = dorv_board::cell_indices_for_rows(2, 4);
  dorv_board::ColumnTable columns = dorv_board::cell_indices_for_columns(2, 4);
  EXPECT_THROW(missing_true(2, 5, rows, dorv_board::cell_indices_for_columns(2, 5), Cells("")), Error);
  EXPECT_THROW(missing_true(2, 4, rows, dorv_board::cell_indices_for_columns(2, 5), Cells("")), Error);
  EXPECT_NO_THROW(missing_true(2, 4, rows, columns, Cells("")));
}

}  // namespace
}  // namespace qz::dorv_board_hints
