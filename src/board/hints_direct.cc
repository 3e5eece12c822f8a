// Missing-true and transposition: deductions read straight off the marks.
//
// Missing-true: a line of a block whose cells are all FALSE but one empty
// cell; that cell is TRUE. Transposition: along one whole board row or
// column (one item), a TRUE cell with item y and a TRUE (or FALSE) cell with
// item z of another category make y with z TRUE (or FALSE).

#include <algorithm>
#include <array>

#include "hints_marks.h"
#include "qz/dorv_board_hints.h"

namespace qz::dorv_board_hints {
namespace {

// One whole board row or column of the board itself, read off the row
// table without building its list of cells.
struct BoardLine {
  Axis axis;
  int number;  // board row or board column
  int length;
  std::span<const RowSpan> rows;

  int size() const { return length; }
  int cell(int position) const {
    return axis == Axis::row ? rows[static_cast<size_t>(number - 1)].first + position - 1
                             : rows[static_cast<size_t>(position - 1)].first + number - 1;
  }
};

// A line handed in as its list of cells.
struct ListedLine {
  const std::vector<int>& cells;

  int size() const { return static_cast<int>(cells.size()); }
  int cell(int position) const { return cells[static_cast<size_t>(position - 1)]; }
};

template <typename Line>
std::optional<Hint> scan_line(const Line& line, std::string_view letters, int gps, int n,
                              std::span<const RowSpan> rows, const Cells& cells) {
  for (int outer = 1; outer <= line.size(); ++outer) {
    int outer_cell = line.cell(outer);
    if (!cells.is_true(outer_cell)) continue;
    std::optional<ItemCoordinate> a = dorv_board::encode_offset(outer, letters, n);
    if (!a) continue;
    // Every TRUE partner in the line comes before any FALSE one.
    for (CellState wanted : {CellState::yes, CellState::no}) {
      for (int inner = 1; inner <= line.size(); ++inner) {
        int inner_cell = line.cell(inner);
        if (cells.at(inner_cell) != wanted) continue;
        std::optional<ItemCoordinate> b = dorv_board::encode_offset(inner, letters, n);
        if (!b) continue;
        if (std::optional<Hint> hint = transposition_result(outer_cell, inner_cell, *a, *b,
                                                            wanted == CellState::yes, gps, n, rows, cells))
          return hint;
      }
    }
  }
  return std::nullopt;
}

// The board rows and the board columns that hold a TRUE cell. Only those can
// give a transposition, whose outer cell is TRUE; the others are skipped
// without reading them.
class LinesWithTrue {
 public:
  LinesWithTrue(std::span<const RowSpan> rows, const Cells& cells) {
    const std::string_view text = cells.text();
    const size_t end = std::min(text.size(), static_cast<size_t>(rows.back().first + rows.back().count - 1));
    for (size_t at = text.find('O'); at < end; at = text.find('O', at + 1)) {
      const int index = static_cast<int>(at) + 1;
      auto row = std::upper_bound(rows.begin(), rows.end(), index,
                                  [](int i, const RowSpan& r) { return i < r.first; }) - 1;
      add(rows_, static_cast<int>(row - rows.begin()) + 1);
      add(columns_, index - row->first + 1);
    }
  }
  bool has(Axis axis, int number) const {
    const Bits& bits = axis == Axis::row ? rows_ : columns_;
    return (bits[static_cast<size_t>((number - 1) / 64)] >> ((number - 1) % 64)) & 1;
  }

 private:
  using Bits = std::array<uint64_t, 3 * kMaxItems / 64>;
  static void add(Bits& bits, int number) {
    bits[static_cast<size_t>((number - 1) / 64)] |= uint64_t{1} << ((number - 1) % 64);
  }
  Bits rows_{};
  Bits columns_{};
};

// Board rows 1 to (gps - 1) * n over the column letters, or board columns 1
// to gps * n over the row letters. Rows of the last row group cross one
// block only and pair nothing.
std::optional<Hint> scan_board(Axis axis, int gps, int n, std::span<const RowSpan> rows, const LinesWithTrue& with_true,
                               const Cells& cells) {
  const int lines = axis == Axis::row ? (gps - 1) * n : gps * n;
  std::string_view letters = axis == Axis::row ? dorv_board::column_letters(gps) : dorv_board::row_letters(gps);
  for (int number = 1; number <= lines; ++number) {
    if (!with_true.has(axis, number)) continue;
    int length = axis == Axis::row ? rows[static_cast<size_t>(number - 1)].count : (gps - (number - 1) / n) * n;
    if (std::optional<Hint> hint = scan_line(BoardLine{axis, number, length, rows}, letters, gps, n, rows, cells))
      return hint;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Hint> check_missing_true(const Band& band, const Cells& cells) {
  detail::BandMarks marks;
  detail::read_marks(band, cells, marks);
  return detail::missing_true_in(band, marks);
}

std::optional<Hint> check_transposition(int gps, int n, std::span<const RowSpan> rows, const Cells& cells) {
  if (rows.empty()) return std::nullopt;
  const LinesWithTrue with_true(rows, cells);
  if (std::optional<Hint> hint = scan_board(Axis::row, gps, n, rows, with_true, cells)) return hint;
  return scan_board(Axis::column, gps, n, rows, with_true, cells);
}

std::optional<Hint> scan_axis(std::span<const std::vector<int>> lines, std::string_view letters, int gps, int n,
                              std::span<const RowSpan> rows, const Cells& cells) {
  for (const std::vector<int>& line : lines)
    if (std::optional<Hint> hint = scan_line(ListedLine{line}, letters, gps, n, rows, cells)) return hint;
  return std::nullopt;
}

std::optional<Hint> transposition_result(int outer, int inner, const ItemCoordinate& a, const ItemCoordinate& b,
                                         bool inner_true, int gps, int n, std::span<const RowSpan> rows,
                                         const Cells& cells) {
  if (a.letter == b.letter) return std::nullopt;
  std::optional<int> c = try_both(a, b, gps, n, rows, cells);
  if (!c) return std::nullopt;
  Hint hint;
  hint.reason = {outer, inner};
  hint.conclusion = {*c};
  hint.message = inner_true ? kMarkTrueMessage : kMarkFalseMessage;
  detail::stamp(hint, detail::Step::transposition, inner_true);
  return hint;
}

namespace detail {

// Along board row r (item x of the row category R), a TRUE cell with item y
// of column category K, and a TRUE (else FALSE) cell with item z of another
// column category L, give the cell of y and z when it is empty: the TRUE z
// with an empty cell of y toward L, first in the row, is the lowest bit of
// x's TRUE items toward L within y's empty ones. Board columns likewise,
// over the row categories.
std::optional<Hint> transposition_in(int gps, int n, std::span<const RowSpan> rows, std::span<const BandMarks> marks) {
  const ItemLines lines(gps, n, marks);
  auto scan = [&](std::string_view across, std::string_view along, int count, auto&& cell_at) -> std::optional<Hint> {
    for (int number = 1; number <= count; ++number) {
      const int group = (number - 1) / n, item = (number - 1) % n + 1;
      const char own = along[static_cast<size_t>(group)];
      const int groups = gps - group;  // the groups this line crosses
      for (int j = 0; j < groups; ++j) {
        const char outer_letter = across[static_cast<size_t>(j)];
        for (SlotSet outer = lines.yes(own, item, outer_letter); !outer.empty(); outer = outer.rest()) {
          const int y = outer.first();
          for (bool inner_true : {true, false}) {
            for (int l = 0; l < groups; ++l) {
              if (l == j) continue;
              const char inner_letter = across[static_cast<size_t>(l)];
              const SlotSet inner =
                  inner_true ? lines.yes(own, item, inner_letter) : lines.no(own, item, inner_letter);
              const SlotSet hits{inner.bits & lines.empty(outer_letter, y, inner_letter).bits};
              if (hits.empty()) continue;
              const int z = hits.first();
              Hint hint;
              hint.reason = {cell_at(number, j * n + y), cell_at(number, l * n + z)};
              hint.conclusion = {pairing_cell({outer_letter, y}, {inner_letter, z}, gps, n, rows)};
              hint.message = inner_true ? kMarkTrueMessage : kMarkFalseMessage;
              stamp(hint, Step::transposition, inner_true);
              return hint;
            }
          }
        }
      }
    }
    return std::nullopt;
  };
  const std::string_view row_letters = dorv_board::row_letters(gps), column_letters = dorv_board::column_letters(gps);
  // Rows of the last row group cross one block only and pair nothing.
  if (std::optional<Hint> hint =
          scan(column_letters, row_letters, (gps - 1) * n,
               [&](int row, int position) { return rows[static_cast<size_t>(row - 1)].first + position - 1; }))
    return hint;
  return scan(row_letters, column_letters, gps * n,
              [&](int column, int position) { return rows[static_cast<size_t>(position - 1)].first + column - 1; });
}

// A line qualifies when n - 1 of its cells are FALSE and the last one is
// empty: then it has options (no TRUE or absent cell) and exactly one.
std::optional<Hint> missing_true_in(const Band& band, const BandMarks& marks) {
  for (int line = 1; line <= band.total; ++line) {
    SlotSet open = marks.open_at(line);
    SlotSet no = marks.no_at(line);
    if (open.empty() || no.size() != band.n - 1) continue;
    Hint hint;
    hint.reason.reserve(static_cast<size_t>(band.n - 1));
    for (SlotSet s = no; !s.empty(); s = s.rest()) hint.reason.push_back(band.cell(line, s.first()));
    hint.conclusion = {band.cell(line, open.first())};
    hint.message = kMarkTrueMessage;
    stamp(hint, Step::missing_true);
    return hint;
  }
  return std::nullopt;
}

}  // namespace detail
}  // namespace qz::dorv_board_hints
