// Pieces shared by the two puzzle records that the engine loads: the six
// progress fields, the top-level values of a stored JSON array, and the
// error for a puzzle that a database lacks.

#ifndef QZ_BRIDGE_PUZZLE_PARTS_H_
#define QZ_BRIDGE_PUZZLE_PARTS_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "qz/db.h"
#include "qz/db_sql.h"
#include "qz/value.h"

namespace qz::bridge::detail {

// The progress keys, in the order in which records carry them; the columns
// of main.puzzle_states in the same order.
inline constexpr std::array<std::string_view, 6> kProgressKeys = {"last-modified-at", "time-taken",
                                                                 "hints-taken",      "details",
                                                                 "award",            "hidden"};

// Sets the six progress fields of `record` from `row`, whose column `first`
// is the state row's puzzle id (absent without a state row) followed by
// last_modified_at, time_taken, hints_taken, details, award and is_hidden.
// Without a state row the fields take the bridge's defaults, with the
// current time; nothing is stored.
void set_progress(Record& record, const db::Row& row, size_t first);

// The defaults of a puzzle without a row: now, 0.0, 0, "[]", absent, false.
db::Row default_progress();

// The values of the top-level JSON array `json` (a text; absent gives an
// empty list), in array order, as SQLite's json_each reads them: strings as
// texts, numbers as numbers, nested arrays and objects as their JSON text.
// Raises "WHAT of puzzle ID is not a JSON array" for any other document.
List json_array_values(const db_sql::DbSql& q, const Value& json, std::string_view what, int64_t puzzle_id);

// Raises "puzzle not in catalog: ID" or, when the catalog has it, "puzzle
// has no details: ID".
[[noreturn]] void throw_missing_puzzle(const db_sql::DbSql& q, int64_t puzzle_id);

// True for a stored flag of 1 (integer or real).
bool is_one(const Value& value);

}  // namespace qz::bridge::detail

#endif  // QZ_BRIDGE_PUZZLE_PARTS_H_
