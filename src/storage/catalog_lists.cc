// The library's puzzle lists and its one-item reader.
//
// Workload: the library fetches each list whole when it builds or reloads a
// tab, and reads one item row per puzzle it shows. Each list is one fixed
// statement.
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

namespace qz::db_sql {
namespace {

// The level-and-size key of a dorv puzzle is SQLite's concatenation of the
// two numbers: level 0 and size 34 give "034". Every list ends its WHERE
// clause with the same filter of unsolved, unhidden puzzles.

constexpr const char* kQuibByDifficulty =
    "SELECT p.difficulty, p.puzzle_id FROM catalog.puzzles AS p "
    "JOIN catalog.volumes AS v ON v.volume_id = p.volume_id "
    "LEFT JOIN main.puzzle_states AS s ON s.puzzle_id = p.puzzle_id "
    "WHERE v.language LIKE ?1 AND (s.puzzle_id IS NULL OR (s.award IS NULL AND s.is_hidden = 0)) "
    "ORDER BY p.difficulty, s.last_modified_at DESC NULLS LAST, p.volume_id, p.in_volume_position, "
    "p.puzzle_id";

constexpr const char* kQuibByPublisher =
    "SELECT vs.publisher_id, p.puzzle_id FROM catalog.puzzles AS p "
    "JOIN catalog.volumes AS v ON v.volume_id = p.volume_id "
    "JOIN catalog.volume_sets AS vs ON vs.volume_set_id = v.volume_set_id "
    "LEFT JOIN main.puzzle_states AS s ON s.puzzle_id = p.puzzle_id "
    "WHERE v.language LIKE ?1 AND (s.puzzle_id IS NULL OR (s.award IS NULL AND s.is_hidden = 0)) "
    "ORDER BY vs.publisher_id, s.last_modified_at DESC NULLS LAST, p.volume_id, p.in_volume_position, "
    "p.puzzle_id";

constexpr const char* kDorvLibrary =
    "SELECT p.level || p.size, p.puzzle_id FROM catalog.puzzles AS p "
    "JOIN catalog.volumes AS v ON v.volume_id = p.volume_id "
    "LEFT JOIN main.puzzle_states AS s ON s.puzzle_id = p.puzzle_id "
    "WHERE (?1 IS NULL OR ifnull(v.product, '') <> ?1) "
    "AND (s.puzzle_id IS NULL OR (s.award IS NULL AND s.is_hidden = 0)) "
    "ORDER BY p.level, p.size, s.last_modified_at DESC NULLS LAST, p.in_volume_position, p.puzzle_id";

constexpr const char* kDorvUnlimited =
    "SELECT p.level || p.size, p.puzzle_id FROM catalog.puzzles AS p "
    "LEFT JOIN main.puzzle_states AS s ON s.puzzle_id = p.puzzle_id "
    "WHERE p.volume_id = (SELECT volume_id FROM catalog.volumes WHERE product = ?1 "
    "ORDER BY volume_id LIMIT 1) "
    "AND (s.puzzle_id IS NULL OR (s.award IS NULL AND s.is_hidden = 0)) "
    "ORDER BY p.level, p.size, s.last_modified_at DESC NULLS LAST, p.in_volume_position, p.puzzle_id";

constexpr const char* kQuibItem =
    "SELECT p.in_volume_position, p.title, v.artwork, p.difficulty, NULL, v.title, pub.name, "
    "s.time_taken, s.award FROM catalog.puzzles AS p "
    "JOIN catalog.volumes AS v ON v.volume_id = p.volume_id "
    "JOIN catalog.volume_sets AS vs ON vs.volume_set_id = v.volume_set_id "
    "JOIN catalog.publishers AS pub ON pub.publisher_id = vs.publisher_id "
    "LEFT JOIN main.puzzle_states AS s ON s.puzzle_id = p.puzzle_id WHERE p.puzzle_id = ?1";

constexpr const char* kDorvItem =
    "SELECT p.in_volume_position, p.title, p.artwork, p.level || p.size, p.story, NULL, NULL, "
    "s.time_taken, s.award FROM catalog.puzzles AS p "
    "LEFT JOIN main.puzzle_states AS s ON s.puzzle_id = p.puzzle_id WHERE p.puzzle_id = ?1";

Value optional_key(std::optional<std::string_view> key) { return key ? Value(*key) : Value(); }

}  // namespace

std::optional<db::Row> puzzle_item(const DbSql& q, std::string_view app, int64_t puzzle_id) {
  const char* sql = app == "quib" ? kQuibItem : app == "dorv" ? kDorvItem : nullptr;
  if (sql == nullptr) throw Error("invalid app");
  return db::step(*q.db, sql, {puzzle_id});
}

db::Rows puzzles_quib_by_difficulty(const DbSql& q, std::string_view language_pattern) {
  return db::steps(*q.db, kQuibByDifficulty, {language_pattern});
}

db::Rows puzzles_quib_by_publisher(const DbSql& q, std::string_view language_pattern) {
  return db::steps(*q.db, kQuibByPublisher, {language_pattern});
}

db::Rows puzzles_dorv_library(const DbSql& q, std::optional<std::string_view> unlimited_key) {
  return db::steps(*q.db, kDorvLibrary, {optional_key(unlimited_key)});
}

db::Rows puzzles_dorv_unlimited(const DbSql& q, std::optional<std::string_view> unlimited_key) {
  return db::steps(*q.db, kDorvUnlimited, {optional_key(unlimited_key)});
}

}  // namespace qz::db_sql
