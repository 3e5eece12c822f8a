// db: the only code that talks to SQLite.
//
//   auto db = qz::db::open(path);
//   std::optional<qz::db::Row> row = qz::db::step(*db, "SELECT value FROM settings WHERE key = ?1", {"zen"});
//   qz::db::Rows rows = qz::db::steps(*db, "SELECT puzzle_id FROM puzzle_states");
//   while (std::optional<qz::db::Row> r = rows.next()) use((*r)[0]);
//   qz::db::write_transaction(*db, [&] { qz::db::step(*db, "DELETE FROM settings WHERE key = ?1", {"zen"}); });
//
// A Database wraps one open connection and a cache of prepared statements
// keyed by their exact SQL text; every distinct text is prepared once per
// connection and reused with new bindings. step() runs a statement and
// returns its first row; steps() iterates over all rows. SQLite failures
// raise qz::Error with the code kStorage, SQLite's message and extended
// result code: "MESSAGE [SQLite CODE]" when stepping, "MESSAGE [SQLite
// CODE]:\nSQL" when preparing; the error's field "sqlite" holds the code, and
// "path" the file concerned when the failure is the file's (it cannot be
// opened, read or written, is read-only, damaged or not a database).
//
// Values bind and read as qz::Value: absent is NULL, a boolean binds as the
// integer 1 or 0, integers, reals and texts as themselves. NULL columns read
// as absent, so a row always has one value per column.
//
// The host owns the Database (shared with the screen models and query-layer
// objects made over it). free() closes the connection; destruction frees it
// if that has not happened, so the connection closes exactly once. One
// caller at a time; no locking within the process. Other processes may
// share the file (an app and its widget): a statement waits for their lock
// up to kBusyTimeoutMilliseconds, and write_transaction() keeps a read and
// the write that depends on it together.
//
// Storage that fails and recovers: a state file that can only be opened
// read-only serves reads, and each later write tries to open it for writing
// again; a state file replaced or deleted under the connection (a restore
// from backup) is noticed at the first use in each RequestScope and when a
// write meets it, and the path is opened again. Either way the connection
// is a new one, so nothing the caller kept from the old one (a running Rows)
// stays valid.

#ifndef QZ_DB_H_
#define QZ_DB_H_

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "qz/value.h"

struct sqlite3;

namespace qz::db {

using Row = std::vector<Value>;

class Database;

namespace detail {
struct State;
struct Statement;
struct Access;
}  // namespace detail

// Rows: the iterator that steps() returns. Each next() yields one row until
// the statement is done. The statement is reset when the rows end, when a
// step fails, and when the Rows is destroyed early, so an abandoned
// iteration never leaves it half-run. Move-only. The Database must outlive
// it; after free() its next() raises "database is closed".
class Rows {
 public:
  Rows(Rows&& other) noexcept;
  Rows& operator=(Rows&&) = delete;
  ~Rows();

  // The next row, or nullopt when done. Throws qz::Error on a failed step.
  std::optional<Row> next();
  // All remaining rows.
  std::vector<Row> all();

 private:
  friend struct detail::Access;
  Rows(Database* db, detail::Statement* statement, int pending);
  Rows(Database* db, std::exception_ptr error);
  void finish();
  bool alive() const;

  Database* db_;
  detail::Statement* statement_;
  uint64_t generation_;
  int pending_;               // the outcome of a step already taken and not yet handed out
  std::exception_ptr error_;  // the failure of that step, raised by the next next()
};

class Database {
 public:
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  bool is_open() const;
  // True from open() until the first statement runs through step/steps.
  bool pristine() const;
  // The connection, for code that needs SQLite's own API (nullptr once
  // freed). It changes when the file is opened again (see above); what is
  // set on it directly, or by statements of the caller's own (an ATTACH, a
  // PRAGMA), does not carry over: only open()'s settings and the query
  // layer's setup are made again.
  sqlite3* connection() const;

 private:
  friend struct detail::Access;
  Database();

  std::unique_ptr<detail::State> state_;
};

// How long a statement waits for another connection's lock before it fails
// with "database is locked".
inline constexpr int kBusyTimeoutMilliseconds = 5000;

// Opens (creating if missing) the database file at `path`, taken as a plain
// file name whatever its text (":memory:" still names SQLite's memory
// database); URI filenames stay enabled for the databases that the query
// layer attaches. Sets extended result codes, the busy timeout above, the
// rollback journal (journal_mode DELETE, the format of every stored file),
// synchronous EXTRA and foreign keys. A file that opens only for reading
// (read-only file or folder, or a failure of the first try) is opened once
// more, and if it is still read-only it serves reads while each write
// answers SQLite's read-only error. Throws qz::Error with SQLite's message,
// the code kStorage and the path when the file cannot be opened, and for a
// path that holds a NUL byte.
std::shared_ptr<Database> open(const std::string& path);

// Runs one statement with positional arguments (?1, ?2 ...) and returns its
// first row, or nullopt when it yields none. The statement is left reset.
std::optional<Row> step(Database& db, std::string_view sql, const List& args = {});
// The same, binding by name: each named parameter (:name, @name, $name)
// takes the record's field of that name; a missing field binds NULL.
std::optional<Row> step(Database& db, std::string_view sql, const Record& named);

// Runs one statement and returns an iterator over its rows. Preparing and
// binding fail here, a step of the statement at the next(). Using the same
// SQL text again while the iteration runs raises "statement already in use: SQL".
Rows steps(Database& db, std::string_view sql, const List& args = {});
// The same, binding by name as step() does.
Rows steps(Database& db, std::string_view sql, const Record& named);

// Finalises every cached statement and closes the connection. Returns true,
// or nullopt when the connection was already closed.
std::optional<bool> free(Database& db);

// A listing of `table` in schema `db_name` ("main" by default): the column
// names joined by ", ", then one line per row in rowid order; nullopt when
// the table cannot be read. Reals render in shortest form with a fraction, NULL as "NULL".
std::optional<std::string> dump(Database& db, std::string_view table,
                                std::optional<std::string_view> db_name = std::nullopt);

// The SQL-quoted identifier: "name" with inner quotes doubled.
std::string quote_identifier(std::string_view name);

// RequestScope: one request of a host (the session opens one around each
// call), or one user action of an embedder that calls the core directly.
// At the first use of each database within the outermost scope, the
// database checks that its path still names the file it has open, and opens
// the path again when the file was replaced or deleted (a restore from
// backup); the path being gone fails that use with SQLite's "unable to open
// database file". Outside any scope only a write notices a replaced file.
// Scopes nest (only the outermost counts) and belong to their thread.
class RequestScope {
 public:
  RequestScope();
  ~RequestScope();
  RequestScope(const RequestScope&) = delete;
  RequestScope& operator=(const RequestScope&) = delete;
};

namespace detail {
// The body of a write transaction, called through a plain function pointer
// so that the transaction's logic stays out of this header.
struct Body {
  void (*call)(void* context);
  void* context;
};
void run_write_transaction(Database& db, Body body);
}  // namespace detail

// Runs fn inside a write transaction: BEGIN IMMEDIATE ... COMMIT when no transaction is open,
// a SAVEPOINT ... RELEASE when one already is (so calls nest); on an exception it rolls back
// (to the savepoint when nested) and rethrows. Returns what fn returns.
//
// BEGIN IMMEDIATE takes the write lock before fn reads anything, so a read
// followed by a write inside fn sees no change made by another connection in
// between; a connection that holds the lock makes this one wait (the busy
// timeout of open()) rather than fail. A COMMIT that fails rolls back too and
// raises its error, so nothing is left half-open. When the outermost
// transaction finds that the state file was replaced under it, it rolls
// back, opens the path again and runs fn once more from the start, so fn
// must do nothing outside the database that cannot be done twice.
template <typename F>
auto write_transaction(Database& db, F&& fn) -> decltype(fn()) {
  using Result = decltype(fn());
  if constexpr (std::is_void_v<Result>) {
    auto body = [&fn] { fn(); };
    detail::run_write_transaction(db, {[](void* c) { (*static_cast<decltype(body)*>(c))(); }, &body});
  } else {
    std::optional<Result> result;
    auto body = [&fn, &result] { result.emplace(fn()); };
    detail::run_write_transaction(db, {[](void* c) { (*static_cast<decltype(body)*>(c))(); }, &body});
    return std::move(*result);
  }
}

}  // namespace qz::db

#endif  // QZ_DB_H_
