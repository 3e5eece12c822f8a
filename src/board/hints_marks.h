// The marks of a band's lines, read once per search and shared by every
// technique that follows lines' options.
//
// A search reads each band's cells once into two slot sets per line (its
// options and its FALSE slots); missing-true, both cross-eliminations and the
// three locked-set techniques then work on those sets alone, and go back to
// the cells only to check a conclusion cell. The public per-band checks of
// dorv_board_hints.h read the marks of the bands they are given and call the
// same functions, so both paths give the same hints.

#ifndef QZ_BOARD_HINTS_MARKS_H_
#define QZ_BOARD_HINTS_MARKS_H_

#include <cstddef>
#include <new>
#include <optional>
#include <span>
#include <string_view>

#include "qz/dorv_board_hints.h"
#include "techniques.h"

namespace qz::dorv_board_hints::detail {

// The marks of one band, line by line (entry line - 1, lines 1 to the band's
// `total`): for each line, `open`, the empty slots of the line, or none when
// the line also holds a TRUE or an absent cell (the line's options: its
// remaining options when there are two or more, its block options in a
// locked-set search); and `no`, its FALSE slots.
//
// A search keeps the marks of its bands (up to six) on the stack. They are raw storage,
// not cleared first: read_marks() writes every entry that is read.
class BandMarks {
 public:
  BandMarks() {}  // leaves the entries unwritten

  SlotSet open_at(int line) const { return sets(open_)[line - 1]; }
  SlotSet no_at(int line) const { return sets(no_)[line - 1]; }
  // The block options of line group `group` (1-based): n lines' options.
  std::span<const SlotSet> block(int group, int n) const {
    return {sets(open_) + (group - 1) * n, static_cast<size_t>(n)};
  }
  void set(int line, SlotSet open, SlotSet no) {
    sets(open_)[line - 1] = open;
    sets(no_)[line - 1] = no;
  }

 private:
  static constexpr size_t kLines = 3 * kMaxItems;
  using Storage = std::byte[kLines * sizeof(SlotSet)];
  // SlotSet is an aggregate of one integer, so the bytes hold an array of them.
  static SlotSet* sets(Storage& bytes) { return std::launder(reinterpret_cast<SlotSet*>(bytes)); }
  static const SlotSet* sets(const Storage& bytes) { return std::launder(reinterpret_cast<const SlotSet*>(bytes)); }

  alignas(SlotSet) Storage open_;
  alignas(SlotSet) Storage no_;
};

// Reads every line of the band from the cells.
void read_marks(const Band& band, const Cells& cells, BandMarks& out);

// The techniques over marks already read; `cells` is needed only to check
// the conclusion cells. Each gives exactly what the check of the same name
// in dorv_board_hints.h gives for the band.
std::optional<Hint> missing_true_in(const Band& band, const BandMarks& marks);
std::optional<Hint> cross_elim_in(const Band& band, const BandMarks& marks, int gps, int n,
                                  std::span<const RowSpan> rows, const Cells& cells);
// `targets` and `target_marks` run in parallel: the marks of targets[i] are
// target_marks[i].
std::optional<Hint> skewed_in(const Band& source, const BandMarks& marks, std::span<const Band> targets,
                              std::span<const BandMarks> target_marks, int gps, int n,
                              std::span<const RowSpan> rows, const Cells& cells);
std::optional<Hint> pseudo_pair_in(const Band& band, const BandMarks& marks, const Cells& cells);
// `step` is the technique that the finder and the message belong to.
std::optional<Hint> locked_tuple_in(const Band& band, const BandMarks& marks, const Cells& cells,
                                    LockedFinder finder, std::string_view message, Step step);

}  // namespace qz::dorv_board_hints::detail

#endif  // QZ_BOARD_HINTS_MARKS_H_
