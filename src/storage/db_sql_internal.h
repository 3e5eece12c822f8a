// db_sql internals: the steps of the query layer's setup, and attaching the
// library files again. For the storage code, the core's caches and tests;
// include/qz/db_sql.h is the contract.

#ifndef QZ_STORAGE_DB_SQL_INTERNAL_H_
#define QZ_STORAGE_DB_SQL_INTERNAL_H_

#include <string>
#include <string_view>

#include "qz/db_sql.h"

namespace qz::db_sql {

// The setup steps, each safe to run again (it skips what is done). open()
// runs them in this order.
void attach_catalog(const DbSql& q);
void attach_details(const DbSql& q);
void puzzle_states_create(const DbSql& q);
void settings_create(const DbSql& q, std::string_view schema = "main");

// The read-only URI of a database file: "file:", the percent-encoded path,
// "?mode=ro", and "&PARAM=SECRET" when a secret is given. Whatever the path
// holds (quotes, "?", "#", "%"), it names only that file.
std::string read_only_uri(std::string_view path, std::string_view secret_param = {},
                          std::string_view secret = {});

namespace detail {

// attach_details with the given secret instead of the build's. An error
// names the file without the secret.
void attach_details(const DbSql& q, std::string_view secret_param, std::string_view secret);

// Detaches the catalog and details databases and attaches them again from
// their paths, so that a library file replaced or rewritten since is read
// afresh; bumps the database's generation (db::generation) and drops its
// statement cache first. Only outside any open transaction and with no Rows
// running: otherwise throws qz::Error (kBadState). A file that cannot be
// attached throws the attach's error with its path; the schema stays
// detached until a later re-attach succeeds.
void reattach_library(const DbSql& q);

}  // namespace detail
}  // namespace qz::db_sql

#endif  // QZ_STORAGE_DB_SQL_INTERNAL_H_
