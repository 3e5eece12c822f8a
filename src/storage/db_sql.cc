// The query layer's setup: attaching the shipped databases, creating and
// migrating the state tables, and re-checking expert awards.
//
// Every step runs through db::step and tests first whether it is needed, so
// the whole setup can run again after a failure and changes nothing more the
// second time. The setup is not one transaction; each step commits by itself.
// A migration's test of the table's shape and its change run in one write
// transaction, so two processes opening an old file at once cannot both
// decide to make the same change.

#include "qz/db_sql.h"

#include "common/percent_encode.h"
#include "qz/build_settings.h"
#include "qz/db_path.h"
#include "qz/error.h"

namespace qz::db_sql {
namespace {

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

void puzzle_states_award_experts(const DbSql& q) {
  db::step(*q.db,
           "UPDATE main.puzzle_states SET award = ?2, last_modified_at = last_modified_at + 1 "
           "FROM catalog.puzzles AS p "
           "WHERE p.puzzle_id = puzzle_states.puzzle_id AND puzzle_states.award = ?1 "
           "AND p.expert_time IS NOT NULL AND puzzle_states.time_taken <= p.expert_time",
           {award::no_hints, award::expert});
}

void puzzle_states_fix_invalid_expert_awards(const DbSql& q) {
  db::step(*q.db,
           "UPDATE main.puzzle_states SET award = ?2 "
           "WHERE award = ?1 AND NOT EXISTS (SELECT 1 FROM catalog.puzzles AS p "
           "WHERE p.puzzle_id = puzzle_states.puzzle_id AND p.expert_time IS NOT NULL)",
           {award::expert, award::no_hints});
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
  db::step(*q.db, "ATTACH ?1 AS catalog", {read_only_uri(db_path::catalog(db_path::make()))});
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
    std::string message = e.what();
    std::string shown = read_only_uri(path);
    for (size_t at = message.find(uri); at != std::string::npos; at = message.find(uri, at + shown.size()))
      message.replace(at, uri.size(), shown);
    throw Error(e).reworded(message);
  }
}

}  // namespace detail

void puzzle_states_create(const DbSql& q) {
  attach_catalog(q);
  puzzle_states_create_table(q);
  puzzle_states_migrate(q);
  puzzle_states_award_experts(q);
  puzzle_states_fix_invalid_expert_awards(q);
}

void settings_create(const DbSql& q, std::string_view schema) {
  db::step(*q.db, "CREATE TABLE IF NOT EXISTS " + db::quote_identifier(schema) +
                      ".settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
}

DbSql open(std::shared_ptr<db::Database> database) {
  if (!database) throw Error("db-sql.new: missing argument db*");
  DbSql q{std::move(database)};
  if (q.db->db_sql_initialized) return q;
  attach_catalog(q);
  attach_details(q);
  puzzle_states_create(q);
  settings_create(q);
  q.db->db_sql_initialized = true;
  return q;
}

}  // namespace qz::db_sql
