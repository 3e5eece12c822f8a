// Propagation by rounds over line bit sets.
//
// The state is two words per line (its TRUE and its FALSE items), kept for
// both lines through every cell. A round looks only at the lines that the
// round before changed (all lines in a first round without a known
// fixpoint): the line rule and no_option of the line itself, cross and share
// from its new TRUE cells, share against the TRUE partners of its item,
// elimination with its item as a (its options shrank) or as b (it gained
// FALSE partners), and the locked sets of its block. Asks are collected per
// cell with the source that keeps the premises, and added only when the
// round ends without a contradiction.

#include "propagation.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <tuple>

namespace qz::dorv_board_hints::detail {
namespace {

constexpr uint8_t kAskedTrue = 1;
constexpr uint8_t kAskedFalse = 2;

uint64_t bit(int q) { return uint64_t{1} << q; }

bool single(uint64_t bits) { return bits != 0 && (bits & (bits - 1)) == 0; }

Source make(Rule rule, int a_cat, int k_cat, int b_cat, int a, int b, uint64_t m1, uint64_t m2) {
  return {rule,
          static_cast<uint8_t>(a_cat),
          static_cast<uint8_t>(k_cat),
          static_cast<uint8_t>(b_cat),
          static_cast<uint16_t>(a),
          static_cast<uint16_t>(b),
          m1,
          m2};
}

Source cells_source(Rule rule, int first, int second = 0) {
  return make(rule, 0, 0, 0, 0, 0, static_cast<uint64_t>(first), static_cast<uint64_t>(second));
}

}  // namespace

Propagation::Propagation(const Layout& layout) : layout_(layout), lines_(layout.lines()) {
  const auto lines = static_cast<size_t>(layout.lines());
  for (int l = 0; l < layout.lines(); ++l)
    if (layout.line_cat(l) != layout.line_toward(l)) all_lines_.push_back(l);
  for (std::vector<uint64_t>* v : {&asked_true_, &asked_false_}) v->assign(lines, 0);
  given_.assign(2 * lines, 0);
  own_.state.assign(given_.begin(), given_.end());
  dirty_at_.assign(lines, 0);
  use(nullptr);
  const auto cells = static_cast<size_t>(layout.cells() + 1);
  asks_.resize(cells);
  derived_at_.assign(cells, 0);
  seen_.assign(cells, 0);
  shared_.assign(cells, 0);
  shared_cells_.reserve(cells);  // at most every cell, once a round
}

void Propagation::use(Run* run) {
  run_ = run != nullptr ? run : &own_;
  // A run that has not started has no state yet; start() points at it.
  yes_ = run_->state.empty() ? nullptr : run_->state.data();
  no_ = yes_ == nullptr ? nullptr : yes_ + lines_;
}

int Propagation::line_of_cell(int cell) const { return layout_.row_line(cell); }
int Propagation::bit_of_cell(int cell) const { return layout_.items(cell).col_item; }

int Propagation::state_of(const uint64_t* yes, const uint64_t* no, int cell) const {
  const auto l = static_cast<size_t>(line_of_cell(cell));
  const uint64_t b = bit(bit_of_cell(cell));
  return (yes[l] & b) != 0 ? 1 : (no[l] & b) != 0 ? 2 : 0;
}

void Propagation::set_given(std::string_view text) {
  std::fill(given_.begin(), given_.end(), 0);
  for (int cell = 1; cell <= layout_.cells(); ++cell) {
    const char c = text[static_cast<size_t>(cell - 1)];
    if (c != 'O' && c != 'X') continue;
    uint64_t* to = given_.data() + (c == 'O' ? 0 : lines_);
    const CellItems& i = layout_.items(cell);
    to[layout_.row_line(cell)] |= bit(i.col_item);
    to[layout_.column_line(cell)] |= bit(i.row_item);
  }
  given_known_ = false;
}

void Propagation::put(int cell, bool mark) {
  const CellItems& i = layout_.items(cell);
  const int row = i.row_line, column = i.column_line;
  const uint64_t in_row = bit(i.col_item), in_column = bit(i.row_item);
  uint64_t* to = mark ? yes_ : no_;
  to[row] |= in_row;
  to[column] |= in_column;
  mark_dirty(row, mark ? in_row : 0, mark ? 0 : in_row, i.row_cat * 4 + i.col_cat, i.row_item);
  mark_dirty(column, mark ? in_column : 0, mark ? 0 : in_column, i.col_cat * 4 + i.row_cat, i.col_item);
}

// `side` and `item` place the line in its block side, for the locks.
void Propagation::mark_dirty(int line, uint64_t yes_bits, uint64_t no_bits, int side, int item) {
  int& at = dirty_at_[static_cast<size_t>(line)];
  if (at == 0) {
    run_->dirty.push_back({line, yes_bits, no_bits});
    at = static_cast<int>(run_->dirty.size());
  } else {
    Run::Dirty& d = run_->dirty[static_cast<size_t>(at - 1)];
    d.yes |= yes_bits;
    d.no |= no_bits;
  }
  if (no_bits != 0) run_->lock_dirty[static_cast<size_t>(side)] |= bit(item);
}

// The lines marked since the last step are all in the run's list.
void Propagation::end_dirty() {
  for (const Run::Dirty& d : run_->dirty) dirty_at_[static_cast<size_t>(d.line)] = 0;
}

void Propagation::clear_asks_and_site() {
  clear_asks();
  site_ = {};
}

void Propagation::reset(int assumed, bool mark, Mode mode) {
  clear_asks_and_site();
  Run& r = *run_;
  r.state.assign(given_.begin(), given_.end());
  use(run_);
  if (r.derived.capacity() == 0) {
    // Room for a typical run, so that few grow as they go (run_bytes()).
    r.dirty.reserve(all_lines_.size() / 2);
    r.derived.reserve(static_cast<size_t>(layout_.cells() / 4));
    if (mode == Mode::exact) {
      r.sources.reserve(static_cast<size_t>(layout_.cells() / 4));
      r.rivals.reserve(static_cast<size_t>(layout_.cells() / 8));
    }
  }
  r.dirty.clear();
  r.lock_dirty.fill(0);
  r.derived.clear();
  r.sources.clear();
  r.rivals.clear();
  r.assumed = assumed;
  r.round = 0;
  r.mode = mode;
  if (assumed > 0 && given_known_ && given_is_fixpoint_) {
    // Only instances that read the assumed cell can ask anything.
    put(assumed, mark);
    end_dirty();
    return;
  }
  if (assumed > 0) {
    const CellItems& i = layout_.items(assumed);
    uint64_t* to = mark ? yes_ : no_;
    to[i.row_line] |= bit(i.col_item);
    to[i.column_line] |= bit(i.row_item);
  }
  for (int l : all_lines_) {
    const Layout::LineInfo& L = layout_.info(l);
    mark_dirty(l, yes_[l], no_[l], L.cat * 4 + L.toward, L.item);
  }
  end_dirty();
}

Outcome Propagation::start(int assumed, bool mark, Mode mode) {
  reset(assumed, mark, mode);
  // The marks themselves may leave a line with no option: round 0.
  for (const Run::Dirty& d : run_->dirty) no_option_in(d.line);
  if (site_.found) return {Outcome::End::contradiction, 0, site_.kind};
  return {Outcome::End::cut, 0, Kind::no_option};
}

Outcome Propagation::step(bool last) {
  Run& r = *run_;
  clear_asks_and_site();
  const int round = ++r.round;
  for (const Run::Dirty& d : r.dirty) look_at(d.line, d.yes, d.no);
  r.dirty.clear();
  for (size_t o = 0; o < r.lock_dirty.size(); ++o) {
    if (r.lock_dirty[o] == 0) continue;
    const uint64_t changed = r.lock_dirty[o];
    r.lock_dirty[o] = 0;
    lock(static_cast<int>(o / 4), static_cast<int>(o % 4), changed);
  }
  check_asks();
  if (r.assumed == 0 && round == 1) {
    given_is_fixpoint_ = !site_.found && asked_.empty();
    given_known_ = true;
  }
  if (site_.found) return {Outcome::End::contradiction, round, site_.kind};
  if (asked_.empty()) return {Outcome::End::fixpoint, round - 1, Kind::no_option};
  if (!last) apply();
  return {Outcome::End::cut, round, Kind::no_option};
}

Outcome Propagation::run(int assumed, bool mark, Mode mode, int max_rounds) {
  Outcome o = start(assumed, mark, mode);
  while (o.end == Outcome::End::cut && o.rounds < max_rounds) o = step();
  return o;
}

// The state and the room reset() makes for an exact run.
size_t Propagation::run_bytes() const {
  const auto cells = static_cast<size_t>(layout_.cells());
  return given_.size() * sizeof(uint64_t) + all_lines_.size() / 2 * sizeof(Run::Dirty) +
         cells / 4 * (sizeof(int) + sizeof(Source)) + cells / 8 * sizeof(std::pair<int, Source>) + 256;
}

__attribute__((always_inline)) inline void Propagation::ask(int line, int q, bool mark, const Source& s) {
  const uint64_t b = bit(q);
  const bool is_yes = (yes_[line] & b) != 0, is_no = (no_[line] & b) != 0;
  if (mark ? is_yes : is_no) return;
  const int cell = layout_.cell_of(line, q);
  CellAsk& a = asks_[static_cast<size_t>(cell)];
  const size_t i = mark ? 0 : 1;
  const uint8_t flag = mark ? kAskedTrue : kAskedFalse;
  if ((a.asked & flag) == 0) {
    if (a.asked == 0)
      asked_.push_back(cell);
    else
      found(Kind::clash, cell);  // both marks for an empty cell (the present one returns above)
    if (mark && s.rule == Rule::line) by_line_.push_back(cell);
    a.asked = static_cast<uint8_t>(a.asked | flag);
    a.source[i] = s;
    const auto row = static_cast<size_t>(line), column = static_cast<size_t>(layout_.across(line) + q);
    for (size_t l : {row, column})
      if ((asked_true_[l] | asked_false_[l]) == 0) ask_lines_.push_back(static_cast<int>(l));
    std::vector<uint64_t>& to = mark ? asked_true_ : asked_false_;
    to[row] |= b;
    to[column] |= bit(layout_.line_item(line));
  } else if (s.rule < a.source[i].rule) {
    a.source[i] = s;  // the rivals of the rule it displaces no longer count
    if (mark && s.rule == Rule::line) by_line_.push_back(cell);
  } else if (run_->mode == Mode::exact && s.rule == a.source[i].rule && !(a.source[i] == s)) {
    contenders_.push_back({s, a.rival[i]});
    a.rival[i] = static_cast<int>(contenders_.size() - 1);
  }
  if (mark ? is_no : is_yes) found(!mark && s.rule == Rule::cross ? Kind::two_true : Kind::clash, cell);
}

// A TRUE cell t pairs the items of two lines toward one category: each mark
// of one that the other lacks is asked for the other, the marked cell and t
// as premises.
// Both lines may be looked at in one round, and ask the same: each pair of
// lines is shared once a round (the TRUE cell and the category they lead
// to name it).
void Propagation::share(int l1, int l2, int t) {
  const uint64_t y1 = yes_[l1], f1 = no_[l1], y2 = yes_[l2], f2 = no_[l2];
  if (y1 == y2 && f1 == f2) return;
  uint8_t& done = shared_[static_cast<size_t>(t)];
  const auto toward = static_cast<uint8_t>(1u << layout_.line_toward(l1));
  if ((done & toward) != 0) return;
  if (done == 0) shared_cells_.push_back(t);
  done = static_cast<uint8_t>(done | toward);
  auto copy = [&](uint64_t bits, bool mark, int to, int from) {
    each_bit(bits, [&](int z) { ask(to, z, mark, cells_source(Rule::share, t, layout_.cell_of(from, z))); });
  };
  copy(y1 & ~y2, true, l2, l1);
  copy(f1 & ~f2, false, l2, l1);
  copy(y2 & ~y1, true, l1, l2);
  copy(f2 & ~f1, false, l1, l2);
}

void Propagation::look_at(int line, uint64_t ny, uint64_t nf) {
  const Layout::LineInfo& L = layout_.info(line);
  const int P = L.cat, p = L.item, Q = L.toward;
  const uint64_t all = layout_.all(), y = yes_[line], f = no_[line];
  const uint64_t open = all & ~f;
  // A line with every cell FALSE ended the round that left it so.
  if (y == 0 && single(open)) ask(line, std::countr_zero(open), true, make(Rule::line, P, Q, 0, p, 0, f, 0));
  if (ny != 0) {
    each_bit(y, [&](int t) {
      const Source s = cells_source(Rule::cross, L.first + t * L.step);
      each_bit(open & ~bit(t), [&](int q) { ask(line, q, false, s); });
    });
    // Each new TRUE cell once, from the line of its lower category: the
    // line's item and the cell's other item, toward each other category.
    if (P < Q)
      each_bit(ny, [&](int q) {
        for (size_t o = 0; o < static_cast<size_t>(L.others); ++o)
          share(L.sibling[o], L.beyond[o] + q, L.first + q * L.step);
      });
  }
  // The new marks against the TRUE partners of the line's item.
  if ((ny | nf) != 0)
    for (size_t o = 0; o < static_cast<size_t>(L.others); ++o) {
      const int toward_y = L.sibling[o];
      if (yes_[toward_y] == 0) continue;
      const int partners = layout_.side(L.other[o], Q);  // Y's items toward Q
      each_bit(yes_[toward_y],
               [&](int partner) { share(line, partners + partner, layout_.cell_of(toward_y, partner)); });
    }
  if (nf == 0) return;
  // Elimination with the line's item as a: its options shrank.
  if (y == 0 && open != 0) {
    for (size_t o = 0; o < static_cast<size_t>(L.others); ++o) {
      const int toward_y = L.sibling[o];
      const uint64_t* no_toward_y = no_ + L.beyond[o];  // Q's items toward Y
      uint64_t targets = all & ~no_[toward_y];
      for (uint64_t k = open; k != 0 && targets != 0; k &= k - 1) targets &= no_toward_y[std::countr_zero(k)];
      if (targets == 0) continue;
      const Source s = make(Rule::elim, P, Q, L.other[o], p, 0, f, open);
      each_bit(targets, [&](int b) {
        Source with_b = s;
        with_b.b = static_cast<uint16_t>(b);
        ask(toward_y, b, false, with_b);
      });
    }
  }
  // Elimination with the line's item as b: it gained FALSE partners, so an
  // item a of A whose options toward Q lie within them, one of them new, is
  // not paired with it. Read down the lines of Q's items toward A: a is not
  // FALSE with one of the new ones, and is FALSE with every item that b is
  // not FALSE with; and a's own line toward Q holds no TRUE and an option.
  for (size_t o = 0; o < static_cast<size_t>(L.others); ++o) {
    const int toward_a = L.sibling[o];
    const uint64_t* no_toward_a = no_ + L.beyond[o];
    uint64_t new_open = 0;
    each_bit(nf, [&](int k) { new_open |= ~no_toward_a[k]; });
    uint64_t targets = all & ~no_[toward_a] & new_open;
    for (uint64_t k = open; k != 0 && targets != 0; k &= k - 1) targets &= no_toward_a[std::countr_zero(k)];
    if (targets == 0) continue;
    const int A = L.other[o];
    const int a_side = layout_.side(A, Q);
    each_bit(targets, [&](int a) {
      const uint64_t a_false = no_[a_side + a];
      if (yes_[a_side + a] != 0 || a_false == all) return;
      ask(toward_a, a, false, make(Rule::elim, A, Q, P, a, p, a_false, all & ~a_false));
    });
  }
}


// Every set of k lines of the block (cat's items toward `toward`) whose
// options lie in exactly k slots, and one of which is among the lines
// `changed` (the others held before, and asked then): found depth first over
// the candidate lines (no TRUE, one to kmax options), the changed ones first
// so that a set's first line is one of them, with the running union cut off
// beyond kmax.
void Propagation::lock(int cat, int toward, uint64_t changed) {
  const int n = layout_.n();
  const int kmax = std::min(4, n - 1);
  if (kmax < 2) return;
  // The candidates: the changed ones, then the others.
  std::array<int, 64> lines;
  std::array<uint64_t, 64> options;
  int count = 0;
  const int side = layout_.side(cat, toward), across = layout_.side(toward, cat);
  auto take = [&](uint64_t which) {
    each_bit(which, [&](int x) {
      if (yes_[side + x] != 0) return;
      const uint64_t o = layout_.all() & ~no_[side + x];
      const int size = std::popcount(o);
      if (size < 1 || size > kmax) return;
      lines[static_cast<size_t>(count)] = x;
      options[static_cast<size_t>(count++)] = o;
    });
  };
  take(changed);
  const int firsts = count;
  if (firsts == 0) return;
  take(layout_.all() & ~changed);
  if (count < 2) return;
  // The other lines not FALSE at each slot, read down the slot's own line.
  auto conclude = [&](uint64_t members, uint64_t slots) {
    const Source s = make(Rule::lock, cat, toward, 0, 0, 0, members, slots);
    each_bit(slots, [&](int q) {
      each_bit(layout_.all() & ~no_[across + q] & ~members, [&](int x) { ask(across + q, x, false, s); });
    });
  };
  auto line = [&](int i) { return bit(lines[static_cast<size_t>(i)]); };
  auto option = [&](int i) { return options[static_cast<size_t>(i)]; };
  for (int i = 0; i < firsts; ++i) {
    for (int j = i + 1; j < count; ++j) {
      const uint64_t u2 = option(i) | option(j);
      const int w2 = std::popcount(u2);
      if (w2 > kmax) continue;
      const uint64_t m2 = line(i) | line(j);
      if (w2 == 2) conclude(m2, u2);
      if (kmax < 3) continue;
      for (int k = j + 1; k < count; ++k) {
        const uint64_t u3 = u2 | option(k);
        const int w3 = std::popcount(u3);
        if (w3 > kmax) continue;
        const uint64_t m3 = m2 | line(k);
        if (w3 == 3) conclude(m3, u3);
        if (kmax < 4) continue;
        for (int l = k + 1; l < count; ++l) {
          const uint64_t u4 = u3 | option(l);
          if (std::popcount(u4) == 4) conclude(m3 | line(l), u4);
        }
      }
    }
  }
}


namespace {

// The premises of a derivation in ascending order, one at a time, for
// comparing two derivations without listing all of either: at most two
// sequences merged, each the cells at the `inner` bits of each of its
// `outer` bits in turn. Cells grow with both items of a block, so each
// sequence ascends: a line's cells along its bits, and a lock's line by line
// when its lines run along board rows, slot by slot otherwise.
class Ascending {
 public:
  Ascending(const Layout& layout, const Source& s) {
    auto along = [&](Sequence& q, int cat, int item, int toward, uint64_t bits) {
      const Layout::Steps st = layout.steps(cat, toward);
      q = {1, bits, st.corner + item * st.p_step, 0, st.q_step};
    };
    auto single = [](Sequence& q, uint64_t cell) { q = {1, 1, static_cast<int>(cell), 0, 0}; };
    switch (s.rule) {
      case Rule::line:
        along(seq_[0], s.a_cat, s.a, s.k_cat, s.m1);
        break;
      case Rule::cross:
        single(seq_[0], s.m1);
        break;
      case Rule::share:
        single(seq_[0], s.m1);
        single(seq_[1], s.m2);
        break;
      case Rule::elim:
        along(seq_[0], s.a_cat, s.a, s.k_cat, s.m1);
        along(seq_[1], s.b_cat, s.b, s.k_cat, s.m2);
        break;
      case Rule::lock: {
        const Layout::Steps st = layout.steps(s.a_cat, s.k_cat);
        const uint64_t outside = layout.all() & ~s.m2;
        if (layout.along_row(layout.line(s.a_cat, 0, s.k_cat)))
          seq_[0] = {s.m1, outside, st.corner, st.p_step, st.q_step};
        else
          seq_[0] = {outside, s.m1, st.corner, st.q_step, st.p_step};
        break;
      }
    }
    for (Sequence& q : seq_) q.first();
  }

  // The next premise, -1 past the last (so that a list that ends first is
  // the lower).
  int next() {
    Sequence& q = seq_[0].head <= seq_[1].head ? seq_[0] : seq_[1];
    if (q.head == INT_MAX) return -1;
    const int out = q.head;
    q.advance();
    return out;
  }

 private:
  struct Sequence {
    uint64_t outer = 0, inner_all = 0;
    int base = 0, outer_step = 0, inner_step = 0;
    uint64_t inner = 0;
    int head = INT_MAX;

    void first() {
      if (outer == 0 || inner_all == 0) return;
      inner = inner_all;
      take();
    }
    void advance() {
      if (inner == 0) {
        outer &= outer - 1;
        if (outer == 0) {
          head = INT_MAX;
          return;
        }
        inner = inner_all;
      }
      take();
    }
    void take() {
      head = base + std::countr_zero(outer) * outer_step + std::countr_zero(inner) * inner_step;
      inner &= inner - 1;
    }
  };
  std::array<Sequence, 2> seq_{};
};

}  // namespace

bool Propagation::better(const Source& a, const Source& b) const {
  if (a.rule != b.rule) return a.rule < b.rule;
  Ascending pa(layout_, a), pb(layout_, b);
  for (;;) {
    const int x = pa.next(), y = pb.next();
    if (x != y) return x < y;
    if (x < 0) return false;
  }
}

// Of a derivation and its rivals, the one that keeps its premises. Two that
// no order tells apart have the same premises, so which is kept is never
// seen.
Source Propagation::best(Source first, const std::pair<int, Source>* from, const std::pair<int, Source>* to) const {
  for (; from != to; ++from)
    if (better(from->second, first)) first = from->second;
  return first;
}

Source Propagation::best_asked(int cell, size_t i) const {
  const CellAsk& a = asks_[static_cast<size_t>(cell)];
  Source out = a.source[i];
  for (int k = a.rival[i]; k >= 0; k = contenders_[static_cast<size_t>(k)].next)
    if (better(contenders_[static_cast<size_t>(k)].source, out)) out = contenders_[static_cast<size_t>(k)].source;
  return out;
}

void Propagation::found(Kind kind, int cell, int order, int line) {
  auto key = [](Kind k, int c, int o) { return std::tuple(k, c, o); };
  if (site_.found && key(site_.kind, site_.cell, site_.order) <= key(kind, cell, order)) return;
  site_ = {true, kind, cell, order, line};
}

// Whether the line, with the FALSE cells asked for in this round, has no
// option left.
void Propagation::no_option_in(int line) {
  const auto l = static_cast<size_t>(line);
  if (yes_[l] == 0 && (no_[l] | asked_false_[l]) == layout_.all())
    found(Kind::no_option, layout_.cell_of(line, 0), layout_.along_row(line) ? 0 : 1, line);
}

// The contradictions that only the whole round shows: a line left with no
// option, and the line rule's TRUE beside another TRUE. (Both marks asked
// for one empty cell are found as they are asked.)
void Propagation::check_asks() {
  for (int l : ask_lines_)
    if (asked_false_[static_cast<size_t>(l)] != 0) no_option_in(l);
  // The line rule's TRUE beside another TRUE, present or asked for.
  for (int c : by_line_) {
    const CellItems& i = layout_.items(c);
    const auto row = static_cast<size_t>(i.row_line);
    if (((yes_[row] | no_[row]) & bit(i.col_item)) != 0) continue;  // marked: asks against it are found
    const auto column = static_cast<size_t>(i.column_line);
    const uint64_t row_true = (yes_[row] | asked_true_[row]) & ~bit(i.col_item);
    const uint64_t column_true = (yes_[column] | asked_true_[column]) & ~bit(i.row_item);
    if ((row_true | column_true) != 0) found(Kind::two_true, c);
  }
}

void Propagation::apply() {
  for (int c : asked_) {
    const CellAsk& a = asks_[static_cast<size_t>(c)];
    const bool mark = (a.asked & kAskedTrue) != 0;
    if (run_->mode == Mode::exact) {
      const size_t i = mark ? 0 : 1;
      const auto at = static_cast<int>(run_->derived.size());
      run_->sources.push_back(a.source[i]);
      for (int k = a.rival[i]; k >= 0; k = contenders_[static_cast<size_t>(k)].next)
        if (contenders_[static_cast<size_t>(k)].source.rule == a.source[i].rule)
          run_->rivals.emplace_back(at, contenders_[static_cast<size_t>(k)].source);
    }
    run_->derived.push_back(c);
    put(c, mark);
  }
  clear_asks();
  end_dirty();
}

void Propagation::clear_asks() {
  for (int t : shared_cells_) shared_[static_cast<size_t>(t)] = 0;
  shared_cells_.clear();
  for (int c : asked_) {
    CellAsk& a = asks_[static_cast<size_t>(c)];
    a.asked = 0;
    a.rival = {-1, -1};
  }
  asked_.clear();
  contenders_.clear();
  by_line_.clear();
  for (int l : ask_lines_) asked_true_[static_cast<size_t>(l)] = asked_false_[static_cast<size_t>(l)] = 0;
  ask_lines_.clear();
}

int Propagation::premises(const Source& s, Premises& out) const {
  int count = 0;
  auto along = [&](int cat, int item, int toward, uint64_t bits) {
    each_bit(bits, [&](int q) { out[static_cast<size_t>(count++)] = layout_.cell(cat, item, toward, q); });
  };
  switch (s.rule) {
    case Rule::line:
      along(s.a_cat, s.a, s.k_cat, s.m1);
      break;
    case Rule::cross:
      out[static_cast<size_t>(count++)] = static_cast<int>(s.m1);
      break;
    case Rule::share:
      out[static_cast<size_t>(count++)] = static_cast<int>(s.m1);
      out[static_cast<size_t>(count++)] = static_cast<int>(s.m2);
      break;
    case Rule::elim:
      along(s.a_cat, s.a, s.k_cat, s.m1);
      along(s.b_cat, s.b, s.k_cat, s.m2);
      break;
    case Rule::lock:
      each_bit(s.m1, [&](int x) { along(s.a_cat, x, s.k_cat, layout_.all() & ~s.m2); });
      break;
  }
  return count;
}

void Propagation::push_premises(const Source& s, std::vector<int>& stack) const {
  Premises cells;
  const int count = premises(s, cells);
  stack.insert(stack.end(), cells.begin(), cells.begin() + count);
}

// The lowest other TRUE cell of an empty cell's two lines, present (its
// mark) or asked for in this round (that ask's premises).
void Propagation::push_other_true(int cell, std::vector<int>& stack) const {
  const CellItems& i = layout_.items(cell);
  int lowest = 0;
  auto consider = [&](int cat, int item, int toward, int own) {
    const auto l = static_cast<size_t>(layout_.line(cat, item, toward));
    each_bit((yes_[l] | asked_true_[l]) & ~bit(own), [&](int q) {
      const int c = layout_.cell(cat, item, toward, q);
      if (lowest == 0 || c < lowest) lowest = c;
    });
  };
  consider(i.row_cat, i.row_item, i.col_cat, i.col_item);
  consider(i.col_cat, i.col_item, i.row_cat, i.row_item);
  if (at(lowest) == 1)
    stack.push_back(lowest);
  else
    push_premises(best_asked(lowest, 0), stack);
}

std::vector<int> Propagation::reason(size_t enough) {
  std::vector<int>& stack = stack_;
  std::vector<int>& seen = traced_;
  stack.clear();
  seen.clear();
  const int c = site_.cell;
  switch (site_.kind) {
    case Kind::no_option:
      // Each cell FALSE before the round, or asked FALSE in it.
      for (int q = 0; q < layout_.n(); ++q) {
        const int cell = layout_.cell_of(site_.line, q);
        if (at(cell) == 2)
          stack.push_back(cell);
        else
          push_premises(best_asked(cell, 1), stack);
      }
      break;
    case Kind::two_true:
      if (at(c) == 1) {
        stack.push_back(c);
        push_premises(best_asked(c, 1), stack);
      } else {
        push_premises(best_asked(c, 0), stack);
        push_other_true(c, stack);
      }
      break;
    case Kind::clash: {
      const CellAsk& a = asks_[static_cast<size_t>(c)];
      if (at(c) != 0) stack.push_back(c);
      if ((a.asked & kAskedTrue) != 0) push_premises(best_asked(c, 0), stack);
      if ((a.asked & kAskedFalse) != 0) push_premises(best_asked(c, 1), stack);
      break;
    }
  }
  const Run& r = *run_;
  for (size_t k = 0; k < r.derived.size(); ++k) derived_at_[static_cast<size_t>(r.derived[k])] = static_cast<int>(k + 1);
  std::vector<int> out;
  while (!stack.empty() && out.size() < enough) {
    const int cell = stack.back();
    stack.pop_back();
    if (seen_[static_cast<size_t>(cell)] != 0) continue;
    seen_[static_cast<size_t>(cell)] = 1;
    seen.push_back(cell);
    if (cell == r.assumed) continue;
    if (const int at = derived_at_[static_cast<size_t>(cell)]; at != 0) {
      // Its rivals, if any, follow those of the marks derived before it.
      const auto rival_of = [](const std::pair<int, Source>& v, int k) { return v.first < k; };
      const auto* from = std::lower_bound(r.rivals.data(), r.rivals.data() + r.rivals.size(), at - 1, rival_of);
      const auto* to = std::lower_bound(from, r.rivals.data() + r.rivals.size(), at, rival_of);
      push_premises(best(r.sources[static_cast<size_t>(at - 1)], from, to), stack);
    }
    else if (given(cell) != 0)
      out.push_back(cell);
  }
  for (int cell : seen) seen_[static_cast<size_t>(cell)] = 0;
  for (int cell : r.derived) derived_at_[static_cast<size_t>(cell)] = 0;
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace qz::dorv_board_hints::detail
