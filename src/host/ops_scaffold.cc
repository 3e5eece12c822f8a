// Host operations of the puzzle bridge: scaffold.* and scaffold-dorv.*
// (which share every progress operation), and the bridge's own query-layer
// operations db-sql.scaffold-*. The bridge modules take the database object
// (the handle made by db.new) as `db*`; the db-sql ones take the query-layer
// handle. Puzzle records cross as plain records.

#include <string>

#include "host/binder.h"
#include "qz/scaffold.h"
#include "qz/scaffold_dorv.h"

namespace qz::host {
namespace {

// The progress operations, each over (db*, puzzle id) unless noted.
void register_progress_ops(Registry& r, const std::string& module) {
  using namespace scaffold;
  auto name = [&](const char* op) { return module + "." + op; };
  r.bind(name("update-puzzle"), update_puzzle, "db*", "puzzle-id", "pairs");
  r.bind(name("ids-and-last-modified-for-puzzle-states"), ids_and_last_modified_for_puzzle_states, "db*");
  r.bind(name("last-modified"), last_modified, "db*", "puzzle-id");
  r.bind(name("delete-puzzle-state"), delete_puzzle_state, "db*", "puzzle-id");
  r.bind(name("delete-all-puzzle-states"), delete_all_puzzle_states, "db*");
  r.bind(name("puzzle-exists?"), puzzle_exists, "db*", "puzzle-id");
  r.bind(name("puzzle-state-exists?"), puzzle_state_exists, "db*", "puzzle-id");
  r.bind(name("started-puzzle?"), started_puzzle, "db*", "puzzle-id");
  r.bind(name("solved-puzzle?"), solved_puzzle, "db*", "puzzle-id");
  r.bind(name("zen-enabled?"), zen_enabled, "db*");
  r.bind(name("expert-time"), expert_time, "db*", "puzzle-id");
}

void register_bridge_queries(Registry& r) {
  using namespace db_sql;
  r.bind("db-sql.scaffold-update-puzzle", scaffold_update_puzzle, "db-sql", "puzzle-id", "pairs");
  r.bind("db-sql.scaffold-puzzle-state-ids-and-last-modified", scaffold_puzzle_state_ids_and_last_modified, "db-sql");
  r.bind("db-sql.scaffold-last-modified", scaffold_last_modified, "db-sql", "puzzle-id");
  r.bind("db-sql.scaffold-delete-puzzle-state", scaffold_delete_puzzle_state, "db-sql", "puzzle-id");
  r.bind("db-sql.scaffold-delete-all-puzzle-states", scaffold_delete_all_puzzle_states, "db-sql");
  r.bind("db-sql.scaffold-puzzle-exists?", scaffold_puzzle_exists, "db-sql", "puzzle-id");
  r.bind("db-sql.scaffold-puzzle-state-exists?", scaffold_puzzle_state_exists, "db-sql", "puzzle-id");
  r.bind("db-sql.scaffold-started-puzzle?", scaffold_started_puzzle, "db-sql", "puzzle-id");
  r.bind("db-sql.scaffold-solved-puzzle?", scaffold_solved_puzzle, "db-sql", "puzzle-id");
  r.bind("db-sql.scaffold-quib-puzzle", scaffold_quib_puzzle, "db-sql", "puzzle-id");
  r.bind("db-sql.scaffold-quib-id-for-volume-with-puzzle", scaffold_quib_id_for_volume_with_puzzle, "db-sql",
         "puzzle-id");
  r.bind("db-sql.scaffold-dorv-puzzle", scaffold_dorv_puzzle, "db-sql", "puzzle-id");
}

}  // namespace

void register_scaffold_ops(Registry& r) {
  register_progress_ops(r, "scaffold");
  register_progress_ops(r, "scaffold-dorv");
  r.bind("scaffold.has-smart-hints?", scaffold::has_smart_hints);
  r.bind("scaffold-dorv.has-smart-hints?", scaffold_dorv::has_smart_hints);
  r.bind("scaffold-dorv.puzzle", scaffold_dorv::puzzle, "db*", "puzzle-id");
  register_bridge_queries(r);
}

}  // namespace qz::host
