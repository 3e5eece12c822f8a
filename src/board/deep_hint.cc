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
#include <memory_resource>
#include <string>

#include "deep_candidates.h"
#include "deep_layout.h"
#include "deep_search.h"
#include "propagation.h"
#include "qz/dorv_board_hints.h"
#include "qz/error.h"

namespace qz::dorv_board_hints {
namespace {

using detail::Candidate;
using detail::Candidates;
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

Hint contradiction_hint(const Candidate& k, Kind kind, std::vector<int> reason) {
  Hint hint;
  hint.reason = std::move(reason);
  hint.conclusion = {k.cell};
  hint.message = contradiction_message(k.mark, kind);
  hint.mark = !k.mark;
  hint.technique = kContradiction;
  return hint;
}

// Step 2: every empty cell assumed TRUE, then every one assumed FALSE.
class Contradiction {
 public:
  Contradiction(const Layout& layout, Propagation& p) : p_(p), candidates_(layout, p) {}

  std::optional<Hint> find(size_t snapshot_budget) {
    std::vector<Candidate> open = candidates_.open();
    if (open.size() * p_.run_bytes() <= snapshot_budget) return together(open);
    return in_passes(open);
  }

 private:
  // Doubling stops here; the pass after it allows any number of rounds.
  static constexpr int kLastCap = 32;

  // Runs in turn, back to the Propagation's own when done.
  struct Using {
    explicit Using(Propagation& propagation) : p(propagation) {}
    ~Using() { p.use(nullptr); }
    Propagation& p;
  };

  // A candidate's run ended at a fixpoint without contradiction.
  void held(const Candidate& k) { candidates_.cover_fixpoint(k, p_); }

  // All candidates a round at a time, each kept between its rounds and
  // keeping premises: the first round in which any contradicts holds the
  // answer, and no candidate runs a round more. Candidates run in order, so
  // of those found in that round the first with the fewest reason cells
  // wins.
  std::optional<Hint> together(const std::vector<Candidate>& open) {
    // One block for all runs, given back at once.
    std::pmr::monotonic_buffer_resource memory(open.size() * p_.run_bytes());
    std::vector<Propagation::Run> runs;
    runs.reserve(open.size());
    for (size_t i = 0; i < open.size(); ++i) runs.emplace_back(&memory);
    const Using in_turn(p_);
    std::vector<size_t> active(open.size());
    for (size_t i = 0; i < open.size(); ++i) active[i] = i;
    for (int round = 0; !active.empty(); ++round) {
      std::vector<size_t> next;
      std::optional<Hint> best;
      size_t best_reason = 0;
      for (size_t i : active) {
        const Candidate& k = open[i];
        if (candidates_.is_safe(k)) continue;
        p_.use(&runs[i]);
        // Once one contradicts, this round is the last: the others' marks
        // need not be added.
        const Outcome o = round == 0 ? p_.start(k.cell, k.mark, Mode::exact) : p_.step(best.has_value());
        if (o.end == Outcome::End::contradiction) {
          std::vector<int> reason = p_.reason(best ? best_reason : SIZE_MAX);
          if (best && reason.size() >= best_reason) continue;
          best_reason = reason.size();
          best = contradiction_hint(k, o.kind, std::move(reason));
        } else if (o.end == Outcome::End::fixpoint) {
          held(k);
        } else {
          next.push_back(i);
        }
      }
      if (best) return best;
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
        if (candidates_.is_safe(k)) continue;
        const Outcome o = p_.run(k.cell, k.mark, Mode::fast, std::min(cap, best));
        if (o.end == Outcome::End::fixpoint) {
          held(k);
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
    std::optional<Hint> best;
    size_t best_reason = 0;
    for (const Candidate& k : found) {
      // The same rounds again, keeping premises this time.
      const Outcome o = p_.run(k.cell, k.mark, Mode::exact, rounds);
      std::vector<int> reason = p_.reason(best ? best_reason : SIZE_MAX);
      if (best && reason.size() >= best_reason) continue;
      best_reason = reason.size();
      best = contradiction_hint(k, o.kind, std::move(reason));
    }
    return *best;
  }

  Propagation& p_;
  Candidates candidates_;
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
