// Readers of saved puzzle progress: single rows, the solved-and-hidden list,
// award counts and the repeated-story test.
//
// Each reader is one fixed statement. Readers of one row select by the
// primary key of main.puzzle_states; the ones that need the catalog join its
// tables by puzzle id.

#include <string>
#include <utility>

#include "qz/db_sql_states.h"
#include "qz/error.h"
#include "storage/list_sql.h"

namespace qz::db_sql {
namespace {

Value first_value(std::optional<db::Row> row) {
  if (!row) return Value();
  return std::move((*row)[0]);
}

// The repeated-story test as one statement, ?1 the puzzle id. It holds when
// (a) the puzzle has no row, (b) exactly one other puzzle with a row has the
// puzzle's story id (a NULL or missing story id matches nothing), and
// (c) fewer than 10 stories have two or more puzzles with rows.
constexpr const char* kRepeatedStory =
    "SELECT NOT EXISTS (SELECT 1 FROM main.puzzle_states WHERE puzzle_id = ?1) "
    "AND (SELECT count(*) FROM main.puzzle_states AS s "
    "     JOIN catalog.puzzles_raw AS r ON r.puzzle_id = s.puzzle_id "
    "     WHERE s.puzzle_id <> ?1 "
    "     AND r.story_id = (SELECT story_id FROM catalog.puzzles_raw WHERE puzzle_id = ?1)) = 1 "
    "AND (SELECT count(*) FROM (SELECT r.story_id FROM main.puzzle_states AS s "
    "     JOIN catalog.puzzles_raw AS r ON r.puzzle_id = s.puzzle_id "
    "     WHERE r.story_id IS NOT NULL GROUP BY r.story_id HAVING count(*) >= 2)) < 10";

}  // namespace

int64_t puzzle_state_assert_solved(const DbSql& q, int64_t puzzle_id) {
  auto row = db::step(*q.db, "SELECT award FROM main.puzzle_states WHERE puzzle_id = ?1", {puzzle_id});
  const char* problem = !row ? "no state" : (*row)[0].is_absent() ? "no award" : nullptr;
  if (problem != nullptr)
    throw Error(ErrorCode::kBadState, "puzzle not solved: " + std::to_string(puzzle_id) + " (" + problem + ")");
  return puzzle_id;
}

Value puzzle_state_hints_taken(const DbSql& q, int64_t puzzle_id) {
  return first_value(
      db::step(*q.db, "SELECT hints_taken FROM main.puzzle_states WHERE puzzle_id = ?1", {puzzle_id}));
}

Value puzzle_state_time_taken(const DbSql& q, int64_t puzzle_id) {
  return first_value(
      db::step(*q.db, "SELECT time_taken FROM main.puzzle_states WHERE puzzle_id = ?1", {puzzle_id}));
}

std::optional<db::Row> puzzle_state_hints_and_award(const DbSql& q, int64_t puzzle_id) {
  return db::step(*q.db, "SELECT hints_taken, award FROM main.puzzle_states WHERE puzzle_id = ?1",
                  {puzzle_id});
}

std::optional<db::Row> puzzle_state_hints_time_award_and_expert_time(const DbSql& q, int64_t puzzle_id) {
  return db::step(*q.db,
                  "SELECT s.hints_taken, s.time_taken, s.award, p.expert_time FROM main.puzzle_states AS s "
                  "JOIN catalog.puzzles AS p ON p.puzzle_id = s.puzzle_id WHERE s.puzzle_id = ?1",
                  {puzzle_id});
}

bool puzzle_state_exists(const DbSql& q, int64_t puzzle_id) {
  return db::step(*q.db, "SELECT 1 FROM main.puzzle_states WHERE puzzle_id = ?1", {puzzle_id}).has_value();
}

bool puzzle_state_repeated_story(const DbSql& q, int64_t puzzle_id) {
  auto row = db::step(*q.db, kRepeatedStory, {puzzle_id});
  return row && (*row)[0] == Value(1);
}

db::Rows puzzle_states_more_puzzles(const DbSql& q) { return db::steps(*q.db, list_sql::kMorePuzzles); }

int64_t puzzle_states_award_count(const DbSql& q, int64_t award) {
  auto row = db::step(*q.db, "SELECT count(*) FROM main.puzzle_states WHERE award = ?1", {award});
  return row ? (*row)[0].as_int() : 0;
}

// One group per award code; IN and GROUP BY compare as `award = ?1` does,
// so the counts are those of puzzle_states_award_count.
AwardCounts puzzle_states_award_counts(const DbSql& q) {
  AwardCounts counts;
  db::Rows rows =
      db::steps(*q.db, "SELECT award, count(*) FROM main.puzzle_states WHERE award IN (0, 1, 2) GROUP BY award");
  while (std::optional<db::Row> row = rows.next()) {
    const double code = (*row)[0].as_real();
    int64_t& count = code == award::solved ? counts.solved : code == award::no_hints ? counts.no_hints : counts.expert;
    count += (*row)[1].as_int();
  }
  return counts;
}

std::optional<db::Row> puzzle_state_hidden_state(const DbSql& q, int64_t puzzle_id) {
  return db::step(*q.db, "SELECT is_hidden, time_taken FROM main.puzzle_states WHERE puzzle_id = ?1",
                  {puzzle_id});
}

std::optional<HiddenState> puzzle_state_hidden(const DbSql& q, int64_t puzzle_id) {
  std::optional<db::Row> row = puzzle_state_hidden_state(q, puzzle_id);
  if (!row) return std::nullopt;
  return HiddenState{(*row)[0] == Value(1), (*row)[1].is_number() ? (*row)[1].as_real() : 0};
}

}  // namespace qz::db_sql
