// dorv_board: the layout of a grid deduction board.
//
// A board pairs the items of three or four categories. Every pair of
// categories has one n x n block; the blocks form a staircase whose first row
// of blocks spans the full width and whose every further row of blocks is one
// block shorter. Categories are named by letters: down the left side "A","C"
// (three categories) or "A","D","C" (four), along the top "B","C" or
// "B","C","D". The number of categories along one side is gps ("groups per
// side", the title count minus 1).
//
// Cells are numbered from 1, row by row from the top, left to right; every
// row starts at board column 1. Stored solutions and the solver's answers to
// hosts use the same order counted from 0.
//
// Everything here is pure computation over its arguments: no state, no
// storage. Lookups of a coordinate, letter, number or index that names no
// cell give nullopt, never an error.

#ifndef QZ_DORV_BOARD_H_
#define QZ_DORV_BOARD_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qz::dorv_board {

// One board row: its first cell index and its number of cells.
struct RowSpan {
  int first = 0;
  int count = 0;
  bool operator==(const RowSpan&) const = default;
};

// Rows 1 to gps*n in order (entry r - 1 is board row r).
using RowTable = std::vector<RowSpan>;
// Columns 1 to gps*n in order; each entry lists the column's cell indices
// from the top row down.
using ColumnTable = std::vector<std::vector<int>>;

// An item of one category: its letter ('A' to 'D') and its number (1 to n).
struct ItemCoordinate {
  char letter = 0;
  int64_t number = 0;
  bool operator==(const ItemCoordinate&) const = default;
};

// The cell where a row item and a column item cross. Each item must be given
// on its own side: `row` over the row letters, `column` over the column
// letters.
struct CellCoordinate {
  ItemCoordinate row;
  ItemCoordinate column;
  bool operator==(const CellCoordinate&) const = default;
};

// A board position: row and column, both counted from 1.
struct RowColumn {
  int row = 0;
  int column = 0;
  bool operator==(const RowColumn&) const = default;
};

// The title count minus 1. A title count below 2 is a programming error and
// throws qz::Error "invalid title count: N".
int64_t groups_per_side(int64_t title_count);

// The letters down the left side, top to bottom ("AC" or "ADC"), and along
// the top, left to right ("BC" or "BCD"); each character is one letter. Any
// gps other than 2 or 3 throws "unsupported groups-per-side: GPS".
std::string_view row_letters(int64_t gps);
std::string_view column_letters(int64_t gps);

// The row table and the column table of a board. They do not test gps; a gps
// or n below 1 gives empty tables. A board whose side (gps * n) exceeds
// kMaxSide throws "board too large: ..." rather than exhaust memory.
inline constexpr int64_t kMaxSide = 4096;
RowTable cell_indices_for_rows(int64_t gps, int64_t n);
ColumnTable cell_indices_for_columns(int64_t gps, int64_t n);

// The item at a 1-based offset along one side (1 to letters.size() * n),
// running through the side's categories in letter order; nullopt for an
// offset outside the side or an n below 1.
std::optional<ItemCoordinate> encode_offset(int64_t offset, std::string_view letters, int64_t n);

// The 1-based offset of an item along one side; nullopt when the letter is not
// among the letters, the number is outside 1 to n, or the offset would not
// fit an int64_t.
std::optional<int64_t> decode_offset(char letter, int64_t number, std::string_view letters, int64_t n);

// The row and column of a 1-based cell index; nullopt when no row holds it.
std::optional<RowColumn> index_to_row_column(std::span<const RowSpan> rows, int64_t index);

// The 1-based cell index where a row item and a column item cross; nullopt
// when the two letters are equal, for row C with column D on a four-category
// board, or when either item or their crossing is not on the board. An
// unsupported gps throws as row_letters() does.
std::optional<int64_t> coordinates_to_index(const CellCoordinate& cell, int64_t gps, int64_t n,
                                            std::span<const RowSpan> rows);

// The text that names a cell: row letter, row number, column letter, column
// number ("A2C3", "A10B12").
std::string coordinate_text(const CellCoordinate& cell);

// The solution coordinates of a stored solution (0-based cell indices), in
// the solution's order. Elements that name no cell (below 0, or at or beyond
// the board's cell count) are left out, so the result may be shorter. Throws
// "unsupported groups-per-side: GPS" unless the title count is 3 or 4.
std::vector<std::string> solution_coordinates(std::span<const int64_t> solution, int64_t title_count,
                                              int64_t subtitle_count);

}  // namespace qz::dorv_board

#endif  // QZ_DORV_BOARD_H_
