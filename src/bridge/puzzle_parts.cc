// Progress fields, JSON arrays and missing-puzzle errors of the puzzle
// records.

#include "bridge/puzzle_parts.h"

#include <cstddef>
#include <string>

#include "qz/clock.h"
#include "qz/error.h"
#include "qz/scaffold.h"

namespace qz::bridge::detail {

// Supplies the steps common to the puzzle records: progress fields taken from a joined row or from
// defaults made at the moment of the call, a stored JSON array split by SQLite, and the choice of
// error when a puzzle can't be loaded.
db::Row default_progress() {
  return {Value(clock::now_seconds()), Value(0.0), Value(0), Value("[]"), Value(), Value(false)};
}

void set_progress(Record& record, const db::Row& row, size_t first) {
  bool stored = !row.at(first).is_absent();
  auto at = row.begin() + static_cast<std::ptrdiff_t>(first);
  // The id column serves only as the mark of a joined state row. With `first` at 9, columns 10 to
  // 15 are copied.
  db::Row progress = stored ? db::Row(at + 1, at + 7) : default_progress();
  if (stored) progress[5] = Value(is_one(progress[5]));
  for (size_t i = 0; i < 6; ++i) record.set(kProgressKeys[i], progress[i]);
}

List json_array_values(const db_sql::DbSql& q, const Value& json, std::string_view what, int64_t puzzle_id) {
  List values;
  db::Rows rows = db::steps(*q.db, "SELECT key, value FROM json_each(?1)", {json});
  while (auto row = rows.next()) {
    // json_each numbers the elements of an array; an object's keys are texts and a lone scalar has
    // none.
    if (!(*row)[0].is_int())
      throw Error(ErrorCode::kStorage, std::string(what) + " of puzzle " + std::to_string(puzzle_id) + " is not a JSON array");
    values.push_back(std::move((*row)[1]));
  }
  return values;
}

void throw_missing_puzzle(const db_sql::DbSql& q, int64_t puzzle_id) {
  if (!db_sql::scaffold_puzzle_exists(q, puzzle_id))
    throw Error(ErrorCode::kNotFound, "puzzle not in catalog: " + std::to_string(puzzle_id));
  throw Error(ErrorCode::kNotFound, "puzzle has no details: " + std::to_string(puzzle_id));
}

bool is_one(const Value& value) { return value.is_number() && value.as_real() == 1.0; }

}  // namespace qz::bridge::detail
