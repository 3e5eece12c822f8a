// Host operations of dorv-board and dorv-board-hints.
//
// Each operation reads its arguments with the boundary's checks, calls the
// C++ operation of the same name and turns the result into a value: nothing
// is null, "two results" a list of two. Bands cross as their data fields
// and are rebuilt over their board's own row table when they come back. The
// building blocks that take operations as arguments (per-band, all-x?,
// elim-result, check-locked-tuple) stay inside the core.

#include <limits>

#include "board/board_values.h"
#include "host/json.h"
#include "host/binder.h"
#include "qz/dorv_board.h"
#include "qz/dorv_board_hints.h"
#include "qz/error.h"

namespace qz::host {

namespace board = qz::dorv_board;
namespace hints = qz::dorv_board_hints;
using board::detail::BandKey;

// The title count of groups-per-side and its kin, whose checks are
// assertions. A value that is not an integer is named in its JSON form, so
// that 3.0 or "3" is not mistaken for 3.
struct TitleCount {
  int64_t value;
};

template <>
struct ArgReader<TitleCount> {
  using Stored = TitleCount;
  static Stored read(Args& a, size_t i, std::string_view name) {
    const Value& v = a.required(i, name);
    if (!v.is_int()) throw Error("invalid title count: " + to_json(v).dump());
    return {v.as_int()};
  }
  static Stored pass(Stored s) { return s; }
};

// Board values read from their host form, their errors prefixed by the
// argument ("OP: argument row table ...").
template <typename T, T (*Parse)(const Value&, std::string_view)>
struct Parsed {
  using Stored = T;
  static Stored read(Args& a, size_t i, std::string_view name) { return Parse(a.required(i, name), a.prefix(name)); }
  static const Stored& pass(const Stored& s) { return s; }
};

template <>
struct ArgReader<board::RowTable> : Parsed<board::RowTable, board::detail::row_table_from> {};
template <>
struct ArgReader<board::ColumnTable> : Parsed<board::ColumnTable, board::detail::column_table_from> {};
template <>
struct ArgReader<board::CellCoordinate> : Parsed<board::CellCoordinate, board::detail::cell_from> {};
template <>
struct ArgReader<std::vector<int64_t>> : Parsed<std::vector<int64_t>, board::detail::integers_from> {};
template <>
struct ArgReader<BandKey> : Parsed<BandKey, board::detail::band_from> {};

// Board results in their host form.
template <typename T>
struct BoardValue {
  static Value write(const T& v) { return board::detail::to_value(v); }
};
template <>
struct ResultWriter<board::RowTable> : BoardValue<board::RowTable> {};
template <>
struct ResultWriter<board::ColumnTable> : BoardValue<board::ColumnTable> {};
template <>
struct ResultWriter<board::ItemCoordinate> : BoardValue<board::ItemCoordinate> {};
template <>
struct ResultWriter<hints::Hint> : BoardValue<hints::Hint> {};
template <>
struct ResultWriter<board::RowColumn> {
  static Value write(const board::RowColumn& rc) { return List{rc.row, rc.column}; }
};

// A board's cells: a cell text or a list of "X", "O", "_".
template <>
struct ArgReader<hints::Cells> {
  using Stored = std::string;
  static Stored read(Args& a, size_t i, std::string_view name) {
    return board::detail::cells_from(a.required(i, name), a.prefix(name));
  }
  static hints::Cells pass(const Stored& s) { return hints::Cells(s); }
};

namespace {

using board::detail::to_value;

template <typename T>
Value or_null(const std::optional<T>& v) {
  return v ? Value(*v) : Value();
}

Value hint_value(const std::optional<hints::Hint>& hint) { return hint ? to_value(*hint) : Value(); }

// gps and n for the building blocks that take them as plain ints: gps must
// have letters and n at most kMaxItems items (below 1 means no cells).
std::pair<int, int> solver_size(Args& a, size_t gps_at, size_t n_at) {
  int64_t gps = a.integer(gps_at, "gps");
  int64_t n = a.integer(n_at, "n");
  board::row_letters(gps);
  if (n > hints::kMaxItems) throw Error("unsupported subtitle count: " + std::to_string(n));
  return {static_cast<int>(gps), static_cast<int>(std::max<int64_t>(n, 0))};
}

board::RowTable rows_at(Args& a, size_t i) {
  return board::detail::row_table_from(a.required(i, "row table"), a.prefix("row table"));
}
board::ColumnTable columns_at(Args& a, size_t i) {
  return board::detail::column_table_from(a.required(i, "column table"), a.prefix("column table"));
}
std::string cells_at(Args& a, size_t i) {
  return board::detail::cells_from(a.required(i, "cells"), a.prefix("cells"));
}
board::ItemCoordinate item_at(Args& a, size_t i, std::string_view name) {
  return board::detail::item_from(a.required(i, name), a.prefix(name));
}

// The bands of one board, over the board's own row table. Bands view the
// table, so a HostBoard stays where it was made.
class HostBoard {
 public:
  HostBoard(int gps, int n)
      : gps_(gps), n_(n), rows_(board::cell_indices_for_rows(gps, n)), bands_(hints::make_bands(gps, n, rows_)) {}
  HostBoard(const HostBoard&) = delete;
  HostBoard& operator=(const HostBoard&) = delete;

  int gps() const { return gps_; }
  int n() const { return n_; }
  std::span<const board::RowSpan> rows() const { return rows_; }
  const hints::Bands& bands() const { return bands_; }
  const hints::Band& band(const board::detail::BandKey& key) const { return bands_.items[key.index]; }

 private:
  int gps_, n_;
  board::RowTable rows_;
  hints::Bands bands_;
};

board::detail::BandKey band_key_at(Args& a, size_t i, std::string_view name) {
  return board::detail::band_from(a.required(i, name), a.prefix(name));
}

// The band at position i, its gps and n those at gps_at and n_at, and the
// row table at rows_at the board's own.
board::detail::BandKey band_on_board(Args& a, size_t i, std::string_view name, size_t gps_at, size_t n_at,
                                     size_t rows_at_i) {
  board::detail::BandKey key = band_key_at(a, i, name);
  auto [gps, n] = solver_size(a, gps_at, n_at);
  hints::check_row_table(gps, n, rows_at(a, rows_at_i));
  if (key.gps != gps || key.n != n) throw Error(a.prefix(name) + " does not fit the board");
  return key;
}

Value letters_value(std::string_view letters) {
  List out(letters.size(), Value(""));
  for (size_t i = 0; i < letters.size(); ++i) out[i] = Value(letters.substr(i, 1));
  return out;
}

void add_board_ops(Registry& r) {
  using board::RowTable;
  r.bind("dorv-board.groups-per-side", [](TitleCount t) { return board::groups_per_side(t.value); }, "title count");
  r.bind("dorv-board.row-letters", [](int64_t gps) { return letters_value(board::row_letters(gps)); }, "gps");
  r.bind("dorv-board.column-letters", [](int64_t gps) { return letters_value(board::column_letters(gps)); }, "gps");
  r.bind("dorv-board.cell-indices-for-rows", board::cell_indices_for_rows, "gps", "n");
  r.bind("dorv-board.cell-indices-for-columns", board::cell_indices_for_columns, "gps", "n");
  // The letters are checked before the numbers.
  r.add("dorv-board.encode-offset", [](Args& a) -> Value {
    std::string letters = board::detail::letters_from(a.required(1, "letters"), a.prefix("letters"));
    int64_t offset = a.integer(0, "offset"), n = a.integer(2, "n");
    return bind_detail::to_result(a.session(), board::encode_offset(offset, letters, n));
  });
  r.add("dorv-board.decode-offset", [](Args& a) -> Value {
    char letter = board::detail::letter_from(a.required(0, "letter"), a.prefix("letter"));
    std::string letters = board::detail::letters_from(a.required(2, "letters"), a.prefix("letters"));
    int64_t number = a.integer(1, "number"), n = a.integer(3, "n");
    return or_null(board::decode_offset(letter, number, letters, n));
  });
  r.bind("dorv-board.index->row-column", board::index_to_row_column, "row table", "cell index");
  r.bind("dorv-board.coordinates->index", board::coordinates_to_index, "cell coordinate", "gps", "n", "row table");
  r.bind("dorv-board.solution-coordinates",
         [](std::span<const int64_t> solution, TitleCount titles, int64_t n) {
           return board::solution_coordinates(solution, titles.value, n);
         }, "solution", "title count", "subtitle count");
}

using Technique = std::optional<hints::Hint> (*)(int64_t, int64_t, const board::RowTable&, const board::ColumnTable&,
                                                 const hints::Cells&);

struct NamedTechnique {
  const char* name;
  Technique run;
};

constexpr NamedTechnique kTechniques[] = {
    {"dorv-board-hints.missing-true", hints::missing_true},
    {"dorv-board-hints.transposition", hints::transposition},
    {"dorv-board-hints.cross-elimination", hints::cross_elimination},
    {"dorv-board-hints.skewed-cross-elimination", hints::skewed_cross_elimination},
    {"dorv-board-hints.pseudo-true-pair", hints::pseudo_true_pair},
    {"dorv-board-hints.locked-triple", hints::locked_triple},
    {"dorv-board-hints.locked-quad", hints::locked_quad},
};

Value locked_set_value(const std::optional<hints::LockedSet>& set) {
  if (!set) return Value();
  std::vector<int> lines = set->lines.to_vector(), slots = set->slots.to_vector();
  return List{List(lines.begin(), lines.end()), List(slots.begin(), slots.end())};
}

void add_hint_ops(Registry& r) {
  r.bind("dorv-board-hints.suggest-move",
         [](TitleCount titles, int64_t n, std::string_view cells) { return hints::suggest_move(titles.value, n, cells); },
         "title count", "subtitle count", "cell string");
  r.bind("dorv-board-hints.deep-hint",
         [](TitleCount t, int64_t n, std::string_view cells) { return hints::deep_hint(t.value, n, cells); },
         "title count", "subtitle count", "cell string");
  r.bind("dorv-board-hints.find-hint", hints::find_hint, "gps", "n", "cells");
  for (const NamedTechnique& t : kTechniques) r.add(t.name, bound(t.run, "gps", "n", "row table", "column table", "cells"));
  // The whole transposition check is the transposition technique itself.
  r.bind("dorv-board-hints.check-transposition",
         [](const board::RowTable& rows, const board::ColumnTable& columns, int64_t gps, int64_t n,
            const hints::Cells& cells) { return hints::transposition(gps, n, rows, columns, cells); },
         "row table", "column table", "gps", "n", "cells");
  r.add("dorv-board-hints.scan-axis", [](Args& a) -> Value {
    board::ColumnTable lines = board::detail::column_table_from(a.required(0, "lines"), a.prefix("lines"));
    std::string letters = board::detail::letters_from(a.required(1, "letters"), a.prefix("letters"));
    auto [gps, n] = solver_size(a, 2, 3);
    board::RowTable rows = rows_at(a, 4);
    std::string cells = cells_at(a, 5);
    return hint_value(hints::scan_axis(lines, letters, gps, n, rows, hints::Cells(cells)));
  });
  r.add("dorv-board-hints.transposition-result", [](Args& a) -> Value {
    int64_t outer = a.integer(0, "outer cell"), inner = a.integer(1, "inner cell");
    board::ItemCoordinate first = item_at(a, 2, "item coordinate a"), second = item_at(a, 3, "item coordinate b");
    bool inner_true = a.boolean(4, "inner true?");
    auto [gps, n] = solver_size(a, 5, 6);
    board::RowTable rows = rows_at(a, 7);
    std::string cells = cells_at(a, 8);
    auto fits = [](int64_t c) { return c >= std::numeric_limits<int>::min() && c <= std::numeric_limits<int>::max(); };
    if (!fits(outer) || !fits(inner)) throw Error(a.prefix("outer cell") + " out of range");
    return hint_value(hints::transposition_result(static_cast<int>(outer), static_cast<int>(inner), first, second,
                                                  inner_true, gps, n, rows, hints::Cells(cells)));
  });
  r.add("dorv-board-hints.try-empty", [](Args& a) -> Value {
    board::CellCoordinate cell = board::detail::cell_from(a.required(0, "cell coordinate"), a.prefix("cell coordinate"));
    auto [gps, n] = solver_size(a, 1, 2);
    board::RowTable rows = rows_at(a, 3);
    std::string cells = cells_at(a, 4);
    return or_null(hints::try_empty(cell, gps, n, rows, hints::Cells(cells)));
  });
  r.add("dorv-board-hints.try-both", [](Args& a) -> Value {
    board::ItemCoordinate first = item_at(a, 0, "item coordinate a"), second = item_at(a, 1, "item coordinate b");
    auto [gps, n] = solver_size(a, 2, 3);
    board::RowTable rows = rows_at(a, 4);
    std::string cells = cells_at(a, 5);
    return or_null(hints::try_both(first, second, gps, n, rows, hints::Cells(cells)));
  });
  r.add("dorv-board-hints.make-bands", [](Args& a) -> Value {
    auto [gps, n] = solver_size(a, 0, 1);
    hints::check_row_table(gps, n, rows_at(a, 2));
    hints::check_column_table(gps, n, columns_at(a, 3));
    HostBoard board(gps, n);
    List out;
    for (const hints::Band& band : board.bands()) out.push_back(to_value(band));
    return out;
  });
  r.bind("dorv-board-hints.remaining", [](const BandKey& key, int64_t line, const hints::Cells& cells) -> Value {
    if (key.n < 1) return Value();  // a board without cells
    HostBoard board(key.gps, key.n);
    const hints::Band& band = board.band(key);
    if (line < 1 || line > band.total) return Value();
    std::optional<hints::SlotSet> rem = hints::remaining(band, static_cast<int>(line), cells);
    if (!rem) return Value();
    std::vector<int> slots = rem->to_vector();
    // The option list and the option set, the set as its ascending list.
    return List{List(slots.begin(), slots.end()), List(slots.begin(), slots.end())};
  }, "band", "line", "cells");
  // The checks that need nothing but the band and the cells.
  using BandCheck = std::optional<hints::Hint> (*)(const hints::Band&, const hints::Cells&);
  const std::pair<const char*, BandCheck> band_checks[] = {
      {"dorv-board-hints.check-missing-true", hints::check_missing_true},
      {"dorv-board-hints.check-pseudo-pair", hints::check_pseudo_pair},
  };
  for (const auto& [name, check] : band_checks) {
    r.add(name, bound([check = check](const BandKey& key, const hints::Cells& cells) -> Value {
      if (key.n < 1) return Value();  // a board without cells
      HostBoard board(key.gps, key.n);
      return hint_value(check(board.band(key), cells));
    }, "band", "cells"));
  }
  r.add("dorv-board-hints.check-cross-elim", [](Args& a) -> Value {
    board::detail::BandKey key = band_on_board(a, 0, "band", 1, 2, 3);
    std::string cells = cells_at(a, 4);
    if (key.n < 1) return Value();  // a board without cells
    HostBoard board(key.gps, key.n);
    return hint_value(hints::check_cross_elim(board.band(key), board.gps(), board.n(), board.rows(),
                                              hints::Cells(cells)));
  });
  r.add("dorv-board-hints.check-skewed", [](Args& a) -> Value {
    board::detail::BandKey key = band_on_board(a, 0, "source band", 2, 3, 4);
    std::string cells = cells_at(a, 5);
    // The target bands in the order given, each a band of the same board.
    std::vector<board::detail::BandKey> keys;
    for (const Value& v : a.list(1, "bands")) {
      keys.push_back(board::detail::band_from(v, a.prefix("bands")));
      if (keys.back().gps != key.gps || keys.back().n != key.n)
        throw Error(a.prefix("bands") + " does not fit the board");
    }
    if (key.n < 1) return Value();  // a board without cells
    HostBoard board(key.gps, key.n);
    std::vector<hints::Band> targets;
    for (const board::detail::BandKey& target : keys) targets.push_back(board.band(target));
    return hint_value(
        hints::check_skewed(board.band(key), targets, board.gps(), board.n(), board.rows(), hints::Cells(cells)));
  });
  r.add("dorv-board-hints.find-locked-pair", [](Args& a) -> Value {
    int64_t n = a.integer(1, "n");
    hints::BlockOptions options =
        board::detail::block_options_from(a.required(0, "block options"), n, a.prefix("block options"));
    std::optional<hints::LockedPair> pair = hints::find_locked_pair(options, static_cast<int>(n));
    return pair ? Value(List{pair->line_a, pair->line_b, pair->slot_1, pair->slot_2}) : Value();
  });
  r.add("dorv-board-hints.find-locked-triple", [](Args& a) -> Value {
    int64_t n = a.integer(1, "n");
    hints::BlockOptions options =
        board::detail::block_options_from(a.required(0, "block options"), n, a.prefix("block options"));
    return locked_set_value(hints::find_locked_triple(options, static_cast<int>(n)));
  });
  r.add("dorv-board-hints.find-locked-quad", [](Args& a) -> Value {
    int64_t n = a.integer(1, "n");
    hints::BlockOptions options =
        board::detail::block_options_from(a.required(0, "block options"), n, a.prefix("block options"));
    return locked_set_value(hints::find_locked_quad(options, static_cast<int>(n)));
  });
  r.bind("dorv-board-hints.slots-union", hints::slots_union, "list a", "list b");
}

}  // namespace

void register_board_ops(Registry& r) {
  add_board_ops(r);
  add_hint_ops(r);
}

}  // namespace qz::host
