// Random boards and the solution counter.

#include "board/testing/boards.h"

#include <algorithm>
#include <bit>

namespace qz::dorv_board_hints::testing {
namespace {

using detail::Layout;

// The search of count_solutions(): A's items in order, each given one item
// of every other category.
class Counter {
 public:
  // Takes the number of categories with A included, while Layout takes only the others, hence
  // titles - 1. The cells are a view, so the string must outlive the counter.
  Counter(int titles, int n, std::string_view cells, int limit)
      : layout_(titles - 1, n), cats_(titles), n_(n), cells_(cells), limit_(limit) {}

  int count() {
    search(0);
    return found_;
  }

 private:
  // Layout numbers cells from 1 and the string from 0. The callers here pass the lower category
  // first.
  char mark(int pc, int p, int qc, int q) const {
    const char c = cells_[static_cast<size_t>(layout_.cell(pc, p, qc, q) - 1)];
    return c == 'O' || c == 'X' ? c : '_';
  }

  // Whether item v of category c may go with A's item x, given the items of
  // x already chosen for the categories before c.
  bool allowed(int x, int c, int v) const {
    if (mark(0, x, c, v) == 'X') return false;
    for (int y = 0; y < n_; ++y) {
      if (y != v && mark(0, x, c, y) == 'O') return false;  // x's TRUE is elsewhere
      if (y != x && mark(0, y, c, v) == 'O') return false;  // v's TRUE is elsewhere
    }
    // Starts at 1 because A's own marks were checked above. An item may thus be open to x and
    // still fail here, when a partner already chosen for x rules it out.
    for (int d = 1; d < c; ++d) {
      const int w = chosen_[static_cast<size_t>(x)][static_cast<size_t>(d)];
      if (mark(d, w, c, v) == 'X') return false;
      for (int y = 0; y < n_; ++y) {
        if (y != v && mark(d, w, c, y) == 'O') return false;
        if (y != w && mark(d, y, c, v) == 'O') return false;
      }
    }
    return true;
  }

  // Every later item of A still has a choice in every category.
  bool later_open(int x) const {
    // Only a quick cut: it looks at the items used and A's FALSE marks, one category at a time. It
    // can let a dead end through, which allowed() catches later, but it never drops a solution.
    for (int later = x + 1; later < n_; ++later)
      for (int c = 1; c < cats_; ++c) {
        bool any = false;
        for (int v = 0; v < n_ && !any; ++v)
          any = (used_[static_cast<size_t>(c)] >> v & 1) == 0 && mark(0, later, c, v) != 'X';
        if (!any) return false;
      }
    return true;
  }

  void search(int x) {
    if (found_ >= limit_) return;
    // A's items are filled in a fixed order, so each full pairing is reached once and counted
    // once.
    if (x == n_) {
      ++found_;
      return;
    }
    choose(x, 1);
  }

  void choose(int x, int c) {
    if (found_ >= limit_) return;
    if (c == cats_) {
      if (later_open(x)) search(x + 1);
      return;
    }
    for (int v = 0; v < n_; ++v) {
      if ((used_[static_cast<size_t>(c)] >> v & 1) != 0 || !allowed(x, c, v)) continue;
      chosen_[static_cast<size_t>(x)][static_cast<size_t>(c)] = v;
      used_[static_cast<size_t>(c)] |= uint64_t{1} << v;
      choose(x, c + 1);
      // Only the used bit is undone. The old entry in chosen_ may stay, since allowed() reads just
      // the categories before c, which are set again on the way down.
      used_[static_cast<size_t>(c)] &= ~(uint64_t{1} << v);
    }
  }

  Layout layout_;
  int cats_, n_;
  std::string_view cells_;
  int limit_;
  int found_ = 0;
  // Bit v of entry c is set while item v of category c is taken; entry 0 stays unused, as in
  // chosen_.
  std::array<uint64_t, 4> used_{};
  std::array<std::array<int, 4>, 64> chosen_{};
};

}  // namespace

std::array<std::vector<int>, 4> random_groups(int titles, int n, std::mt19937& rng) {
  std::array<std::vector<int>, 4> group;
  for (int c = 0; c < titles; ++c) {
    for (int k = 0; k < n; ++k) group[static_cast<size_t>(c)].push_back(k);
    for (int k = n - 1; c > 0 && k > 0; --k)
      std::swap(group[static_cast<size_t>(c)][static_cast<size_t>(k)],
                group[static_cast<size_t>(c)][rng() % static_cast<unsigned>(k + 1)]);
  }
  return group;
}

Solution::Solution(int titles, int n, std::mt19937& rng) : titles_(titles), n_(n) {
  const std::array<std::vector<int>, 4> group = random_groups(titles, n, rng);
  const Layout layout(titles - 1, n);
  for (int cell = 1; cell <= layout.cells(); ++cell) {
    const detail::CellItems& i = layout.items(cell);
    // With group[1] = {2, 0, 1}, item 0 of category 1 goes with A's item 2, so their cell is TRUE
    // as group[0][2] is 2 as well.
    truth_.push_back(group[i.row_cat][i.row_item] == group[i.col_cat][i.col_item]);
  }
}

std::string Solution::full() const {
  std::string out;
  for (bool t : truth_) out += t ? 'O' : 'X';
  return out;
}

std::string draw_board(const Solution& solution, Style style, std::mt19937& rng) {
  if (style == Style::minimal) {
    std::string cells = solution.full();
    std::vector<size_t> order(cells.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    for (size_t k = order.size() - 1; k > 0; --k) std::swap(order[k], order[rng() % (k + 1)]);
    // One pass is enough: taking marks away can only add solutions, so a mark that was needed when
    // tried is still needed at the end. A limit of 2 is all the uniqueness test requires.
    for (size_t k : order) {
      const char kept = cells[k];
      cells[k] = '_';
      if (count_solutions(solution.titles(), solution.n(), cells, 2) != 1) cells[k] = kept;
    }
    return cells;
  }
  // From 5 to 94 percent.
  const auto density = static_cast<unsigned>(5 + rng() % 90);  // percent of cells marked
  std::string cells;
  for (size_t k = 0; k < solution.size(); ++k) {
    // The draw comes before the style test, so a cell uses one draw in either style and the same
    // seed gives false_only the any_mark board without its TRUE marks.
    const bool marked = rng() % 100 < density && (style != Style::false_only || !solution.at(k));
    cells += !marked ? '_' : solution.at(k) ? 'O' : 'X';
  }
  return cells;
}

int count_solutions(int titles, int n, std::string_view cells, int limit) {
  return Counter(titles, n, cells, limit).count();
}

}  // namespace qz::dorv_board_hints::testing
