// The deep hint on hand-made boards: crossing, sharing, each kind of
// contradiction, and the boards it leaves alone.
//
// Three categories of three items (27 cells): row A1 is cells 0 to 2 (B1 to
// B3) and 3 to 5 (C1 to C3), row A2 cells 6 to 11, row A3 cells 12 to 17,
// rows C1 to C3 cells 18 to 26 (B1 to B3). With four items (48 cells): row
// Ai is cells 8(i-1) to 8(i-1)+3 (B) and +4 to +7 (C); rows C1 to C4 are
// cells 32 to 47. Cells are 0-based, as the host reads them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/deep_layout.h"
#include "board/propagation.h"
#include "board/testing/entry_errors.h"
#include "qz/dorv_board_hints.h"
#include "qz/error.h"

namespace qz::dorv_board_hints {
namespace {

// A board of `size` cells, all empty but the marks given as "0O", "12X".
std::string board(size_t size, std::initializer_list<const char*> marks) {
  std::string s(size, '_');
  for (std::string_view m : marks) s.at(std::stoul(std::string(m.substr(0, m.size() - 1)))) = m.back();
  return s;
}

struct Worked {
  const char* name;
  int titles, n;
  std::string cells;
  std::vector<int> reason, conclusion;
  std::string_view message;
  bool mark;
  std::string_view technique;
};

TEST(DeepHint, WorkedBoards) {
  const Worked cases[] = {
      // A1 with B1 TRUE: the rest of row A1 and column B1 in block A x B.
      {"crossing", 3, 3, board(27, {"0O"}), {0}, {1, 2, 6, 12}, kCrossingMessage, false, "crossing"},
      // A1 with B1 and with C1, both crossed out: B1 goes with C1.
      {"sharing a TRUE", 3, 3, board(27, {"0O", "1X", "2X", "6X", "12X", "3O", "4X", "5X", "9X", "15X"}), {0, 3},
       {18}, kSharingTrueMessage, true, "sharing"},
      // A1 with B1, crossed out; A1 not with C2: nor is B1 (cell 21).
      {"sharing a FALSE", 3, 3, board(27, {"0O", "1X", "2X", "6X", "12X", "4X"}), {0, 4}, {21}, kSharingFalseMessage,
       false, "sharing"},
      // Row A1 open only at B3: assuming it FALSE leaves the row no option
      // at once, in round 0, before any other candidate can contradict.
      {"no option, from FALSE", 3, 3, board(27, {"0X", "1X"}), {0, 1}, {2}, kIfFalseNoOptionMessage, true,
       "contradiction"},
      // A1 with B1 TRUE would share B1's FALSE marks toward C1 and C2
      // (cells 32, 36) with A1, whose row toward C is FALSE at C3, C4 (cells
      // 6, 7): row A1 toward C is left with no option in round 1.
      {"no option, from TRUE", 3, 4, board(48, {"6X", "7X", "32X", "36X"}), {6, 7, 32, 36}, {0},
       kIfTrueNoOptionMessage, false, "contradiction"},
      // Rows A1 and A2 are locked to B1 and B2 by their FALSE cells; A3
      // with B1 TRUE clashes with the FALSE that the lock asks for it.
      {"clash, from TRUE", 3, 4, board(48, {"2X", "3X", "10X", "11X"}), {2, 3, 10, 11}, {16}, kIfTrueClashMessage,
       false, "contradiction"},
      // Found by a hint chain on a four-category board of four items.
      {"two TRUE, from TRUE", 4, 4,
       "__X___XX_XX_X_X_X__X__XXXXOXXXXOXXOX__XX___XX_X___XX_X_X__X____XXXOXXXXOX_X_X__X__XX__X_X_X_XXOX",
       {12, 14, 23, 32, 35, 38, 39, 44, 51, 72}, {1}, kIfTrueTwoTrueMessage, false, "contradiction"},
  };
  for (const Worked& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<Hint> hint = deep_hint(c.titles, c.n, c.cells);
    ASSERT_TRUE(hint.has_value());
    EXPECT_EQ(hint->reason, c.reason);
    EXPECT_EQ(hint->conclusion, c.conclusion);
    EXPECT_EQ(hint->message, c.message);
    EXPECT_EQ(hint->mark, c.mark);
    EXPECT_EQ(hint->technique, c.technique);
    // The record says the mark that the message asks for.
    EXPECT_NE(hint->message.find(c.mark ? "as TRUE." : "as FALSE."), std::string_view::npos);
  }
}

TEST(DeepHint, NothingFound) {
  struct Case {
    const char* name;
    int titles, n;
    std::string cells;
  } cases[] = {
      {"empty board", 3, 3, board(27, {})},
      {"empty board, four categories", 4, 5, board(150, {})},
      {"a cell string shorter than the board", 3, 3, board(26, {})},
      // Inconsistent marks would prove anything.
      {"two TRUE cells in a row of a block", 3, 3, board(27, {"0O", "1O"})},
      {"a row of a block with no option", 3, 3, board(27, {"0X", "1X", "2X"})},
      {"no subtitles", 3, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(deep_hint(c.titles, c.n, c.cells), std::nullopt);
  }
  // Characters past the board are ignored, as suggest_move() ignores them.
  EXPECT_EQ(deep_hint(3, 3, board(27, {"0O"}) + "OOOO"), deep_hint(3, 3, board(27, {"0O"})));
}

TEST(DeepHint, ErrorsAsSuggestMove) {
  for (const testing::EntryError& c : testing::kEntryErrors) {
    SCOPED_TRACE(c.message);
    for (auto entry : {deep_hint, suggest_move}) {
      try {
        entry(c.titles, c.n, "___");
        ADD_FAILURE() << "no error";
      } catch (const Error& e) {
        EXPECT_STREQ(e.what(), c.message);
      }
    }
  }
}

// Each rule, on marks it applies to, derives in the first round what it
// should; the marks' own propagation (step 0) shows it.
TEST(DeepHint, EachRuleDerives) {
  struct Case {
    const char* rule;
    int titles, n;
    std::string cells;
    std::vector<int> first_round;  // cells the first round marks, 0-based, ascending
  } cases[] = {
      // Row A1 toward B open only at B6. (With fewer items the columns of B
      // would lock too.)
      {"line", 3, 6, board(108, {"0X", "1X", "2X", "3X", "4X"}), {5}},
      {"cross", 3, 3, board(27, {"0O"}), {1, 2, 6, 12}},
      // (A1, B1) TRUE and (A1, C1) FALSE: (B1, C1) is FALSE too.
      {"share", 3, 3, board(27, {"0O", "1X", "2X", "6X", "12X", "3X"}), {18}},
      // A1's options toward B are B1, B2 (B3, B4 FALSE); C1 is FALSE with
      // both: A1 is not with C1.
      {"elim", 3, 4, board(48, {"2X", "3X", "32X", "33X"}), {4}},
      // A1 and A2 lie within B1 and B2: A3 and A4 are FALSE there.
      {"lock", 3, 4, board(48, {"2X", "3X", "10X", "11X"}), {16, 17, 24, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    detail::Layout layout(c.titles - 1, c.n);
    detail::Propagation p(layout);
    p.set_given(c.cells);
    const detail::Outcome o = p.run(0, false, detail::Mode::exact, 1);
    EXPECT_NE(o.end, detail::Outcome::End::contradiction);
    std::vector<int> derived;
    for (int cell : p.derived()) derived.push_back(cell - 1);
    std::sort(derived.begin(), derived.end());
    EXPECT_EQ(derived, c.first_round);
  }
}

}  // namespace
}  // namespace qz::dorv_board_hints
