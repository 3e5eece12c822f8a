// db_sql: the query layer, which holds every SQL statement of the app.
//
// A DbSql is a cheap wrapper over a database object; all query operations
// take it first. Making the first one over a database object sets the
// connection up: attaches the catalog and details databases read-only,
// creates or migrates the state tables and re-checks expert awards against
// the catalog. The setup flag lives on the Database, so it runs once per
// database object however many DbSql are made; a failed setup leaves the flag
// unset and runs again, from the start, on the next open().
//
// On a state file that can only be read, the setup makes no change that it
// can leave for later: the award re-checks wait for the next setup on a
// connection that can write (a migration that is needed still fails with
// SQLite's read-only error). When the database object opens its file again
// (see db.h), the setup runs again on the new connection at its next use.

#ifndef QZ_DB_SQL_H_
#define QZ_DB_SQL_H_

#include <cstdint>
#include <memory>
#include <string_view>

#include "qz/db.h"
#include "qz/value.h"

namespace qz::db_sql {

// The award codes.
namespace award {
inline constexpr int64_t solved = 0;
inline constexpr int64_t no_hints = 1;
inline constexpr int64_t expert = 2;
}  // namespace award

struct DbSql {
  std::shared_ptr<db::Database> db;
};

// `new` of the query layer: runs the setup if the database is not set up yet.
DbSql open(std::shared_ptr<db::Database> db);

// Settings store. A missing key reads as absent; setting absent removes the
// key (removing a missing key is no error).
Value settings_get(const DbSql& q, std::string_view key);
void settings_set(const DbSql& q, std::string_view key, const Value& value);

}  // namespace qz::db_sql

#endif  // QZ_DB_SQL_H_
