// The board as the deep hint sees it: items and their lines, not bands.
//
// Categories are numbered by letter (A 0, B 1, C 2, D 3). Every item of
// every category has one line toward each other category: the n cells that
// pair it with that category's items, which is one row or one column of the
// block of the two categories. A line is a bit set over the other category's
// items (bit q for item q + 1), so a line's marks are two 64-bit words. The
// lines of one category's items toward one other category (a side of their
// block) are numbered one after another, so that code that reads down a
// block can step through them.
//
// Cell indices are 1-based, as in the rest of the solver. A Layout is built
// once per call and only read afterwards.

#ifndef QZ_BOARD_DEEP_LAYOUT_H_
#define QZ_BOARD_DEEP_LAYOUT_H_

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qz::dorv_board_hints::detail {

// One cell as two items: the block's row item and its column item; and the
// two lines through it: the row item's toward the column's category (where
// the cell is bit col_item) and the column item's (bit row_item).
struct CellItems {
  uint8_t row_cat = 0, row_item = 0;  // items 0-based
  uint8_t col_cat = 0, col_item = 0;
  int row_line = 0, column_line = 0;
};

class Layout {
 public:
  // gps 2 or 3 (three or four categories), n 1 to kMaxItems.
  Layout(int gps, int n);

  int categories() const { return categories_; }
  int n() const { return n_; }
  int cells() const { return cells_; }
  uint64_t all() const { return all_; }  // the bits of one line
  int lines() const { return categories_ * n_ * categories_; }

  // The line of item `item` (0-based) of category `cat` toward category
  // `toward` (never `cat` itself), and the first of its side: line(cat, x,
  // toward) is side(cat, toward) + x.
  int side(int cat, int toward) const { return (cat * categories_ + toward) * n_; }
  int line(int cat, int item, int toward) const { return side(cat, toward) + item; }

  // What code that follows a line's neighbours needs of it, in one place.
  struct LineInfo {
    uint8_t cat, item, toward;
    int others;  // the categories other than cat and toward: 1 or 2
    // The cell at bit q is first + q * step; the line at bit q of the side
    // that crosses it is across + q (and holds the cell at bit `item`).
    int first, step, across;
    // For each other category Z (ascending): Z, the line of the same item
    // toward Z, and the first line of the side of toward's items toward Z.
    std::array<uint8_t, 2> other;
    std::array<int, 2> sibling, beyond;
  };
  const LineInfo& info(int line) const { return lines_[static_cast<size_t>(line)]; }
  int line_cat(int line) const { return info(line).cat; }
  int line_item(int line) const { return info(line).item; }
  int line_toward(int line) const { return info(line).toward; }
  int across(int line) const { return info(line).across; }
  int first_cell(int line) const { return info(line).first; }
  int cell_step(int line) const { return info(line).step; }

  // The cell that pairs item p of category pc with item q of category qc.
  int cell(int pc, int p, int qc, int q) const {
    const Pair& b = pair(pc, qc);
    return b.base + p * b.p_stride + q * b.q_stride;
  }
  // The cell at bit q of a line.
  int cell_of(int line, int q) const { return first_cell(line) + q * cell_step(line); }
  // The cells of the block of categories pc and qc, as cell(pc, p, qc, q) =
  // corner + p * p_step + q * q_step.
  struct Steps {
    int corner, p_step, q_step;
  };
  Steps steps(int pc, int qc) const {
    const Pair& b = pair(pc, qc);
    return {b.base, b.p_stride, b.q_stride};
  }
  // Whether the line runs along a board row (its item is the block's row
  // item) rather than down a board column.
  bool along_row(int line) const { return pair(line_cat(line), line_toward(line)).p_is_row; }

  const CellItems& items(int cell) const { return items_[static_cast<size_t>(cell)]; }
  // The two lines through a cell (the cell's bit in the row line is its
  // column item, in the column line its row item).
  int row_line(int cell) const { return items(cell).row_line; }
  int column_line(int cell) const { return items(cell).column_line; }

 private:
  struct Pair {
    int base = 0;      // the cell of items 0 and 0
    int p_stride = 0;  // per item of the first category
    int q_stride = 0;  // per item of the second
    bool p_is_row = false;
  };
  const Pair& pair(int pc, int qc) const { return pairs_[static_cast<size_t>(pc * 4 + qc)]; }


  int categories_;
  int n_;
  std::vector<LineInfo> lines_;
  int cells_ = 0;
  uint64_t all_;
  std::array<Pair, 16> pairs_{};
  std::vector<CellItems> items_;  // entry k is cell k; entry 0 unused
};

// Iterates the members of a bit set, lowest first.
template <typename F>
inline void each_bit(uint64_t bits, F&& f) {
  for (; bits != 0; bits &= bits - 1) f(std::countr_zero(bits));
}

}  // namespace qz::dorv_board_hints::detail

#endif  // QZ_BOARD_DEEP_LAYOUT_H_
