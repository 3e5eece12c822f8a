// Conversions between board types and host values.

#include "board/board_values.h"

#include <limits>

#include "qz/error.h"

namespace qz::dorv_board::detail {
namespace {

// Turns board types into host Values and reads such Values back, throwing qz::Error when a shape
// is wrong. The readers are built in layers: list_of, field and integer_of check one kind each and
// end in fail, and the larger readers nest them. The same `what` is handed down through every
// layer, so an error deep inside a nested value still starts with the caller's prefix. The
// functions share no state.
[[noreturn]] void fail(std::string_view what, const std::string& problem) {
  throw Error(std::string(what) + " " + problem);
}

const List& list_of(const Value& value, std::string_view what) {
  if (!value.is_list()) fail(what, std::string("must be list, got ") + std::string(value.kind_name()));
  return value.as_list();
}

// The result refers into the record held by `value`, so it must not outlive it. Fields that nobody
// asks for are ignored.
const Value& field(const Value& value, std::string_view name, std::string_view what) {
  if (!value.is_record()) fail(what, std::string("must be record, got ") + std::string(value.kind_name()));
  const Value* v = value.as_record().find(name);
  if (v == nullptr) fail(what, "lacks " + std::string(name));
  return *v;
}

int64_t integer_of(const Value& value, std::string_view what) {
  if (!value.is_int()) fail(what, std::string("must be integer, got ") + std::string(value.number_kind_name()));
  return value.as_int();
}

// An integer that must fit a cell index.
int index_of(const Value& value, std::string_view what) {
  int64_t v = integer_of(value, what);
  // Checked while still 64 bits wide, since the cast below could turn a large number into a
  // different valid-looking index. Negative numbers pass: -5 is read as it is, 3000000000 throws.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    fail(what, "out of range: " + std::to_string(v));
  return static_cast<int>(v);
}

}  // namespace

Value to_value(const RowTable& rows) {
  List out;
  out.reserve(rows.size());
  for (const RowSpan& row : rows) out.push_back(Record{{"first", row.first}, {"count", row.count}});
  return out;
}

Value to_value(const ColumnTable& columns) {
  // Every slot starts as an empty list so that as_list() can be filled in place, and an empty
  // column stays in the output as an empty list.
  List out(columns.size(), Value(List()));
  for (size_t c = 0; c < columns.size(); ++c) out[c].as_list().assign(columns[c].begin(), columns[c].end());
  return out;
}

Value to_value(const ItemCoordinate& item) {
  return Record{{"letter", std::string(1, item.letter)}, {"number", item.number}};
}

Value to_value(const dorv_board_hints::Hint& hint) {
  return Record{{"reason", List(hint.reason.begin(), hint.reason.end())},
                {"conclusion", List(hint.conclusion.begin(), hint.conclusion.end())},
                {"message", hint.message},
                {"mark", hint.mark},
                {"technique", hint.technique}};
}

Value to_value(const dorv_board_hints::Band& band) {
  List letters;
  letters.reserve(band.line_letters.size());
  for (char letter : band.line_letters) letters.emplace_back(std::string(1, letter));
  Record r;
  // band_from compares against exactly these two texts, so both places must change together.
  r.set("axis", band.axis == dorv_board_hints::Axis::column ? "col" : "row");
  r.set("group-index", band.group_index);
  r.set("n", band.n);
  r.set("total", band.total);
  r.set("line-letters", std::move(letters));
  return r;
}

BandKey band_from(const Value& value, std::string_view what) {
  const Value& axis = field(value, "axis", what);
  int64_t group = integer_of(field(value, "group-index", what), what);
  int64_t n = integer_of(field(value, "n", what), what);
  int64_t total = integer_of(field(value, "total", what), what);
  std::string letters = letters_from(field(value, "line-letters", what), what);
  const bool column = axis.is_text() && axis.as_text() == "col";
  const bool row = axis.is_text() && axis.as_text() == "row";
  // The record has no field for the group count, so it is taken from the number of letters. The
  // order of the tests below matters: the count is known to be 2 or 3 before the letter functions
  // get it, and group and n are bounded before they are multiplied. With 3 letters, group 1 and n
  // 5, total must be (3 - 1) * 5 = 10.
  const int64_t gps = static_cast<int64_t>(letters.size());
  // A column band's lines run over the row letters, a row band's over the
  // column letters.
  const bool fits = (column || row) && (gps == 2 || gps == 3) &&
                    letters == (column ? row_letters(gps) : column_letters(gps)) && group >= 0 && group < gps &&
                    n >= 0 && n <= dorv_board_hints::kMaxItems && total == (gps - group) * n;
  if (!fits) fail(what, "is not a band of a board");
  // Column bands take positions 0 to gps - 1 and row bands follow them: with gps 3, column group 1
  // gives 1 and row group 1 gives 4.
  return {static_cast<int>(gps), static_cast<int>(n), static_cast<size_t>((row ? gps : 0) + group)};
}

RowTable row_table_from(const Value& value, std::string_view what) {
  RowTable rows;
  for (const Value& row : list_of(value, what))
    rows.push_back({index_of(field(row, "first", what), what), index_of(field(row, "count", what), what)});
  return rows;
}

ColumnTable column_table_from(const Value& value, std::string_view what) {
  ColumnTable columns;
  for (const Value& column : list_of(value, what)) {
    // Added before its cells are read, so an empty column keeps its place. The reference holds
    // because `columns` does not grow again until the next turn.
    std::vector<int>& out = columns.emplace_back();
    for (const Value& cell : list_of(column, what)) out.push_back(index_of(cell, what));
  }
  return columns;
}

std::string letters_from(const Value& value, std::string_view what) {
  std::string letters;
  for (const Value& letter : list_of(value, what)) {
    // The size test must come before the [0] access. A NUL is refused here because letter_from
    // uses it to mean "no letter".
    if (!letter.is_text() || letter.as_text().size() != 1 || letter.as_text()[0] == '\0')
      fail(what, "must be a list of one-letter texts");
    letters += letter.as_text()[0];
  }
  return letters;
}

char letter_from(const Value& value, std::string_view what) {
  if (!value.is_text()) fail(what, std::string("must be text, got ") + std::string(value.kind_name()));
  return value.as_text().size() == 1 ? value.as_text()[0] : '\0';
}

ItemCoordinate item_from(const Value& value, std::string_view what) {
  // Kept at 64 bits with no range check, so a number off the board passes through unchanged.
  int64_t number = integer_of(field(value, "number", what), what);
  return {letter_from(field(value, "letter", what), what), number};
}

CellCoordinate cell_from(const Value& value, std::string_view what) {
  return {item_from(field(value, "row", what), what), item_from(field(value, "column", what), what)};
}

std::string cells_from(const Value& value, std::string_view what) {
  // Neither the length nor the characters of a cell string are checked here.
  if (value.is_text()) return value.as_text();
  std::string cells;
  for (const Value& state : list_of(value, what)) {
    if (!state.is_text()) fail(what, "must be a cell string or a list of cell-state texts");
    // Each state adds exactly one character, which keeps positions aligned: "X", "", "O" becomes
    // "X_O".
    cells += state.as_text() == "X" ? 'X' : state.as_text() == "O" ? 'O' : '_';
  }
  return cells;
}

std::vector<int64_t> integers_from(const Value& value, std::string_view what) {
  std::vector<int64_t> out;
  for (const Value& v : list_of(value, what)) out.push_back(integer_of(v, what));
  return out;
}

dorv_board_hints::BlockOptions block_options_from(const Value& value, int64_t n, std::string_view what) {
  // Bounding n first also bounds the index into `options` below, since the list must have exactly
  // n entries.
  if (n < 0 || n > dorv_board_hints::kMaxItems) throw Error("unsupported subtitle count: " + std::to_string(n));
  const List& lines = list_of(value, what);
  if (static_cast<int64_t>(lines.size()) != n) fail(what, "must hold one list for each of the n lines");
  dorv_board_hints::BlockOptions options{};
  for (size_t l = 0; l < lines.size(); ++l) {
    for (const Value& slot : list_of(lines[l], what)) {
      int64_t s = integer_of(slot, what);
      // Slots count from 1 while lines count from 0. With n 5, slots 0 and 6 throw; the test runs
      // before the cast to int, so no large value can wrap into range.
      if (s < 1 || s > n) fail(what, "holds slot " + std::to_string(s) + ", not 1 to n");
      options[l].add(static_cast<int>(s));
    }
  }
  return options;
}

}  // namespace qz::dorv_board::detail
