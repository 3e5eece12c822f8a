// The demo engine's board: marking a pair TRUE crosses out exactly the
// rest of its row and column inside its own block, pairs are named from
// the labels, the hint marks show in brackets or in colour, and a hint's
// mark is read from its record or else from its message.

#include "demo_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace qz::demo {
namespace {

Json labels(size_t categories, size_t items) {
  Json out = Json::array();
  for (size_t c = 0; c < categories; ++c) {
    Json subtitles = Json::array();
    for (size_t i = 1; i <= items; ++i) subtitles.push_back(std::string(1, static_cast<char>('a' + c)) + std::to_string(i));
    out.push_back({{"title", std::string("Category ") + static_cast<char>('A' + c)}, {"subtitles", subtitles}});
  }
  return {{"labels", out}};
}

// The cell string with `true_cell` O, `crossed` X and every other cell empty.
std::string marks(size_t cells, size_t true_cell, std::initializer_list<size_t> crossed) {
  std::string out(cells, '_');
  for (size_t c : crossed) out[c] = 'X';
  out[true_cell] = 'O';
  return out;
}

TEST(DemoBoard, MarkingTrueCrossesItsBlockRowAndColumnOnly) {
  Host host(nullptr);
  struct Case {
    size_t categories, items, cell;
    std::string want_cells, want_name;
  } cases[] = {
      // Row A1, column B1: the first block's row 1 and column 1.
      {3, 4, 0, marks(48, 0, {1, 2, 3, 8, 16, 24}), "a1/b1"},
      // Row C2, column B3 (the block under A×B).
      {3, 4, 38, marks(48, 38, {36, 37, 39, 34, 42, 46}), "c2/b3"},
      // Four categories: row D2, column C4, inside the block D×C.
      {4, 5, 93, marks(150, 93, {90, 91, 92, 94, 83, 103, 113, 123}), "d2/c4"},
  };
  for (const Case& c : cases) {
    Board board(host, labels(c.categories, c.items));
    board.mark_true(c.cell);
    EXPECT_EQ(board.cells(), c.want_cells) << c.categories << " categories, cell " << c.cell;
    EXPECT_EQ(board.pair_name(c.cell), c.want_name) << c.categories << " categories, cell " << c.cell;
    EXPECT_FALSE(board.solved());
  }
}

TEST(DemoBoard, DrawsLabelsAndHintMarksPlainOrInColour) {
  Host host(nullptr);
  Board board(host, labels(3, 4));
  board.mark_true(0);
  std::ostringstream plain, colour;
  Out plain_out(plain, false), colour_out(colour, true);
  board.draw(plain_out, {0}, {4});
  board.draw(colour_out, {0}, {4});
  // Two header lines and eight board rows.
  const std::string drawn = plain.str();
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '\n'), 10) << drawn;
  EXPECT_NE(plain.str().find("Category B      Category C"), std::string::npos) << plain.str();
  EXPECT_NE(plain.str().find("b1  b2  b3  b4  c1"), std::string::npos) << plain.str();
  EXPECT_NE(plain.str().find("Category A a1 (O)  X   X   X  [?]  .   .   ."), std::string::npos) << plain.str();
  EXPECT_NE(plain.str().find("Category C c1  .   .   .   .\n"), std::string::npos) << plain.str();
  EXPECT_EQ(plain.str().find('\x1b'), std::string::npos);
  EXPECT_NE(colour.str().find("\x1b[42;30m O \x1b[0m"), std::string::npos) << colour.str();
  EXPECT_NE(colour.str().find("\x1b[43;30m ? \x1b[0m"), std::string::npos) << colour.str();
}

TEST(DemoBoard, AHintsMarkComesFromItsRecordOrElseItsMessage) {
  const std::string to_true = "The green cells imply that you should mark the highlighted cell as TRUE.";
  const std::string locked = "By locked triple: three values share three remaining options.";
  struct Case {
    Json hint;
    bool want;
  } cases[] = {
      {{{"message", to_true}}, true},
      {{{"message", locked}}, false},
      {{{"message", to_true}, {"mark", false}}, false},
      {{{"message", locked}, {"mark", true}}, true},
      // A mark that is not a boolean is not read.
      {{{"message", to_true}, {"mark", "false"}}, true},
      {{{"reason", Json::array()}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(marks_true(c.hint), c.want) << c.hint.dump();
}

}  // namespace
}  // namespace qz::demo
