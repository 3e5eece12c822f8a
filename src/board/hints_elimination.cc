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

#include "qz/dorv_board_hints.h"

namespace qz::dorv_board_hints {
namespace {

SlotSet false_slots(const Band& band, int line, const Cells& cells) {
  SlotSet out;
  for (int s = 1; s <= band.n; ++s)
    if (cells.is_false(band.cell(line, s))) out.add(s);
  return out;
}

}  // namespace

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
  // The FALSE slots of every line, read once: lb rules out all of la's
  // options exactly when they lie within its FALSE slots (all_x).
  std::array<SlotSet, 3 * kMaxItems> ruled_out;
  for (int line = 1; line <= band.total; ++line) ruled_out[static_cast<size_t>(line - 1)] = false_slots(band, line, cells);
  for (int la = 1; la <= band.total; ++la) {
    std::optional<SlotSet> rem = remaining(band, la, cells);
    if (!rem) continue;
    auto cell_of_a = [&](int s) { return band.cell(la, s); };
    // Every lb of the other line groups, ascending.
    const int own_start = (band.group_of(la) - 1) * n + 1;
    for (int lb = 1; lb <= band.total; ++lb) {
      if (lb == own_start) lb += n;
      if (lb > band.total) break;
      if (!rem->within(ruled_out[static_cast<size_t>(lb - 1)])) continue;
      auto cell_of_b = [&](int s) { return band.cell(lb, s); };
      if (std::optional<Hint> hint = elim_result(band.line_coord(la), band.line_coord(lb), n, *rem, 0, cell_of_a,
                                                 cell_of_b, kCrossEliminationMessage, gps, rows, cells))
        return hint;
    }
  }
  return std::nullopt;
}

std::optional<Hint> check_skewed(const Band& source, std::span<const Band> bands, int gps, int n,
                                 std::span<const RowSpan> rows, const Cells& cells) {
  // The cross group: where the source's own category shows up as lines.
  size_t found = source.line_letters.find(source.own_letter);
  if (found == std::string_view::npos) return std::nullopt;
  const int t = static_cast<int>(found);
  for (int line = 1; line <= source.total; ++line) {
    std::optional<SlotSet> rem = remaining(source, line, cells);
    if (!rem) continue;
    auto cell_of_a = [&](int s) { return source.cell(line, s); };
    for (const Band& target : bands) {
      if (target.axis != source.axis || t >= gps - target.group_index) continue;
      for (int q = 1; q <= n; ++q) {
        auto cell_of_b = [&](int x) { return target.cell(x, q); };
        if (!all_x(*rem, t * n, cell_of_b, cells)) continue;
        if (std::optional<Hint> hint = elim_result(source.line_coord(line), target.slot_coord(q), n, *rem, t * n,
                                                   cell_of_a, cell_of_b, kSkewedMessage, gps, rows, cells))
          return hint;
      }
    }
  }
  return std::nullopt;
}

}  // namespace qz::dorv_board_hints
