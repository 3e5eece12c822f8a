// The query layer's setup: attaching the shipped databases, creating and
// migrating the state tables, and re-checking expert awards.
//
// Every step runs through db::step and tests first whether it is needed, so
// the whole setup can run again after a failure and changes nothing more the
// second time. The setup is not one transaction; each step commits by itself.
// A migration's test of the table's shape and its change run in one write
// transaction, so two processes opening an old file at once cannot both
// decide to make the same change.
//
// The setup hangs two hooks on the database object: the whole setup, which
// the database runs again when it has opened its file again, and the
// re-attach, which it runs when a read fails as a rewritten library file
// makes it fail.

#include <sqlite3.h>

#include <utility>

#include "common/percent_encode.h"
#include "qz/build_settings.h"
#include "qz/db_path.h"
#include "qz/error.h"
#include "storage/award_passes.h"
#include "storage/db_internal.h"
#include "storage/db_sql_internal.h"

namespace qz::db_sql {
namespace {

// A DbSql over a database that the caller holds, for the hooks, which are
// handed the database alone.
DbSql borrowed(db::Database& database) {
  return DbSql{std::shared_ptr<db::Database>(std::shared_ptr<db::Database>(), &database)};
}

// An attach that failed, with the file's path.
Error attach_error(const Error& e, const std::string& path) {
  Error out = e;
  out.with("path", Value(path));
  return out;
}

// A failure for want of write access (a read-only file, folder or
// connection); a replaced file (READONLY_DBMOVED) is not one.
bool is_read_only_failure(const Error& e) {
  std::optional<int> code = db::detail::sqlite_code(e);
  return code && (*code & 0xff) == SQLITE_READONLY && *code != SQLITE_READONLY_DBMOVED;
}

bool schema_attached(const DbSql& q, std::string_view name) {
  return db::step(*q.db, "SELECT 1 FROM pragma_database_list WHERE name = ?1", {Value(name)}).has_value();
}

int64_t column_count(const DbSql& q, std::string_view column) {
  auto row = db::step(*q.db, "SELECT count(*) FROM pragma_table_info('puzzle_states', 'main') WHERE name = ?1",
                      {Value(column)});
  return row ? (*row)[0].as_int() : 0;
}

void puzzle_states_create_table(const DbSql& q) {
  db::step(*q.db,
           "CREATE TABLE IF NOT EXISTS main.puzzle_states (\n"
           "  puzzle_id INTEGER PRIMARY KEY NOT NULL,\n"
           "  last_modified_at DATETIME NOT NULL CHECK (last_modified_at >= 0),\n"
           "  time_taken REAL NOT NULL CHECK (time_taken >= 0),\n"
           "  hints_taken INTEGER NOT NULL CHECK (hints_taken >= 0),\n"
           "  details TEXT CHECK (details IS NULL OR length(details) >= 1),\n"
           "  award INTEGER CHECK (award IS NULL OR award IN (0, 1, 2)),\n"
           "  is_hidden INTEGER NOT NULL DEFAULT 0 CHECK (is_hidden IN (0, 1)),\n"
           "  CHECK (is_hidden = 0 OR award IS NULL),\n"
           "  CHECK ((details IS NULL) <> (award IS NULL))\n"
           ")");
}

// Runs `change` when `column` occurs `count` times in puzzle_states. The
// test runs once more under the write lock, and only then does the change.
void migrate_when(const DbSql& q, std::string_view column, int64_t count, std::string_view change) {
  if (column_count(q, column) != count) return;
  db::write_transaction(*q.db, [&] {
    // Reading the schema table checks the file's schema version, so a change
    // that another process made is seen before the columns are counted.
    db::step(*q.db, "SELECT 1 FROM main.sqlite_schema LIMIT 1");
    if (column_count(q, column) == count) db::step(*q.db, change);
  });
}

void puzzle_states_migrate_hidden(const DbSql& q) {
  migrate_when(q, "is_hidden", 0,
               "ALTER TABLE main.puzzle_states ADD COLUMN is_hidden INTEGER NOT NULL DEFAULT 0 "
               "CHECK (is_hidden IN (0, 1) AND (is_hidden = 0 OR award IS NULL))");
}

void puzzle_states_migrate_solved(const DbSql& q) {
  migrate_when(q, "is_solved", 1, "ALTER TABLE main.puzzle_states DROP COLUMN is_solved");
}

void puzzle_states_migrate_moves(const DbSql& q) {
  migrate_when(q, "moves", 1, "ALTER TABLE main.puzzle_states RENAME COLUMN moves TO details");
}

void puzzle_states_migrate(const DbSql& q) {
  puzzle_states_migrate_hidden(q);
  puzzle_states_migrate_solved(q);
  puzzle_states_migrate_moves(q);
}

// Both award passes (puzzle-states-award-experts, then
// puzzle-states-fix-invalid-expert-awards) where they can change something
// (storage/award_passes.h), unless the state file cannot be written: then
// they are left to the next setup that can write, and nothing is recorded.
// The passes run in one write transaction, so a failure changed nothing.
void run_award_passes(const DbSql& q) {
  if (db::detail::is_read_only(*q.db)) return;
  try {
    award_passes::run(q);
  } catch (const Error& e) {
    if (!is_read_only_failure(e)) throw;
    db::detail::mark_read_only(*q.db);
  }
}

void set_up(const DbSql& q) {
  attach_catalog(q);
  attach_details(q);
  puzzle_states_create(q);
  settings_create(q);
  db::detail::set_db_sql_initialized(*q.db, true);
}

}  // namespace

std::string read_only_uri(std::string_view path, std::string_view secret_param, std::string_view secret) {
  std::string uri = "file:";
  uri.append(qz::detail::percent_encode(path, qz::detail::Slash::keep)).append("?mode=ro");
  if (!secret.empty())
    uri.append("&").append(qz::detail::percent_encode(secret_param)).append("=").append(qz::detail::percent_encode(secret));
  return uri;
}

void attach_catalog(const DbSql& q) {
  if (schema_attached(q, "catalog")) return;
  std::string path = db_path::catalog(db_path::make());
  try {
    db::step(*q.db, "ATTACH ?1 AS catalog", {read_only_uri(path)});
  } catch (const Error& e) {
    throw attach_error(e, path);
  }
}

void attach_details(const DbSql& q) {
  detail::attach_details(q, build_settings::details_secret_param, build_settings::details_secret);
}

namespace detail {

void attach_details(const DbSql& q, std::string_view secret_param, std::string_view secret) {
  if (schema_attached(q, "details")) return;
  std::string path = db_path::details(db_path::make());
  std::string uri = read_only_uri(path, secret_param, secret);
  try {
    db::step(*q.db, "ATTACH ?1 AS details", {uri});
  } catch (const Error& e) {
    // SQLite names the file it could not open by the whole URI; the secret
    // in it must not travel with the message.
    std::string message = e.message();
    std::string shown = read_only_uri(path);
    for (size_t at = message.find(uri); at != std::string::npos; at = message.find(uri, at + shown.size()))
      message.replace(at, uri.size(), shown);
    throw Error(e).reworded(std::move(message)).with("path", Value(path));
  }
}

void reattach_library(const DbSql& q) {
  if (!db::detail::make_idle(*q.db))
    throw Error(ErrorCode::kBadState, "cannot attach the library again: a transaction or a row iteration is open");
  // Dropping the statements first leaves none that reads the files.
  db::detail::new_generation(*q.db);
  if (schema_attached(q, "catalog")) db::step(*q.db, "DETACH catalog");
  if (schema_attached(q, "details")) db::step(*q.db, "DETACH details");
  attach_catalog(q);
  attach_details(q);
}

}  // namespace detail

void puzzle_states_create(const DbSql& q) {
  attach_catalog(q);
  puzzle_states_create_table(q);
  puzzle_states_migrate(q);
  run_award_passes(q);
}

void settings_create(const DbSql& q, std::string_view schema) {
  db::step(*q.db, "CREATE TABLE IF NOT EXISTS " + db::quote_identifier(schema) +
                      ".settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
}

DbSql open(std::shared_ptr<db::Database> database) {
  if (!database) throw Error("db-sql.new: missing argument db*");
  DbSql q{std::move(database)};
  if (db::detail::db_sql_initialized(*q.db)) return q;
  db::detail::set_hooks(*q.db, {[](db::Database& d) { set_up(borrowed(d)); },
                                [](db::Database& d) {
                                  detail::reattach_library(borrowed(d));
                                  return true;
                                }});
  db::detail::run_setup(*q.db);
  return q;
}

}  // namespace qz::db_sql
