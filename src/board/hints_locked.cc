// Pseudo-true pair, locked triple and locked quad: sets of lines in one block.
//
// When k lines of a block have all their options (empty cells) within the
// same k slots, those lines use the k slots up between them, and every empty
// cell of another line of the block at one of those slots is FALSE. A line
// with a TRUE or an absent cell has no options here, so it joins no set.
// Options are bit sets; the finders try every two, three or four candidate
// lines in index order, cutting a search short once the running union is too
// large.

#include <algorithm>

#include "hints_marks.h"
#include "qz/dorv_board_hints.h"

namespace qz::dorv_board_hints {
namespace {

// Candidate lines (1-based within the block) with 1 to `most` options.
int candidates(std::span<const SlotSet> options, int n, int most, std::array<int, kMaxItems>& out) {
  int count = 0;
  for (int l = 1; l <= n; ++l) {
    int size = options[static_cast<size_t>(l - 1)].size();
    if (size >= 1 && size <= most) out[static_cast<size_t>(count++)] = l;
  }
  return count;
}

// The search of find_locked_set(): extends the candidates picked so far
// (whose options make `so_far`) by each later candidate in turn, depth
// first, so sets come in the order of nested loops i < j < k (< m).
class LockedSearch {
 public:
  LockedSearch(std::span<const SlotSet> options, int n, int size) : size_(size) {
    count_ = candidates(options, n, size, lines_);
    for (int i = 0; i < count_; ++i)
      options_[static_cast<size_t>(i)] = options[static_cast<size_t>(lines_[static_cast<size_t>(i)] - 1)];
  }

  std::optional<LockedSet> find() { return extend(0, 0, SlotSet{}); }

 private:
  std::optional<LockedSet> extend(int depth, int from, SlotSet so_far) {
    if (depth + 1 == size_) {
      // The last candidate: the union must have exactly `size_` slots.
      for (int i = from; i < count_; ++i) {
        SlotSet slots = so_far | options_[static_cast<size_t>(i)];
        if (slots.size() != size_) continue;
        picks_[static_cast<size_t>(depth)] = i;
        return found(slots);
      }
      return std::nullopt;
    }
    for (int i = from; i < count_; ++i) {
      SlotSet slots = so_far | options_[static_cast<size_t>(i)];
      if (slots.size() > size_) continue;
      picks_[static_cast<size_t>(depth)] = i;
      if (std::optional<LockedSet> set = extend(depth + 1, i + 1, slots)) return set;
    }
    return std::nullopt;
  }

  LockedSet found(SlotSet slots) const {
    LockedSet set{{}, slots};
    for (int d = 0; d < size_; ++d) set.lines.add(lines_[static_cast<size_t>(picks_[static_cast<size_t>(d)])]);
    return set;
  }

  int size_;                               // lines and slots in a set
  int count_ = 0;                          // candidates
  std::array<int, kMaxItems> lines_;       // candidate lines, ascending
  std::array<SlotSet, kMaxItems> options_;  // their options
  std::array<int, 4> picks_{};             // candidates picked, by depth
};

// The first `size` (3 or 4) candidate lines (1 to `size` options each), in
// index order, whose options together cover exactly `size` slots; a running
// union with more than `size` slots cuts its branch off.
std::optional<LockedSet> find_locked_set(std::span<const SlotSet> options, int n, int size) {
  return LockedSearch(options, n, size).find();
}

// Conclusion of a locked set: the empty cells of the block's other lines at
// the locked slots, line by line. Counted first, so that the list is
// allocated once, and only when there is something to conclude.
std::vector<int> ruled_out(const Band& band, int base, SlotSet lines, SlotSet slots, const Cells& cells) {
  auto each = [&](auto&& visit) {
    for (int o = 1; o <= band.n; ++o) {
      if (lines.contains(o)) continue;
      for (SlotSet s = slots; !s.empty(); s = s.rest())
        if (int c = band.cell(base + o, s.first()); cells.is_empty(c)) visit(c);
    }
  };
  size_t count = 0;
  each([&](int) { ++count; });
  std::vector<int> out;
  if (count == 0) return out;
  out.reserve(count);
  each([&](int c) { out.push_back(c); });
  return out;
}

}  // namespace

std::vector<int> SlotSet::to_vector() const {
  std::vector<int> out;
  for (SlotSet s = *this; !s.empty(); s = s.rest()) out.push_back(s.first());
  return out;
}

std::optional<LockedPair> find_locked_pair(std::span<const SlotSet> options, int n) {
  for (int a = 1; a <= n; ++a) {
    SlotSet oa = options[static_cast<size_t>(a - 1)];
    if (oa.size() != 2) continue;
    for (int b = a + 1; b <= n; ++b)
      if (options[static_cast<size_t>(b - 1)] == oa) return LockedPair{a, b, oa.first(), oa.rest().first()};
  }
  return std::nullopt;
}

std::optional<LockedSet> find_locked_triple(std::span<const SlotSet> options, int n) {
  return find_locked_set(options, n, 3);
}

std::optional<LockedSet> find_locked_quad(std::span<const SlotSet> options, int n) {
  return find_locked_set(options, n, 4);
}

std::vector<int64_t> slots_union(std::span<const int64_t> a, std::span<const int64_t> b) {
  std::vector<int64_t> out(a.begin(), a.end());
  out.insert(out.end(), b.begin(), b.end());
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::optional<Hint> check_pseudo_pair(const Band& band, const Cells& cells) {
  detail::BandMarks marks;
  detail::read_marks(band, cells, marks);
  return detail::pseudo_pair_in(band, marks, cells);
}

std::optional<Hint> check_locked_tuple(const Band& band, const Cells& cells, LockedFinder finder,
                                       std::string_view message) {
  detail::BandMarks marks;
  detail::read_marks(band, cells, marks);
  // A finder other than the quad's finds triples, or sets of its own.
  const detail::Step step = finder == find_locked_quad ? detail::Step::locked_quad : detail::Step::locked_triple;
  return detail::locked_tuple_in(band, marks, cells, finder, message, step);
}

namespace detail {

// The block options of each block are its lines' options in the marks.
std::optional<Hint> pseudo_pair_in(const Band& band, const BandMarks& marks, const Cells& cells) {
  for (int g = 1; g <= band.group_of(band.total); ++g) {
    std::optional<LockedPair> pair = find_locked_pair(marks.block(g, band.n), band.n);
    if (!pair) continue;
    const int base = (g - 1) * band.n;
    std::vector<int> conclusion = ruled_out(band, base, SlotSet::of({pair->line_a, pair->line_b}),
                                            SlotSet::of({pair->slot_1, pair->slot_2}), cells);
    // The first pair of a block decides it; a later pair is never tried.
    if (conclusion.empty()) continue;
    auto at = [&](int line, int slot) { return band.cell(base + line, slot); };
    Hint hint;
    hint.reason = {at(pair->line_a, pair->slot_1), at(pair->line_a, pair->slot_2), at(pair->line_b, pair->slot_1),
                   at(pair->line_b, pair->slot_2)};
    hint.conclusion = std::move(conclusion);
    hint.message = kPseudoPairMessage;
    stamp(hint, Step::pseudo_pair);
    return hint;
  }
  return std::nullopt;
}

std::optional<Hint> locked_tuple_in(const Band& band, const BandMarks& marks, const Cells& cells,
                                    LockedFinder finder, std::string_view message, Step step) {
  for (int g = 1; g <= band.group_of(band.total); ++g) {
    std::optional<LockedSet> set = finder(marks.block(g, band.n), band.n);
    if (!set) continue;
    const int base = (g - 1) * band.n;
    std::vector<int> conclusion = ruled_out(band, base, set->lines, set->slots, cells);
    if (conclusion.empty()) continue;
    Hint hint;
    hint.reason.reserve(static_cast<size_t>(set->lines.size() * set->slots.size()));
    for (SlotSet l = set->lines; !l.empty(); l = l.rest())
      for (SlotSet s = set->slots; !s.empty(); s = s.rest()) hint.reason.push_back(band.cell(base + l.first(), s.first()));
    hint.conclusion = std::move(conclusion);
    hint.message = message;
    stamp(hint, step);
    return hint;
  }
  return std::nullopt;
}

}  // namespace detail
}  // namespace qz::dorv_board_hints
