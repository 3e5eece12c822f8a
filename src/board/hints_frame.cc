// Solver frame: the entry points, the bands and the pairing-cell lookups.
//
// A call builds the board's row table on the stack (at most 3 * kMaxItems
// rows), the bands over it (four with three categories, six with four) and
// their marks (each band's cells read once, hints_marks.h), and walks the
// technique table (techniques.h) in order; nothing is allocated until a hint
// is found. The public technique entries take the tables that hosts hold and
// check that they are the board's own, so every band sees the same cells as
// in find_hint().

#include <algorithm>
#include <array>

#include "hints_marks.h"
#include "qz/dorv_board_hints.h"
#include "qz/error.h"
#include "techniques.h"

namespace qz::dorv_board_hints {
namespace detail {

// What every technique of one search shares: the board, its bands, and each
// band's marks, read once before the first technique runs.
struct Search {
  int gps;
  int n;
  std::span<const RowSpan> rows;
  const Bands& bands;
  std::span<const BandMarks> marks;  // marks[i] belongs to bands.items[i]
  const Cells& cells;
};

namespace {

// The first hint of a per-band check over the bands in order, each given its
// band's marks.
template <typename Check>
std::optional<Hint> each_band(const Search& s, Check&& check) {
  for (int i = 0; i < s.bands.count; ++i)
    if (std::optional<Hint> hint = check(s.bands.items[static_cast<size_t>(i)], s.marks[static_cast<size_t>(i)]))
      return hint;
  return std::nullopt;
}

}  // namespace

std::optional<Hint> run_missing_true(const Search& s) {
  return each_band(s, [&](const Band& b, const BandMarks& m) { return missing_true_in(b, m); });
}

std::optional<Hint> run_transposition(const Search& s) { return transposition_in(s.gps, s.n, s.rows, s.marks); }

// A letter's group on either side of the board, or -1: row groups A, C or
// A, D, C; column groups B, C or B, C, D.
int side_group(std::string_view letters, char letter) {
  const size_t at = letters.find(letter);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int pairing_cell(const ItemCoordinate& a, const ItemCoordinate& b, int gps, int n, std::span<const RowSpan> rows) {
  if (a.letter == b.letter) return 0;
  const std::string_view row_letters = dorv_board::row_letters(gps), column_letters = dorv_board::column_letters(gps);
  for (const auto& [row, column] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    const int r = side_group(row_letters, row->letter), c = side_group(column_letters, column->letter);
    if (r < 0 || c < 0 || r + c >= gps) continue;
    return rows[static_cast<size_t>(r * n + row->number - 1)].first + c * n + static_cast<int>(column->number) - 1;
  }
  return 0;
}

std::optional<Hint> run_cross_elimination(const Search& s) {
  const ItemLines lines(s.gps, s.n, s.marks);
  return each_band(s, [&](const Band& b, const BandMarks& m) {
    return cross_elim_in(b, m, lines, s.gps, s.n, s.rows, s.cells);
  });
}

std::optional<Hint> run_skewed(const Search& s) {
  const ItemLines lines(s.gps, s.n, s.marks);
  return each_band(s, [&](const Band& b, const BandMarks& m) {
    return skewed_in(b, m, s.bands, s.marks, lines, s.gps, s.n, s.rows, s.cells);
  });
}

std::optional<Hint> run_pseudo_pair(const Search& s) {
  return each_band(s, [&](const Band& b, const BandMarks& m) { return pseudo_pair_in(b, m, s.cells); });
}

std::optional<Hint> run_locked_triple(const Search& s) {
  return each_band(s, [&](const Band& b, const BandMarks& m) {
    return locked_tuple_in(b, m, s.cells, find_locked_triple, kLockedTripleMessage, Step::locked_triple);
  });
}

std::optional<Hint> run_locked_quad(const Search& s) {
  return each_band(s, [&](const Band& b, const BandMarks& m) {
    return locked_tuple_in(b, m, s.cells, find_locked_quad, kLockedQuadMessage, Step::locked_quad);
  });
}

}  // namespace detail

namespace {

using detail::kTechniques;
using detail::Technique;

// The row table of a supported board, held on the stack.
class Board {
 public:
  // Throws for an unsupported gps or too many items; `ok()` is false for a
  // board without cells (n below 1).
  Board(int64_t gps, int64_t n) {
    dorv_board::row_letters(gps);
    if (n > kMaxItems) throw Error("unsupported subtitle count: " + std::to_string(n));
    gps_ = static_cast<int>(gps);
    n_ = n < 1 ? 0 : static_cast<int>(n);
    int first = 1;
    for (int r = 1; r <= gps_ * n_; ++r) {
      int count = (gps_ - (r - 1) / n_) * n_;
      storage_[static_cast<size_t>(r - 1)] = {first, count};
      first += count;
    }
  }

  bool ok() const { return n_ > 0; }
  int gps() const { return gps_; }
  int n() const { return n_; }
  std::span<const RowSpan> rows() const { return {storage_.data(), static_cast<size_t>(gps_ * n_)}; }

 private:
  std::array<RowSpan, 3 * kMaxItems> storage_;
  int gps_ = 0;
  int n_ = 0;
};

std::optional<Hint> run(const Board& board, const Cells& cells, std::span<const Technique> techniques) {
  if (!board.ok()) return std::nullopt;
  Bands bands = make_bands(board.gps(), board.n(), board.rows());
  std::array<detail::BandMarks, 6> marks;
  for (int i = 0; i < bands.count; ++i)
    detail::read_marks(bands.items[static_cast<size_t>(i)], cells, marks[static_cast<size_t>(i)]);
  const detail::Search search{board.gps(), board.n(), board.rows(), bands,
                              std::span<const detail::BandMarks>(marks.data(), static_cast<size_t>(bands.count)),
                              cells};
  for (const Technique& technique : techniques)
    if (std::optional<Hint> hint = technique.run(search)) return hint;
  return std::nullopt;
}

// One technique over tables handed in by a caller, which must be the board's.
std::optional<Hint> run_one(detail::Step step, int64_t gps, int64_t n, const RowTable& rows,
                            const ColumnTable& columns, const Cells& cells) {
  check_row_table(gps, n, rows);
  check_column_table(gps, n, columns);
  return run(Board(gps, n), cells, std::span<const Technique>(&detail::technique(step), 1));
}

}  // namespace

void check_row_table(int64_t gps, int64_t n, std::span<const RowSpan> rows) {
  Board board(gps, n);
  if (!std::equal(rows.begin(), rows.end(), board.rows().begin(), board.rows().end()))
    throw Error("row table does not fit the board");
}

void check_column_table(int64_t gps, int64_t n, const ColumnTable& columns) {
  Board board(gps, n);
  if (columns != dorv_board::cell_indices_for_columns(board.gps(), board.n()))
    throw Error("column table does not fit the board");
}

std::optional<Hint> suggest_move(int64_t title_count, int64_t subtitle_count, std::string_view cell_string) {
  std::optional<Hint> hint = find_hint(dorv_board::groups_per_side(title_count), subtitle_count, Cells(cell_string));
  if (hint) {
    for (int& c : hint->reason) --c;
    for (int& c : hint->conclusion) --c;
  }
  return hint;
}

std::optional<Hint> find_hint(int64_t gps, int64_t n, const Cells& cells) {
  return run(Board(gps, n), cells, kTechniques);
}

std::optional<Hint> missing_true(int64_t gps, int64_t n, const RowTable& rows, const ColumnTable& columns,
                                 const Cells& cells) {
  return run_one(detail::Step::missing_true, gps, n, rows, columns, cells);
}
std::optional<Hint> transposition(int64_t gps, int64_t n, const RowTable& rows, const ColumnTable& columns,
                                  const Cells& cells) {
  return run_one(detail::Step::transposition, gps, n, rows, columns, cells);
}
std::optional<Hint> cross_elimination(int64_t gps, int64_t n, const RowTable& rows, const ColumnTable& columns,
                                      const Cells& cells) {
  return run_one(detail::Step::cross_elimination, gps, n, rows, columns, cells);
}
std::optional<Hint> skewed_cross_elimination(int64_t gps, int64_t n, const RowTable& rows,
                                             const ColumnTable& columns, const Cells& cells) {
  return run_one(detail::Step::skewed, gps, n, rows, columns, cells);
}
std::optional<Hint> pseudo_true_pair(int64_t gps, int64_t n, const RowTable& rows, const ColumnTable& columns,
                                     const Cells& cells) {
  return run_one(detail::Step::pseudo_pair, gps, n, rows, columns, cells);
}
std::optional<Hint> locked_triple(int64_t gps, int64_t n, const RowTable& rows, const ColumnTable& columns,
                                  const Cells& cells) {
  return run_one(detail::Step::locked_triple, gps, n, rows, columns, cells);
}
std::optional<Hint> locked_quad(int64_t gps, int64_t n, const RowTable& rows, const ColumnTable& columns,
                                const Cells& cells) {
  return run_one(detail::Step::locked_quad, gps, n, rows, columns, cells);
}

Bands make_bands(int gps, int n, std::span<const RowSpan> rows) {
  std::string_view row_letters = dorv_board::row_letters(gps);
  std::string_view column_letters = dorv_board::column_letters(gps);
  Bands bands;
  for (Axis axis : {Axis::column, Axis::row}) {
    std::string_view own = axis == Axis::column ? column_letters : row_letters;
    std::string_view lines = axis == Axis::column ? row_letters : column_letters;
    for (int g = 0; g < gps; ++g)
      bands.items[static_cast<size_t>(bands.count++)] = {axis, g, n, (gps - g) * n, own[static_cast<size_t>(g)],
                                                         lines, rows};
  }
  return bands;
}

std::optional<int> try_empty(const CellCoordinate& cell, int gps, int n, std::span<const RowSpan> rows,
                             const Cells& cells) {
  std::optional<int64_t> index = dorv_board::coordinates_to_index(cell, gps, n, rows);
  if (!index || !cells.is_empty(*index)) return std::nullopt;
  return static_cast<int>(*index);
}

std::optional<int> try_both(const ItemCoordinate& a, const ItemCoordinate& b, int gps, int n,
                            std::span<const RowSpan> rows, const Cells& cells) {
  if (std::optional<int> c = try_empty({a, b}, gps, n, rows, cells)) return c;
  return try_empty({b, a}, gps, n, rows, cells);
}

}  // namespace qz::dorv_board_hints
