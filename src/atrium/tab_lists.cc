// The three kinds of tab list (see lists.h and tab_lists.h): a list read
// whole, the more tab's sorted solved and hidden rows, and windows over a
// list index for the puzzles tab.
//
// Invariants:
//   - A list answers what its whole-list statement gave when the list was
//     read, whatever happened since; edits make new lists.
//   - In a window list, a group's `out` holds the rank of every puzzle of
//     the group with progress that takes it out of the catalog run (every
//     progress row but a listed one without a time), ascending; its `head`
//     the listed rows with a time, newest first, ties by rank. Sections are
//     the groups that list any puzzle, in order.

#include "atrium/tab_lists.h"

#include <algorithm>
#include <map>
#include <utility>

#include "atrium/detail.h"
#include "qz/error.h"

namespace qz::atrium::detail {
namespace {

using list_index::Index;
using list_index::SqlNumber;
using list_index::StateRow;

// ---- A list read whole ----

class WholeList : public TabList {
 public:
  explicit WholeList(PuzzleList sections) : sections_(std::move(sections)) {}
  int64_t sections() const override { return static_cast<int64_t>(sections_.size()); }
  const Value& key(int64_t s) const override { return sections_[pos(s)].key; }
  int64_t size(int64_t s) const override { return static_cast<int64_t>(sections_[pos(s)].ids.size()); }
  int64_t id(int64_t s, int64_t i) const override { return sections_[pos(s)].ids[pos(i)]; }
  std::optional<Spot> find(int64_t puzzle_id) const override {
    for (size_t s = 0; s < sections_.size(); ++s) {
      const std::vector<int64_t>& ids = sections_[s].ids;
      auto it = std::find(ids.begin(), ids.end(), puzzle_id);
      if (it != ids.end()) return Spot{static_cast<int64_t>(s), it - ids.begin()};
    }
    return std::nullopt;
  }
  std::shared_ptr<TabList> edited(std::span<const Change>) const override { return nullptr; }

 private:
  PuzzleList sections_;
};


// ---- The more tab ----

struct MoreEntry {
  uint8_t more = 0;  // 1 "solved", 2 "hidden"
  SqlNumber modified;
  int64_t id = 0;
};

// The more tab's order: "solved" before "hidden", newest first, then by id.
bool more_before(const MoreEntry& a, const MoreEntry& b) {
  if (a.more != b.more) return a.more < b.more;
  if (int c = list_index::compare(a.modified, b.modified); c != 0) return c > 0;
  return a.id < b.id;
}

// Whether the row is one the more tab lists, and one it can place.
enum class MorePlace { none, listed, unplaceable };
MorePlace more_place(const StateRow& row) {
  if (row.more == 0 || row.more_rows == 0) return MorePlace::none;
  if (row.more_rows > 1 || row.odd_modified) return MorePlace::unplaceable;
  return MorePlace::listed;
}

class MoreList : public TabList {
 public:
  explicit MoreList(std::vector<MoreEntry> entries) : entries_(std::move(entries)) { cut(); }
  int64_t sections() const override { return static_cast<int64_t>(starts_.size()); }
  const Value& key(int64_t s) const override { return keys_[pos(s)]; }
  int64_t size(int64_t s) const override { return end_of(s) - starts_[pos(s)]; }
  int64_t id(int64_t s, int64_t i) const override { return entries_[pos(starts_[pos(s)] + i)].id; }
  std::optional<Spot> find(int64_t puzzle_id) const override {
    for (size_t k = 0; k < entries_.size(); ++k) {
      if (entries_[k].id != puzzle_id) continue;
      const auto at = static_cast<int64_t>(k);
      int64_t s = 0;
      while (s + 1 < sections() && starts_[pos(s + 1)] <= at) ++s;
      return Spot{s, at - starts_[pos(s)]};
    }
    return std::nullopt;
  }
  std::shared_ptr<TabList> edited(std::span<const Change> changes) const override {
    std::vector<int64_t> changed;
    std::vector<MoreEntry> added;
    for (const Change& c : changes) {
      changed.push_back(c.id);
      MorePlace place = c.row ? more_place(*c.row) : MorePlace::none;
      if (place == MorePlace::unplaceable) return nullptr;
      if (place == MorePlace::listed) added.push_back({c.row->more, c.row->modified, c.id});
    }
    std::sort(changed.begin(), changed.end());
    std::sort(added.begin(), added.end(), more_before);
    std::vector<MoreEntry> kept;
    kept.reserve(entries_.size());
    for (const MoreEntry& e : entries_)
      if (!std::binary_search(changed.begin(), changed.end(), e.id)) kept.push_back(e);
    std::vector<MoreEntry> entries(kept.size() + added.size());
    std::merge(kept.begin(), kept.end(), added.begin(), added.end(), entries.begin(), more_before);
    return std::make_shared<MoreList>(std::move(entries));
  }

 private:
  int64_t end_of(int64_t s) const {
    return s + 1 < sections() ? starts_[pos(s + 1)] : static_cast<int64_t>(entries_.size());
  }
  void cut() {
    for (size_t k = 0; k < entries_.size(); ++k) {
      if (k > 0 && entries_[k].more == entries_[k - 1].more) continue;
      starts_.push_back(static_cast<int64_t>(k));
      keys_.emplace_back(list_index::kMoreKeys[entries_[k].more]);
    }
  }

  std::vector<MoreEntry> entries_;
  std::vector<int64_t> starts_;
  std::vector<Value> keys_;
};


// ---- Windows over an index ----

struct Head {
  SqlNumber modified;
  uint32_t rank = 0;
  int64_t id = 0;
  bool operator==(const Head& o) const {
    return rank == o.rank && id == o.id && list_index::compare(modified, o.modified) == 0;
  }
};

bool head_before(const Head& a, const Head& b) {
  if (int c = list_index::compare(a.modified, b.modified); c != 0) return c > 0;
  return a.rank < b.rank;
}

struct GroupRows {
  std::vector<Head> head;
  std::vector<uint32_t> out;  // ascending
  bool operator==(const GroupRows&) const = default;
};

// What a progress row does to its group: taken out of the catalog run
// (every row but a listed one without a time), and listed first (a listed
// row with a time).
bool takes_out(const StateRow& row) { return !row.listed || row.modified.kind != SqlNumber::Kind::null; }
bool heads(const StateRow& row) { return row.listed && row.modified.kind != SqlNumber::Kind::null; }

// The changes to one group's rows: the ranks whose rows changed, and the
// places of their new rows.
struct Edit {
  std::vector<uint32_t> changed;
  std::vector<uint32_t> out;
  std::vector<Head> head;

  // Drops the changed ranks' old places and merges in the new ones.
  void apply(GroupRows& rows) {
    std::sort(changed.begin(), changed.end());
    std::sort(out.begin(), out.end());
    std::sort(head.begin(), head.end(), head_before);
    auto was_changed = [this](uint32_t rank) { return std::binary_search(changed.begin(), changed.end(), rank); };
    std::vector<uint32_t> kept_out;
    kept_out.reserve(rows.out.size());
    for (uint32_t r : rows.out)
      if (!was_changed(r)) kept_out.push_back(r);
    rows.out.assign(kept_out.size() + out.size(), 0);
    std::merge(kept_out.begin(), kept_out.end(), out.begin(), out.end(), rows.out.begin());
    std::vector<Head> kept_head;
    kept_head.reserve(rows.head.size());
    for (const Head& h : rows.head)
      if (!was_changed(h.rank)) kept_head.push_back(h);
    rows.head.assign(kept_head.size() + head.size(), Head{});
    std::merge(kept_head.begin(), kept_head.end(), head.begin(), head.end(), rows.head.begin(), head_before);
  }
};

class WindowList : public TabList {
 public:
  WindowList(std::shared_ptr<const Index> index, std::vector<GroupRows> groups, IndexSource source)
      : index_(std::move(index)), groups_(std::move(groups)), source_(std::move(source)) {
    cut();
  }

  int64_t sections() const override { return static_cast<int64_t>(shown_.size()); }
  const Value& key(int64_t s) const override { return index_->groups()[shown_[pos(s)]].key; }
  int64_t size(int64_t s) const override { return count(shown_[pos(s)]); }
  int64_t id(int64_t s, int64_t i) const override {
    const size_t g = shown_[pos(s)];
    const GroupRows& rows = groups_[g];
    if (i < static_cast<int64_t>(rows.head.size())) return rows.head[pos(i)].id;
    const uint32_t rank = nth_in_run(g, static_cast<uint32_t>(i - static_cast<int64_t>(rows.head.size())));
    return with_index([rank](const Index& idx) { return idx.id_at(rank); });
  }
  std::optional<Spot> find(int64_t puzzle_id) const override {
    std::optional<uint32_t> rank = with_index([puzzle_id](const Index& idx) { return idx.rank_of(puzzle_id); });
    if (!rank) return std::nullopt;
    const size_t g = index_->group_of(*rank);
    const GroupRows& rows = groups_[g];
    std::optional<int64_t> item;
    if (std::binary_search(rows.out.begin(), rows.out.end(), *rank)) {
      auto h = std::find_if(rows.head.begin(), rows.head.end(), [&](const Head& e) { return e.rank == *rank; });
      if (h != rows.head.end()) item = h - rows.head.begin();
    } else {
      const auto before = std::lower_bound(rows.out.begin(), rows.out.end(), *rank) - rows.out.begin();
      item = static_cast<int64_t>(rows.head.size()) + (*rank - index_->groups()[g].start) - before;
    }
    if (!item) return std::nullopt;
    const auto s = std::lower_bound(shown_.begin(), shown_.end(), g) - shown_.begin();
    return Spot{s, *item};
  }
  std::shared_ptr<TabList> edited(std::span<const Change> changes) const override {
    // Per group: the ranks whose rows changed, and the new rows' places.
    std::map<size_t, Edit> edits;
    for (const Change& c : changes) {
      std::optional<uint32_t> rank = with_index([&c](const Index& idx) { return idx.rank_of(c.id); });
      if (!rank) continue;
      if (c.row && c.row->listed && c.row->odd_modified) return nullptr;
      Edit& e = edits[index_->group_of(*rank)];
      e.changed.push_back(*rank);
      if (c.row && takes_out(*c.row)) e.out.push_back(*rank);
      if (c.row && heads(*c.row)) e.head.push_back({c.row->modified, *rank, c.id});
    }
    auto copy = std::make_shared<WindowList>(*this);
    for (auto& [g, e] : edits) e.apply(copy->groups_[g]);
    copy->shown_.clear();
    copy->cut();
    return copy;
  }
  bool same_but(const TabList& other, std::optional<int64_t> except) const override {
    const auto* o = dynamic_cast<const WindowList*>(&other);
    if (o == nullptr || o->index_ != index_) return TabList::same_but(other, except);
    std::optional<uint32_t> rank;
    if (except) rank = with_index([&except](const Index& idx) { return idx.rank_of(*except); });
    for (size_t g = 0; g < groups_.size(); ++g) {
      if (!rank || index_->group_of(*rank) != g) {
        if (!(groups_[g] == o->groups_[g])) return false;
        continue;
      }
      Edit drop;
      drop.changed.push_back(*rank);
      GroupRows a = groups_[g], b = o->groups_[g];
      drop.apply(a);
      drop.apply(b);
      if (!(a == b)) return false;
    }
    return true;
  }

 private:
  int64_t count(size_t g) const {
    const GroupRows& rows = groups_[g];
    return static_cast<int64_t>(index_->groups()[g].total) - static_cast<int64_t>(rows.out.size()) +
           static_cast<int64_t>(rows.head.size());
  }
  void cut() {
    for (size_t g = 0; g < groups_.size(); ++g)
      if (count(g) > 0) shown_.push_back(g);
  }
  // The rank of the n-th puzzle of the group's catalog run that is not taken
  // out: n plus the number of taken-out ranks before it. (With the offsets
  // t_j of the taken-out ranks, t_j - j, the run's puzzles before the j-th,
  // never decreases, so the count is a binary search.)
  uint32_t nth_in_run(size_t g, uint32_t n) const {
    const std::vector<uint32_t>& out = groups_[g].out;
    const uint32_t start = index_->groups()[g].start;
    size_t lo = 0, hi = out.size();
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      if (out[mid] - start - mid <= n) lo = mid + 1;
      else hi = mid;
    }
    return start + n + static_cast<uint32_t>(lo);
  }
  // Runs `f` over the index; a damaged piece has the index made again from
  // the catalog (the same catalog, by its stamp) and `f` run once more.
  template <typename F>
  auto with_index(F f) const -> decltype(f(std::declval<const Index&>())) {
    try {
      return f(*index_);
    } catch (const Index::Damaged&) {
      std::shared_ptr<db::Database> db = source_.db.lock();
      std::optional<list_index::Stamp> now = db ? list_index::catalog_stamp(*db) : std::nullopt;
      if (!now || !(*now == source_.stamp))
        throw Error(ErrorCode::kStorage,
                    "the library's list index is damaged and its catalog has changed: show the library again");
      index_ = list_index::rebuild(db_sql::DbSql{db}, which, source_.stamp);
      return f(*index_);
    }
  }

  mutable std::shared_ptr<const Index> index_;
  std::vector<GroupRows> groups_;
  std::vector<size_t> shown_;  // the group of each section
  IndexSource source_;
};

}  // namespace

std::shared_ptr<TabList> whole_list(PuzzleList sections) { return std::make_shared<WholeList>(std::move(sections)); }

// Groups neighbouring rows of equal keys into sections.
PuzzleList group_rows(db::Rows rows) {
  PuzzleList list;
  while (std::optional<db::Row> row = rows.next()) {
    Value& key = (*row)[0];
    int64_t id = (*row)[1].as_int();
    if (list.empty() || !(list.back().key == key)) list.push_back({std::move(key), {}});
    list.back().ids.push_back(id);
  }
  return list;
}

// The more tab from the progress rows; nothing when a row cannot be placed.
std::shared_ptr<TabList> more_list(const std::vector<StateRow>& rows) {
  std::vector<MoreEntry> entries;
  for (const StateRow& row : rows) {
    MorePlace place = more_place(row);
    if (place == MorePlace::unplaceable) return nullptr;
    if (place == MorePlace::listed) entries.push_back({row.more, row.modified, row.id});
  }
  std::sort(entries.begin(), entries.end(), more_before);
  return std::make_shared<MoreList>(std::move(entries));
}

// The windows of the puzzles tab; nothing when a row it lists cannot be
// placed.
std::shared_ptr<TabList> window_list(std::shared_ptr<const Index> index, const std::vector<StateRow>& rows,
                                     IndexSource source) {
  std::vector<int64_t> ids;
  ids.reserve(rows.size());
  for (const StateRow& row : rows) ids.push_back(row.id);
  std::vector<std::optional<uint32_t>> ranks;
  index->ranks_of(ids, ranks);
  std::vector<GroupRows> groups(index->groups().size());
  for (size_t k = 0; k < rows.size(); ++k) {
    if (!ranks[k]) continue;
    const StateRow& row = rows[k];
    if (row.listed && row.odd_modified) return nullptr;
    GroupRows& g = groups[index->group_of(*ranks[k])];
    if (takes_out(row)) g.out.push_back(*ranks[k]);
    if (heads(row)) g.head.push_back({row.modified, *ranks[k], row.id});
  }
  for (GroupRows& g : groups) {
    std::sort(g.out.begin(), g.out.end());
    std::sort(g.head.begin(), g.head.end(), head_before);
  }
  return std::make_shared<WindowList>(std::move(index), std::move(groups), std::move(source));
}

bool TabList::same_but(const TabList& other, std::optional<int64_t> except) const {
  auto strip = [except](const TabList& l) {
    PuzzleList out;
    for (PuzzleSection& s : l.whole()) {
      if (except) std::erase(s.ids, *except);
      if (s.ids.empty()) continue;
      if (!out.empty() && out.back().key == s.key) out.back().ids.insert(out.back().ids.end(), s.ids.begin(), s.ids.end());
      else out.push_back(std::move(s));
    }
    return out;
  };
  PuzzleList a = strip(*this), b = strip(other);
  if (a.size() != b.size()) return false;
  for (size_t s = 0; s < a.size(); ++s)
    if (!(a[s].key == b[s].key) || a[s].ids != b[s].ids) return false;
  return true;
}

PuzzleList TabList::whole() const {
  PuzzleList out;
  for (int64_t s = 0; s < sections(); ++s) {
    PuzzleSection section{key(s), {}};
    for (int64_t i = 0; i < size(s); ++i) section.ids.push_back(id(s, i));
    out.push_back(std::move(section));
  }
  return out;
}

}  // namespace qz::atrium::detail
