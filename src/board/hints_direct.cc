// Missing-true and transposition: deductions read straight off the marks.
//
// Missing-true: a line of a block whose cells are all FALSE but one empty
// cell; that cell is TRUE. Transposition: along one whole board row or
// column (one item), a TRUE cell with item y and a TRUE (or FALSE) cell with
// item z of another category make y with z TRUE (or FALSE).

#include "qz/dorv_board_hints.h"

namespace qz::dorv_board_hints {
namespace {

// One whole board line of the transposition scan.
struct BoardLine {
  Axis axis;
  int number;  // board row or board column
  int length;
  std::span<const RowSpan> rows;

  int cell(int position) const {
    return axis == Axis::row ? rows[static_cast<size_t>(number - 1)].first + position - 1
                             : rows[static_cast<size_t>(position - 1)].first + number - 1;
  }
};

std::optional<Hint> scan_line(const BoardLine& line, std::string_view letters, int gps, int n,
                              const Cells& cells) {
  auto coord = [&](int p) { return ItemCoordinate{letters[static_cast<size_t>((p - 1) / n)], (p - 1) % n + 1}; };
  for (int outer = 1; outer <= line.length; ++outer) {
    int outer_cell = line.cell(outer);
    if (!cells.is_true(outer_cell)) continue;
    for (CellState wanted : {CellState::yes, CellState::no}) {
      for (int inner = 1; inner <= line.length; ++inner) {
        int inner_cell = line.cell(inner);
        if (cells.at(inner_cell) != wanted) continue;
        if (std::optional<Hint> hint = transposition_result(outer_cell, inner_cell, coord(outer), coord(inner),
                                                            wanted == CellState::yes, gps, n, line.rows, cells))
          return hint;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Hint> check_missing_true(const Band& band, const Cells& cells) {
  const int n = band.n;
  for (int line = 1; line <= band.total; ++line) {
    int falses = 0, empties = 0, empty_cell = 0;
    for (int s = 1; s <= n; ++s) {
      int c = band.cell(line, s);
      CellState state = cells.at(c);
      if (state == CellState::no) ++falses;
      if (state == CellState::empty) ++empties, empty_cell = c;
    }
    if (empties < 1 || falses != n - 1) continue;
    Hint hint;
    hint.reason.reserve(static_cast<size_t>(n - 1));
    for (int s = 1; s <= n; ++s)
      if (cells.is_false(band.cell(line, s))) hint.reason.push_back(band.cell(line, s));
    hint.conclusion = {empty_cell};
    hint.message = kMarkTrueMessage;
    return hint;
  }
  return std::nullopt;
}

std::optional<Hint> check_transposition(int gps, int n, std::span<const RowSpan> rows, const Cells& cells) {
  if (std::optional<Hint> hint = scan_axis(Axis::row, gps, n, rows, cells)) return hint;
  return scan_axis(Axis::column, gps, n, rows, cells);
}

std::optional<Hint> scan_axis(Axis axis, int gps, int n, std::span<const RowSpan> rows, const Cells& cells) {
  // Rows of the last row group cross one block only and pair nothing.
  const int lines = axis == Axis::row ? (gps - 1) * n : gps * n;
  std::string_view letters = axis == Axis::row ? dorv_board::column_letters(gps) : dorv_board::row_letters(gps);
  for (int number = 1; number <= lines; ++number) {
    int length = axis == Axis::row ? rows[static_cast<size_t>(number - 1)].count : (gps - (number - 1) / n) * n;
    if (std::optional<Hint> hint = scan_line({axis, number, length, rows}, letters, gps, n, cells)) return hint;
  }
  return std::nullopt;
}

std::optional<Hint> transposition_result(int outer, int inner, const ItemCoordinate& a, const ItemCoordinate& b,
                                         bool inner_true, int gps, int n, std::span<const RowSpan> rows,
                                         const Cells& cells) {
  if (a.letter == b.letter) return std::nullopt;
  std::optional<int> c = try_both(a, b, gps, n, rows, cells);
  if (!c) return std::nullopt;
  return Hint{{outer, inner}, {*c}, inner_true ? kMarkTrueMessage : kMarkFalseMessage};
}

}  // namespace qz::dorv_board_hints
