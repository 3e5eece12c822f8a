// The libraries of the launch benchmarks (see lists_library.h).

#include "lists_library.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "qz/atrium.h"
#include "qz/build_settings.h"
#include "qz/db.h"
#include "qz/db_sql.h"
#include "qz/env.h"
#include "quib_catalog.h"

namespace qz::bench {
namespace {

namespace fs = std::filesystem;

// The check on `in` catches a file that could not be opened. An empty file sets the fail bit on
// `text` only, so it comes back as an empty string.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) throw std::runtime_error("cannot read " + path);
  return text.str();
}

// Runs every statement in `sql` up to the first failure. The message is SQLite's allocation, so it
// is copied before being freed and thrown.
void exec(sqlite3* conn, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "error";
    sqlite3_free(message);
    throw std::runtime_error("lists_library: " + text);
  }
}

// A new database at `path` holding `schema`.
sqlite3* create(const std::string& path, const std::string& schema) {
  // A missing file is no error here; an old one must go, or the schema would meet its existing
  // tables.
  fs::remove(path);
  sqlite3* conn = nullptr;
  if (sqlite3_open(path.c_str(), &conn) != SQLITE_OK) throw std::runtime_error("cannot create " + path);
  // Without journal or syncs the bulk inserts are quick, but a failed statement cannot be rolled
  // back.
  exec(conn, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;");
  exec(conn, schema);
  // The caller owns the connection and closes it.
  return conn;
}

// Database file names carry this tag, while schema() takes the plain app name.
std::string tag(const std::string& app) { return app == "quib" ? "quib" : "dorv-mirl"; }

std::string schema(const std::string& app, const char* which) {
  return read_text(std::string(QZ_SOURCE_DIR) + "/testdata/schema/" + app + "-" + which + ".sql");
}

// Ids start at 1000, which write_progress() relies on. For i = 250 the row is puzzle 1250 in
// volume 3 at position 51, level (1750 + 2) % 3 = 0, and size 45 because 2750 % 4 is 2.
void fill_dorv(sqlite3* conn, int puzzles) {
  const int per_volume = 100;
  // Rounds up, so a partly filled last volume still has its row: 1,050 puzzles need 11 volumes.
  const int volumes = (puzzles + per_volume - 1) / per_volume;
  std::string sql = "BEGIN;";
  for (int v = 1; v <= volumes; ++v) {
    const std::string product =
        v % 10 == 0 ? "'" + std::string(build_settings::unlimited_key) + "'" : std::string("NULL");
    sql += "INSERT INTO volumes VALUES (" + std::to_string(v) + ", " + product + ");";
  }
  // The transaction opened here stays open until the COMMIT that ends the next call.
  exec(conn, sql);
  exec(conn,
       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(puzzles - 1) +
           ") INSERT INTO puzzles SELECT 1000 + i, 1 + i / 100, 1 + i % 100, 'Puzzle ' || i, 300.0 + i % 600, "
           "(i * 7 + i / 100) % 3, CASE (i * 11) % 4 WHEN 0 THEN 34 WHEN 1 THEN 44 WHEN 2 THEN 45 ELSE 55 END, "
           "'art', 'A story.' FROM n; COMMIT;");
}

// Every `stride`-th puzzle gets a row: of every ten rows seven started, two
// solved (awards 0, 1, 2 in turn) and one hidden.
void write_progress(sqlite3* conn, int puzzles, int percent) {
  if (percent <= 0) return;
  const int rows = puzzles * percent / 100;
  // Kept fractional so the rows reach across the whole catalog: 1,000 puzzles at 30% give 300 rows
  // and a stride of 3.333333, so the last row, i = 299, lands on puzzle 1996. Up to 100% the
  // stride is at least 1, which keeps the ids distinct.
  const double stride = static_cast<double>(puzzles) / rows;
  // Row i = 17, for example, is solved: NULL details, award 17 % 3 = 2 and modification time
  // 1000000005. Row 19 is hidden, with '[]' as details and no award.
  exec(conn,
       "BEGIN; WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows - 1) +
           ") INSERT INTO main.puzzle_states "
           "(puzzle_id, last_modified_at, time_taken, hints_taken, details, award, is_hidden) "
           "SELECT 1000 + CAST(i * " + std::to_string(stride) + " AS INTEGER), 1000000000 + i / 3, i % 100 + 1, 0, "
           "CASE WHEN i % 10 IN (7, 8) THEN NULL ELSE '[]' END, "
           "CASE WHEN i % 10 IN (7, 8) THEN i % 3 END, i % 10 = 9 FROM n; COMMIT;");
}

// The floor's tables: the puzzles tab's list in catalog order, ranked
// within each section key, and each key's total.
void write_floor(const std::string& dir, const std::string& app) {
  sqlite3* conn = create(dir + "/floor.sqlite", "");
  // ATTACH would create a missing file, so the catalog has to be written before this runs.
  exec(conn, "ATTACH '" + catalog_path(dir, app) + "' AS catalog");
  // Ranks start at 1 in each key. A dorv key is text, level then size, so level 1 and size 44 give
  // '144'. The ifnull keeps volumes without a product, since comparing NULL with <> would drop
  // them.
  const std::string order =
      app == "quib"
          ? "SELECT p.difficulty AS key, p.puzzle_id AS id, row_number() OVER (PARTITION BY p.difficulty ORDER BY "
            "p.volume_id, p.in_volume_position, p.puzzle_id) AS rank FROM catalog.puzzles AS p "
            "JOIN catalog.volumes AS v ON v.volume_id = p.volume_id WHERE v.language LIKE '%'"
          : "SELECT p.level || p.size AS key, p.puzzle_id AS id, row_number() OVER (PARTITION BY p.level, p.size "
            "ORDER BY p.in_volume_position, p.puzzle_id) AS rank FROM catalog.puzzles AS p "
            "JOIN catalog.volumes AS v ON v.volume_id = p.volume_id WHERE ifnull(v.product, '') <> '" +
                std::string(build_settings::unlimited_key) + "'";
  // With (key, rank) as the primary key and no rowid, a section's rows lie together in rank order,
  // so its first rows can be read without a sort.
  exec(conn,
       "CREATE TABLE floor_order (key, rank INTEGER, id INTEGER, PRIMARY KEY (key, rank)) WITHOUT ROWID;"
       "INSERT INTO floor_order SELECT key, rank, id FROM (" + order + ");"
       "CREATE TABLE floor_totals (key PRIMARY KEY, total INTEGER) WITHOUT ROWID;"
       "INSERT INTO floor_totals SELECT key, count(*) FROM floor_order GROUP BY key;");
  sqlite3_close(conn);
}

// The target is removed even when `from` does not exist, so a missing folder is mirrored as
// missing.
void copy_folder(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  if (fs::exists(from)) fs::copy(from, to, fs::copy_options::recursive);
}

}  // namespace

std::string state_path(const std::string& dir) { return dir + "/home/Database.sqlite"; }

std::string catalog_path(const std::string& dir, const std::string& app) {
  return dir + "/db-" + tag(app) + "-catalog.sqlite";
}

void use_library(const std::string& dir, const std::string& app) {
  // Clearing comes before the settings below, which would otherwise be lost for any name in the
  // list.
  for (const char* name : env::kVariables) ::unsetenv(name);
  ::setenv("QZ_APP", app.c_str(), 1);
  if (app == "dorv") ::setenv("QZ_APP_VARIANT", "mirl", 1);
  ::setenv("QZ_LIB", dir.c_str(), 1);
  const std::string home = dir + "/home";
  ::setenv("QZ_HOME", home.c_str(), 1);
}

void make_library(const std::string& dir, const LibraryShape& shape) {
  fs::remove_all(dir);
  // Also makes `dir` itself, which the catalog and details files need.
  fs::create_directories(dir + "/home");
  sqlite3* catalog = create(catalog_path(dir, shape.app), schema(shape.app, "catalog"));
  shape.app == "quib" ? exec(catalog, quib_catalog_sql(shape.puzzles)) : fill_dorv(catalog, shape.puzzles);
  sqlite3_close(catalog);
  sqlite3_close(create(dir + "/db-" + tag(shape.app) + "-details.sqlite", schema(shape.app, "details")));
  // Reads the finished catalog, so it follows the fill and the close.
  write_floor(dir, shape.app);

  // The environment must name this library before the core opens anything.
  use_library(dir, shape.app);
  {
    std::shared_ptr<db::Database> db = db::open(state_path(dir));
    db_sql::open(db);
    // The state file is new, so its tables exist only once the core has opened it; the rows then
    // go in directly over its connection.
    write_progress(db->connection(), shape.puzzles, shape.progress_percent);
  }
  {
    // A launch: the award passes run over the new rows and are recorded,
    // and the puzzles tab's index is written.
    std::shared_ptr<db::Database> db = db::open(state_path(dir));
    // The model is dropped at once; only what making it leaves on disk matters.
    atrium::make(db);
  }
  // Copied after both blocks have released their databases, so the copy includes the second
  // opening's writes.
  fs::copy_file(state_path(dir), state_path(dir) + ".pristine", fs::copy_options::overwrite_existing);
  copy_folder(state_path(dir) + "-derived", state_path(dir) + "-derived.pristine");
}

// Needs an earlier make_library(), as copy_file throws when the pristine copy is missing. It
// restores files only; indexes held in memory are dropped separately with
// list_index::forget_all().
void restore_state(const std::string& dir) {
  fs::copy_file(state_path(dir) + ".pristine", state_path(dir), fs::copy_options::overwrite_existing);
  // Restored along with the state file so the two match; derived files added since are removed.
  copy_folder(state_path(dir) + "-derived.pristine", state_path(dir) + "-derived");
}

}  // namespace qz::bench
