// The search by groups.

#include "groups.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "propagation.h"

namespace qz::dorv_board_hints::detail {
namespace {

uint64_t bit(int q) { return uint64_t{1} << q; }

}  // namespace

Groups::Groups(const Layout& layout, const Propagation& p)
    : layout_(layout), cats_(layout.categories()), n_(layout.n()) {
  build(p);
  if (!ok_) return;
  words_ = std::max(1, (count_ + 63) / 64);
  holding_.assign(static_cast<size_t>(cats_ * n_ * words_), 0);
  for (int g = 0; g < count_; ++g)
    for (int k = 0; k < cats_; ++k)
      holding_[static_cast<size_t>((k * n_ + groups_[static_cast<size_t>(g)][static_cast<size_t>(k)]) * words_ +
                                   g / 64)] |= bit(g % 64);
  levels_.assign(static_cast<size_t>((n_ + 1) * words_), 0);
  taken_.assign(static_cast<size_t>(n_), 0);
}

// Every group, category A's item first, each next item among those that the
// items before allow; ok_ turns false past kMaxGroups.
void Groups::build(const Propagation& p) {
  // allowed[(X * n + x) * cats + Y]: the items of Y that item x of X may go
  // with.
  std::vector<uint64_t> allowed(static_cast<size_t>(cats_ * n_ * cats_), 0);
  auto at = [&](int X, int x, int Y) -> uint64_t& { return allowed[static_cast<size_t>((X * n_ + x) * cats_ + Y)]; };
  for (int X = 0; X < cats_; ++X)
    for (int x = 0; x < n_; ++x)
      for (int Y = 0; Y < cats_; ++Y) {
        if (Y == X) continue;
        const int line = layout_.line(X, x, Y);
        uint64_t m = layout_.all() & ~p.given_no(line);
        if (const uint64_t yes = p.given_yes(line); yes != 0) m &= yes;
        // Items whose TRUE toward X is another item.
        for (uint64_t rest = m; rest != 0; rest &= rest - 1) {
          const int y = std::countr_zero(rest);
          const uint64_t theirs = p.given_yes(layout_.line(Y, y, X));
          if (theirs != 0 && (theirs & bit(x)) == 0) m &= ~bit(y);
        }
        at(X, x, Y) = m;
      }
  auto add = [&](int a, int b, int c, int d) {
    if (count_ == kMaxGroups) {
      ok_ = false;
      return;
    }
    groups_.push_back({static_cast<uint8_t>(a), static_cast<uint8_t>(b), static_cast<uint8_t>(c),
                       static_cast<uint8_t>(d < 0 ? 0 : d)});
    ++count_;
  };
  for (int a = 0; a < n_ && ok_; ++a)
    for (uint64_t bs = at(0, a, 1); bs != 0 && ok_; bs &= bs - 1) {
      const int b = std::countr_zero(bs);
      for (uint64_t cs = at(0, a, 2) & at(1, b, 2); cs != 0 && ok_; cs &= cs - 1) {
        const int c = std::countr_zero(cs);
        if (cats_ == 3) {
          add(a, b, c, -1);
          continue;
        }
        for (uint64_t ds = at(0, a, 3) & at(1, b, 3) & at(2, c, 3); ds != 0 && ok_; ds &= ds - 1)
          add(a, b, c, std::countr_zero(ds));
      }
    }
  if (!ok_) groups_.clear();
}

// Every group open at the start, but those that `cell` marked `mark`
// rules out: for TRUE the groups that hold one of its two items without
// the other, for FALSE those that hold both.
void Groups::open_all(int cell, bool mark) {
  uint64_t* open = level(0);
  std::fill(open, open + words_, ~uint64_t{0});
  if (count_ % 64 != 0) open[words_ - 1] = bit(count_ % 64) - 1;
  if (count_ == 0) open[0] = 0;
  if (cell > 0) {
    const CellItems& i = layout_.items(cell);
    const uint64_t* h1 = holding(i.row_cat * n_ + i.row_item);
    const uint64_t* h2 = holding(i.col_cat * n_ + i.col_item);
    for (int w = 0; w < words_; ++w) open[w] &= mark ? ~(h1[w] ^ h2[w]) : ~(h1[w] & h2[w]);
  }
  for (int k = 0; k < cats_; ++k) left_[static_cast<size_t>(k)] = layout_.all();
}

// One step: the item that the fewest open groups hold, each of them taken
// in turn. False once the search must stop.
bool Groups::step(int depth) {
  if (depth == n_) {
    emit();
    return !stopped_;
  }
  *budget_ -= words_;
  if (*budget_ < 0) {
    out_of_budget_ = true;
    return false;
  }
  const uint64_t* open = level(depth);
  int best = -1, fewest = INT_MAX;
  for (int k = 0; k < cats_ && fewest > 1; ++k)
    for (uint64_t m = left_[static_cast<size_t>(k)]; m != 0; m &= m - 1) {
      const int item = k * n_ + std::countr_zero(m);
      const uint64_t* h = holding(item);
      int count = 0;
      for (int w = 0; w < words_; ++w) count += std::popcount(h[w] & open[w]);
      if (count == 0) return true;  // a dead end
      if (count < fewest) {
        fewest = count;
        best = item;
        if (count == 1) break;
      }
    }
  uint64_t* next = level(depth + 1);
  const uint64_t* h = holding(best);
  for (int w = 0; w < words_; ++w) {
    for (uint64_t m = h[w] & open[w]; m != 0; m &= m - 1) {
      const int g = w * 64 + std::countr_zero(m);
      const Items& items = groups_[static_cast<size_t>(g)];
      std::copy(open, open + words_, next);
      for (int k = 0; k < cats_; ++k) {
        const uint64_t* o = holding(k * n_ + items[static_cast<size_t>(k)]);
        for (int v = 0; v < words_; ++v) next[v] &= ~o[v];
        left_[static_cast<size_t>(k)] &= ~bit(items[static_cast<size_t>(k)]);
      }
      taken_[static_cast<size_t>(depth)] = g;
      const bool go_on = step(depth + 1);
      for (int k = 0; k < cats_; ++k) left_[static_cast<size_t>(k)] |= bit(items[static_cast<size_t>(k)]);
      if (!go_on) return false;
    }
  }
  return true;
}

// The TRUE cells of the groups taken: every two items of each group.
void Groups::emit() {
  cells_.clear();
  for (int g : taken_) {
    const Items& items = groups_[static_cast<size_t>(g)];
    for (int x = 0; x < cats_; ++x)
      for (int y = x + 1; y < cats_; ++y)
        cells_.push_back(layout_.cell(x, items[static_cast<size_t>(x)], y, items[static_cast<size_t>(y)]));
  }
  if (!visit_(visit_context_, cells_)) stopped_ = true;
}

}  // namespace qz::dorv_board_hints::detail
