// The library's puzzle lists and its one-item reader.
//
// Workload: db-sql.puzzles-... answer each list whole, and the library reads
// one item row per puzzle it shows (its lists come from the list index,
// which answers exactly what these statements give). Each list is one fixed
// statement, from storage/list_sql.h.
//
// Invariants of every list:
//   - A puzzle is listed only when it has no state row, or its row has no
//     award and is not hidden (the solved and hidden ones are listed by
//     puzzle_states_more_puzzles instead).
//   - After the section key, puzzles with progress come first, newest change
//     first; untouched puzzles (no last_modified_at) follow in catalog
//     order. The puzzle id is the last key, so ties never depend on the
//     query plan.

#include "qz/db_sql_catalog.h"
#include "qz/error.h"
#include "storage/list_sql.h"

namespace qz::db_sql {
namespace {

Value optional_key(std::optional<std::string_view> key) { return key ? Value(*key) : Value(); }

}  // namespace

std::optional<db::Row> puzzle_item(const DbSql& q, std::string_view app, int64_t puzzle_id) {
  const char* sql = app == "quib" ? list_sql::kQuibItem : app == "dorv" ? list_sql::kDorvItem : nullptr;
  if (sql == nullptr) throw Error("invalid app");
  return db::step(*q.db, sql, {puzzle_id});
}

db::Rows puzzles_quib_by_difficulty(const DbSql& q, std::string_view language_pattern) {
  return db::steps(*q.db, list_sql::kQuibByDifficulty, {language_pattern});
}

db::Rows puzzles_quib_by_publisher(const DbSql& q, std::string_view language_pattern) {
  return db::steps(*q.db, list_sql::kQuibByPublisher, {language_pattern});
}

db::Rows puzzles_dorv_library(const DbSql& q, std::optional<std::string_view> unlimited_key) {
  return db::steps(*q.db, list_sql::kDorvLibrary, {optional_key(unlimited_key)});
}

db::Rows puzzles_dorv_unlimited(const DbSql& q, std::optional<std::string_view> unlimited_key) {
  return db::steps(*q.db, list_sql::kDorvUnlimited, {optional_key(unlimited_key)});
}

}  // namespace qz::db_sql
