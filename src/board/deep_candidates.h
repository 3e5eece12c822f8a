// The deep hint's candidates for proof by contradiction, and which of them
// cannot contradict.
//
// A candidate is an empty cell assumed TRUE or FALSE. One that some solution
// of the marks agrees with cannot lead to a contradiction, since every rule
// is sound; nor can one that a fixpoint reached without contradiction holds,
// since its rounds stay inside that fixpoint. Candidates keeps both kinds of
// knowledge and gives, in order, the candidates left after a search for
// solutions:
//
//   - When the marks allow few groups (groups.h), every solution when there
//     are not too many; else those found, and then one search for each
//     candidate that they leave.
//   - Otherwise some solutions from the search of solutions.h, those near
//     them by swaps, and a small search for each candidate left.
//
// A solution met counts in a few operations per item: its TRUE cells are
// noted, and a cell is FALSE in some solution met unless every one of them
// has it TRUE.

#ifndef QZ_BOARD_DEEP_CANDIDATES_H_
#define QZ_BOARD_DEEP_CANDIDATES_H_

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "deep_layout.h"
#include "groups.h"
#include "propagation.h"
#include "solutions.h"

namespace qz::dorv_board_hints::detail {

struct Candidate {
  int cell;
  bool mark;
  int order;    // among all candidates: TRUE ones by cell, then FALSE ones
  bool forced;  // no solution agrees with it, as far as the search shows
};

class Candidates {
 public:
  // `p` holds the given marks, just propagated without an assumption (and
  // without a contradiction); both must outlive this.
  Candidates(const Layout& layout, const Propagation& p);

  // Every candidate that no solution found and no fixpoint holds, in order.
  std::vector<Candidate> open();

  bool is_safe(const Candidate& k) const {
    const auto c = static_cast<size_t>(k.cell);
    return (safe_[c] & flag(k.mark)) != 0 || (!k.mark && in_true_[c] < solutions_);
  }
  // The candidate whose run `p` just ended at a fixpoint without
  // contradiction, and everything that the run derived.
  void cover_fixpoint(const Candidate& k, const Propagation& p);

 private:
  static uint8_t flag(bool mark) { return mark ? 1 : 2; }
  void cover_derived(const Propagation& p);
  void cover(std::span<const int> true_cells);
  std::vector<Candidate> open_by_groups();
  std::vector<Candidate> open_by_search();

  const Layout& layout_;
  const Propagation& p_;
  std::vector<int> empty_;
  std::vector<uint8_t> safe_;  // per cell: bit 0 TRUE, bit 1 FALSE cannot contradict
  std::vector<int> in_true_;   // per cell: the solutions met that have it TRUE
  int solutions_ = 0;          // met
  Groups groups_;
  std::optional<Solutions> search_;  // when the groups are too many
};

}  // namespace qz::dorv_board_hints::detail

#endif  // QZ_BOARD_DEEP_CANDIDATES_H_
