// The engine's progress bridge: each operation makes a fresh query-layer
// object over the host's database object (running the setup on the first
// call) and delegates to one query-layer operation.

#include "qz/scaffold.h"

#include "qz/app_profile.h"
#include "qz/db_sql_catalog.h"

namespace qz::scaffold {

// The pairs are a view of the caller's values, which must stay alive until the call returns. The
// query-layer object is a temporary that lasts to the end of the statement, so nothing is kept
// here between calls.
void update_puzzle(const DatabasePtr& db, int64_t puzzle_id, std::span<const Value> pairs) {
  db_sql::scaffold_update_puzzle(db_sql::open(db), puzzle_id, pairs);
}

// The list is returned by value and so outlives the temporary query-layer object that made it.
List ids_and_last_modified_for_puzzle_states(const DatabasePtr& db) {
  return db_sql::scaffold_puzzle_state_ids_and_last_modified(db_sql::open(db));
}

Value last_modified(const DatabasePtr& db, int64_t puzzle_id) {
  return db_sql::scaffold_last_modified(db_sql::open(db), puzzle_id);
}

void delete_puzzle_state(const DatabasePtr& db, int64_t puzzle_id) {
  db_sql::scaffold_delete_puzzle_state(db_sql::open(db), puzzle_id);
}

void delete_all_puzzle_states(const DatabasePtr& db) { db_sql::scaffold_delete_all_puzzle_states(db_sql::open(db)); }

bool puzzle_exists(const DatabasePtr& db, int64_t puzzle_id) {
  return db_sql::scaffold_puzzle_exists(db_sql::open(db), puzzle_id);
}

bool puzzle_state_exists(const DatabasePtr& db, int64_t puzzle_id) {
  return db_sql::scaffold_puzzle_state_exists(db_sql::open(db), puzzle_id);
}

bool started_puzzle(const DatabasePtr& db, int64_t puzzle_id) {
  return db_sql::scaffold_started_puzzle(db_sql::open(db), puzzle_id);
}

bool solved_puzzle(const DatabasePtr& db, int64_t puzzle_id) {
  return db_sql::scaffold_solved_puzzle(db_sql::open(db), puzzle_id);
}

// Presence alone decides: a value of false or 0 is not absent and so counts as enabled.
bool zen_enabled(const DatabasePtr& db) { return !db_sql::settings_get(db_sql::open(db), "zen").is_absent(); }

Value expert_time(const DatabasePtr& db, int64_t puzzle_id) {
  return db_sql::puzzle_expert_time(db_sql::open(db), puzzle_id);
}

// Read from the app profile without touching the database. The grid bridge has its own version,
// which compares the edition instead.
bool has_smart_hints() { return app_profile().has_smart_hints; }

}  // namespace qz::scaffold
