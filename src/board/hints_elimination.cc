// Cross-elimination and skewed cross-elimination.
//
// Both follow one line's remaining options: the band's own items still open
// for the line's item. That item's partner in the own category is one of
// them, so an item ruled out for every one of them cannot be paired with the
// line's item. The other item is a line of another block of the same band
// (cross-elimination) or a slot of another band on the same side, read
// through that band's lines of the own category (skewed).
//
// A line with a TRUE cell has its partner already: its empty cells are not
// options and it takes no part. So does a line with an absent cell, whose
// partner may lie there.

#include <algorithm>
#include <array>
#include <vector>

#include "hints_marks.h"
#include "qz/dorv_board_hints.h"

namespace qz::dorv_board_hints {

std::optional<SlotSet> remaining(const Band& band, int line, const Cells& cells) {
  SlotSet open;
  for (int s = 1; s <= band.n; ++s) {
    CellState state = cells.at(band.cell(line, s));
    if (state == CellState::yes || state == CellState::absent) return std::nullopt;
    if (state == CellState::empty) open.add(s);
  }
  if (!open.has_two()) return std::nullopt;
  return open;
}

namespace {

// The marks of every band of the board, for the lines of every item.
struct BoardMarks {
  BoardMarks(int gps, int n, std::span<const RowSpan> rows, const Cells& cells) : bands(make_bands(gps, n, rows)) {
    for (size_t i = 0; i < static_cast<size_t>(bands.count); ++i) detail::read_marks(bands.items[i], cells, marks[i]);
  }
  std::span<const detail::BandMarks> all() const { return {marks.data(), static_cast<size_t>(bands.count)}; }

  Bands bands;
  std::array<detail::BandMarks, 6> marks;
};

}  // namespace

std::optional<Hint> check_cross_elim(const Band& band, int gps, int n, std::span<const RowSpan> rows,
                                     const Cells& cells) {
  detail::BandMarks marks;
  detail::read_marks(band, cells, marks);
  const BoardMarks board(gps, n, rows, cells);
  return detail::cross_elim_in(band, marks, detail::ItemLines(gps, n, board.all()), gps, n, rows, cells);
}

std::optional<Hint> check_skewed(const Band& source, std::span<const Band> bands, int gps, int n,
                                 std::span<const RowSpan> rows, const Cells& cells) {
  detail::BandMarks marks;
  detail::read_marks(source, cells, marks);
  std::vector<detail::BandMarks> target_marks(bands.size());
  for (size_t i = 0; i < bands.size(); ++i) detail::read_marks(bands[i], cells, target_marks[i]);
  const BoardMarks board(gps, n, rows, cells);
  return detail::skewed_in(source, marks, bands, target_marks, detail::ItemLines(gps, n, board.all()), gps, n, rows,
                           cells);
}

namespace detail {

// A line's remaining options are its options when it has two or more
// (remaining()); lb rules all of them out when it is FALSE at each of them
// (all_x()). Read across: the items y of a line group that are FALSE with
// every option s are those common to the FALSE items of each s toward that
// group's category; of them, those whose cell with la's item is still empty
// give a hint, the first group and the lowest item first, as lb runs.
std::optional<Hint> cross_elim_in(const Band& band, const BandMarks& marks, const ItemLines& lines, int gps, int n,
                                  std::span<const RowSpan> rows, const Cells& cells) {
  const int groups = band.group_of(band.total);
  // An lb is FALSE at every option of la: it has as many FALSE slots.
  int most_false = 0;
  for (int lb = 1; lb <= band.total; ++lb) most_false = std::max(most_false, marks.no_at(lb).size());
  for (int la = 1; la <= band.total; ++la) {
    const SlotSet rem = marks.open_at(la);
    if (!rem.has_two() || rem.size() > most_false) continue;
    const ItemCoordinate a = band.line_coord(la);
    const int group = band.group_of(la);
    for (int g = 1; g <= groups; ++g) {
      if (g == group) continue;
      const char letter = band.line_letters[static_cast<size_t>(g - 1)];
      // Items FALSE with the first two options, then each checked whole.
      uint64_t hits = lines.empty(a.letter, static_cast<int>(a.number), letter).bits &
                      lines.no(band.own_letter, rem.first(), letter).bits &
                      lines.no(band.own_letter, rem.rest().first(), letter).bits;
      int lb = 0;
      for (; hits != 0 && lb == 0; hits &= hits - 1) {
        const int line = (g - 1) * n + std::countr_zero(hits) + 1;
        if (rem.within(marks.no_at(line))) lb = line;
      }
      if (lb == 0) continue;
      auto cell_of_a = [&](int s) { return band.cell(la, s); };
      auto cell_of_b = [&](int s) { return band.cell(lb, s); };
      if (std::optional<Hint> hint = elim_result(a, band.line_coord(lb), n, rem, 0, cell_of_a, cell_of_b,
                                                 kCrossEliminationMessage, gps, rows, cells)) {
        stamp(*hint, Step::cross_elimination);
        return hint;
      }
    }
  }
  return std::nullopt;
}

// A target's slot q rules out every remaining option of the source line when
// the target's line t * n + s is FALSE at q for each option s: the slots q
// left in the intersection of those lines' FALSE slots, ascending.
std::optional<Hint> skewed_in(const Band& source, const BandMarks& marks, std::span<const Band> targets,
                              std::span<const BandMarks> target_marks, const ItemLines& lines, int gps, int n,
                              std::span<const RowSpan> rows, const Cells& cells) {
  // The cross group: where the source's own category shows up as lines.
  size_t found = source.line_letters.find(source.own_letter);
  if (found == std::string_view::npos) return std::nullopt;
  const int t = static_cast<int>(found);
  // For each target, the most lines of its cross group that are FALSE at
  // one slot (a caller's seventh target and on are not counted).
  std::array<int, 6> most_false;
  most_false.fill(n);
  for (size_t i = 0; i < targets.size() && i < most_false.size(); ++i) {
    most_false[i] = 0;
    const Band& target = targets[i];
    if (target.axis != source.axis || t >= gps - target.group_index) continue;
    for (int q = 1; q <= n; ++q)
      most_false[i] = std::max(most_false[i], lines.no(target.own_letter, q, source.own_letter).size());
  }
  for (int line = 1; line <= source.total; ++line) {
    const SlotSet rem = marks.open_at(line);
    if (!rem.has_two()) continue;
    auto cell_of_a = [&](int s) { return source.cell(line, s); };
    for (size_t i = 0; i < targets.size(); ++i) {
      const Band& target = targets[i];
      if (target.axis != source.axis || t >= gps - target.group_index) continue;
      // A slot q is FALSE in a target line for each option: so many lines.
      if (i < most_false.size() && rem.size() > most_false[i]) continue;
      // Only slots whose cell with the line's item is still empty.
      const ItemCoordinate a = source.line_coord(line);
      // Slots FALSE in the target lines of the first two options, then each
      // checked whole.
      SlotSet ruling{lines.empty(a.letter, static_cast<int>(a.number), target.own_letter).bits &
                     target_marks[i].no_at(t * n + rem.first()).bits &
                     target_marks[i].no_at(t * n + rem.rest().first()).bits};
      for (; !ruling.empty(); ruling = ruling.rest()) {
        const int q = ruling.first();
        if (!rem.within(lines.no(target.own_letter, q, source.own_letter))) continue;
        auto cell_of_b = [&](int x) { return target.cell(x, q); };
        if (std::optional<Hint> hint = elim_result(source.line_coord(line), target.slot_coord(q), n, rem, t * n,
                                                   cell_of_a, cell_of_b, kSkewedMessage, gps, rows, cells)) {
          stamp(*hint, Step::skewed);
          return hint;
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace detail
}  // namespace qz::dorv_board_hints
