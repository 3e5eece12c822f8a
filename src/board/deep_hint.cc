// The deep hint: crossing, sharing, then proof by contradiction.
//
// Workload: a host asks after suggest_move() found nothing, so the marks
// are usually closed under the seven techniques and step 2 does the work:
// one propagation per candidate, an empty cell assumed TRUE (cells
// ascending) and then FALSE. What keeps that cheap:
//
//   - A candidate that some solution of the marks agrees with cannot lead
//     to a contradiction (every rule is sound), nor can one that the
//     fixpoint of the marks or of another candidate holds (its rounds stay
//     inside that fixpoint): such candidates are skipped. Solutions come
//     from a search (solutions.h): all of them when there are few, else one
//     for each candidate that the ones found so far leave, and those near
//     each found one, by swaps.
//   - The candidates left advance together, a round at a time, each kept
//     between its rounds: the first round in which any contradicts holds
//     the answer, and none runs a round more. Without room to keep them,
//     passes of doubling rounds do the same, a little slower.
//   - Only candidates found in that round run again with their premises,
//     for their reason cells.
//
// When the marks alone ask nothing of any rule (step 0 ended in its first
// round), a candidate's first round looks only at the lines of its cell.
// Steps 0 and 1 use one propagation in all.

#include <algorithm>
#include <climits>
#include <string>

#include "deep_layout.h"
#include "deep_search.h"
#include "propagation.h"
#include "solutions.h"
#include "qz/dorv_board_hints.h"
#include "qz/error.h"

namespace qz::dorv_board_hints {
namespace {

using detail::CellItems;
using detail::each_bit;
using detail::Kind;
using detail::Layout;
using detail::Mode;
using detail::Outcome;
using detail::Propagation;

constexpr std::string_view kCrossing = "crossing";
constexpr std::string_view kSharing = "sharing";
constexpr std::string_view kContradiction = "contradiction";

std::string_view contradiction_message(bool assumed_true, Kind kind) {
  switch (kind) {
    case Kind::no_option: return assumed_true ? kIfTrueNoOptionMessage : kIfFalseNoOptionMessage;
    case Kind::two_true: return assumed_true ? kIfTrueTwoTrueMessage : kIfFalseTwoTrueMessage;
    case Kind::clash: break;
  }
  return assumed_true ? kIfTrueClashMessage : kIfFalseClashMessage;
}

// The empty cells of a line of the given marks.
uint64_t empty_in(const Layout& layout, const Propagation& p, int line) {
  return layout.all() & ~p.given_yes(line) & ~p.given_no(line);
}

// 1a: the first TRUE cell whose two lines still hold empty cells.
std::optional<Hint> crossing(const Layout& layout, const Propagation& p) {
  for (int t = 1; t <= layout.cells(); ++t) {
    if (p.given(t) != 1) continue;
    const int row = layout.row_line(t), column = layout.column_line(t);
    const uint64_t row_empty = empty_in(layout, p, row), column_empty = empty_in(layout, p, column);
    if ((row_empty | column_empty) == 0) continue;
    Hint hint;
    each_bit(row_empty, [&](int q) { hint.conclusion.push_back(layout.cell_of(row, q)); });
    each_bit(column_empty, [&](int q) { hint.conclusion.push_back(layout.cell_of(column, q)); });
    std::sort(hint.conclusion.begin(), hint.conclusion.end());
    hint.reason = {t};
    hint.message = kCrossingMessage;
    hint.mark = false;
    hint.technique = kCrossing;
    return hint;
  }
  return std::nullopt;
}

// 1b: the first TRUE cell pairing x and y with a third-category item z such
// that one of (x, z), (y, z) is marked and the other empty; within it, a
// TRUE known cell before a FALSE one, then the lowest known cell.
std::optional<Hint> sharing(const Layout& layout, const Propagation& p) {
  for (int t = 1; t <= layout.cells(); ++t) {
    if (p.given(t) != 1) continue;
    const CellItems& i = layout.items(t);
    struct Found {
      bool mark;
      int known, other;
    };
    std::optional<Found> best;
    auto offer = [&](bool mark, int known, int other) {
      if (!best || (mark && !best->mark) || (mark == best->mark && known < best->known))
        best = Found{mark, known, other};
    };
    for (int z = 0; z < layout.categories(); ++z) {
      if (z == i.row_cat || z == i.col_cat) continue;
      const int l1 = layout.line(i.row_cat, i.row_item, z), l2 = layout.line(i.col_cat, i.col_item, z);
      const uint64_t e1 = empty_in(layout, p, l1), e2 = empty_in(layout, p, l2);
      for (bool mark : {true, false}) {
        const uint64_t m1 = mark ? p.given_yes(l1) : p.given_no(l1), m2 = mark ? p.given_yes(l2) : p.given_no(l2);
        each_bit(m1 & e2, [&](int q) { offer(mark, layout.cell_of(l1, q), layout.cell_of(l2, q)); });
        each_bit(m2 & e1, [&](int q) { offer(mark, layout.cell_of(l2, q), layout.cell_of(l1, q)); });
      }
    }
    if (!best) continue;
    Hint hint;
    hint.reason = {t, best->known};
    hint.conclusion = {best->other};
    hint.message = best->mark ? kSharingTrueMessage : kSharingFalseMessage;
    hint.mark = best->mark;
    hint.technique = kSharing;
    return hint;
  }
  return std::nullopt;
}

// Step 2: every empty cell assumed TRUE, then every one assumed FALSE.
class Contradiction {
 public:
  Contradiction(const Layout& layout, Propagation& p) : layout_(layout), p_(p), solutions_(layout, p) {
    for (int c = 1; c <= layout.cells(); ++c)
      if (p.given(c) == 0) empty_.push_back(c);
    safe_.assign(static_cast<size_t>(layout.cells() + 1), 0);
    cover_fixpoint();  // of the marks alone, just propagated
  }

  std::optional<Hint> find(size_t snapshot_budget) {
    std::vector<Candidate> open = uncovered();
    if (open.size() * p_.snapshot_bytes() <= snapshot_budget) return together(open);
    return in_passes(open);
  }

 private:
  struct Candidate {
    int cell;
    bool mark;
    int order;    // among all candidates: TRUE ones by cell, then FALSE ones
    bool forced;  // no solution agrees with it, as far as the search shows
  };
  // Doubling stops here; the pass after it allows any number of rounds.
  static constexpr int kLastCap = 32;
  // The solution search: the choices it may try in all, first for a few
  // solutions of the marks alone, then for each candidate that they leave
  // (per item of A and category, so that a solution found straight away
  // always fits).
  static constexpr int64_t kBudget = 4000;
  static constexpr int64_t kSoonBudget = 200;
  static constexpr int64_t kFirstBudget = 1500;
  static constexpr int kFirstSolutions = 64;
  static constexpr int64_t kEachBudget = 1;
  // Swaps tried from each solution found, per item of A and category.
  static constexpr int kWander = 16;

  static uint8_t flag(bool mark) { return mark ? 1 : 2; }
  bool is_safe(const Candidate& k) const { return (safe_[static_cast<size_t>(k.cell)] & flag(k.mark)) != 0; }

  void cover_fixpoint() {
    for (int c : p_.derived()) safe_[static_cast<size_t>(c)] |= flag(p_.at(c) == 1);
  }
  bool cover(const std::vector<uint8_t>& truth) {
    for (int c : empty_) safe_[static_cast<size_t>(c)] |= truth[static_cast<size_t>(c)];
    return true;
  }

  // Solutions near the last one found, for the candidates they agree with.
  void wander_from_last(int steps) {
    solutions_.wander(steps, safe_);
  }

  // The candidates that no solution of the marks agrees with, in order, as
  // far as the search budget tells: first some solutions of the marks; if
  // those are all, every other candidate contradicts; if not, a search for
  // each candidate that they leave.
  std::vector<Candidate> uncovered() {
    int64_t budget = kBudget;
    int found = 0;
    // All solutions, when there are few; a search that meets none soon is
    // lost among many, and searches for each candidate do better.
    auto some = [&](int64_t allowed) {
      found = 0;
      const int64_t before = allowed;
      const bool ended = solutions_.search(0, false, allowed, [&](const std::vector<uint8_t>& truth) {
        cover(truth);
        return ++found < kFirstSolutions;
      }) == detail::Solutions::End::done;
      budget -= before - allowed;
      return ended && found < kFirstSolutions;
    };
    bool all = some(kSoonBudget);
    if (!all && found > 0) all = some(kFirstBudget);
    const int64_t each = kEachBudget * layout_.n() * (layout_.categories() - 1);
    const int wander = kWander * layout_.n() * (layout_.categories() - 1);
    if (found > 0 && !all) wander_from_last(wander);
    std::vector<Candidate> out;
    int order = 0;
    for (bool mark : {true, false}) {
      for (int c : empty_) {
        Candidate k{c, mark, order++, all};
        if (is_safe(k)) continue;
        if (!all && solutions_.reach(c, mark, safe_)) continue;
        if (!all && budget > 0) {
          int64_t allowed = std::min(each, budget);
          const int64_t before = allowed;
          const auto found_one =
              solutions_.find(c, mark, allowed, [&](const std::vector<uint8_t>& truth) { cover(truth); });
          budget -= before - allowed;
          if (found_one == detail::Solutions::Find::found) {
            wander_from_last(wander);
            continue;
          }
          k.forced = found_one == detail::Solutions::Find::none;
        }
        out.push_back(k);
      }
    }
    return out;
  }

  // All candidates a round at a time, each kept between its rounds: the
  // first round in which any contradicts holds the answer, and no
  // candidate runs a round more.
  std::optional<Hint> together(const std::vector<Candidate>& open) {
    std::vector<detail::Propagation::Snapshot> saved(open.size());
    std::vector<size_t> active(open.size());
    for (size_t i = 0; i < open.size(); ++i) active[i] = i;
    for (int round = 0; !active.empty(); ++round) {
      std::vector<size_t> next;
      std::vector<Candidate> found;
      for (size_t i : active) {
        const Candidate& k = open[i];
        if (is_safe(k)) continue;
        Outcome o;
        if (round == 0) {
          o = p_.start(k.cell, k.mark, Mode::fast);
        } else {
          p_.restore(saved[i]);
          o = p_.step();
        }
        if (o.end == Outcome::End::contradiction) {
          found.push_back(k);
        } else if (o.end == Outcome::End::fixpoint) {
          safe_[static_cast<size_t>(k.cell)] |= flag(k.mark);
          cover_fixpoint();
        } else {
          p_.save(saved[i]);
          next.push_back(i);
        }
      }
      if (!found.empty()) return answer(found, round);
      active = std::move(next);
    }
    return std::nullopt;
  }

  // Without room to keep every candidate between rounds: passes that allow
  // ever more rounds, doubling. Every candidate found in r rounds is found
  // in the first pass that allows r, with all the others; no candidate runs
  // more rounds than the best so far in its pass, so the candidates that no
  // solution agrees with go first.
  std::optional<Hint> in_passes(std::vector<Candidate> open) {
    std::stable_partition(open.begin(), open.end(), [](const Candidate& k) { return k.forced; });
    for (int cap = 2; !open.empty(); cap = cap >= kLastCap ? INT_MAX : cap * 2) {
      std::vector<Candidate> next, at_best;
      int best = INT_MAX;
      for (const Candidate& k : open) {
        if (is_safe(k)) continue;
        const Outcome o = p_.run(k.cell, k.mark, Mode::fast, std::min(cap, best));
        if (o.end == Outcome::End::fixpoint) {
          safe_[static_cast<size_t>(k.cell)] |= flag(k.mark);
          cover_fixpoint();
        } else if (o.end == Outcome::End::cut) {
          next.push_back(k);
        } else {
          if (o.rounds < best) at_best.clear();
          best = o.rounds;
          at_best.push_back(k);
        }
      }
      if (!at_best.empty()) return answer(at_best, best);
      open = std::move(next);
    }
    return std::nullopt;
  }

  // Of the candidates found in `rounds` rounds, the one with the fewest
  // reason cells, then the first.
  Hint answer(std::vector<Candidate> found, int rounds) {
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
    std::optional<Candidate> best;
    std::vector<int> reason;
    Kind kind = Kind::no_option;
    for (const Candidate& k : found) {
      // The same rounds again, keeping premises this time.
      const Outcome o = p_.run(k.cell, k.mark, Mode::exact, rounds);
      std::vector<int> r = p_.reason();
      if (best && r.size() >= reason.size()) continue;
      best = k;
      reason = std::move(r);
      kind = o.kind;
    }
    Hint hint;
    hint.reason = std::move(reason);
    hint.conclusion = {best->cell};
    hint.message = contradiction_message(best->mark, kind);
    hint.mark = !best->mark;
    hint.technique = kContradiction;
    return hint;
  }

  const Layout& layout_;
  Propagation& p_;
  detail::Solutions solutions_;
  std::vector<int> empty_;
  std::vector<uint8_t> safe_;  // per cell: bit 0 TRUE, bit 1 FALSE cannot contradict
};

}  // namespace

std::optional<Hint> detail::find_deep(int gps, int n, std::string_view text, size_t snapshot_budget) {
  const Layout layout(gps, n);
  if (text.size() < static_cast<size_t>(layout.cells())) return std::nullopt;
  Propagation p(layout);
  p.set_given(text);
  // Step 0: inconsistent marks would prove anything.
  if (p.run(0, false, Mode::fast).end == Outcome::End::contradiction) return std::nullopt;
  if (std::optional<Hint> hint = crossing(layout, p)) return hint;
  if (std::optional<Hint> hint = sharing(layout, p)) return hint;
  return Contradiction(layout, p).find(snapshot_budget);
}

std::optional<Hint> deep_hint(int64_t title_count, int64_t subtitle_count, std::string_view cell_string) {
  const int64_t gps = dorv_board::groups_per_side(title_count);
  dorv_board::row_letters(gps);
  if (subtitle_count > kMaxItems) throw Error("unsupported subtitle count: " + std::to_string(subtitle_count));
  if (subtitle_count < 1) return std::nullopt;
  std::optional<Hint> hint =
      detail::find_deep(static_cast<int>(gps), static_cast<int>(subtitle_count), cell_string, detail::kSnapshotBudget);
  if (hint) {
    for (int& c : hint->reason) --c;
    for (int& c : hint->conclusion) --c;
  }
  return hint;
}

}  // namespace qz::dorv_board_hints
