// dorv_board_hints: the smart-hint solver of grid deduction boards.
//
// Given the player's marks, the solver looks for the next logical deduction
// and returns it as a hint: the cells that justify it (`reason`), the empty
// cells that it decides (`conclusion`) and a sentence that says which mark
// they take. Seven techniques are tried in a fixed order, each over the board
// in a fixed scan order, and the first deduction found is the answer, so one
// board always gives one hint:
//
//   1 missing-true            4 skewed cross-elimination   6 locked triple
//   2 transposition           5 pseudo-true pair           7 locked quad
//   3 cross-elimination
//
// Most techniques look at the board through bands: all blocks that share one
// category (the band's own category, whose n items are the band's slots) on
// one side of the board. A band's lines are the items on the other side that
// form blocks with it, numbered 1 to `total` in the other side's offset
// order, in line groups of n, one group per block.
//
// Every hint is sound on a board whose marks agree with some solution: a line
// that holds a TRUE cell, or a cell beyond the end of a short cell string,
// offers no remaining options to techniques 3 to 7, because its partner in
// the band's category is already known (or unknowable), not among its empty
// cells.
//
// Where the seven find nothing, deep_hint() looks further: it crosses out
// and shares what TRUE cells imply, and proves a next step by contradiction
// from one assumption.
//
// Cell indices are 1-based everywhere except in suggest_move() and
// deep_hint(), which give them 0-based as hosts and stored solutions count
// them. The solver is a pure
// function of its arguments; it keeps nothing between calls and never changes
// the cells it is given. It supports up to kMaxItems items per category.

#ifndef QZ_DORV_BOARD_HINTS_H_
#define QZ_DORV_BOARD_HINTS_H_

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qz/dorv_board.h"

namespace qz::dorv_board_hints {

using dorv_board::CellCoordinate;
using dorv_board::ColumnTable;
using dorv_board::ItemCoordinate;
using dorv_board::RowSpan;
using dorv_board::RowTable;

// Items per category that the solver handles (slot sets are 64-bit masks).
// More throw "unsupported subtitle count: N".
inline constexpr int kMaxItems = 64;

// The state of one cell. `absent` is a cell beyond the end of a short cell
// string: neither empty, FALSE nor TRUE for any technique.
enum class CellState : uint8_t {
  absent,
  empty,  // "_" (any character but "X" and "O")
  no,     // "X": FALSE, the two items do not belong together
  yes,    // "O": TRUE, the two items belong together
};

// The board as the solver sees it: a view over a cell string, character k
// being cell k. The text must outlive the view. Characters beyond the last
// cell are never read.
class Cells {
 public:
  Cells() = default;
  explicit Cells(std::string_view text) : text_(text) {}

  CellState at(int64_t index) const {
    if (index < 1 || index > static_cast<int64_t>(text_.size())) return CellState::absent;
    char c = text_[static_cast<size_t>(index - 1)];
    return c == 'X' ? CellState::no : c == 'O' ? CellState::yes : CellState::empty;
  }
  bool is_empty(int64_t index) const { return at(index) == CellState::empty; }
  bool is_false(int64_t index) const { return at(index) == CellState::no; }
  bool is_true(int64_t index) const { return at(index) == CellState::yes; }
  // The cell string; cell k is character k - 1 while k is within it.
  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

// The messages of the techniques, exactly as players see them.
inline constexpr std::string_view kMarkTrueMessage =
    "The green cells imply that you should mark the highlighted cell as TRUE.";
inline constexpr std::string_view kMarkFalseMessage =
    "The green cells imply that you should mark the highlighted cell as FALSE.";
inline constexpr std::string_view kCrossEliminationMessage =
    "By cross-elimination: the remaining options for one value are all ruled out for another, so they "
    "can't be paired.";
inline constexpr std::string_view kSkewedMessage =
    "By skewed cross-elimination: the remaining options for one value are all ruled out along a "
    "perpendicular line, so they can't be paired.";
inline constexpr std::string_view kPseudoPairMessage =
    "By pseudo-true pair: two values share the same two remaining options, locking them together. No "
    "other value can use either option.";
inline constexpr std::string_view kLockedTripleMessage =
    "By locked triple: three values share the same three remaining options, locking them together. No "
    "other value can use any of these options.";
inline constexpr std::string_view kLockedQuadMessage =
    "By locked quad: four values share the same four remaining options, locking them together. No "
    "other value can use any of these options.";

// The messages of the deep hint (deep_hint()).
inline constexpr std::string_view kCrossingMessage =
    "A TRUE cell rules out the rest of its row and column in its block, so you should mark the highlighted "
    "cells as FALSE.";
inline constexpr std::string_view kSharingTrueMessage =
    "The green TRUE cell pairs two values, so they share every other match: like the other green cell, you "
    "should mark the highlighted cell as TRUE.";
inline constexpr std::string_view kSharingFalseMessage =
    "The green TRUE cell pairs two values, so they share every other match: like the other green cell, you "
    "should mark the highlighted cell as FALSE.";
// "If the highlighted cell were TRUE (FALSE), the green cells would leave
// ... . So you should mark the highlighted cell as FALSE (TRUE).", for each
// kind of contradiction.
inline constexpr std::string_view kIfTrueNoOptionMessage =
    "If the highlighted cell were TRUE, the green cells would leave a row or column of a block with no option. "
    "So you should mark the highlighted cell as FALSE.";
inline constexpr std::string_view kIfTrueTwoTrueMessage =
    "If the highlighted cell were TRUE, the green cells would leave two TRUE cells in a row or column of a "
    "block. So you should mark the highlighted cell as FALSE.";
inline constexpr std::string_view kIfTrueClashMessage =
    "If the highlighted cell were TRUE, the green cells would leave two marks that contradict each other. So "
    "you should mark the highlighted cell as FALSE.";
inline constexpr std::string_view kIfFalseNoOptionMessage =
    "If the highlighted cell were FALSE, the green cells would leave a row or column of a block with no "
    "option. So you should mark the highlighted cell as TRUE.";
inline constexpr std::string_view kIfFalseTwoTrueMessage =
    "If the highlighted cell were FALSE, the green cells would leave two TRUE cells in a row or column of a "
    "block. So you should mark the highlighted cell as TRUE.";
inline constexpr std::string_view kIfFalseClashMessage =
    "If the highlighted cell were FALSE, the green cells would leave two marks that contradict each other. So "
    "you should mark the highlighted cell as TRUE.";

// A hint. Both lists keep the order that the technique gives them;
// `conclusion` holds at least one cell, every one of them empty on the board
// the hint came from. `message` is one of the static texts of this header,
// for players; `mark` says the same for programs: true when the conclusion
// cells are TRUE, false when they are FALSE. `technique` names what found
// the hint: one of the seven ("missing-true", "transposition",
// "cross-elimination", "skewed-cross-elimination", "pseudo-true-pair",
// "locked-triple", "locked-quad") or one of the deep hint's ("crossing",
// "sharing", "contradiction"); it views a static text.
struct Hint {
  std::vector<int> reason;
  std::vector<int> conclusion;
  std::string_view message;
  bool mark = false;
  std::string_view technique;
  bool operator==(const Hint&) const = default;
};

// A set of slots (or of lines within a block) 1 to kMaxItems: bit s - 1
// stands for slot s. Iterating gives the members ascending.
struct SlotSet {
  uint64_t bits = 0;

  static SlotSet of(std::initializer_list<int> slots) {
    SlotSet s;
    for (int x : slots) s.add(x);
    return s;
  }
  void add(int slot) { bits |= uint64_t{1} << (slot - 1); }
  bool contains(int slot) const { return (bits >> (slot - 1)) & 1; }
  int size() const { return std::popcount(bits); }
  bool empty() const { return bits == 0; }
  bool has_two() const { return (bits & (bits - 1)) != 0; }  // at least two members
  bool within(SlotSet o) const { return (bits & ~o.bits) == 0; }
  SlotSet operator|(SlotSet o) const { return {bits | o.bits}; }
  bool operator==(const SlotSet&) const = default;

  // The lowest member, and the set without it; only on a non-empty set.
  int first() const { return std::countr_zero(bits) + 1; }
  SlotSet rest() const { return {bits & (bits - 1)}; }
  std::vector<int> to_vector() const;
};

enum class Axis : uint8_t { column, row };

// One band of the board. `rows` is the board's row table, which must outlive
// the band.
struct Band {
  Axis axis = Axis::column;
  int group_index = 0;  // 0-based group of the own category on its side
  int n = 0;
  int total = 0;  // number of lines: (gps - group_index) * n
  char own_letter = 0;
  std::string_view line_letters;  // the other side's letters
  std::span<const RowSpan> rows;

  // The 1-based line group of a line.
  int group_of(int line) const { return (line - 1) / n + 1; }
  // The cell where a line and a slot meet.
  int cell(int line, int slot) const {
    return axis == Axis::column ? rows[static_cast<size_t>(line - 1)].first + group_index * n + slot - 1
                                : rows[static_cast<size_t>(group_index * n + slot - 1)].first + line - 1;
  }
  // The item a line stands for, and the item of a slot.
  ItemCoordinate line_coord(int line) const {
    return {line_letters[static_cast<size_t>((line - 1) / n)], (line - 1) % n + 1};
  }
  ItemCoordinate slot_coord(int slot) const { return {own_letter, slot}; }
};

// Every band of a board, in the order in which every technique visits them:
// the column bands by column group, then the row bands by row group.
struct Bands {
  std::array<Band, 6> items{};
  int count = 0;
  const Band* begin() const { return items.data(); }
  const Band* end() const { return items.data() + count; }
  operator std::span<const Band>() const { return {items.data(), static_cast<size_t>(count)}; }
};

// ---------------------------------------------------------------------------
// Entry points.

// The host's entry: the hint for a board given as a cell string ("X" FALSE,
// "O" TRUE, anything else empty), with 0-based cell indices, or nullopt when
// no technique applies. A title count below 2 throws "invalid title count: N";
// one other than 3 or 4 throws "unsupported groups-per-side: GPS". A
// subtitle count below 1 gives nullopt.
std::optional<Hint> suggest_move(int64_t title_count, int64_t subtitle_count, std::string_view cell_string);

// The deep hint: a next step that the seven techniques may not find, proved
// from the marks alone, with 0-based cell indices; or nullopt when none is
// found within one assumption. It takes the arguments of suggest_move() and
// throws as it does; a cell string shorter than the board gives nullopt.
// It never answers for marks that contradict themselves (inconsistent marks
// would prove anything), and it is independent of suggest_move(), which
// never calls it. In order, the first that applies:
//
//   crossing       the first TRUE cell whose block row or column still holds
//                  empty cells: those cells are FALSE (reason the TRUE cell)
//   sharing        the first TRUE cell pairing two items of which one is
//                  marked with an item of a third category and the other is
//                  not: it takes the same mark (reason the TRUE cell and the
//                  marked one)
//   contradiction  an empty cell whose one mark leads by propagation to a
//                  contradiction: it takes the other mark (reason the given
//                  marks the contradiction rests on); of all such, the one
//                  found in the fewest rounds, then with the fewest reason
//                  cells, then the first (TRUE assumptions in cell order,
//                  then FALSE ones)
std::optional<Hint> deep_hint(int64_t title_count, int64_t subtitle_count, std::string_view cell_string);

// The hint with 1-based indices. Throws for an unsupported gps or for more
// than kMaxItems items.
std::optional<Hint> find_hint(int64_t gps, int64_t n, const Cells& cells);

// One technique alone, run exactly as find_hint() runs it. The tables must be
// those of cell_indices_for_rows() and cell_indices_for_columns() for gps and
// n; other tables throw "row table does not fit the board" (or "column
// table ...").
std::optional<Hint> missing_true(int64_t gps, int64_t n, const RowTable& rows, const ColumnTable& columns,
                                 const Cells& cells);
std::optional<Hint> transposition(int64_t gps, int64_t n, const RowTable& rows, const ColumnTable& columns,
                                  const Cells& cells);
std::optional<Hint> cross_elimination(int64_t gps, int64_t n, const RowTable& rows,
                                      const ColumnTable& columns, const Cells& cells);
std::optional<Hint> skewed_cross_elimination(int64_t gps, int64_t n, const RowTable& rows,
                                             const ColumnTable& columns, const Cells& cells);
std::optional<Hint> pseudo_true_pair(int64_t gps, int64_t n, const RowTable& rows, const ColumnTable& columns,
                                     const Cells& cells);
std::optional<Hint> locked_triple(int64_t gps, int64_t n, const RowTable& rows, const ColumnTable& columns,
                                  const Cells& cells);
std::optional<Hint> locked_quad(int64_t gps, int64_t n, const RowTable& rows, const ColumnTable& columns,
                                const Cells& cells);

// Throw "row table does not fit the board" (or "column table does not fit
// the board") unless the table is that of cell_indices_for_rows() (or
// cell_indices_for_columns()) for gps and n; an unsupported gps or too many
// items throw as find_hint() does.
void check_row_table(int64_t gps, int64_t n, std::span<const RowSpan> rows);
void check_column_table(int64_t gps, int64_t n, const ColumnTable& columns);

// ---------------------------------------------------------------------------
// Shared building blocks. Here gps is 2 or 3 and n is 1 to kMaxItems (the
// entry points check both), and `rows` is the board's row table.

// The bands of a board. The column table follows from the row table.
Bands make_bands(int gps, int n, std::span<const RowSpan> rows);

// The first result of the check over the bands in order.
template <typename Check>
std::optional<Hint> per_band(const Bands& bands, Check&& check) {
  for (const Band& band : bands)
    if (std::optional<Hint> hint = check(band)) return hint;
  return std::nullopt;
}

// The cell's index if it is on the board and empty.
std::optional<int> try_empty(const CellCoordinate& cell, int gps, int n, std::span<const RowSpan> rows,
                             const Cells& cells);
// The empty cell that pairs two items of different categories, whichever
// side each sits on.
std::optional<int> try_both(const ItemCoordinate& a, const ItemCoordinate& b, int gps, int n,
                            std::span<const RowSpan> rows, const Cells& cells);

// Missing-true and transposition.
std::optional<Hint> check_missing_true(const Band& band, const Cells& cells);
std::optional<Hint> check_transposition(int gps, int n, std::span<const RowSpan> rows, const Cells& cells);
// The transposition scan over a list of whole board lines, each given as
// its cells in order, their positions read over `letters` (the column
// letters for board rows, the row letters for board columns). A position
// beyond the letters stands for no item and pairs with nothing.
std::optional<Hint> scan_axis(std::span<const std::vector<int>> lines, std::string_view letters, int gps, int n,
                              std::span<const RowSpan> rows, const Cells& cells);
// The hint of one pair of marks in one line, given their items.
std::optional<Hint> transposition_result(int outer, int inner, const ItemCoordinate& a,
                                         const ItemCoordinate& b, bool inner_true, int gps, int n,
                                         std::span<const RowSpan> rows, const Cells& cells);

// Cross-elimination and skewed cross-elimination.
//
// The slots, ascending, whose cells in the line are empty, when there are at
// least two and the line holds no TRUE and no absent cell; else nullopt.
std::optional<SlotSet> remaining(const Band& band, int line, const Cells& cells);
// Whether cell_of(s) is FALSE for every slot s of the set, each mapped
// through `base + s` first (base 0 for the slots themselves).
template <typename CellOf>
bool all_x(SlotSet slots, int base, CellOf&& cell_of, const Cells& cells) {
  for (SlotSet s = slots; !s.empty(); s = s.rest())
    if (!cells.is_false(cell_of(base + s.first()))) return false;
  return true;
}
// The hint of one elimination: a's line is not paired with b when every
// option of a (the list `base + s` for s in `options`) is ruled out for b.
// `cell_of_a(s)` is a's cell at slot s, `cell_of_b(x)` b's cell at option x.
// The hint asks FALSE; its `technique` is the caller's to set.
template <typename CellOfA, typename CellOfB>
std::optional<Hint> elim_result(const ItemCoordinate& a, const ItemCoordinate& b, int n, SlotSet options,
                                int base, CellOfA&& cell_of_a, CellOfB&& cell_of_b, std::string_view message,
                                int gps, std::span<const RowSpan> rows, const Cells& cells) {
  std::optional<int> c = try_both(a, b, gps, n, rows, cells);
  if (!c) return std::nullopt;
  Hint hint;
  hint.reason.reserve(static_cast<size_t>(n));
  for (int s = 1; s <= n; ++s)
    if (!options.contains(s)) hint.reason.push_back(cell_of_a(s));
  for (SlotSet s = options; !s.empty(); s = s.rest()) hint.reason.push_back(cell_of_b(base + s.first()));
  hint.conclusion = {*c};
  hint.message = message;
  return hint;
}
std::optional<Hint> check_cross_elim(const Band& band, int gps, int n, std::span<const RowSpan> rows,
                                     const Cells& cells);
// Targets are taken from `bands` in their order.
std::optional<Hint> check_skewed(const Band& source, std::span<const Band> bands, int gps, int n,
                                 std::span<const RowSpan> rows, const Cells& cells);

// Pseudo-true pair, locked triple and locked quad.
//
// Block options: for each line 1 to n of one block, the slots whose cells are
// empty; a line that holds a TRUE or an absent cell has none.
using BlockOptions = std::array<SlotSet, kMaxItems>;

struct LockedPair {
  int line_a = 0, line_b = 0, slot_1 = 0, slot_2 = 0;
  bool operator==(const LockedPair&) const = default;
};
struct LockedSet {
  SlotSet lines;  // lines of the block, ascending
  SlotSet slots;  // the locked slots, ascending
  bool operator==(const LockedSet&) const = default;
};
// The first line pair with the same two options (smallest a, then b).
std::optional<LockedPair> find_locked_pair(std::span<const SlotSet> options, int n);
// The first three (four) lines with one to three (four) options each whose
// union has exactly three (four) slots.
std::optional<LockedSet> find_locked_triple(std::span<const SlotSet> options, int n);
std::optional<LockedSet> find_locked_quad(std::span<const SlotSet> options, int n);
// The union of two slot lists, without repeats, ascending.
std::vector<int64_t> slots_union(std::span<const int64_t> a, std::span<const int64_t> b);

std::optional<Hint> check_pseudo_pair(const Band& band, const Cells& cells);
using LockedFinder = std::optional<LockedSet> (*)(std::span<const SlotSet>, int);
std::optional<Hint> check_locked_tuple(const Band& band, const Cells& cells, LockedFinder finder,
                                       std::string_view message);

}  // namespace qz::dorv_board_hints

#endif  // QZ_DORV_BOARD_HINTS_H_
