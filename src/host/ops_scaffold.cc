// Host operations of the puzzle bridge: scaffold.* and scaffold-dorv.*
// (which share every progress operation), and the bridge's own query-layer
// operations db-sql.scaffold-*. The bridge modules take the database object
// (the handle made by db.new) as `db*`; the db-sql ones take the query-layer
// handle. Puzzle records cross as plain records.

#include <string>

#include "host/registry.h"
#include "qz/scaffold.h"
#include "qz/scaffold_dorv.h"

namespace qz::host {
namespace {

using db_sql::DbSql;
using DatabasePtr = std::shared_ptr<db::Database>;

DatabasePtr database(Args& a) { return a.handle<db::Database>(0, "db*"); }
std::shared_ptr<DbSql> query(Args& a) { return a.handle<DbSql>(0, "db-sql"); }

// The progress operations, each over (db*, puzzle id) unless noted.
void register_progress_ops(Registry& r, const std::string& module) {
  auto add = [&](const char* name, Operation op) { r.add(module + "." + name, std::move(op)); };
  auto by_id = [](auto f) -> Operation {
    return [f](Args& a) -> Value {
      DatabasePtr db = database(a);
      return Value(f(db, a.integer(1, "puzzle-id")));
    };
  };
  add("update-puzzle", [](Args& a) -> Value {
    DatabasePtr db = database(a);
    scaffold::update_puzzle(db, a.integer(1, "puzzle-id"), a.rest(2));
    return Value();
  });
  add("ids-and-last-modified-for-puzzle-states",
      [](Args& a) -> Value { return scaffold::ids_and_last_modified_for_puzzle_states(database(a)); });
  add("last-modified", by_id(scaffold::last_modified));
  add("delete-puzzle-state", [](Args& a) -> Value {
    DatabasePtr db = database(a);
    scaffold::delete_puzzle_state(db, a.integer(1, "puzzle-id"));
    return Value();
  });
  add("delete-all-puzzle-states", [](Args& a) -> Value {
    scaffold::delete_all_puzzle_states(database(a));
    return Value();
  });
  add("puzzle-exists?", by_id(scaffold::puzzle_exists));
  add("puzzle-state-exists?", by_id(scaffold::puzzle_state_exists));
  add("started-puzzle?", by_id(scaffold::started_puzzle));
  add("solved-puzzle?", by_id(scaffold::solved_puzzle));
  add("zen-enabled?", [](Args& a) -> Value { return scaffold::zen_enabled(database(a)); });
  add("expert-time", by_id(scaffold::expert_time));
}

void register_bridge_queries(Registry& r) {
  auto by_id = [](auto f) -> Operation {
    return [f](Args& a) -> Value {
      std::shared_ptr<DbSql> q = query(a);
      return Value(f(*q, a.integer(1, "puzzle-id")));
    };
  };
  r.add("db-sql.scaffold-update-puzzle", [](Args& a) -> Value {
    std::shared_ptr<DbSql> q = query(a);
    db_sql::scaffold_update_puzzle(*q, a.integer(1, "puzzle-id"), a.rest(2));
    return Value();
  });
  r.add("db-sql.scaffold-puzzle-state-ids-and-last-modified",
        [](Args& a) -> Value { return db_sql::scaffold_puzzle_state_ids_and_last_modified(*query(a)); });
  r.add("db-sql.scaffold-last-modified", by_id(db_sql::scaffold_last_modified));
  r.add("db-sql.scaffold-delete-puzzle-state", [](Args& a) -> Value {
    std::shared_ptr<DbSql> q = query(a);
    db_sql::scaffold_delete_puzzle_state(*q, a.integer(1, "puzzle-id"));
    return Value();
  });
  r.add("db-sql.scaffold-delete-all-puzzle-states", [](Args& a) -> Value {
    db_sql::scaffold_delete_all_puzzle_states(*query(a));
    return Value();
  });
  r.add("db-sql.scaffold-puzzle-exists?", by_id(db_sql::scaffold_puzzle_exists));
  r.add("db-sql.scaffold-puzzle-state-exists?", by_id(db_sql::scaffold_puzzle_state_exists));
  r.add("db-sql.scaffold-started-puzzle?", by_id(db_sql::scaffold_started_puzzle));
  r.add("db-sql.scaffold-solved-puzzle?", by_id(db_sql::scaffold_solved_puzzle));
  r.add("db-sql.scaffold-quib-puzzle", by_id(db_sql::scaffold_quib_puzzle));
  r.add("db-sql.scaffold-quib-id-for-volume-with-puzzle",
        by_id(db_sql::scaffold_quib_id_for_volume_with_puzzle));
  r.add("db-sql.scaffold-dorv-puzzle", by_id(db_sql::scaffold_dorv_puzzle));
}

}  // namespace

void register_scaffold_ops(Registry& r) {
  register_progress_ops(r, "scaffold");
  register_progress_ops(r, "scaffold-dorv");
  r.add("scaffold.has-smart-hints?", [](Args&) -> Value { return scaffold::has_smart_hints(); });
  r.add("scaffold-dorv.has-smart-hints?", [](Args&) -> Value { return scaffold_dorv::has_smart_hints(); });
  r.add("scaffold-dorv.puzzle", [](Args& a) -> Value {
    DatabasePtr db = database(a);
    return scaffold_dorv::puzzle(db, a.integer(1, "puzzle-id"));
  });
  register_bridge_queries(r);
}

}  // namespace qz::host
