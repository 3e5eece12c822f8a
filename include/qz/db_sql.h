// db_sql: the query layer, which holds every SQL statement of the app.
//
// A DbSql is a cheap wrapper over a database object; all query operations
// take it first. Making the first one over a database object sets the
// connection up: attaches the catalog and details databases read-only,
// creates or migrates the state tables and re-checks expert awards against
// the catalog. The setup flag lives on the Database, so it runs once per
// database object however many DbSql are made; a failed setup leaves the flag
// unset and runs again, from the start, on the next open().

#ifndef QZ_DB_SQL_H_
#define QZ_DB_SQL_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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

// The setup steps, each safe to run again (it skips what is done). open()
// runs them in this order; they are public for tests and tools.
void attach_catalog(const DbSql& q);
void attach_details(const DbSql& q);
void puzzle_states_create(const DbSql& q);
void settings_create(const DbSql& q, std::string_view schema = "main");

// Attaches the catalog and details files again (DETACH, then ATTACH), for a
// library file replaced on disk while the connection has the old one open.
// Runs only outside any transaction, and raises "cannot re-attach the
// library inside a transaction" otherwise; advances db::generation().
void reattach_library(const DbSql& q);

namespace detail {
// attach_details with the given secret instead of the build's. An error
// names the file without the secret.
void attach_details(const DbSql& q, std::string_view secret_param, std::string_view secret);
}  // namespace detail

// The read-only URI of a database file: "file:", the percent-encoded path,
// "?mode=ro", and "&PARAM=SECRET" when a secret is given. Whatever the path
// holds (quotes, "?", "#", "%"), it names only that file.
std::string read_only_uri(std::string_view path, std::string_view secret_param = {},
                          std::string_view secret = {});

}  // namespace qz::db_sql

#endif  // QZ_DB_SQL_H_
