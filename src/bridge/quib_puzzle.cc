// The quotation puzzle record: one read of the puzzle's details, catalog and
// progress rows, then the stored clues and solution taken apart by SQLite's
// JSON functions.
//
// The content columns (flags, clues, key type, solution) may live in either
// the catalog's puzzles table or the details table, so they are named bare;
// the state row's columns carry their table's alias.

#include <string>

#include "bridge/puzzle_parts.h"
#include "qz/error.h"
#include "qz/scaffold.h"

namespace qz::db_sql {
namespace {

constexpr const char* kQuibPuzzle =
    "SELECT difficulty, expert_time, ignore_numbers_in_quote, clues, key_type, pretty_quote, "
    "pretty_source, solution, uses_text_in_round_brackets, "
    "s.puzzle_id, s.last_modified_at, s.time_taken, s.hints_taken, s.details, s.award, s.is_hidden "
    "FROM details.puzzle_details AS d JOIN catalog.puzzles AS p ON p.puzzle_id = d.puzzle_id "
    "LEFT JOIN main.puzzle_states AS s ON s.puzzle_id = d.puzzle_id WHERE d.puzzle_id = ?1";

// Every element of every inner array, with the inner array's position in the
// outer array; an empty inner array yields no row. An outer element that is
// not an array shows as o.type <> 'array' (a scalar yields itself once).
constexpr const char* kQuibSolution =
    "SELECT o.key, o.type, i.value FROM json_each(?1) AS o "
    "JOIN json_each(?1, o.fullkey) AS i ORDER BY o.id, i.id";

enum Column { difficulty, expert_time, ignore_numbers, clues, key_type, pretty_quote, pretty_source,
              solution, round_brackets, state };

// Answer number (inner array position + 1, as decimal field name) -> the
// inner array's values; an empty inner array gives no entry.
Record solution_map(const DbSql& q, const Value& json, int64_t puzzle_id) {
  Record answers;
  db::Rows rows = db::steps(*q.db, kQuibSolution, {json});
  while (auto row = rows.next()) {
    const db::Row& r = *row;
    if (!r[0].is_int() || r[1] != Value("array"))
      throw Error(ErrorCode::kStorage, "solution of puzzle " + std::to_string(puzzle_id) + " is not a JSON array of arrays");
    std::string answer = std::to_string(r[0].as_int() + 1);
    Value* list = answers.find(answer);
    if (list == nullptr) {
      answers.set(answer, List{});
      list = answers.find(answer);
    }
    list->as_list().push_back(r[2]);
  }
  return answers;
}

}  // namespace

Record scaffold_quib_puzzle(const DbSql& q, int64_t puzzle_id) {
  auto found = db::step(*q.db, kQuibPuzzle, {puzzle_id});
  if (!found) bridge::detail::throw_missing_puzzle(q, puzzle_id);
  const db::Row& row = *found;
  Record record;
  record.set("id", puzzle_id);
  record.set("difficulty", row[difficulty]);
  record.set("expert-time", row[expert_time]);
  record.set("ignore-numbers-in-quote", bridge::detail::is_one(row[ignore_numbers]));
  record.set("clues", bridge::detail::json_array_values(q, row[clues], "clues", puzzle_id));
  record.set("key-type", row[key_type]);
  record.set("pretty-quote", row[pretty_quote]);
  record.set("pretty-source", row[pretty_source]);
  record.set("solution", solution_map(q, row[solution], puzzle_id));
  record.set("uses-text-in-round-brackets", bridge::detail::is_one(row[round_brackets]));
  bridge::detail::set_progress(record, row, state);
  return record;
}

Value scaffold_quib_id_for_volume_with_puzzle(const DbSql& q, int64_t puzzle_id) {
  auto row = db::step(*q.db, "SELECT volume_id FROM catalog.puzzles WHERE puzzle_id = ?1", {puzzle_id});
  return row ? (*row)[0] : Value();
}

}  // namespace qz::db_sql
