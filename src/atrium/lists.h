// The library's cached puzzle lists, one per tab, as windows.
//
// Workload: at launch and at every return to the library the host reads the
// counts of one tab and the rows on its screen; a catalog may hold 100,000
// puzzles, of which a player has touched a few or a third. A list here is
// never read whole:
//   - The puzzles tab's list is the list index of its catalog and
//     perspective (storage/list_index.h) with the progress rows laid over
//     it. For each group of the index: the rows it lists first (progress
//     with a time, newest first, ties in catalog order) and the ranks of
//     every puzzle whose progress takes it out of the catalog run (those
//     rows, and the solved and hidden puzzles). A section's count is its
//     group's total less the puzzles taken out plus the rows listed first;
//     item i is a row listed first, or the catalog run's puzzle that comes
//     after skipping the ranks taken out.
//   - The more tab's list is the solved and hidden progress rows, sorted.
//   - Where a catalog or a progress row holds what the windows cannot place
//     (list_index.h), that tab's list is read whole by its whole-list
//     statement, as before.
// Every answer equals what the whole-list statement gives at the moment the
// list was read.
//
// A tab's list is read again only when something it depends on changed
// since it was read: the database's generation, another connection's
// commits (data_version), this database object's own writes, the catalog's
// stamp, or the list's perspective and language. Otherwise the list is
// kept, and so are its effects' answers. A single move or a bulk action
// that is the only change since the read edits the lists in place.
//
// Lists are immutable once made and shared: every model over one database
// that reads the same lists at the same moment holds the same ones, and a
// move makes new ones beside them.

#ifndef QZ_ATRIUM_LISTS_H_
#define QZ_ATRIUM_LISTS_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "qz/atrium.h"
#include "qz/db.h"
#include "qz/db_sql_states.h"
#include "storage/list_index.h"

namespace qz::atrium::detail {

// Where the database stood when a list was read.
struct ReadPoint {
  uint64_t generation = 0;
  int64_t data_version = 0;
  uint64_t writes = 0;
  std::optional<list_index::Stamp> stamp;
  bool operator==(const ReadPoint&) const = default;
};

// A section offset and an item index in one tab's list.
struct Spot {
  int64_t section = 0;
  int64_t item = 0;
};

// A puzzle's progress row after a change; nothing when the row is gone.
struct Change {
  int64_t id = 0;
  std::optional<list_index::StateRow> row;
};

// One tab's cached list.
class TabList {
 public:
  virtual ~TabList() = default;
  virtual int64_t sections() const = 0;
  virtual const Value& key(int64_t section) const = 0;
  virtual int64_t size(int64_t section) const = 0;
  // The id at `item` of `section`; both within the list.
  virtual int64_t id(int64_t section, int64_t item) const = 0;
  virtual std::optional<Spot> find(int64_t puzzle_id) const = 0;
  // A copy with the progress rows of the changed puzzles replaced; nothing
  // when this kind of list cannot be edited, or cannot place a new row.
  virtual std::shared_ptr<TabList> edited(std::span<const Change> changes) const = 0;
  // The same list as `other`, but for the places of `except` (a puzzle id,
  // or nothing).
  virtual bool same_but(const TabList& other, std::optional<int64_t> except) const;
  PuzzleList whole() const;

  ReadPoint read;            // when it was read
  list_index::WhichList which{};  // puzzles tab only
};

struct Lists {
  std::vector<std::shared_ptr<const TabList>> tabs;  // one per tab
};

// Which list the puzzles tab shows in the current perspective and language
// (reads the settings).
list_index::WhichList puzzles_list(const Model& m);
// The puzzles tab's list of `which`, and the more tab's, read whole by
// their whole-list statements.
PuzzleList read_whole_puzzles(const Model& m, const list_index::WhichList& which);
PuzzleList read_whole_more(const Model& m);
// Where the database stands now, after re-attaching a library file that was
// replaced on disk.
ReadPoint read_point(const Model& m);

// The model's lists with those of `only` (every tab when nothing) as they
// stand now: each list the model holds, or another model over the database
// read, when nothing it depends on changed since, else read anew; `force`
// reads anew whatever changed.
std::shared_ptr<const Lists> refresh(const Model& m, std::optional<int64_t> only = std::nullopt, bool force = false);
// Whether every list of the model still answers for `at`.
bool lists_current(const Model& m, const ReadPoint& at);
// The model's lists after the database steps of a move or a bulk action
// changed the rows of `ids`: edited in place when `were_current` (the
// lists answered for the database just before the steps) and nothing but
// those steps changed it since, else read anew.
struct AfterChange {
  std::shared_ptr<const Lists> lists;
  bool edited = false;  // edited in place, so they differ by the changed puzzles alone
};
AfterChange after_change(const Model& m, std::span<const int64_t> ids, bool were_current);
// The model's list of a tab.
const TabList& tab_list(const Model& m, int64_t tab);
// The award counts of the database now: the ones counted with the last
// lists read over it when nothing changed since, else counted anew (and
// kept for the next reader).
db_sql::AwardCounts award_counts(const Model& m);

// Lists that hold exactly `tabs`, for tests that need a model no database
// would give.
std::shared_ptr<const Lists> whole_lists(std::vector<PuzzleList> tabs);
// Makes `lists` the model's and offers them to the next model made over its
// database.
void adopt(Model& m, std::shared_ptr<const Lists> lists);

}  // namespace qz::atrium::detail

#endif  // QZ_ATRIUM_LISTS_H_
