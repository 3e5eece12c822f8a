// The candidates of step 2 that a solution search leaves.

#include "deep_candidates.h"

#include <algorithm>

namespace qz::dorv_board_hints::detail {
namespace {

// The search by groups: the steps it may take in all, and for each candidate
// that the solutions found leave (per item).
constexpr int64_t kGroupBudget = 12000;
constexpr int64_t kGroupEachBudget = 16;
constexpr int kGroupSolutions = 256;

// The search of solutions.h: the choices it may try in all, first for a few
// solutions of the marks alone, then for each candidate that they leave (per
// item of A and category, so that a solution found straight away always
// fits).
constexpr int64_t kBudget = 4000;
constexpr int64_t kSoonBudget = 200;
constexpr int64_t kFirstBudget = 1500;
constexpr int kFirstSolutions = 64;
constexpr int64_t kEachBudget = 1;
// Swaps tried from each solution found, per item of A and category.
constexpr int kWander = 16;

// Runs `search` with an allowance of at most `limit` steps out of `budget`,
// which it counts down as it goes, and takes the steps it used from
// `budget`: the search's own result.
template <typename Search>
auto spend(int64_t& budget, int64_t limit, Search&& search) {
  int64_t allowed = std::min(limit, budget);
  const int64_t before = allowed;
  auto result = search(allowed);
  budget -= before - allowed;
  return result;
}

}  // namespace

Candidates::Candidates(const Layout& layout, const Propagation& p) : layout_(layout), p_(p), groups_(layout, p) {
  for (int c = 1; c <= layout.cells(); ++c)
    if (p.given(c) == 0) empty_.push_back(c);
  safe_.assign(static_cast<size_t>(layout.cells() + 1), 0);
  in_true_.assign(static_cast<size_t>(layout.cells() + 1), 0);
  cover_derived(p);  // the fixpoint of the marks alone
}

void Candidates::cover_fixpoint(const Candidate& k, const Propagation& p) {
  safe_[static_cast<size_t>(k.cell)] |= flag(k.mark);
  cover_derived(p);
}

void Candidates::cover_derived(const Propagation& p) {
  for (int c : p.derived()) safe_[static_cast<size_t>(c)] |= flag(p.at(c) == 1);
}

void Candidates::cover(std::span<const int> true_cells) {
  ++solutions_;
  for (int c : true_cells) {
    safe_[static_cast<size_t>(c)] |= flag(true);
    ++in_true_[static_cast<size_t>(c)];
  }
}

std::vector<Candidate> Candidates::open() { return groups_.ok() ? open_by_groups() : open_by_search(); }

// Every solution, when the budget allows; if not, a search for each
// candidate that those found leave, which ends when one is found.
std::vector<Candidate> Candidates::open_by_groups() {
  int64_t budget = kGroupBudget;
  const bool all = groups_.search(0, false, budget, [&](std::span<const int> cells) {
    cover(cells);
    return solutions_ < kGroupSolutions;
  }) == Groups::End::done && solutions_ < kGroupSolutions;
  const int64_t each = kGroupEachBudget * layout_.n();
  std::vector<Candidate> out;
  int order = 0;
  for (bool mark : {true, false}) {
    for (int c : empty_) {
      Candidate k{c, mark, order++, all};
      if (is_safe(k)) continue;
      if (!all && budget > 0) {
        bool found = false;
        const Groups::End end = spend(budget, each, [&](int64_t& allowed) {
          return groups_.search(c, mark, allowed, [&](std::span<const int> cells) {
            cover(cells);
            found = true;
            return false;
          });
        });
        if (found) continue;
        k.forced = end == Groups::End::done;
      }
      out.push_back(k);
    }
  }
  return out;
}

// First some solutions of the marks; if those are all, every other candidate
// contradicts; if not, a search for each candidate that they leave. A search
// that meets none soon is lost among many, and searches for each candidate
// do better.
std::vector<Candidate> Candidates::open_by_search() {
  Solutions& search = search_.emplace(layout_, p_);
  int64_t budget = kBudget;
  int found = 0;
  auto some = [&](int64_t limit) {
    found = 0;
    const Solutions::End end = spend(budget, limit, [&](int64_t& allowed) {
      return search.search(0, false, allowed, [&](std::span<const int> cells) {
        cover(cells);
        return ++found < kFirstSolutions;
      });
    });
    return end == Solutions::End::done && found < kFirstSolutions;
  };
  bool all = some(kSoonBudget);
  if (!all && found > 0) all = some(kFirstBudget);
  const int64_t each = kEachBudget * layout_.n() * (layout_.categories() - 1);
  const int wander = kWander * layout_.n() * (layout_.categories() - 1);
  if (found > 0 && !all) search.wander(wander, safe_);
  std::vector<Candidate> out;
  int order = 0;
  for (bool mark : {true, false}) {
    for (int c : empty_) {
      Candidate k{c, mark, order++, all};
      if (is_safe(k)) continue;
      if (!all && search.reach(c, mark, safe_)) continue;
      if (!all && budget > 0) {
        const auto found_one = spend(budget, each, [&](int64_t& allowed) {
          return search.find(c, mark, allowed, [&](std::span<const int> cells) { cover(cells); });
        });
        if (found_one == Solutions::Find::found) {
          search.wander(wander, safe_);
          continue;
        }
        k.forced = found_one == Solutions::Find::none;
      }
      out.push_back(k);
    }
  }
  return out;
}

}  // namespace qz::dorv_board_hints::detail
