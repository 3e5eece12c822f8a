// Solutions of a board's marks as exact covers by groups, for the deep hint
// on boards whose marks leave few groups.
//
// A group is one item of every category, every two of which the marks allow
// together: no FALSE between them, and neither has its TRUE toward the
// other's category elsewhere. A solution is n groups that share no item, so
// that every item is in exactly one. When the marks allow at most kMaxGroups
// groups, they are kept as bit sets, one per item: the groups that hold it.
// The search takes, at each step, the item that the fewest open groups hold,
// tries each of those groups in turn, and closes every group that shares an
// item with it; an item that no open group holds ends the branch. On the
// boards that the deep hint meets after suggest-move this visits every
// solution in a few steps per solution.
//
// Boards with more groups have few marks and many solutions; the search of
// solutions.h serves them. Each step counts against a budget that the caller
// owns: a search cut short proves nothing, and callers treat it so.

#ifndef QZ_BOARD_GROUPS_H_
#define QZ_BOARD_GROUPS_H_

#include <array>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "deep_layout.h"

namespace qz::dorv_board_hints::detail {

class Propagation;

class Groups {
 public:
  static constexpr int kMaxGroups = 1024;

  // The groups of the given marks of `p`; the layout must outlive this.
  Groups(const Layout& layout, const Propagation& p);
  // Whether the marks allow at most kMaxGroups groups. Nothing else may be
  // asked when they allow more.
  bool ok() const { return ok_; }

  enum class End : uint8_t {
    done,    // every solution was visited, or the visitor stopped the search
    budget,  // the budget ran out first
  };
  // Visits the solutions of the marks, with `cell` marked `mark` as well
  // when `cell` is above 0, while `visit` returns true. A solution is passed
  // as its TRUE cells, in no particular order (the others are FALSE). Every
  // step of the search takes one from `budget`.
  template <typename Visit>
  End search(int cell, bool mark, int64_t& budget, Visit&& visit);

 private:
  using Items = std::array<uint8_t, 4>;  // a group: its item of each category

  const uint64_t* holding(int item) const { return &holding_[static_cast<size_t>(item * words_)]; }
  uint64_t* level(int depth) { return &levels_[static_cast<size_t>(depth * words_)]; }
  void build(const Propagation& p);
  void open_all(int cell, bool mark);
  bool step(int depth);
  void emit();

  const Layout& layout_;
  int cats_, n_;
  bool ok_ = true;
  int count_ = 0;  // groups
  int words_ = 0;  // per bit set of groups
  std::vector<Items> groups_;
  std::vector<uint64_t> holding_;  // per item (category * n + item): words_ words

  // The search in progress: the open groups at each depth, the items left
  // of each category, the group taken at each depth.
  std::vector<uint64_t> levels_;
  std::array<uint64_t, 4> left_{};
  std::vector<int> taken_;
  std::vector<int> cells_;  // the solution being visited
  int64_t* budget_ = nullptr;
  bool out_of_budget_ = false;
  bool stopped_ = false;
  bool (*visit_)(void*, std::span<const int>) = nullptr;
  void* visit_context_ = nullptr;
};

template <typename Visit>
Groups::End Groups::search(int cell, bool mark, int64_t& budget, Visit&& visit) {
  open_all(cell, mark);
  budget_ = &budget;
  out_of_budget_ = stopped_ = false;
  visit_context_ = &visit;
  visit_ = [](void* context, std::span<const int> cells) {
    return (*static_cast<std::remove_reference_t<Visit>*>(context))(cells);
  };
  step(0);
  return out_of_budget_ ? End::budget : End::done;
}

}  // namespace qz::dorv_board_hints::detail

#endif  // QZ_BOARD_GROUPS_H_
