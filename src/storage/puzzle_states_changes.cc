// Hiding, unhiding and clearing puzzles for the library.
//
// Each change is one statement after at most one read, so a change that
// breaks a table rule (hiding a solved puzzle) fails as a whole and leaves
// the row as it was. A read and the write that depends on it run in one
// write transaction, so another process sharing the file cannot change the
// row in between.

#include <string>

#include "qz/clock.h"
#include "qz/db_sql_states.h"
#include "qz/error.h"
#include "storage/state_rules.h"

namespace qz::db_sql {

void puzzle_state_hide(const DbSql& q, int64_t puzzle_id, const Value& time) {
  if (!time.is_absent() && !time.is_number())
    throw Error("puzzle-state-hide: time must be a number, got " + std::string(time.kind_name()));
  // Hiding a solved puzzle breaks a rule of the table, which says so.
  detail::explaining_state_rules([&] {
    db::write_transaction(*q.db, [&] {
      auto hidden = puzzle_state_hidden_state(q, puzzle_id);
      if (hidden && (*hidden)[0] == Value(1)) return;
      Value at = time.is_absent() ? Value(clock::now_seconds()) : time;
      if (!hidden) {
        db::step(*q.db,
                 "INSERT INTO main.puzzle_states "
                 "(puzzle_id, last_modified_at, time_taken, hints_taken, details, award, is_hidden) "
                 "VALUES (?1, ?2, 0, 0, '[]', NULL, 1)",
                 {puzzle_id, at});
        return;
      }
      db::step(*q.db, "UPDATE main.puzzle_states SET last_modified_at = ?2, is_hidden = 1 WHERE puzzle_id = ?1",
               {puzzle_id, at});
    });
  });
}

void puzzle_state_unhide_with_time(const DbSql& q, int64_t puzzle_id, double time_taken) {
  if (time_taken == 0) {
    db::step(*q.db, "DELETE FROM main.puzzle_states WHERE puzzle_id = ?1", {puzzle_id});
    return;
  }
  // The time comes from the core's clock, like every other stamp, so that one
  // clock governs all of them.
  db::step(*q.db, "UPDATE main.puzzle_states SET last_modified_at = ?2, is_hidden = 0 WHERE puzzle_id = ?1",
           {puzzle_id, clock::now_seconds()});
}

std::optional<bool> puzzle_state_clear(const DbSql& q, int64_t puzzle_id) {
  auto removed = db::step(*q.db, "DELETE FROM main.puzzle_states WHERE puzzle_id = ?1 RETURNING 1", {puzzle_id});
  if (!removed) return std::nullopt;
  return true;
}

}  // namespace qz::db_sql
