// Host operations of dorv-board and dorv-board-hints.
//
// Each operation reads its arguments with the boundary's checks, calls the
// C++ operation of the same name and turns the result into a value: nothing
// is null, "two results" a list of two. Bands cross as their data fields
// and are rebuilt over their board's own row table when they come back. The
// building blocks that take operations as arguments (per-band, all-x?,
// elim-result, check-locked-tuple) stay inside the core.
//
// The board's arguments have forms of their own, below: the board's size
// (gps and n, read together), the board (its size and its own row table),
// letters, item and cell coordinates, cell indices and cells.

#include <limits>

#include "board/board_values.h"
#include "board/techniques.h"
#include "host/binder.h"
#include "host/json.h"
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
    if (!v.is_int()) {
      Error e("invalid title count: " + to_json(v).dump());
      Args::blame(e, name, v);
      throw e;
    }
    return {v.as_int()};
  }
  static Stored pass(Stored s) { return s; }
  static ArgType arg_type() { return {"integer"}; }
};

// The schema's types of the board's values.
inline constexpr char kRowTableType[] = "list<row-span>";
inline constexpr char kColumnTableType[] = "list<list<integer>>";
inline constexpr char kCellType[] = "cell-coordinate";
inline constexpr char kItemType[] = "item-coordinate";
inline constexpr char kIntegersType[] = "list<integer>";
inline constexpr char kBandType[] = "band";
inline constexpr char kLettersType[] = "list<text>";
// A cell text, or a list of "X", "O" and "_".
inline constexpr char kCellsType[] = "any";

// Board values read from their host form, their errors prefixed by the
// argument ("OP: argument row table ...").
template <typename T, T (*Parse)(const Value&, std::string_view), const char* Notation>
struct Parsed {
  using Stored = T;
  static Stored read(Args& a, size_t i, std::string_view name) {
    const Value& v = a.required(i, name);
    try {
      return Parse(v, a.prefix(name));
    } catch (Error& e) {
      Args::blame(e, name, v);
      throw;
    }
  }
  static const Stored& pass(const Stored& s) { return s; }
  static ArgType arg_type() { return {Notation}; }
};


template <>
struct ArgReader<board::RowTable> : Parsed<board::RowTable, board::detail::row_table_from, kRowTableType> {};
template <>
struct ArgReader<board::ColumnTable>
    : Parsed<board::ColumnTable, board::detail::column_table_from, kColumnTableType> {};
template <>
struct ArgReader<board::CellCoordinate> : Parsed<board::CellCoordinate, board::detail::cell_from, kCellType> {};
template <>
struct ArgReader<board::ItemCoordinate> : Parsed<board::ItemCoordinate, board::detail::item_from, kItemType> {};
template <>
struct ArgReader<std::vector<int64_t>>
    : Parsed<std::vector<int64_t>, board::detail::integers_from, kIntegersType> {};
template <>
struct ArgReader<BandKey> : Parsed<BandKey, board::detail::band_from, kBandType> {};

// A list of one-letter texts; the function gets them as one string_view.
struct Letters {
  std::string text;
};

template <>
struct ArgReader<Letters> {
  using Stored = std::string;
  static Stored read(Args& a, size_t i, std::string_view name) {
    return Parsed<std::string, board::detail::letters_from, kLettersType>::read(a, i, name);
  }
  static Letters pass(const Stored& s) { return {s}; }
  static std::tuple<std::string_view> parts(const Stored& s) { return {s}; }
  static ArgType arg_type() { return {"list<text>"}; }
};

// A board's cells: a cell text or a list of "X", "O", "_".
template <>
struct ArgReader<hints::Cells> {
  using Stored = std::string;
  static Stored read(Args& a, size_t i, std::string_view name) {
    return Parsed<std::string, board::detail::cells_from, kCellsType>::read(a, i, name);
  }
  static hints::Cells pass(const Stored& s) { return hints::Cells(s); }
  // A cell text, or a list of "X", "O" and "_".
  static ArgType arg_type() { return {"any"}; }
};

// The board's size for the building blocks, which take gps and n as plain
// ints: two arguments, both integers; then gps must have letters and n be
// at most kMaxItems items (below 1 means no cells, and reads as 0).
struct BoardSize {
  int gps = 0;
  int n = 0;
};

template <>
struct ArgReader<BoardSize> {
  static constexpr size_t width = 2;
  using Stored = BoardSize;
  static Stored read(Args& a, size_t i, std::span<const std::string_view, 2> names) {
    int64_t gps = a.integer(i, names[0]);
    int64_t n = a.integer(i + 1, names[1]);
    try {
      board::row_letters(gps);
    } catch (Error& e) {
      Args::blame(e, names[0], a.at(i));
      throw;
    }
    if (n > hints::kMaxItems) {
      Error e("unsupported subtitle count: " + std::to_string(n));
      Args::blame(e, names[1], a.at(i + 1));
      throw e;
    }
    return {static_cast<int>(gps), static_cast<int>(std::max<int64_t>(n, 0))};
  }
  static const Stored& pass(const Stored& s) { return s; }
  static std::tuple<int, int> parts(const Stored& s) { return {s.gps, s.n}; }
  static std::array<ArgType, 2> arg_types() { return {ArgType("integer"), ArgType("integer")}; }
};

// A cell index given as an integer, which must fit an int. Its range is
// checked after every other argument is read, as the boundary has always
// answered.
struct CellIndex {};

template <>
struct ArgReader<CellIndex> {
  struct Stored {
    int64_t index;
    std::string prefix;
    std::string name;
  };
  static Stored read(Args& a, size_t i, std::string_view name) {
    return {a.integer(i, name), a.prefix(name), std::string(name)};
  }
  static CellIndex pass(const Stored&) { return {}; }
  static ArgType arg_type() { return {"integer"}; }
  static std::tuple<int> parts(const Stored& s) {
    if (s.index < std::numeric_limits<int>::min() || s.index > std::numeric_limits<int>::max()) {
      Error e(s.prefix + " out of range");
      Args::blame(e, s.name, Value(s.index));
      throw e;
    }
    return {static_cast<int>(s.index)};
  }
};

namespace {

using board::detail::to_value;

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
  const hints::Band& band(const BandKey& key) const { return bands_.items[key.index]; }

 private:
  int gps_, n_;
  board::RowTable rows_;
  hints::Bands bands_;
};

}  // namespace

// The board: its size (gps, n) and a row table that must be the board's
// own, checked as soon as it is read.
template <>
struct ArgReader<HostBoard> {
  static constexpr size_t width = 3;
  using Stored = std::unique_ptr<const HostBoard>;
  static Stored read(Args& a, size_t i, std::span<const std::string_view, 3> names) {
    BoardSize size = ArgReader<BoardSize>::read(a, i, names.first<2>());
    board::RowTable rows = ArgReader<board::RowTable>::read(a, i + 2, names[2]);
    try {
      hints::check_row_table(size.gps, size.n, rows);
    } catch (Error& e) {
      Args::blame(e, names[2], a.at(i + 2));
      throw;
    }
    return std::make_unique<const HostBoard>(size.gps, size.n);
  }
  static const HostBoard& pass(const Stored& s) { return *s; }
  static std::array<ArgType, 3> arg_types() { return {ArgType("integer"), ArgType("integer"), ArgType(kRowTableType)}; }
};

// Board results in their host form.
template <typename T, const char* Notation>
struct BoardValue {
  static Value write(const T& v) { return board::detail::to_value(v); }
  static Type type() { return parse_type(Notation); }
};
inline constexpr char kHintType[] = "hint";
template <>
struct ResultWriter<board::RowTable> : BoardValue<board::RowTable, kRowTableType> {};
template <>
struct ResultWriter<board::ColumnTable> : BoardValue<board::ColumnTable, kColumnTableType> {};
template <>
struct ResultWriter<board::ItemCoordinate> : BoardValue<board::ItemCoordinate, kItemType> {};
template <>
struct ResultWriter<hints::Hint> : BoardValue<hints::Hint, kHintType> {};
template <>
struct ResultWriter<board::RowColumn> {
  static Value write(const board::RowColumn& rc) { return List{rc.row, rc.column}; }
  static Type type() { return parse_type("tuple<integer, integer>"); }
};
// A board's bands, each as its data fields.
template <>
struct ResultWriter<hints::Bands> {
  static Value write(const hints::Bands& bands) {
    List out;
    for (const hints::Band& band : bands) out.push_back(to_value(band));
    return out;
  }
  static Type type() { return parse_type("list<band>"); }
};
// A locked pair as [line a, line b, slot 1, slot 2].
template <>
struct ResultWriter<hints::LockedPair> {
  static Value write(const hints::LockedPair& p) { return List{p.line_a, p.line_b, p.slot_1, p.slot_2}; }
  static Type type() { return parse_type("tuple<integer, integer, integer, integer>"); }
};
// A locked triple or quad as [lines, slots], each ascending.
template <>
struct ResultWriter<hints::LockedSet> {
  static Type type() { return parse_type("tuple<list<integer>, list<integer>>"); }
  static Value write(const hints::LockedSet& set) {
    std::vector<int> lines = set.lines.to_vector(), slots = set.slots.to_vector();
    return List{List(lines.begin(), lines.end()), List(slots.begin(), slots.end())};
  }
};

namespace {

Value hint_value(const std::optional<hints::Hint>& hint) { return hint ? to_value(*hint) : Value(); }

// A band and the board it must belong to.
struct BandOnBoard {
  BandKey key;
  std::unique_ptr<const HostBoard> board;
};

// The band at position i, on the board whose size and row table follow at
// `board_at`; a band of another board raises "... does not fit the board".
BandOnBoard band_on_board(Args& a, size_t i, std::string_view name, size_t board_at) {
  BandOnBoard out{read_arg<BandKey>(a, i, name), read_arg<HostBoard>(a, board_at, "gps", "n", "row table")};
  if (out.key.gps != out.board->gps() || out.key.n != out.board->n()) {
    Error e(a.prefix(name) + " does not fit the board");
    Args::blame(e, name, a.at(i));
    throw e;
  }
  return out;
}

Value letters_value(std::string_view letters) {
  List out(letters.size(), Value(""));
  for (size_t i = 0; i < letters.size(); ++i) out[i] = Value(letters.substr(i, 1));
  return out;
}

using protocol::shape::Shape;

constexpr Shape<2> kRowSpan{"row-span", "a board row of the row table",
                            {{{"first", "integer", "its first cell, 1-based"}, {"count", "integer", "its cells"}}}};
constexpr Shape<2> kItemCoordinate{"item-coordinate", "an item of a category",
                                   {{{"letter", "text", "the category's letter, A to D"},
                                     {"number", "integer", "the item, from 1"}}}};
constexpr Shape<2> kCellCoordinate{"cell-coordinate", "a cell, by the items of its row and column",
                                   {{{"row", "item-coordinate", "the row's item"},
                                     {"column", "item-coordinate", "the column's item"}}}};
constexpr Shape<5> kBand{"band", "the blocks that share one category on one side of the board",
                         {{{"axis", "text", "col for a column band, row for a row band"},
                           {"group-index", "integer", "the band's own category group, from 0"},
                           {"n", "integer", "items per category"},
                           {"total", "integer", "the number of its lines"},
                           {"line-letters", "list<text>", "the letters of the other side"}}}};
// The hint record; `mark` and `technique` say what to mark and how it was found.
constexpr Shape<5> kHint{
    "hint", "a smart hint: the next logical deduction on the board",
    {{{"reason", "list<integer>", "the cells whose marks justify it, shown in green"},
      {"conclusion", "list<integer>", "the cells it decides, all empty; shown highlighted"},
      {"message", "text", "the explanation, in English"},
      {"mark", "boolean", "true to mark the conclusion cells TRUE, false for FALSE", protocol::shape::kOptional},
      {"technique", "text", "the technique that found it", protocol::shape::kOptional}}}};

void add_board_ops(Registry& r) {
  for (protocol::shape::ShapeRef record :
       {protocol::shape::ShapeRef(kRowSpan), protocol::shape::ShapeRef(kItemCoordinate),
        protocol::shape::ShapeRef(kCellCoordinate), protocol::shape::ShapeRef(kBand), protocol::shape::ShapeRef(kHint)})
    r.record(record);
  r.bind("dorv-board.groups-per-side", [](TitleCount t) { return board::groups_per_side(t.value); }, "title count")
      .doc("category groups per side: the title count less one")
      .blames("invalid title count", "title count")
      .blames("unsupported groups-per-side", "title count");
  r.bind("dorv-board.row-letters", [](int64_t gps) { return letters_value(board::row_letters(gps)); }, "gps")
      .doc("the row categories' letters, top to bottom")
      .returns("list<text>")
      .blames("unsupported groups-per-side", "gps");
  r.bind("dorv-board.column-letters", [](int64_t gps) { return letters_value(board::column_letters(gps)); }, "gps")
      .doc("the column categories' letters, left to right")
      .returns("list<text>")
      .blames("unsupported groups-per-side", "gps");
  r.bind("dorv-board.cell-indices-for-rows", board::cell_indices_for_rows, "gps", "n")
      .doc("the row table: each board row's first cell and count")
      .blames("unsupported groups-per-side", "gps")
      .blames("unsupported subtitle count", "n")
      .blames("board too large", "n");
  r.bind("dorv-board.cell-indices-for-columns", board::cell_indices_for_columns, "gps", "n")
      .doc("the column table: each board column's cells, top to bottom")
      .blames("unsupported groups-per-side", "gps")
      .blames("unsupported subtitle count", "n")
      .blames("board too large", "n");
  // Adapter, a check out of argument order: the letters are checked before
  // the numbers on either side of them.
  r.add("dorv-board.encode-offset", [](Args& a) -> Value {
    std::string letters = read_arg<Letters>(a, 1, "letters");
    int64_t offset = a.integer(0, "offset"), n = a.integer(2, "n");
    return bind_detail::to_result(a.session(), board::encode_offset(offset, letters, n));
  })
      .doc("the item at an offset over letters, or null")
      .takes({{"offset", "integer"}, {"letters", "list<text>"}, {"n", "integer"}})
      .returns("item-coordinate?");
  // Adapter, a check out of argument order: the letters are checked before
  // the number in front of them.
  r.add("dorv-board.decode-offset", [](Args& a) -> Value {
    char letter = 0;
    try {
      letter = board::detail::letter_from(a.required(0, "letter"), a.prefix("letter"));
    } catch (Error& e) {
      if (!e.fields().has("argument")) Args::blame(e, "letter", a.at(0));
      throw;
    }
    std::string letters = read_arg<Letters>(a, 2, "letters");
    int64_t number = a.integer(1, "number"), n = a.integer(3, "n");
    return Value(board::decode_offset(letter, number, letters, n));
  })
      .doc("the offset of an item over letters, or null")
      .takes({{"letter", "text"}, {"number", "integer"}, {"letters", "list<text>"}, {"n", "integer"}})
      .returns("integer?");
  r.bind("dorv-board.index->row-column", board::index_to_row_column, "row table", "cell index")
      .doc("the board row and column of a cell, both 1-based, or null");
  r.bind("dorv-board.coordinates->index", board::coordinates_to_index, "cell coordinate", "gps", "n", "row table")
      .doc("the cell of a coordinate, 1-based, or null");
  r.bind("dorv-board.solution-coordinates",
         [](std::span<const int64_t> solution, TitleCount titles, int64_t n) {
           return board::solution_coordinates(solution, titles.value, n);
         }, "solution", "title count", "subtitle count")
      .doc("a 0-based solution as coordinates such as A1B3")
      .blames("invalid title count", "title count")
      .blames("unsupported groups-per-side", "title count")
      .blames("unsupported subtitle count", "subtitle count")
      .blames("board too large", "subtitle count");
}

// Adapter, a check across arguments: the block options are read against n,
// the argument after them.
template <auto find>
Answer find_locked(Args& a) {
  int64_t n = a.integer(1, "n");
  hints::BlockOptions options;
  try {
    options = board::detail::block_options_from(a.required(0, "block options"), n, a.prefix("block options"));
  } catch (Error& e) {
    if (e.fields().empty()) Args::blame(e, "block options", a.at(0));
    throw;
  }
  return bind_detail::to_result(a.session(), find(options, static_cast<int>(n)));
}

constexpr std::pair<const char*, Answer (*)(Args&)> kFindLocked[] = {
    {"dorv-board-hints.find-locked-pair", find_locked<hints::find_locked_pair>},
    {"dorv-board-hints.find-locked-triple", find_locked<hints::find_locked_triple>},
    {"dorv-board-hints.find-locked-quad", find_locked<hints::find_locked_quad>},
};

void add_hint_ops(Registry& r) {
  using board::ColumnTable;
  using board::ItemCoordinate;
  using board::RowTable;
  using hints::Cells;
  r.bind("dorv-board-hints.suggest-move",
         [](TitleCount titles, int64_t n, std::string_view cells) { return hints::suggest_move(titles.value, n, cells); },
         "title count", "subtitle count", "cell string")
      .doc("the next deduction on a board given as a cell text, 0-based cells, or null")
      .blames("invalid title count", "title count")
      .blames("unsupported groups-per-side", "title count")
      .blames("unsupported subtitle count", "subtitle count")
      .blames("board too large", "subtitle count");
  r.bind("dorv-board-hints.deep-hint",
         [](TitleCount t, int64_t n, std::string_view cells) { return hints::deep_hint(t.value, n, cells); },
         "title count", "subtitle count", "cell string")
      .doc("a crossing, sharing or contradiction step where suggest-move finds none, 0-based cells, or null")
      .blames("invalid title count", "title count")
      .blames("unsupported groups-per-side", "title count")
      .blames("unsupported subtitle count", "subtitle count")
      .blames("board too large", "subtitle count");
  r.bind("dorv-board-hints.find-hint", hints::find_hint, "gps", "n", "cells")
      .doc("the next deduction, 1-based cells, or null")
      .blames("unsupported groups-per-side", "gps")
      .blames("unsupported subtitle count", "n")
      .blames("board too large", "n");
  // Each technique alone, from the solver's own table.
  for (const hints::detail::Technique& t : hints::detail::kTechniques)
    r.add("dorv-board-hints." + std::string(t.name), bound(t.entry, "gps", "n", "row table", "column table", "cells"))
        .doc("one technique's deduction, 1-based cells, or null")
        .blames("unsupported groups-per-side", "gps")
        .blames("unsupported subtitle count", "n")
        .blames("row table does not fit", "row table")
        .blames("column table does not fit", "column table");
  // The whole transposition check is the transposition technique itself.
  r.bind("dorv-board-hints.check-transposition",
         [](const RowTable& rows, const ColumnTable& columns, int64_t gps, int64_t n, const Cells& cells) {
           return hints::transposition(gps, n, rows, columns, cells);
         },
         "row table", "column table", "gps", "n", "cells")
      .doc("the transposition check over the whole board");
  r.bind("dorv-board-hints.scan-axis",
         read_as<&hints::scan_axis, const ColumnTable&, Letters, BoardSize, const RowTable&, const Cells&>, "lines",
         "letters", "gps", "n", "row table", "cells")
      .doc("transpositions along the lines given");
  r.bind("dorv-board-hints.transposition-result",
         read_as<&hints::transposition_result, CellIndex, CellIndex, const ItemCoordinate&, const ItemCoordinate&,
                 bool, BoardSize, const RowTable&, const Cells&>,
         "outer cell", "inner cell", "item coordinate a", "item coordinate b", "inner true?", "gps", "n",
         "row table", "cells")
      .doc("the hint of one transposition, or null");
  r.bind("dorv-board-hints.try-empty",
         read_as<&hints::try_empty, const board::CellCoordinate&, BoardSize, const RowTable&, const Cells&>,
         "cell coordinate", "gps", "n", "row table", "cells")
      .doc("a cell's index while it is empty, or null");
  r.bind("dorv-board-hints.try-both",
         read_as<&hints::try_both, const ItemCoordinate&, const ItemCoordinate&, BoardSize, const RowTable&,
                 const Cells&>,
         "item coordinate a", "item coordinate b", "gps", "n", "row table", "cells")
      .doc("the empty cell that pairs two items, or null");
  r.bind("dorv-board-hints.make-bands",
         [](const HostBoard& board, const ColumnTable& columns) {
           try {
             hints::check_column_table(board.gps(), board.n(), columns);
           } catch (Error& e) {
             // The table as parsed is the table as sent.
             Args::blame(e, "column table", to_value(columns));
             throw;
           }
           return board.bands();
         },
         "gps", "n", "row table", "column table")
      .doc("the bands, in the order every technique visits them");
  r.bind("dorv-board-hints.remaining", [](const BandKey& key, int64_t line, const Cells& cells) -> Value {
    if (key.n < 1) return Value();  // a board without cells
    HostBoard board(key.gps, key.n);
    const hints::Band& band = board.band(key);
    if (line < 1 || line > band.total) return Value();
    std::optional<hints::SlotSet> rem = hints::remaining(band, static_cast<int>(line), cells);
    if (!rem) return Value();
    std::vector<int> slots = rem->to_vector();
    // The option list and the option set, the set as its ascending list.
    return List{List(slots.begin(), slots.end()), List(slots.begin(), slots.end())};
  }, "band", "line", "cells")
      .doc("a line's open slots, as a list and as a set, or null")
      .returns("tuple<list<integer>, list<integer>>?");
  // The checks that need nothing but the band and the cells.
  using BandCheck = std::optional<hints::Hint> (*)(const hints::Band&, const Cells&);
  const std::pair<const char*, BandCheck> band_checks[] = {
      {"dorv-board-hints.check-missing-true", hints::check_missing_true},
      {"dorv-board-hints.check-pseudo-pair", hints::check_pseudo_pair},
  };
  for (const auto& [name, check] : band_checks) {
    r.add(name, bound([check = check](const BandKey& key, const Cells& cells) -> Value {
      if (key.n < 1) return Value();  // a board without cells
      HostBoard board(key.gps, key.n);
      return hint_value(check(board.band(key), cells));
    }, "band", "cells"))
        .doc("the band's check, 1-based cells, or null")
        .returns("hint?");
  }
  // Adapter, a check across arguments: the band must be one of the board's,
  // checked before the cells are read.
  r.add("dorv-board-hints.check-cross-elim", [](Args& a) -> Value {
    BandOnBoard on = band_on_board(a, 0, "band", 1);
    std::string cells = read_arg<Cells>(a, 4, "cells");
    if (on.key.n < 1) return Value();  // a board without cells
    const HostBoard& board = *on.board;
    return hint_value(
        hints::check_cross_elim(board.band(on.key), board.gps(), board.n(), board.rows(), Cells(cells)));
  })
      .doc("cross-elimination over a band, 1-based cells, or null")
      .takes({{"band", "band"},
              {"gps", "integer"},
              {"n", "integer"},
              {"row table", "list<row-span>"},
              {"cells", "any"}})
      .returns("hint?");
  // Adapter, a check across arguments: the source band and every target
  // band must be the board's; the source is checked before the cells are
  // read, the targets after.
  r.add("dorv-board-hints.check-skewed", [](Args& a) -> Value {
    BandOnBoard on = band_on_board(a, 0, "source band", 2);
    std::string cells = read_arg<Cells>(a, 5, "cells");
    // The target bands in the order given, each a band of the same board.
    std::vector<BandKey> keys;
    const List& bands = a.list(1, "bands");
    for (const Value& v : bands) {
      try {
        keys.push_back(board::detail::band_from(v, a.prefix("bands")));
        if (keys.back().gps != on.key.gps || keys.back().n != on.key.n)
          throw Error(a.prefix("bands") + " does not fit the board");
      } catch (Error& e) {
        Args::blame(e, "bands", a.at(1));
        throw;
      }
    }
    if (on.key.n < 1) return Value();  // a board without cells
    const HostBoard& board = *on.board;
    std::vector<hints::Band> targets;
    for (const BandKey& target : keys) targets.push_back(board.band(target));
    return hint_value(
        hints::check_skewed(board.band(on.key), targets, board.gps(), board.n(), board.rows(), Cells(cells)));
  })
      .doc("skewed cross-elimination from a band onto others, 1-based cells, or null")
      .takes({{"source band", "band"},
              {"bands", "list<band>"},
              {"gps", "integer"},
              {"n", "integer"},
              {"row table", "list<row-span>"},
              {"cells", "any"}})
      .returns("hint?");
  for (const auto& [name, find] : kFindLocked) {
    Description& d = r.add(name, find).takes({{"block options", "list<list<integer>>"}, {"n", "integer"}});
    if (std::string_view(name).ends_with("pair"))
      d.doc("a locked pair among a block's options: lines a and b, slots 1 and 2; or null")
          .returns("tuple<integer, integer, integer, integer>?");
    else
      d.doc("a locked set among a block's options: its lines and its slots, or null")
          .returns("tuple<list<integer>, list<integer>>?");
  }
  r.bind("dorv-board-hints.slots-union", hints::slots_union, "list a", "list b")
      .doc("the union of two slot lists, ascending");
}

}  // namespace

void register_board_ops(Registry& r) {
  add_board_ops(r);
  add_hint_ops(r);
}

}  // namespace qz::host
