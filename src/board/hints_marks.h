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
// locked-set search); `no`, its FALSE slots; `yes`, its TRUE slots; and
// `empty`, its empty slots whatever else the line holds.
//
// A search keeps the marks of its bands (up to six) on the stack. They are raw storage,
// not cleared first: read_marks() writes every entry that is read.
class BandMarks {
 public:
  BandMarks() {}  // leaves the entries unwritten

  SlotSet open_at(int line) const { return sets(open_)[line - 1]; }
  SlotSet no_at(int line) const { return sets(no_)[line - 1]; }
  SlotSet yes_at(int line) const { return sets(yes_)[line - 1]; }
  SlotSet empty_at(int line) const { return sets(empty_)[line - 1]; }
  // The block options of line group `group` (1-based): n lines' options.
  std::span<const SlotSet> block(int group, int n) const {
    return {sets(open_) + (group - 1) * n, static_cast<size_t>(n)};
  }
  void set(int line, SlotSet open, SlotSet no, SlotSet yes, SlotSet empty) {
    sets(open_)[line - 1] = open;
    sets(no_)[line - 1] = no;
    sets(yes_)[line - 1] = yes;
    sets(empty_)[line - 1] = empty;
  }

 private:
  static constexpr size_t kLines = 3 * kMaxItems;
  using Storage = std::byte[kLines * sizeof(SlotSet)];
  // SlotSet is an aggregate of one integer, so the bytes hold an array of them.
  static SlotSet* sets(Storage& bytes) { return std::launder(reinterpret_cast<SlotSet*>(bytes)); }
  static const SlotSet* sets(const Storage& bytes) { return std::launder(reinterpret_cast<const SlotSet*>(bytes)); }

  alignas(SlotSet) Storage open_;
  alignas(SlotSet) Storage no_;
  alignas(SlotSet) Storage yes_;
  alignas(SlotSet) Storage empty_;
};

// Reads every line of the band from the cells.
void read_marks(const Band& band, const Cells& cells, BandMarks& out);

// Every item's line toward every other category, among the marks of the
// bands of one board (in make_bands() order): each such line is a line of
// exactly one band. Categories are given by letter, items from 1.
class ItemLines {
 public:
  ItemLines(int gps, int n, std::span<const BandMarks> marks);
  SlotSet yes(char of, int item, char toward) const { return at(of, toward).yes_at(line(of, item, toward)); }
  SlotSet no(char of, int item, char toward) const { return at(of, toward).no_at(line(of, item, toward)); }
  SlotSet empty(char of, int item, char toward) const { return at(of, toward).empty_at(line(of, item, toward)); }

 private:
  struct Where {
    int band = -1;
    int base = 0;  // the band's line of item 1, less 1
  };
  const Where& where(char of, char toward) const {
    return where_[static_cast<size_t>((of - 'A') * 4 + (toward - 'A'))];
  }
  const BandMarks& at(char of, char toward) const { return marks_[static_cast<size_t>(where(of, toward).band)]; }
  int line(char of, int item, char toward) const { return where(of, toward).base + item; }

  std::span<const BandMarks> marks_;
  std::array<Where, 16> where_{};
};

// The cell that pairs two items of different categories, on the board's
// own row table; 0 when they are of one category. What try_both() looks up,
// without looking at the cells.
int pairing_cell(const ItemCoordinate& a, const ItemCoordinate& b, int gps, int n, std::span<const RowSpan> rows);

// Transposition over marks already read: what check_transposition() finds,
// read off the lines' bit sets.
std::optional<Hint> transposition_in(int gps, int n, std::span<const RowSpan> rows, std::span<const BandMarks> marks);

// The techniques over marks already read; `cells` is needed only to check
// the conclusion cells. Each gives exactly what the check of the same name
// in dorv_board_hints.h gives for the band.
std::optional<Hint> missing_true_in(const Band& band, const BandMarks& marks);
std::optional<Hint> cross_elim_in(const Band& band, const BandMarks& marks, const ItemLines& lines, int gps, int n,
                                  std::span<const RowSpan> rows, const Cells& cells);
// `targets` and `target_marks` run in parallel: the marks of targets[i] are
// target_marks[i].
std::optional<Hint> skewed_in(const Band& source, const BandMarks& marks, std::span<const Band> targets,
                              std::span<const BandMarks> target_marks, const ItemLines& lines, int gps, int n,
                              std::span<const RowSpan> rows, const Cells& cells);
std::optional<Hint> pseudo_pair_in(const Band& band, const BandMarks& marks, const Cells& cells);
// `step` is the technique that the finder and the message belong to.
std::optional<Hint> locked_tuple_in(const Band& band, const BandMarks& marks, const Cells& cells,
                                    LockedFinder finder, std::string_view message, Step step);

}  // namespace qz::dorv_board_hints::detail

#endif  // QZ_BOARD_HINTS_MARKS_H_
