// Reading the tabs' lists (see lists.h): when they are read again, whether
// the held ones still answer, sharing them between the models of one
// database, editing them after a move, and the award counts read with them.
//
// Invariants:
//   - A list is read again only when its ReadPoint or WhichList no longer
//     matches the database; the lists of one refresh are read in one read
//     transaction, the progress rows once for all of them.
//   - Lists are edited in place only when nothing but the move's own steps
//     changed the database since they were read.

#include "atrium/lists.h"

#include <algorithm>
#include <utility>

#include "atrium/detail.h"
#include "atrium/tab_lists.h"
#include "qz/app_profile.h"
#include "qz/db_sql_states.h"
#include "qz/error.h"
#include "storage/db_internal.h"
#include "storage/db_sql_internal.h"
#include "storage/list_sql.h"
#include "storage/read_transaction.h"

namespace qz::atrium::detail {
namespace {

using list_index::Index;
using list_index::StateRow;

// ---- Reading ----

std::shared_ptr<TabList> whole_puzzles_list(const Model& m, const list_index::WhichList& which) {
  return whole_list(read_whole_puzzles(m, which));
}

std::shared_ptr<TabList> whole_more_list(const Model& m) { return whole_list(read_whole_more(m)); }

// Whether the list, read at `read`, still answers for `now` and `which`.
bool fits(const TabList& list, int64_t tab, const list_index::WhichList& which, const ReadPoint& now) {
  return list.read == now && (tab != kPuzzlesTab || list.which == which);
}

std::shared_ptr<TabList> read_puzzles_tab(const Model& m, const list_index::WhichList& which, const ReadPoint& now,
                                          std::optional<std::vector<StateRow>>& rows) {
  if (!now.stamp) return whole_puzzles_list(m, which);
  std::shared_ptr<const Index> index;
  try {
    index = list_index::open(m.db_sql, which, *now.stamp);
  } catch (const Error&) {
    // The whole-list statement then answers as it always did, error included.
    return whole_puzzles_list(m, which);
  }
  if (!index->indexable()) return whole_puzzles_list(m, which);
  if (!rows) rows = list_index::read_state_rows(*m.db_sql.db);
  std::shared_ptr<TabList> list;
  try {
    list = window_list(index, *rows, {m.db_sql.db, *now.stamp});
  } catch (const Index::Damaged&) {
    list = window_list(list_index::rebuild(m.db_sql, which, *now.stamp), *rows, {m.db_sql.db, *now.stamp});
  }
  return list ? list : whole_puzzles_list(m, which);
}

std::shared_ptr<TabList> read_more_tab(const Model& m, std::optional<std::vector<StateRow>>& rows) {
  if (!rows) rows = list_index::read_state_rows(*m.db_sql.db);
  std::shared_ptr<TabList> list = more_list(*rows);
  return list ? list : whole_more_list(m);
}

std::shared_ptr<const TabList> read_tab(const Model& m, int64_t tab, const list_index::WhichList& which,
                                        const ReadPoint& now, std::optional<std::vector<StateRow>>& rows) {
  const std::string name = tab_to_string(tab);
  std::shared_ptr<TabList> list = name == "puzzles" ? read_puzzles_tab(m, which, now, rows)
                                  : name == "more"  ? read_more_tab(m, rows)
                                                    : whole_list(PuzzleList{});
  list->read = now;
  list->which = which;
  return list;
}

// A moment of the database as award counts depend on it: a ReadPoint
// without the catalog's stamp (the counts read progress rows alone).
struct Moment {
  uint64_t generation = 0;
  int64_t data_version = 0;
  uint64_t writes = 0;
  bool operator==(const Moment&) const = default;
};

// The award counts at a moment of the database.
struct CountsAt {
  Moment at;
  db_sql::AwardCounts counts;
};

// What the models over a database last read: their lists, for the next
// model, and the award counts. Kept on the database object.
struct ReadOfDatabase {
  std::weak_ptr<const Lists> lists;
  std::optional<CountsAt> counts;
};

ReadOfDatabase& last_read(db::Database& db) { return db::detail::kept<ReadOfDatabase>(db, "atrium-lists"); }

std::shared_ptr<const Lists> latest_of(db::Database& db) { return last_read(db).lists.lock(); }

void keep_counts(db::Database& db, const CountsAt& counts) { last_read(db).counts = counts; }

db_sql::AwardCounts counts_of(const std::vector<StateRow>& rows) {
  db_sql::AwardCounts c;
  for (const StateRow& row : rows) {
    if (row.award == 0) ++c.solved;
    if (row.award == 1) ++c.no_hints;
    if (row.award == 2) ++c.expert;
  }
  return c;
}

// Re-attaches the library files when one of them was replaced on disk, so
// that nothing is read from a file the path no longer names.
void follow_library_files(const Model& m) {
  if (derived::has_moved(*m.db_sql.db, "catalog") || derived::has_moved(*m.db_sql.db, "details"))
    db_sql::detail::reattach_library(m.db_sql);
}

ReadPoint point_now(db::Database& db) {
  ReadPoint now;
  now.generation = db::generation(db);
  now.data_version = db::data_version(db);
  now.writes = db::write_count(db);
  now.stamp = list_index::catalog_stamp(db);
  return now;
}

}  // namespace

list_index::WhichList puzzles_list(const Model& m) {
  using list_index::Query;
  const std::string p = perspective(m);
  if (is_quib()) {
    std::optional<std::string> lang = language(m);
    return {p == "by-publisher" ? Query::quib_by_publisher : Query::quib_by_difficulty, Value(lang ? *lang : "%")};
  }
  if (!is_dorv()) throw Error(ErrorCode::kBadState, "invalid app: " + detail::profile().app_code.value_or(""));
  std::optional<std::string_view> key = unlimited_key();
  return {p == "unlimited" ? Query::dorv_unlimited : Query::dorv_library, key ? Value(*key) : Value()};
}

PuzzleList read_whole_puzzles(const Model& m, const list_index::WhichList& which) {
  return group_rows(db::steps(*m.db_sql.db, list_index::whole_list_sql(which.query), {which.argument}));
}

PuzzleList read_whole_more(const Model& m) { return group_rows(db_sql::puzzle_states_more_puzzles(m.db_sql)); }

ReadPoint read_point(const Model& m) {
  follow_library_files(m);
  return point_now(*m.db_sql.db);
}

std::shared_ptr<const Lists> refresh(const Model& m, std::optional<int64_t> only, bool force) {
  const int64_t tabs = count_tabs(m);  // raises for an app without tabs
  const list_index::WhichList which = puzzles_list(m);
  follow_library_files(m);
  auto next = std::make_shared<Lists>(m.lists ? *m.lists : Lists{});
  next->tabs.resize(pos(tabs));
  const std::shared_ptr<const Lists> shared = force ? nullptr : latest_of(*m.db_sql.db);
  std::optional<std::vector<StateRow>> rows;
  db_sql::detail::ReadTransaction transaction(*m.db_sql.db);
  const ReadPoint now = point_now(*m.db_sql.db);
  for (int64_t t = 0; t < tabs; ++t) {
    if (only && t != *only) continue;
    std::shared_ptr<const TabList>& slot = next->tabs[pos(t)];
    if (!force && slot && fits(*slot, t, which, now)) continue;
    if (shared && pos(t) < shared->tabs.size() && shared->tabs[pos(t)] && fits(*shared->tabs[pos(t)], t, which, now)) {
      slot = shared->tabs[pos(t)];
      continue;
    }
    slot = read_tab(m, t, which, now, rows);
  }
  if (rows) keep_counts(*m.db_sql.db, {{now.generation, now.data_version, now.writes}, counts_of(*rows)});
  return next;
}

db_sql::AwardCounts award_counts(const Model& m) {
  db::Database& db = *m.db_sql.db;
  const Moment now{db::generation(db), db::data_version(db), db::write_count(db)};
  const std::optional<CountsAt>& kept = last_read(db).counts;
  if (kept && kept->at == now) return kept->counts;
  const CountsAt counted{now, db_sql::puzzle_states_award_counts(m.db_sql)};
  keep_counts(db, counted);
  return counted.counts;
}

bool lists_current(const Model& m, const ReadPoint& at) {
  if (!m.lists) return false;
  const list_index::WhichList which = puzzles_list(m);
  for (size_t t = 0; t < m.lists->tabs.size(); ++t) {
    if (!m.lists->tabs[t] || !fits(*m.lists->tabs[t], static_cast<int64_t>(t), which, at)) return false;
  }
  return true;
}

AfterChange after_change(const Model& m, std::span<const int64_t> ids, bool were_current) {
  if (were_current && m.lists) {
    const ReadPoint now = read_point(m);
    const ReadPoint& then = m.lists->tabs.front()->read;
    // Nothing but this model's own steps: no other connection committed, and
    // the connection and the catalog are the ones the lists were read from.
    if (now.generation == then.generation && now.data_version == then.data_version && now.stamp == then.stamp) {
      std::vector<int64_t> sorted(ids.begin(), ids.end());
      std::sort(sorted.begin(), sorted.end());
      std::vector<StateRow> rows;
      if (sorted.size() == 1) {
        if (std::optional<StateRow> row = list_index::read_state_row(*m.db_sql.db, sorted.front()))
          rows.push_back(*row);
      } else {
        rows = list_index::read_state_rows(*m.db_sql.db, sorted);
      }
      std::vector<Change> changes;
      size_t k = 0;
      for (int64_t id : sorted) {
        while (k < rows.size() && rows[k].id < id) ++k;
        changes.push_back({id, k < rows.size() && rows[k].id == id ? std::optional<StateRow>(rows[k]) : std::nullopt});
      }
      auto next = std::make_shared<Lists>();
      for (const std::shared_ptr<const TabList>& list : m.lists->tabs) {
        std::shared_ptr<TabList> e = list->edited(changes);
        if (!e) return {refresh(m, std::nullopt, true), false};
        e->read = now;
        e->which = list->which;
        next->tabs.push_back(std::move(e));
      }
      return {next, true};
    }
  }
  return {refresh(m, std::nullopt, true), false};
}

std::shared_ptr<const Lists> whole_lists(std::vector<PuzzleList> tabs) {
  auto lists = std::make_shared<Lists>();
  for (PuzzleList& t : tabs) lists->tabs.push_back(whole_list(std::move(t)));
  return lists;
}

const TabList& tab_list(const Model& m, int64_t tab) { return *m.lists->tabs[pos(tab)]; }

void adopt(Model& m, std::shared_ptr<const Lists> lists) {
  last_read(*m.db_sql.db).lists = lists;
  m.lists = std::move(lists);
}

}  // namespace qz::atrium::detail
