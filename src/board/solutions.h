// Solutions of a board's marks, found by search, for the deep hint.
//
// A solution pairs every item of category A with one item of each other
// category, agreeing with every mark. The deep hint asks which assumptions
// some solution agrees with: those can never lead to a contradiction, since
// every rule is sound, so it need not propagate them.
//
// The search gives A's items their items of the other categories, one item
// of A at a time: a triple (one item of B, of C and, with four categories,
// of D) that the marks allow, between A's item and each of them and between
// the three. Before each step it counts the triples still open to every
// item of A left (up to two), stops when one has none, and goes on with the
// item that has the fewest, as long as the items left of every two
// categories can still be paired one to one. It counts the triples it tries against a budget
// that the caller owns and stops when that runs out: a search cut short
// proves nothing, and callers treat it so.

#ifndef QZ_BOARD_SOLUTIONS_H_
#define QZ_BOARD_SOLUTIONS_H_

#include <array>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "deep_layout.h"

namespace qz::dorv_board_hints::detail {

class Propagation;

class Solutions {
 public:
  // The marks are the given marks of `p`; the layout must outlive this.
  Solutions(const Layout& layout, const Propagation& p);

  enum class End : uint8_t {
    done,    // every solution was visited, or the visitor stopped the search
    budget,  // the budget ran out first
  };

  // Visits the solutions of the marks, with `cell` marked `mark` as well
  // when `cell` is above 0, while `visit` returns true. A solution is
  // passed as its TRUE cells, in no particular order (the others are
  // FALSE). Every triple tried takes one from `budget`.
  template <typename Visit>
  End search(int cell, bool mark, int64_t& budget, Visit&& visit);

  enum class Find : uint8_t {
    found,    // a solution, passed to `found`
    none,     // there is none: the search ended
    unknown,  // the budget ran out first
  };
  // One solution with `cell` marked `mark`. Searches over again with the
  // choices in other orders, each time allowing more, since one early
  // choice can hold a long search without a solution.
  template <typename Found>
  Find find(int cell, bool mark, int64_t& budget, Found&& found);

  // From the last solution visited, `steps` random swaps of two items of
  // A's partners in one category, each kept when the marks allow it: the
  // solutions met on the way. For each, the cells whose truth the swap
  // changed get their new truth added to `covered` (bit 0 TRUE, bit 1
  // FALSE). Cheap, and on boards with many solutions it meets many.
  void wander(int steps, std::vector<uint8_t>& covered);
  // A solution with `cell` marked `mark`, made by one swap from one of the
  // last solutions visited, when the marks allow it; as wander() it adds
  // the cells it changes to `covered`.
  bool reach(int cell, bool mark, std::vector<uint8_t>& covered);

 private:
  // The categories are A (0) and the others, 1 to 3.
  struct Domains {
    // allowed[c - 1][x]: items of category c that item x of A may take.
    std::array<std::array<uint64_t, 64>, 3> allowed{};
    // compat[0][y], [1][y], [2][y]: the items of C that item y of B may go
    // with, of D that y of B may, and of D that y of C may.
    std::array<std::array<uint64_t, 64>, 3> compat{};
  };

  template <typename Visit>
  End run(int cell, bool mark, int64_t& budget, Visit&& visit);
  void restrict(Domains& d, int cell, bool mark) const;
  uint64_t random();
  int rotation();
  bool descend();
  // A solution: [c - 1][x], the item of category c that A's item x takes.
  using Solution = std::array<std::array<int, 64>, 3>;
  bool pair_allowed(const Solution& s, int c, int v, int x) const;
  bool swap(Solution& s, int c, int x1, int x2, std::vector<uint8_t>& covered) const;
  bool matchable() const;
  int triples(int x, int cap) const;
  bool take(int x, int b, int c, int dd);
  void emit();

  const Layout& layout_;
  int cats_, n_;
  Domains base_;

  // The search in progress.
  Domains d_;
  std::array<uint64_t, 3> used_{};
  std::array<std::array<int, 64>, 3> chosen_{};  // [c - 1][x]: the item of c for x
  // The last solutions visited, kPool at most, in a ring.
  static constexpr int kPool = 8;
  std::array<Solution, kPool> pool_{};
  int kept_ = 0;
  uint64_t assigned_ = 0;                        // items of A done
  int64_t* budget_ = nullptr;
  bool out_of_budget_ = false;
  bool stopped_ = false;
  std::vector<int> cells_;  // the solution being visited
  bool (*visit_)(void*, std::span<const int>) = nullptr;
  void* visit_context_ = nullptr;
  bool shuffled_ = false;  // choices in a random rotation
  uint64_t random_ = 0x9e3779b97f4a7c15;
};

template <typename Visit>
Solutions::End Solutions::search(int cell, bool mark, int64_t& budget, Visit&& visit) {
  shuffled_ = false;
  return run(cell, mark, budget, visit);
}

template <typename Found>
Solutions::Find Solutions::find(int cell, bool mark, int64_t& budget, Found&& found) {
  bool any = false;
  auto take = [&](std::span<const int> cells) {
    any = true;
    found(cells);
    return false;
  };
  shuffled_ = false;
  for (int64_t slice = 4 * n_; budget > 0; slice += slice / 2) {
    int64_t allowed = std::min(slice, budget);
    const int64_t before = allowed;
    const End end = run(cell, mark, allowed, take);
    budget -= before - allowed;
    if (any) return Find::found;
    if (end == End::done) return Find::none;
    shuffled_ = true;
  }
  return Find::unknown;
}

template <typename Visit>
Solutions::End Solutions::run(int cell, bool mark, int64_t& budget, Visit&& visit) {
  for (size_t k = 0; k < 3; ++k)
    for (size_t x = 0; x < static_cast<size_t>(n_); ++x) {
      d_.allowed[k][x] = base_.allowed[k][x];
      d_.compat[k][x] = base_.compat[k][x];
    }
  if (cell > 0) restrict(d_, cell, mark);
  used_.fill(0);
  assigned_ = 0;
  budget_ = &budget;
  out_of_budget_ = stopped_ = false;
  visit_context_ = &visit;
  visit_ = [](void* context, std::span<const int> cells) {
    return (*static_cast<std::remove_reference_t<Visit>*>(context))(cells);
  };
  descend();
  return out_of_budget_ ? End::budget : End::done;
}

}  // namespace qz::dorv_board_hints::detail

#endif  // QZ_BOARD_SOLUTIONS_H_
