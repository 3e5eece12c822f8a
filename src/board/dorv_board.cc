// Board geometry: letters, row and column tables, offsets and coordinates.
//
// The staircase: row group i (0-based) meets column groups 0 to gps - 1 - i,
// so each of its rows holds (gps - i) * n cells and starts at board column 1.
// Every function here works on its arguments alone.

#include "qz/dorv_board.h"

#include <array>
#include <limits>

#include "qz/error.h"

namespace qz::dorv_board {
namespace {

// Translates between board coordinates, offsets along a side and 1-based cell indices. The letter
// strings fix the order of the groups on each side, and the row table fixes where each row's cells
// start; the column table and the coordinate lookup are both derived from that row table.
// Unsupported or oversized dimensions throw, while a coordinate, offset or index that names no
// place on the board gives an empty optional.
struct SideLetters {
  std::string_view rows;
  std::string_view columns;
};

// Indexed by gps - 2.
constexpr std::array<SideLetters, 2> kLetters{{{"AC", "BC"}, {"ADC", "BCD"}}};

const SideLetters& letters_for(int64_t gps) {
  if (gps < 2 || gps > 3) throw Error("unsupported groups-per-side: " + std::to_string(gps));
  return kLetters[static_cast<size_t>(gps - 2)];
}

// Dividing the limit by gps tests the product without computing it, so huge arguments cannot
// overflow. Zero and negative sizes pass, and callers return empty results for them.
void check_side(int64_t gps, int64_t n) {
  if (gps > 0 && n > 0 && (gps > kMaxSide || n > kMaxSide / gps))
    throw Error("board too large: groups-per-side " + std::to_string(gps) + ", subtitle count " +
                std::to_string(n));
}

}  // namespace

// Two titles give 1, which the row and column tables accept but the letter lookups reject.
int64_t groups_per_side(int64_t title_count) {
  if (title_count < 2) throw Error("invalid title count: " + std::to_string(title_count));
  return title_count - 1;
}

std::string_view row_letters(int64_t gps) { return letters_for(gps).rows; }

std::string_view column_letters(int64_t gps) { return letters_for(gps).columns; }

// With gps 2 and n 3, rows 1 to 3 hold six cells and start at 1, 7 and 13; rows 4 to 6 hold three
// and start at 19, 22 and 25.
RowTable cell_indices_for_rows(int64_t gps, int64_t n) {
  check_side(gps, n);
  RowTable rows;
  if (gps < 1 || n < 1) return rows;
  rows.reserve(static_cast<size_t>(gps * n));
  int first = 1;
  for (int64_t r = 1; r <= gps * n; ++r) {
    int count = static_cast<int>((gps - (r - 1) / n) * n);
    rows.push_back({first, count});
    first += count;
  }
  return rows;
}

// The first row group is gps * n cells wide, so there are as many columns as rows. Shorter rows
// drop out of the later columns: with gps 2 and n 3, column 4 is cells 4, 10 and 16.
ColumnTable cell_indices_for_columns(int64_t gps, int64_t n) {
  RowTable rows = cell_indices_for_rows(gps, n);
  ColumnTable columns(rows.size());
  for (size_t c = 1; c <= columns.size(); ++c) {
    for (const RowSpan& row : rows)
      if (static_cast<size_t>(row.count) >= c) columns[c - 1].push_back(row.first + static_cast<int>(c) - 1);
  }
  return columns;
}

// Offsets are 1-based: with letters "BC" and n 3, offset 5 falls in group 1 as number 2, giving
// C2. decode_offset() reverses this.
std::optional<ItemCoordinate> encode_offset(int64_t offset, std::string_view letters, int64_t n) {
  if (n < 1 || offset < 1) return std::nullopt;
  int64_t group = (offset - 1) / n;
  if (group >= static_cast<int64_t>(letters.size())) return std::nullopt;
  return ItemCoordinate{letters[static_cast<size_t>(group)], (offset - 1) % n + 1};
}

std::optional<int64_t> decode_offset(char letter, int64_t number, std::string_view letters, int64_t n) {
  size_t p = letters.find(letter);
  if (p == std::string_view::npos || number < 1 || number > n) return std::nullopt;
  // An offset past the largest integer is on no side either.
  const int64_t before = static_cast<int64_t>(p);
  // The first letter has nothing before it, so testing before > 0 also avoids a division by zero.
  if (before > 0 && n > (std::numeric_limits<int64_t>::max() - number) / before) return std::nullopt;
  return before * n + number;
}

std::optional<RowColumn> index_to_row_column(std::span<const RowSpan> rows, int64_t index) {
  for (size_t r = 0; r < rows.size(); ++r) {
    // Widening the count makes the sum 64-bit, so the end of a row cannot overflow int.
    if (rows[r].first <= index && index < rows[r].first + int64_t{rows[r].count})
      return RowColumn{static_cast<int>(r + 1), static_cast<int>(index - rows[r].first + 1)};
  }
  return std::nullopt;
}

std::optional<int64_t> coordinates_to_index(const CellCoordinate& cell, int64_t gps, int64_t n,
                                            std::span<const RowSpan> rows) {
  const SideLetters& side = letters_for(gps);
  if (cell.row.letter == cell.column.letter) return std::nullopt;
  // This pair of categories has its block in row group D under column C, so only that order names
  // a cell. With n 3, D1C1 is row 4, column 4, which is cell 28 + 4 - 1 = 31.
  if (gps == 3 && cell.row.letter == 'C' && cell.column.letter == 'D') return std::nullopt;
  std::optional<int64_t> r = decode_offset(cell.row.letter, cell.row.number, side.rows, n);
  std::optional<int64_t> c = decode_offset(cell.column.letter, cell.column.number, side.columns, n);
  if (!r || !c || *r > static_cast<int64_t>(rows.size())) return std::nullopt;
  const RowSpan& row = rows[static_cast<size_t>(*r - 1)];
  if (*c > row.count) return std::nullopt;
  return row.first + *c - 1;
}

std::string coordinate_text(const CellCoordinate& cell) {
  std::string out;
  out += cell.row.letter;
  out += std::to_string(cell.row.number);
  out += cell.column.letter;
  out += std::to_string(cell.column.number);
  return out;
}

// Elements are 0-based cell positions. Negative ones are skipped and ones past the last group add
// nothing, so the result can be shorter than the input. With three titles and n 3, element 20
// passes the 18 cells of group A, leaving 2 in group C: C1B3.
std::vector<std::string> solution_coordinates(std::span<const int64_t> solution, int64_t title_count,
                                              int64_t subtitle_count) {
  // These lookups come before the empty return, so an unsupported title count throws even when
  // there are no subtitles.
  const int64_t gps = groups_per_side(title_count);
  const SideLetters& side = letters_for(gps);
  const int64_t n = subtitle_count;
  check_side(gps, n);
  std::vector<std::string> out;
  if (n < 1) return out;
  out.reserve(solution.size());
  for (int64_t element : solution) {
    if (element < 0) continue;
    // Walk the row groups: group i holds n rows of (gps - i) * n cells each.
    int64_t k = element;
    for (int64_t i = 0; i < gps; ++i) {
      int64_t width = (gps - i) * n;
      if (k >= n * width) {
        k -= n * width;
        continue;
      }
      int64_t column = k % width;
      CellCoordinate cell{{side.rows[static_cast<size_t>(i)], k / width + 1},
                          {side.columns[static_cast<size_t>(column / n)], column % n + 1}};
      out.push_back(coordinate_text(cell));
      break;
    }
  }
  return out;
}

}  // namespace qz::dorv_board
