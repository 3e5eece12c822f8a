// db_sql puzzle-state queries: what the screens read and change in the saved
// progress of puzzles (table puzzle_states of the state database).
//
// Readers return nothing (absent, or nullopt for a reader of several values)
// for a puzzle without a progress row; tests answer false and counts 0. The
// writers keep the table's rules (a hidden row has no award; an unsolved row
// has details and no award, a solved row the reverse): a change that would
// break one fails with SQLite's constraint error and changes nothing.
//
// Every operation is one fixed SQL text per step, from the database's
// statement cache, with every argument bound.

#ifndef QZ_DB_SQL_STATES_H_
#define QZ_DB_SQL_STATES_H_

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "qz/db.h"
#include "qz/db_sql.h"
#include "qz/value.h"

namespace qz::db_sql {

// ---- Readers ----

// The puzzle id when the puzzle has a row with an award; otherwise raises
// "puzzle not solved: ID (no state)" or "puzzle not solved: ID (no award)".
int64_t puzzle_state_assert_solved(const DbSql& q, int64_t puzzle_id);
// The row's hints_taken / time_taken; absent without a row.
Value puzzle_state_hints_taken(const DbSql& q, int64_t puzzle_id);
Value puzzle_state_time_taken(const DbSql& q, int64_t puzzle_id);
// hints_taken and award (absent when unsolved).
std::optional<db::Row> puzzle_state_hints_and_award(const DbSql& q, int64_t puzzle_id);
// hints_taken, time_taken, award and the catalog's expert_time (absent when
// NULL); nullopt when the puzzle has no row or the catalog lacks it.
std::optional<db::Row> puzzle_state_hints_time_award_and_expert_time(const DbSql& q, int64_t puzzle_id);
// True when the puzzle has a row.
bool puzzle_state_exists(const DbSql& q, int64_t puzzle_id);
// dorv: true when the puzzle has no row, exactly one other puzzle with a row
// tells the same story (catalog puzzles_raw.story_id), and fewer than 10
// stories are told by two or more puzzles with rows. A puzzle without a
// story id never repeats.
bool puzzle_state_repeated_story(const DbSql& q, int64_t puzzle_id);
// The solved and hidden puzzles that the catalog still lists (puzzle and
// volume present): rows of ("solved" | "hidden", puzzle id), every "solved"
// row first, each group newest change first, then by puzzle id.
db::Rows puzzle_states_more_puzzles(const DbSql& q);
// The number of rows with the award code.
int64_t puzzle_states_award_count(const DbSql& q, int64_t award);
// The three counts at once, by award code (one pass over the rows).
struct AwardCounts {
  int64_t solved = 0, no_hints = 0, expert = 0;
  int64_t total() const { return solved + no_hints + expert; }
  bool operator==(const AwardCounts&) const = default;
};
AwardCounts puzzle_states_award_counts(const DbSql& q);
// is_hidden (the integer 0 or 1) and time_taken; nullopt without a row.
std::optional<db::Row> puzzle_state_hidden_state(const DbSql& q, int64_t puzzle_id);
// The same row read as the library reads it: hidden when is_hidden is 1,
// and the time taken, 0 when it is not a number.
struct HiddenState {
  bool hidden = false;
  double time_taken = 0;
};
std::optional<HiddenState> puzzle_state_hidden(const DbSql& q, int64_t puzzle_id);

// ---- Changes ----

// Hides the puzzle at `time` (a number of seconds; absent for the current
// time): an untouched puzzle gets a row with no progress ("[]" details)
// marked hidden; a started one keeps its progress and gets the time and the
// mark. An already hidden puzzle is left exactly as it is. Hiding a solved
// puzzle raises SQLite's constraint error. A time that is neither absent nor
// a number raises "puzzle-state-hide: time must be a number, got KIND".
void puzzle_state_hide(const DbSql& q, int64_t puzzle_id, const Value& time = Value());
// Unhides the puzzle. `time_taken` is its time as puzzle_state_hidden_state
// read it: 0 removes the row (the puzzle is untouched again); anything else
// clears the mark and stamps SQLite's current time, keeping the progress.
void puzzle_state_unhide_with_time(const DbSql& q, int64_t puzzle_id, double time_taken);
// Removes the puzzle's row: true when there was one, nullopt otherwise.
std::optional<bool> puzzle_state_clear(const DbSql& q, int64_t puzzle_id);

// ---- Changes to many puzzles at once (the library's bulk actions) ----

// What unhiding found for one puzzle, under the write lock.
enum class Unhidden {
  absent,   // no row: nothing to do
  visible,  // not hidden: nothing to do
  kept,     // unhidden, its progress kept and stamped now
  cleared,  // unhidden with time taken 0: its row removed
};
// Unhides the hidden puzzles among `ids` in one write transaction: reads
// each one's hidden state under the lock, then removes the rows whose time
// taken is 0 and stamps the others now, one statement each, as
// puzzle_state_unhide_with_time does for one. Answers what it found for
// each id, in order.
std::vector<Unhidden> puzzle_states_unhide(const DbSql& q, std::span<const int64_t> ids);
// Hides every puzzle of `ids` at the current time in one statement, as
// puzzle_state_hide does for each: an already hidden puzzle is left exactly
// as it is; a solved one fails the whole statement with SQLite's constraint
// error and changes nothing.
void puzzle_states_hide(const DbSql& q, std::span<const int64_t> ids);
// Removes the rows of `ids` in one statement.
void puzzle_states_clear(const DbSql& q, std::span<const int64_t> ids);

}  // namespace qz::db_sql

#endif  // QZ_DB_SQL_STATES_H_
