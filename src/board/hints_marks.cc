// Reading a band's marks: one pass over the band's cells.
//
// A line's n cells lie at a fixed stride in the cell string: 1 in a column
// band (a stretch of one board row), the row length of the band's row group
// in a row band (one board column across n rows). Lines that the cell string
// covers are read straight from it; a line that reaches past its end holds
// absent cells and is read cell by cell.

#include "hints_marks.h"

namespace qz::dorv_board_hints::detail {
namespace {

// The slots of a line, from its cells.
struct LineMarks {
  uint64_t empty = 0;
  uint64_t no = 0;
  uint64_t yes = 0;
};

LineMarks read_stretch(const char* p, int n, int stride) {
  LineMarks m;
  for (int s = 0; s < n; ++s, p += stride) {
    const uint64_t bit = uint64_t{1} << s;
    const char c = *p;
    m.no |= c == 'X' ? bit : 0;
    m.yes |= c == 'O' ? bit : 0;
    m.empty |= c != 'X' && c != 'O' ? bit : 0;
  }
  return m;
}

LineMarks read_cells(const Band& band, int line, const Cells& cells) {
  LineMarks m;
  for (int s = 1; s <= band.n; ++s) {
    const uint64_t bit = uint64_t{1} << (s - 1);
    switch (cells.at(band.cell(line, s))) {
      case CellState::no: m.no |= bit; break;
      case CellState::yes: m.yes |= bit; break;
      case CellState::empty: m.empty |= bit; break;
      default: break;
    }
  }
  return m;
}

}  // namespace

void read_marks(const Band& band, const Cells& cells, BandMarks& out) {
  const int n = band.n;
  const uint64_t all = n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
  const int stride = band.axis == Axis::column ? 1 : band.rows[static_cast<size_t>(band.group_index * n)].count;
  const std::string_view text = cells.text();
  for (int line = 1; line <= band.total; ++line) {
    const int first = band.cell(line, 1);  // 1-based
    const int64_t last = first + static_cast<int64_t>(n - 1) * stride;
    LineMarks m = last <= static_cast<int64_t>(text.size()) ? read_stretch(text.data() + first - 1, n, stride)
                                                             : read_cells(band, line, cells);
    // A slot that is neither empty nor FALSE holds a TRUE or an absent cell.
    out.set(line, {(m.empty | m.no) == all ? m.empty : 0}, {m.no}, {m.yes}, {m.empty});
  }
}

ItemLines::ItemLines(int gps, int n, std::span<const BandMarks> marks) : marks_(marks) {
  const std::string_view rows = dorv_board::row_letters(gps), columns = dorv_board::column_letters(gps);
  // Item i of the row category of group r toward the column category of
  // group c (r + c < gps) is line r * n + i of column band c; the other way
  // round, item i of the column category toward the row category is line
  // c * n + i of row band r.
  for (int r = 0; r < gps; ++r)
    for (int c = 0; r + c < gps; ++c) {
      const int row = rows[static_cast<size_t>(r)] - 'A', column = columns[static_cast<size_t>(c)] - 'A';
      where_[static_cast<size_t>(row * 4 + column)] = {c, r * n};
      where_[static_cast<size_t>(column * 4 + row)] = {gps + r, c * n};
    }
}

}  // namespace qz::dorv_board_hints::detail
