// Failures that a change of the storage under the connection explains, and
// what is done about them: a state file replaced under the connection is
// opened again; a library file rewritten under it (SQLite then reads it as
// not a database, damaged, or without its tables) is attached again by the
// query layer's hook. Either happens once per failed statement, and only
// while the connection is idle.
//
// When the failure stays, the error names the attached file at fault, found
// by asking each attached file whether it is sound; failing that, the state
// file (the path that every file failure carries already).

#include <sqlite3.h>

#include <string>
#include <vector>

#include "qz/error.h"
#include "storage/db_internal.h"

namespace qz::db::detail {
namespace {

// The schema of "no such table: SCHEMA.TABLE" when it is not the state
// file's own: a library file that lost its tables.
std::optional<std::string> missing_table_schema(const Error& e) {
  constexpr std::string_view prefix = "no such table: ";
  const std::string& message = e.message();
  if (!message.starts_with(prefix)) return std::nullopt;
  size_t dot = message.find('.', prefix.size());
  if (dot == std::string::npos) return std::nullopt;
  std::string schema = message.substr(prefix.size(), dot - prefix.size());
  if (schema == "main" || schema == "temp") return std::nullopt;
  return schema;
}

bool is_library_fault(const Error& e) {
  std::optional<int> code = sqlite_code(e);
  if (!code) return false;
  int primary = *code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || missing_table_schema(e).has_value();
}

// The first column of each row of `sql`, run on the side of the cache; on
// a failure, nullopt.
std::optional<std::vector<std::string>> texts(sqlite3* conn, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(conn, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return std::nullopt;
  }
  std::vector<std::string> out;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return std::nullopt;
  return out;
}

std::optional<std::string> attached_file(sqlite3* conn, const std::string& schema) {
  const char* file = sqlite3_db_filename(conn, schema.c_str());
  if (file == nullptr || *file == '\0') return std::nullopt;
  return std::string(file);
}

std::optional<std::string> failed_file(sqlite3* conn, const Error& e) {
  if (std::optional<std::string> schema = missing_table_schema(e)) return attached_file(conn, *schema);
  std::optional<std::vector<std::string>> schemas = texts(conn, "SELECT name FROM pragma_database_list WHERE seq > 1");
  for (const std::string& schema : schemas.value_or(std::vector<std::string>{})) {
    std::optional<std::vector<std::string>> check = texts(conn, "PRAGMA " + quote_identifier(schema) + ".quick_check(1)");
    if (!check || *check != std::vector<std::string>{"ok"}) return attached_file(conn, schema);
  }
  return std::nullopt;
}

}  // namespace

bool recover(Database& db, const Error& e) {
  std::optional<int> code = sqlite_code(e);
  if (!code || !make_idle(db)) return false;
  if (*code == SQLITE_READONLY_DBMOVED) return reopen_if_moved(db);
  State& st = state(db);
  // Not within the setup, nor within the re-attach itself, whose own
  // statements would otherwise call it again.
  if (!st.hooks.reattach || st.in_setup || st.reattaching || !is_library_fault(e)) return false;
  st.reattaching = true;
  try {
    bool done = st.hooks.reattach(db);
    st.reattaching = false;
    return done;
  } catch (...) {
    st.reattaching = false;
    throw;
  }
}

Error located(Database& db, const Error& e) {
  if (!db.is_open() || !is_library_fault(e)) return e;
  std::optional<std::string> file = failed_file(db.connection(), e);
  if (!file) return e;
  Error out = e;
  out.with("path", Value(*file));
  return out;
}

}  // namespace qz::db::detail
