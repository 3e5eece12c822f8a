// Hiding, unhiding and clearing puzzles for the library, one at a time and
// many at once.
//
// Each change is one statement after at most one read, so a change that
// breaks a table rule (hiding a solved puzzle) fails as a whole and leaves
// the rows as they were. A read and the write that depends on it run in one
// write transaction, so another process sharing the file cannot change the
// row in between. The changes to many puzzles bind their ids as one JSON
// array, read by json_each.

#include <string>

#include "qz/clock.h"
#include "qz/db_sql_states.h"
#include "qz/error.h"
#include "storage/id_array.h"
#include "storage/state_rules.h"

namespace qz::db_sql {
namespace {

using db::detail::id_array;

void remove_rows(const DbSql& q, const std::string& ids) {
  db::step(*q.db, "DELETE FROM main.puzzle_states WHERE puzzle_id IN (SELECT value FROM json_each(?1))", {ids});
}

// Clears the hidden mark of the rows and stamps them now; the time comes
// from the core's clock, like every other stamp, so that one clock governs
// all of them.
void show_rows(const DbSql& q, const std::string& ids) {
  db::step(*q.db,
           "UPDATE main.puzzle_states SET last_modified_at = ?2, is_hidden = 0 "
           "WHERE puzzle_id IN (SELECT value FROM json_each(?1))",
           {ids, clock::now_seconds()});
}

}  // namespace

void puzzle_state_hide(const DbSql& q, int64_t puzzle_id, const Value& time) {
  if (!time.is_absent() && !time.is_number())
    throw Error("puzzle-state-hide: time must be a number, got " + std::string(time.kind_name()));
  // Hiding a solved puzzle breaks a rule of the table, which says so.
  detail::explaining_state_rules([&] {
    db::write_transaction(*q.db, [&] {
      std::optional<HiddenState> state = puzzle_state_hidden(q, puzzle_id);
      if (state && state->hidden) return;
      Value at = time.is_absent() ? Value(clock::now_seconds()) : time;
      if (!state) {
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
  const std::string ids = id_array({&puzzle_id, 1});
  if (time_taken == 0) remove_rows(q, ids);
  else show_rows(q, ids);
}

std::optional<bool> puzzle_state_clear(const DbSql& q, int64_t puzzle_id) {
  auto removed = db::step(*q.db, "DELETE FROM main.puzzle_states WHERE puzzle_id = ?1 RETURNING 1", {puzzle_id});
  if (!removed) return std::nullopt;
  return true;
}

std::vector<Unhidden> puzzle_states_unhide(const DbSql& q, std::span<const int64_t> ids) {
  return db::write_transaction(*q.db, [&] {
    std::vector<Unhidden> found;
    std::vector<int64_t> cleared, kept;
    for (int64_t id : ids) {
      std::optional<HiddenState> state = puzzle_state_hidden(q, id);
      found.push_back(!state ? Unhidden::absent
                      : !state->hidden ? Unhidden::visible
                      : state->time_taken == 0 ? Unhidden::cleared
                                               : Unhidden::kept);
      if (found.back() == Unhidden::cleared) cleared.push_back(id);
      if (found.back() == Unhidden::kept) kept.push_back(id);
    }
    if (!cleared.empty()) remove_rows(q, id_array(cleared));
    if (!kept.empty()) show_rows(q, id_array(kept));
    return found;
  });
}

void puzzle_states_hide(const DbSql& q, std::span<const int64_t> ids) {
  db::step(*q.db,
           "INSERT INTO main.puzzle_states "
           "(puzzle_id, last_modified_at, time_taken, hints_taken, details, award, is_hidden) "
           "SELECT value, ?2, 0, 0, '[]', NULL, 1 FROM json_each(?1) WHERE true "
           "ON CONFLICT (puzzle_id) DO UPDATE SET last_modified_at = excluded.last_modified_at, is_hidden = 1 "
           "WHERE puzzle_states.is_hidden IS NOT 1",
           {id_array(ids), clock::now_seconds()});
}

void puzzle_states_clear(const DbSql& q, std::span<const int64_t> ids) { remove_rows(q, id_array(ids)); }

}  // namespace qz::db_sql
