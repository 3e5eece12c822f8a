// The floors of the launch benchmarks (see floors.h), in plain SQLite.

#include "floors.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "lists_library.h"
#include "qz/build_settings.h"
#include "storage/list_sql.h"

namespace qz::bench {
namespace {

// What distinguishes the two apps' puzzles-tab lists in the default
// perspective: the section key, the catalog filter and the catalog order.
struct ListParts {
  // SQL fragments, spliced into the statements of first_paint(). They rely on its aliases: `p` for
  // catalog.puzzles and `v` for catalog.volumes.
  std::string key;
  std::string filter;
  std::string order;
};

// Any app other than "quib" gets the second set. There, ifnull() keeps volumes without a product:
// NULL <> '...' is NULL, not true, so WHERE would drop them.
ListParts parts(const std::string& app) {
  if (app == "quib") return {"p.difficulty", "v.language LIKE '%'", "p.volume_id, p.in_volume_position, p.puzzle_id"};
  return {"p.level || p.size", "ifnull(v.product, '') <> '" + std::string(build_settings::unlimited_key) + "'",
          "p.in_volume_position, p.puzzle_id"};
}

// A statement of the floor's cache: prepared on first use on a connection
// and kept until forget_statements(), so that a return reads as a running
// app does, with its statements already prepared.
class Statement {
 public:
  // Two live Statements with the same connection and text share one sqlite3_stmt, so they would
  // step and reset each other. Statements alive together need different texts.
  Statement(sqlite3* conn, const std::string& sql) : stmt_(prepared(conn, sql)) {}
  // Resets instead of finalizing, as the cache owns the statement. The reset ends its read, and
  // clearing the bindings drops pointers bound with SQLITE_STATIC before the caller's text goes
  // away.
  ~Statement() { sqlite3_reset(stmt_), sqlite3_clear_bindings(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* operator*() const { return stmt_; }
  // A write runs to its end in one call and gives false, which is how hide() and hide_all() use
  // it.
  bool row() { return sqlite3_step(stmt_) == SQLITE_ROW; }
  void reset() { sqlite3_reset(stmt_); }

  // Keyed by connection as well as text, since a prepared statement belongs to the connection it
  // was compiled on.
  static std::map<std::pair<sqlite3*, std::string>, sqlite3_stmt*>& cache() {
    static auto* c = new std::map<std::pair<sqlite3*, std::string>, sqlite3_stmt*>;
    return *c;
  }

 private:
  static sqlite3_stmt* prepared(sqlite3* conn, const std::string& sql) {
    // A reference into the map: a new entry starts as nullptr and is filled in place. A failed
    // prepare leaves it nullptr, so the next use tries again.
    sqlite3_stmt*& stmt = cache()[{conn, sql}];
    if (stmt == nullptr && sqlite3_prepare_v2(conn, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("floor: ") + sqlite3_errmsg(conn) + ": " + sql);
    return stmt;
  }
  sqlite3_stmt* stmt_ = nullptr;
};

void run(sqlite3* conn, const char* sql) {
  if (sqlite3_exec(conn, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("floor: ") + sqlite3_errmsg(conn));
}

// The item rows the library shows for the ids.
void read_items(sqlite3* conn, const std::string& app, const std::vector<int64_t>& ids) {
  // One statement serves all ids. Each round must reset it before the next bind, because SQLite
  // refuses to bind to a statement that is still being stepped.
  Statement item(conn, app == "quib" ? list_sql::kQuibItem : list_sql::kDorvItem);
  for (int64_t id : ids) {
    sqlite3_bind_int64(*item, 1, id);
    if (!item.row()) throw std::runtime_error("floor: no item row for " + std::to_string(id));
    // Fetches each column as text and drops it, so that the cost of reading the values is part of
    // the floor.
    for (int c = 0; c < sqlite3_column_count(*item); ++c) sqlite3_column_text(*item, c);
    item.reset();
  }
}

// Keys as SQLite values, kept past their statement.
struct Key {
  sqlite3_value* value = nullptr;
  // A column's value lasts only until the next step or reset, so it is duplicated. The copy keeps
  // its SQLite type, and an integer key is later compared as an integer.
  explicit Key(sqlite3_value* v) : value(sqlite3_value_dup(v)) {}
  // Lets a vector of keys grow: the source is left with nullptr, which sqlite3_value_free()
  // ignores, so each value is freed once.
  Key(Key&& o) noexcept : value(std::exchange(o.value, nullptr)) {}
  ~Key() { sqlite3_value_free(value); }
};

}  // namespace

sqlite3* open_floor_connection(const std::string& dir, const std::string& app) {
  sqlite3* conn = nullptr;
  // Without SQLITE_OPEN_CREATE a missing state database is an error here, not a new empty file.
  if (sqlite3_open_v2(state_path(dir).c_str(), &conn, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    throw std::runtime_error("floor: cannot open " + state_path(dir));
  const std::string tag = app == "quib" ? "quib" : "dorv-mirl";
  const std::string sql = "ATTACH '" + catalog_path(dir, app) + "' AS catalog; ATTACH '" + dir + "/db-" + tag +
                          "-details.sqlite' AS details; ATTACH '" + dir + "/floor.sqlite' AS floor;";
  run(conn, sql.c_str());
  return conn;
}

PaintRows first_paint(sqlite3* conn, const std::string& app, int items) {
  const ListParts p = parts(app);
  PaintRows out;
  std::vector<Key> keys;
  // Open puzzles per section: the stored total less the solved or hidden rows. With a total of
  // 1000 and 270 such rows the count is 730; a section without any has no joined row, and ifnull()
  // makes that 0.
  Statement counts(conn,
                   "SELECT t.key, t.total - ifnull(x.n, 0) FROM floor.floor_totals AS t LEFT JOIN (SELECT " + p.key +
                       " AS key, count(*) AS n FROM main.puzzle_states AS s CROSS JOIN catalog.puzzles AS p ON "
                       "p.puzzle_id = s.puzzle_id CROSS JOIN catalog.volumes AS v ON v.volume_id = p.volume_id WHERE " +
                       p.filter + " AND (s.award IS NOT NULL OR s.is_hidden = 1) GROUP BY 1) AS x ON x.key = t.key "
                       "ORDER BY t.key");
  while (counts.row()) {
    const int64_t n = sqlite3_column_int64(*counts, 1);
    // A section with nothing left to play gives neither a count nor a key, so the two keys kept
    // below are the first two sections that still have puzzles.
    if (n == 0) continue;
    out.counts.push_back(n);
    if (keys.size() < 2) keys.emplace_back(sqlite3_column_value(*counts, 0));
  }
  award_counts(conn);
  // CROSS JOIN keeps SQLite from scanning the catalog for a list of few
  // progress rows: the progress rows drive, the catalog is looked up.
  Statement head(conn, "SELECT s.puzzle_id FROM main.puzzle_states AS s CROSS JOIN catalog.puzzles AS p ON "
                       "p.puzzle_id = s.puzzle_id CROSS JOIN catalog.volumes AS v ON v.volume_id = p.volume_id WHERE " +
                           p.key + " = ?1 AND " + p.filter +
                           " AND s.award IS NULL AND s.is_hidden = 0 ORDER BY s.last_modified_at DESC, " + p.order +
                           " LIMIT ?2");
  // Fills up a section after its started puzzles. NOT EXISTS skips every id with a progress row:
  // started ones were already taken by `head`, and solved or hidden ones don't belong in the list.
  Statement rest(conn,
                 "SELECT o.id FROM floor.floor_order AS o WHERE o.key = ?1 AND NOT EXISTS (SELECT 1 FROM "
                 "main.puzzle_states AS s WHERE s.puzzle_id = o.id) ORDER BY o.rank LIMIT ?2");
  for (const Key& key : keys) {
    int found = 0;
    sqlite3_bind_value(*head, 1, key.value);
    sqlite3_bind_int(*head, 2, items);
    while (head.row()) out.ids.push_back(sqlite3_column_int64(*head, 0)), ++found;
    head.reset();
    if (found == items) continue;
    sqlite3_bind_value(*rest, 1, key.value);
    // With 20 items wanted and 5 started puzzles found, 15 are read here.
    sqlite3_bind_int(*rest, 2, items - found);
    while (rest.row()) out.ids.push_back(sqlite3_column_int64(*rest, 0));
    rest.reset();
  }
  read_items(conn, app, out.ids);
  return out;
}

PaintRows whole_lists(sqlite3* conn, const std::string& app, int items) {
  struct Row {
    std::string key;
    int64_t id;
  };
  auto step_all = [conn](const char* sql, const char* argument) {
    Statement s(conn, sql);
    // SQLITE_STATIC makes no copy, so `argument` must outlive the statement. It does: `s` clears
    // its bindings when this lambda returns, while the caller's temporary string lasts to the end
    // of the full expression.
    if (argument != nullptr) sqlite3_bind_text(*s, 1, argument, -1, SQLITE_STATIC);
    std::vector<Row> rows;
    while (s.row()) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(*s, 0));
      rows.push_back({text ? text : "", sqlite3_column_int64(*s, 1)});
    }
    return rows;
  };
  const std::vector<Row> puzzles =
      app == "quib" ? step_all(list_sql::kQuibByDifficulty, "%")
                    : step_all(list_sql::kDorvLibrary, std::string(build_settings::unlimited_key).c_str());
  const std::vector<Row> more = step_all(list_sql::kMorePuzzles, nullptr);
  PaintRows out;
  int sections = 0, taken = 0;
  for (size_t k = 0; k < puzzles.size(); ++k) {
    // A section is a run of equal keys, so the list has to arrive grouped by key. Keys 1,1,1,2,2,3
    // with `items` 2 give counts 3, 2, 1 and ids from the first two rows of keys 1 and 2; the
    // third section is only counted.
    const bool first = k == 0 || puzzles[k].key != puzzles[k - 1].key;
    if (first) out.counts.push_back(0), ++sections, taken = 0;
    ++out.counts.back();
    if (sections <= 2 && taken < items) out.ids.push_back(puzzles[k].id), ++taken;
  }
  award_counts(conn);
  read_items(conn, app, out.ids);
  (void)more;
  return out;
}

// Call before closing the connection: sqlite3_close() refuses while statements are unfinalized,
// and a later connection at the same address would otherwise find stale entries.
void forget_statements(sqlite3* conn) {
  auto& cache = Statement::cache();
  for (auto it = cache.begin(); it != cache.end();) {
    if (it->first.first != conn) {
      ++it;
      continue;
    }
    sqlite3_finalize(it->second);
    it = cache.erase(it);
  }
}

// Sums the groups, so the result is the number of rows with an award: 5 of award 0 and 3 of award
// 1 give 8.
int64_t award_counts(sqlite3* conn) {
  Statement s(conn, "SELECT award, count(*) FROM main.puzzle_states WHERE award IS NOT NULL GROUP BY award");
  int64_t total = 0;
  while (s.row()) total += sqlite3_column_int64(*s, 1);
  return total;
}

int64_t return_check(sqlite3* conn) {
  // The data version changes when another connection commits to the file, not on this connection's
  // own commits.
  Statement version(conn, "PRAGMA main.data_version");
  version.row();
  return sqlite3_column_int64(*version, 0) + award_counts(conn);
}

void hide(sqlite3* conn, int64_t id, int64_t now) {
  // Takes the write lock before the read, so no other connection can add or remove the row between
  // the check and the write.
  run(conn, "BEGIN IMMEDIATE");
  Statement read(conn, "SELECT is_hidden FROM main.puzzle_states WHERE puzzle_id = ?1");
  sqlite3_bind_int64(*read, 1, id);
  const bool has_row = read.row();
  // Both texts number their parameters alike, so the binds below fit either. The update keeps
  // time, hints, details and award; the insert makes a row with no play in it.
  Statement write(conn, has_row ? "UPDATE main.puzzle_states SET last_modified_at = ?2, is_hidden = 1 WHERE "
                                  "puzzle_id = ?1"
                                : "INSERT INTO main.puzzle_states (puzzle_id, last_modified_at, time_taken, "
                                  "hints_taken, details, award, is_hidden) VALUES (?1, ?2, 0, 0, '[]', NULL, 1)");
  sqlite3_bind_int64(*write, 1, id);
  sqlite3_bind_int64(*write, 2, now);
  write.row();
  run(conn, "COMMIT");
}

void hide_all(sqlite3* conn, const std::vector<int64_t>& ids, int64_t now) {
  // Ids 3 and 6 become "[3,6]", which passes any number of ids through one parameter and one
  // cached text. No ids give "[]", and json_each() then yields no rows.
  std::string array = "[";
  for (size_t k = 0; k < ids.size(); ++k) array += (k ? "," : "") + std::to_string(ids[k]);
  array += "]";
  run(conn, "BEGIN IMMEDIATE");
  // WHERE true is needed by SQLite's parser, which would otherwise take ON CONFLICT for a join's
  // ON. The last WHERE leaves rows already hidden untouched, with their old time, so an id given
  // twice is written once.
  Statement write(conn,
                  "INSERT INTO main.puzzle_states (puzzle_id, last_modified_at, time_taken, hints_taken, details, "
                  "award, is_hidden) SELECT value, ?2, 0, 0, '[]', NULL, 1 FROM json_each(?1) WHERE true "
                  "ON CONFLICT (puzzle_id) DO UPDATE SET last_modified_at = excluded.last_modified_at, is_hidden = 1 "
                  "WHERE puzzle_states.is_hidden IS NOT 1");
  sqlite3_bind_text(*write, 1, array.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(*write, 2, now);
  write.row();
  run(conn, "COMMIT");
}

}  // namespace qz::bench
