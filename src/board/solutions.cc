// The solution search.

#include "solutions.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "propagation.h"

namespace qz::dorv_board_hints::detail {
namespace {

uint64_t bit(int q) { return uint64_t{1} << q; }

// Which compat table a pair of categories (both above A) uses.
int compat_of(int c, int d) { return c == 1 ? d - 2 : 2; }

// Whether every row (a set bit of `rows`) can be matched to its own column
// of `columns` along `adjacent[row]`: augmenting paths over bit sets.
class Matching {
 public:
  Matching(const std::array<uint64_t, 64>& adjacent, uint64_t columns) : adjacent_(adjacent), columns_(columns) {}
  bool covers(uint64_t rows) {
    for (; rows != 0; rows &= rows - 1) {
      const int row = std::countr_zero(rows);
      // A free column first; else an augmenting path.
      const uint64_t free = adjacent_[static_cast<size_t>(row)] & columns_ & ~owned_;
      if (free != 0) {
        own(std::countr_zero(free), row);
        continue;
      }
      seen_ = 0;
      if (!augment(row)) return false;
    }
    return true;
  }

 private:
  void own(int column, int row) {
    owned_ |= bit(column);
    owner_[static_cast<size_t>(column)] = static_cast<int8_t>(row);
  }
  bool augment(int row) {
    for (uint64_t c = adjacent_[static_cast<size_t>(row)] & columns_ & ~seen_; c != 0; c &= c - 1) {
      const int column = std::countr_zero(c);
      seen_ |= bit(column);
      if ((owned_ & bit(column)) == 0 || augment(owner_[static_cast<size_t>(column)])) {
        own(column, row);
        return true;
      }
    }
    return false;
  }

  const std::array<uint64_t, 64>& adjacent_;
  uint64_t columns_;
  uint64_t owned_ = 0, seen_ = 0;
  std::array<int8_t, 64> owner_;
};

}  // namespace

Solutions::Solutions(const Layout& layout, const Propagation& p)
    : layout_(layout), cats_(layout.categories()), n_(layout.n()) {
  for (auto* table : {&base_.allowed, &base_.compat})
    for (auto& row : *table) row.fill(layout.all());
  for (int cell = 1; cell <= layout.cells(); ++cell)
    if (const int state = p.given(cell); state != 0) restrict(base_, cell, state == 1);
}

// A mark between A's item x and item y of c limits x to y (TRUE) or rules
// y out for x (FALSE); a TRUE also rules y out for A's other items. A mark
// between two other categories does the same to their table.
void Solutions::restrict(Domains& d, int cell, bool mark) const {
  const CellItems& i = layout_.items(cell);
  auto limit = [&](std::array<uint64_t, 64>& of, int p, int q) {
    if (!mark) {
      of[static_cast<size_t>(p)] &= ~bit(q);
      return;
    }
    for (int other = 0; other < n_; ++other)
      if (other != p) of[static_cast<size_t>(other)] &= ~bit(q);
    of[static_cast<size_t>(p)] &= bit(q);
  };
  int lo_cat = i.row_cat, lo = i.row_item, hi_cat = i.col_cat, hi = i.col_item;
  if (lo_cat > hi_cat) {
    std::swap(lo_cat, hi_cat);
    std::swap(lo, hi);
  }
  if (lo_cat == 0)
    limit(d.allowed[static_cast<size_t>(hi_cat - 1)], lo, hi);
  else
    limit(d.compat[static_cast<size_t>(compat_of(lo_cat, hi_cat))], lo, hi);
}

// The triples open to item x of A, counted up to `cap`.
int Solutions::triples(int x, int cap) const {
  const auto ux = static_cast<size_t>(x);
  const uint64_t bs = d_.allowed[0][ux] & ~used_[0];
  const uint64_t cs = d_.allowed[1][ux] & ~used_[1];
  int count = 0;
  for (uint64_t b = bs; b != 0; b &= b - 1) {
    const auto ub = static_cast<size_t>(std::countr_zero(b));
    const uint64_t with_c = cs & d_.compat[0][ub];
    if (cats_ == 3) {
      count += std::popcount(with_c);
    } else {
      const uint64_t ds = d_.allowed[2][ux] & ~used_[2] & d_.compat[1][ub];
      for (uint64_t c = with_c; c != 0 && count < cap; c &= c - 1)
        count += std::popcount(ds & d_.compat[2][static_cast<size_t>(std::countr_zero(c))]);
    }
    if (count >= cap) return count;
  }
  return count;
}

// The items left of every two categories can still be paired one to one,
// as a solution pairs them.
bool Solutions::matchable() const {
  const uint64_t left = layout_.all() & ~assigned_;
  for (size_t c = 0; c + 1 < static_cast<size_t>(cats_); ++c)
    if (!Matching(d_.allowed[c], layout_.all() & ~used_[c]).covers(left)) return false;
  for (size_t t = 0; t < (cats_ == 3 ? 1u : 3u); ++t) {
    const size_t from = t == 2 ? 1 : 0, to = t == 0 ? 1 : 2;  // B-C, B-D, C-D
    if (!Matching(d_.compat[t], layout_.all() & ~used_[to]).covers(layout_.all() & ~used_[from])) return false;
  }
  return true;
}

uint64_t Solutions::random() {
  random_ ^= random_ << 13;
  random_ ^= random_ >> 7;
  random_ ^= random_ << 17;
  return random_;
}

// Where a shuffled search starts among an item's choices.
int Solutions::rotation() { return shuffled_ ? static_cast<int>(random() % static_cast<uint64_t>(n_)) : 0; }

bool Solutions::descend() {
  if (assigned_ == layout_.all()) {
    emit();
    return !stopped_;
  }
  if (!matchable()) return true;  // a dead end
  int best = -1, fewest = INT_MAX;
  for (int x = 0; x < n_; ++x) {
    if ((assigned_ & bit(x)) != 0) continue;
    const int t = triples(x, 2);
    if (t == 0) return true;  // a dead end
    if (t < fewest) {
      fewest = t;
      best = x;
      if (t == 1) break;
    }
  }
  const auto ux = static_cast<size_t>(best);
  assigned_ |= bit(best);
  bool go_on = true;
  // The items of a set, from item `from` on and round again.
  auto each = [&](uint64_t items, int from, auto&& f) {
    const uint64_t high = items & (layout_.all() << from), low = items & ~high;
    for (uint64_t part : {high, low})
      for (; part != 0 && go_on; part &= part - 1) f(std::countr_zero(part));
  };
  const uint64_t cs = d_.allowed[1][ux] & ~used_[1];
  const int rb = rotation(), rc = rotation(), rd = rotation();
  each(d_.allowed[0][ux] & ~used_[0], rb, [&](int vb) {
    each(cs & d_.compat[0][static_cast<size_t>(vb)], rc, [&](int vc) {
      if (cats_ == 3) {
        go_on = take(best, vb, vc, -1);
        return;
      }
      const uint64_t ds = d_.allowed[2][ux] & ~used_[2] & d_.compat[1][static_cast<size_t>(vb)] &
                          d_.compat[2][static_cast<size_t>(vc)];
      each(ds, rd, [&](int vd) { go_on = take(best, vb, vc, vd); });
    });
  });
  assigned_ &= ~bit(best);
  return go_on;
}

// Gives item x of A the items b, c and (with four categories) dd, and
// searches on; false once the search must stop.
bool Solutions::take(int x, int b, int c, int dd) {
  if (--*budget_ < 0) {
    out_of_budget_ = true;
    return false;
  }
  const int items[3] = {b, c, dd};
  for (size_t k = 0; k + 1 < static_cast<size_t>(cats_); ++k) {
    chosen_[k][static_cast<size_t>(x)] = items[k];
    used_[k] |= bit(items[k]);
  }
  const bool go_on = descend();
  for (size_t k = 0; k + 1 < static_cast<size_t>(cats_); ++k) used_[k] &= ~bit(items[k]);
  return go_on;
}

// Whether item v of category c may go with A's item x, given x's items of
// the other categories in solution s.
bool Solutions::pair_allowed(const Solution& s, int c, int v, int x) const {
  if ((base_.allowed[static_cast<size_t>(c - 1)][static_cast<size_t>(x)] & bit(v)) == 0) return false;
  for (int d = 1; d < cats_; ++d) {
    if (d == c) continue;
    const int w = s[static_cast<size_t>(d - 1)][static_cast<size_t>(x)];
    const bool ok = d < c ? (base_.compat[static_cast<size_t>(compat_of(d, c))][static_cast<size_t>(w)] & bit(v)) != 0
                          : (base_.compat[static_cast<size_t>(compat_of(c, d))][static_cast<size_t>(v)] & bit(w)) != 0;
    if (!ok) return false;
  }
  return true;
}

// Swaps the items of category c of A's items x1 and x2 in s when the marks
// allow it, adding the truth of the cells that change to `covered`.
bool Solutions::swap(Solution& s, int c, int x1, int x2, std::vector<uint8_t>& covered) const {
  auto& of = s[static_cast<size_t>(c - 1)];
  const int v1 = of[static_cast<size_t>(x1)], v2 = of[static_cast<size_t>(x2)];
  if (!pair_allowed(s, c, v2, x1) || !pair_allowed(s, c, v1, x2)) return false;
  of[static_cast<size_t>(x1)] = v2;
  of[static_cast<size_t>(x2)] = v1;
  // The pairs of v1 and v2 with A's items and with their items of the
  // other categories changed: new ones TRUE, old ones FALSE.
  auto mark = [&](int x, int now, int before) {
    covered[static_cast<size_t>(layout_.cell(0, x, c, now))] |= 1;
    covered[static_cast<size_t>(layout_.cell(0, x, c, before))] |= 2;
    for (int d = 1; d < cats_; ++d) {
      if (d == c) continue;
      const int w = s[static_cast<size_t>(d - 1)][static_cast<size_t>(x)];
      covered[static_cast<size_t>(layout_.cell(d, w, c, now))] |= 1;
      covered[static_cast<size_t>(layout_.cell(d, w, c, before))] |= 2;
    }
  };
  mark(x1, v2, v1);
  mark(x2, v1, v2);
  return true;
}

void Solutions::wander(int steps, std::vector<uint8_t>& covered) {
  if (kept_ == 0 || n_ < 2) return;
  Solution& s = pool_[static_cast<size_t>((kept_ - 1) % kPool)];
  for (int step = 0; step < steps; ++step) {
    const int c = 1 + static_cast<int>(random() % static_cast<uint64_t>(cats_ - 1));
    const int x1 = static_cast<int>(random() % static_cast<uint64_t>(n_));
    const int x2 = (x1 + 1 + static_cast<int>(random() % static_cast<uint64_t>(n_ - 1))) % n_;
    swap(s, c, x1, x2, covered);
  }
}

bool Solutions::reach(int cell, bool mark, std::vector<uint8_t>& covered) {
  const CellItems& i = layout_.items(cell);
  for (int k = 0; k < std::min(kept_, kPool); ++k) {
    Solution& s = pool_[static_cast<size_t>(k)];
    // The item of A that an item goes with.
    auto group = [&](int cat, int item) {
      if (cat == 0) return item;
      const auto& of = s[static_cast<size_t>(cat - 1)];
      return static_cast<int>(std::find(of.begin(), of.begin() + n_, item) - of.begin());
    };
    const int row = group(i.row_cat, i.row_item), column = group(i.col_cat, i.col_item);
    if (mark) {
      // One of the two items moves to the other's item of A.
      if (i.col_cat != 0 && swap(s, i.col_cat, row, column, covered)) return true;
      if (i.row_cat != 0 && swap(s, i.row_cat, column, row, covered)) return true;
    } else if (row == column) {
      // The item of the non-A category moves to another item of A.
      const int moved = i.col_cat != 0 ? i.col_cat : i.row_cat;
      for (int x = 0; x < n_; ++x)
        if (x != row && swap(s, moved, row, x, covered)) return true;
    }
  }
  return false;
}

void Solutions::emit() {
  pool_[static_cast<size_t>(kept_++ % kPool)] = chosen_;
  // Every two items of each item of A's group: A's item and its items of
  // the other categories.
  cells_.clear();
  for (int x = 0; x < n_; ++x) {
    std::array<int, 4> group{x};
    for (int c = 1; c < cats_; ++c)
      group[static_cast<size_t>(c)] = chosen_[static_cast<size_t>(c - 1)][static_cast<size_t>(x)];
    for (int c = 0; c < cats_; ++c)
      for (int d = c + 1; d < cats_; ++d)
        cells_.push_back(layout_.cell(c, group[static_cast<size_t>(c)], d, group[static_cast<size_t>(d)]));
  }
  if (!visit_(visit_context_, cells_)) stopped_ = true;
}

}  // namespace qz::dorv_board_hints::detail
