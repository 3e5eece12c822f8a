// scaffold: what the host's native puzzle engine calls to keep a puzzle's
// progress, and the quotation puzzle record it loads.
//
// The engine holds no data of its own. It stores, tests, lists and deletes
// progress through qz::scaffold, whose every operation takes the host's
// database object and makes a fresh query-layer object over it for that one
// call (the first call after the host opened the database runs the query
// layer's setup). Each one delegates to one operation of qz::db_sql below.
//
// A puzzle's progress is its puzzle_states row, named by six keys:
//   "last-modified-at"  seconds since the epoch  default: now, whole seconds
//   "time-taken"        seconds played           default: 0
//   "hints-taken"       integer                  default: 0
//   "details"           engine's saved text      default: "[]"
//   "award"             award code 0..2          default: absent
//   "hidden"            boolean                  default: false
// The bridge writes whole rows; the table's rules (an unsolved row has
// details and no award, a solved row an award and no details, a hidden row
// no award) are kept by SQLite's constraints, so a write that breaks one
// raises SQLite's constraint error and leaves the stored row as it was.

#ifndef QZ_SCAFFOLD_H_
#define QZ_SCAFFOLD_H_

#include <cstdint>
#include <memory>
#include <span>

#include "qz/db.h"
#include "qz/db_sql.h"
#include "qz/value.h"

namespace qz::db_sql {

// ---- The bridge's statements ----

// Writes the puzzle's progress row from `pairs`: key, value, key, value ...
// A key whose value is absent, or missing because the list ends, counts as
// given with an absent value (how the engine clears "details" or "award");
// a pair whose key is absent is skipped; the later of two equal keys wins;
// keys other than the six progress keys are ignored. Keys not given keep the
// stored row's values (defaults for a puzzle without a row). With all six
// given the stored row is not read. A value of the wrong kind raises
// "update-puzzle: KEY must be KIND, got KIND" before anything is written:
// times are numbers, "hints-taken" and "award" integers, "details" a text,
// "hidden" a boolean (each but the times may be absent).
void scaffold_update_puzzle(const DbSql& q, int64_t puzzle_id, std::span<const Value> pairs);
// One [puzzle id, last_modified_at as whole seconds] pair per row, by
// ascending puzzle id.
List scaffold_puzzle_state_ids_and_last_modified(const DbSql& q);
// last_modified_at as whole seconds (fraction dropped); absent without a row.
Value scaffold_last_modified(const DbSql& q, int64_t puzzle_id);
void scaffold_delete_puzzle_state(const DbSql& q, int64_t puzzle_id);
void scaffold_delete_all_puzzle_states(const DbSql& q);
// True when the catalog lists the puzzle.
bool scaffold_puzzle_exists(const DbSql& q, int64_t puzzle_id);
// True when the puzzle has a row / a row without an award (hidden counts) /
// a row with an award.
bool scaffold_puzzle_state_exists(const DbSql& q, int64_t puzzle_id);
bool scaffold_started_puzzle(const DbSql& q, int64_t puzzle_id);
bool scaffold_solved_puzzle(const DbSql& q, int64_t puzzle_id);

// ---- The quotation puzzle record (app quib) ----

// The record the engine draws and plays: id, difficulty, expert-time,
// ignore-numbers-in-quote, clues (list), key-type, pretty-quote,
// pretty-source, solution (a record whose field names are the answer numbers
// 1, 2 ... in decimal, each a list of that answer's elements),
// uses-text-in-round-brackets, then the six progress fields (stored, or the
// defaults above when the puzzle has no row; reading stores nothing). Raises
// "puzzle not in catalog: ID" or "puzzle has no details: ID" when a database
// lacks the puzzle, and SQLite's error for stored JSON that is not valid.
Record scaffold_quib_puzzle(const DbSql& q, int64_t puzzle_id);
// The catalog's volume_id of the puzzle; absent when the catalog lacks it.
Value scaffold_quib_id_for_volume_with_puzzle(const DbSql& q, int64_t puzzle_id);

}  // namespace qz::db_sql

namespace qz::scaffold {

using DatabasePtr = std::shared_ptr<db::Database>;

// See the qz::db_sql operation of the same name (prefixed scaffold_).
void update_puzzle(const DatabasePtr& db, int64_t puzzle_id, std::span<const Value> pairs);
// A list of [puzzle id, whole seconds] lists, by ascending puzzle id.
List ids_and_last_modified_for_puzzle_states(const DatabasePtr& db);
Value last_modified(const DatabasePtr& db, int64_t puzzle_id);
void delete_puzzle_state(const DatabasePtr& db, int64_t puzzle_id);
void delete_all_puzzle_states(const DatabasePtr& db);
bool puzzle_exists(const DatabasePtr& db, int64_t puzzle_id);
bool puzzle_state_exists(const DatabasePtr& db, int64_t puzzle_id);
bool started_puzzle(const DatabasePtr& db, int64_t puzzle_id);
bool solved_puzzle(const DatabasePtr& db, int64_t puzzle_id);
// True when the setting "zen" holds any value.
bool zen_enabled(const DatabasePtr& db);
// The catalog's expert time of the puzzle; absent when it has none.
Value expert_time(const DatabasePtr& db, int64_t puzzle_id);
// True when QZ_APP is "dorv" and QZ_APP_VARIANT is "mirl". Needs no database.
bool has_smart_hints();

}  // namespace qz::scaffold

#endif  // QZ_SCAFFOLD_H_
