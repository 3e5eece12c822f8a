// The single-puzzle readers of the catalog and details databases.
//
// Each reader is one selection by primary key. Tables are named with their
// schema (catalog, details) so that no table of the state database can stand
// in for them. A reader of several values returns the row as SQLite gives it,
// one value per column, NULL columns absent.

#include <utility>

#include "qz/db_sql_catalog.h"

namespace qz::db_sql {
namespace {

Value first_value(std::optional<db::Row> row) {
  if (!row) return Value();
  return std::move((*row)[0]);
}

}  // namespace

std::optional<db::Row> puzzle_quib_title(const DbSql& q, int64_t puzzle_id) {
  return db::step(*q.db,
                  "SELECT p.title, v.title, p.in_volume_position FROM catalog.puzzles AS p "
                  "JOIN catalog.volumes AS v ON v.volume_id = p.volume_id WHERE p.puzzle_id = ?1",
                  {puzzle_id});
}

Value puzzle_title(const DbSql& q, int64_t puzzle_id) {
  return first_value(db::step(*q.db, "SELECT title FROM catalog.puzzles WHERE puzzle_id = ?1", {puzzle_id}));
}

Value puzzle_size(const DbSql& q, int64_t puzzle_id) {
  return first_value(db::step(*q.db, "SELECT size FROM catalog.puzzles WHERE puzzle_id = ?1", {puzzle_id}));
}

Value puzzle_expert_time(const DbSql& q, int64_t puzzle_id) {
  return first_value(
      db::step(*q.db, "SELECT expert_time FROM catalog.puzzles WHERE puzzle_id = ?1", {puzzle_id}));
}

Value puzzle_artwork(const DbSql& q, int64_t puzzle_id) {
  return first_value(db::step(*q.db, "SELECT artwork FROM catalog.puzzles WHERE puzzle_id = ?1", {puzzle_id}));
}

std::optional<db::Row> puzzle_story(const DbSql& q, int64_t puzzle_id) {
  return db::step(*q.db, "SELECT title, artwork, story FROM catalog.puzzles WHERE puzzle_id = ?1", {puzzle_id});
}

std::optional<db::Row> puzzle_details_quote_text(const DbSql& q, int64_t puzzle_id) {
  return db::step(*q.db, "SELECT pretty_quote, pretty_source FROM details.puzzle_details WHERE puzzle_id = ?1",
                  {puzzle_id});
}

// The flag may live in either table of the join, so it is named bare.
std::optional<db::Row> puzzle_details_grid_quote(const DbSql& q, int64_t puzzle_id) {
  return db::step(*q.db,
                  "SELECT uses_text_in_round_brackets, pretty_quote FROM details.puzzle_details AS d "
                  "JOIN catalog.puzzles AS p ON p.puzzle_id = d.puzzle_id WHERE d.puzzle_id = ?1",
                  {puzzle_id});
}

Value publisher_name(const DbSql& q, int64_t publisher_id) {
  return first_value(
      db::step(*q.db, "SELECT name FROM catalog.publishers WHERE publisher_id = ?1", {publisher_id}));
}

}  // namespace qz::db_sql
