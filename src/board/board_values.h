// Board values as they cross to hosts: row and column tables, item and cell
// coordinates, cell states and hint records, turned into qz::Value and read
// back with clear errors.
//
// Every reader takes `what`, the prefix of its error messages
// ("dorv-board.coordinates->index: argument row table"), and throws
// qz::Error for a value of the wrong shape. Values that are well formed but
// name no cell (a letter that is not one character, a number off the board)
// are read as they are and give nothing later, never an error.

#ifndef QZ_BOARD_BOARD_VALUES_H_
#define QZ_BOARD_BOARD_VALUES_H_

#include <string>
#include <string_view>

#include "qz/dorv_board.h"
#include "qz/dorv_board_hints.h"
#include "qz/value.h"

namespace qz::dorv_board::detail {

Value to_value(const RowTable& rows);
Value to_value(const ColumnTable& columns);
Value to_value(const ItemCoordinate& item);
Value to_value(const dorv_board_hints::Hint& hint);
// A band record: the band's data fields {axis, group-index, n, total,
// line-letters}. Its operations stay inside the core; they follow from the
// data.
Value to_value(const dorv_board_hints::Band& band);

// The board that a band record belongs to, and the band's position in that
// board's make_bands() list.
struct BandKey {
  int gps = 0;
  int n = 0;
  size_t index = 0;
};
// A band record as to_value() gives it; fields that fit no band of a board
// with 3 or 4 categories and 0 to kMaxItems items throw "... is not a band
// of a board".
BandKey band_from(const Value& value, std::string_view what);

// A list of records {first, count}.
RowTable row_table_from(const Value& value, std::string_view what);
// A list of lists of cell indices.
ColumnTable column_table_from(const Value& value, std::string_view what);
// A list of one-letter texts, as the characters of one string.
std::string letters_from(const Value& value, std::string_view what);
// A letter as a character; a text of another length gives a character that
// is no letter.
char letter_from(const Value& value, std::string_view what);
// A record {letter, number}.
ItemCoordinate item_from(const Value& value, std::string_view what);
// A record {row, column} of two item coordinates.
CellCoordinate cell_from(const Value& value, std::string_view what);
// Cells: a cell string as it is, or a list of cell-state texts ("X", "O",
// anything else empty) turned into one.
std::string cells_from(const Value& value, std::string_view what);
// A list of integers.
std::vector<int64_t> integers_from(const Value& value, std::string_view what);
// Block options: n lists of slots, each slot 1 to n (n at most kMaxItems).
dorv_board_hints::BlockOptions block_options_from(const Value& value, int64_t n, std::string_view what);

}  // namespace qz::dorv_board::detail

#endif  // QZ_BOARD_BOARD_VALUES_H_
