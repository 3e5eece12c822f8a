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

std::optional<Hint> check_cross_elim(const Band& band, int gps, int n, std::span<const RowSpan> rows,
                                     const Cells& cells) {
  detail::BandMarks marks;
  detail::read_marks(band, cells, marks);
  return detail::cross_elim_in(band, marks, gps, n, rows, cells);
}

std::optional<Hint> check_skewed(const Band& source, std::span<const Band> bands, int gps, int n,
                                 std::span<const RowSpan> rows, const Cells& cells) {
  detail::BandMarks marks;
  detail::read_marks(source, cells, marks);
  std::vector<detail::BandMarks> target_marks(bands.size());
  for (size_t i = 0; i < bands.size(); ++i) detail::read_marks(bands[i], cells, target_marks[i]);
  return detail::skewed_in(source, marks, bands, target_marks, gps, n, rows, cells);
}

namespace detail {

// A line's remaining options are its options when it has two or more
// (remaining()); lb rules all of them out when they lie within its FALSE
// slots (all_x()), which needs at least two FALSE slots: only those lines are
// tried as lb.
std::optional<Hint> cross_elim_in(const Band& band, const BandMarks& marks, int gps, int n,
                                  std::span<const RowSpan> rows, const Cells& cells) {
  std::array<int, 3 * kMaxItems> ruling;  // lines with two FALSE slots or more, ascending
  int rulings = 0;
  for (int lb = 1; lb <= band.total; ++lb)
    if (marks.no_at(lb).has_two()) ruling[static_cast<size_t>(rulings++)] = lb;
  for (int la = 1; la <= band.total && rulings > 0; ++la) {
    const SlotSet rem = marks.open_at(la);
    if (!rem.has_two()) continue;
    auto cell_of_a = [&](int s) { return band.cell(la, s); };
    const int group = band.group_of(la);
    for (int i = 0; i < rulings; ++i) {
      const int lb = ruling[static_cast<size_t>(i)];
      if (band.group_of(lb) == group || !rem.within(marks.no_at(lb))) continue;
      auto cell_of_b = [&](int s) { return band.cell(lb, s); };
      if (std::optional<Hint> hint = elim_result(band.line_coord(la), band.line_coord(lb), n, rem, 0, cell_of_a,
                                                 cell_of_b, kCrossEliminationMessage, gps, rows, cells))
        return stamp(*hint, Step::cross_elimination);
    }
  }
  return std::nullopt;
}

// A target's slot q rules out every remaining option of the source line when
// the target's line t * n + s is FALSE at q for each option s: the slots q
// left in the intersection of those lines' FALSE slots, ascending.
std::optional<Hint> skewed_in(const Band& source, const BandMarks& marks, std::span<const Band> targets,
                              std::span<const BandMarks> target_marks, int gps, int n,
                              std::span<const RowSpan> rows, const Cells& cells) {
  // The cross group: where the source's own category shows up as lines.
  size_t found = source.line_letters.find(source.own_letter);
  if (found == std::string_view::npos) return std::nullopt;
  const int t = static_cast<int>(found);
  for (int line = 1; line <= source.total; ++line) {
    const SlotSet rem = marks.open_at(line);
    if (!rem.has_two()) continue;
    auto cell_of_a = [&](int s) { return source.cell(line, s); };
    for (size_t i = 0; i < targets.size(); ++i) {
      const Band& target = targets[i];
      if (target.axis != source.axis || t >= gps - target.group_index) continue;
      SlotSet ruling = {~uint64_t{0}};
      for (SlotSet s = rem; !s.empty() && !ruling.empty(); s = s.rest())
        ruling.bits &= target_marks[i].no_at(t * n + s.first()).bits;
      for (; !ruling.empty(); ruling = ruling.rest()) {
        const int q = ruling.first();
        auto cell_of_b = [&](int x) { return target.cell(x, q); };
        if (std::optional<Hint> hint = elim_result(source.line_coord(line), target.slot_coord(q), n, rem, t * n,
                                                   cell_of_a, cell_of_b, kSkewedMessage, gps, rows, cells))
          return stamp(*hint, Step::skewed);
      }
    }
  }
  return std::nullopt;
}

}  // namespace detail
}  // namespace qz::dorv_board_hints
