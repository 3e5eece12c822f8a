// db: the only code that talks to SQLite.
//
// A Database wraps one open connection and a cache of prepared statements
// keyed by their exact SQL text; every distinct text is prepared once per
// database and reused with new bindings, and never evicted. step() runs a
// statement and returns its first row; steps() iterates over all rows.
// SQLite failures raise qz::Error with SQLite's message and extended result
// code: "MESSAGE [SQLite CODE]" when stepping, "MESSAGE [SQLite CODE]:\nSQL"
// when preparing.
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

#ifndef QZ_DB_H_
#define QZ_DB_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "qz/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qz::db {

using Row = std::vector<Value>;

class Database;

namespace detail {
struct CachedStatement {
  sqlite3_stmt* stmt = nullptr;
  bool iterating = false;  // a Rows over it is still running
};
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
  friend Rows start_rows(Database& db, detail::CachedStatement& statement);
  Rows(Database* db, detail::CachedStatement* statement);
  void finish();
  bool alive() const;

  Database* db_;
  detail::CachedStatement* statement_;
  uint64_t generation_;
};

class Database {
 public:
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  bool is_open() const { return sqlite_ != nullptr; }
  // True from open() until the first statement runs through step/steps.
  bool pristine() const { return pristine_; }
  // The query layer's setup flag (atrium-db-sql-initialized).
  bool db_sql_initialized = false;
  // Number of statements in the cache.
  size_t cached_statements() const { return statements_.size(); }
  // The connection, for code that needs SQLite's own API (nullptr once freed).
  sqlite3* connection() const { return sqlite_; }

 private:
  friend class Rows;
  friend uint64_t write_count(const Database& db);
  friend uint64_t generation(const Database& db);
  friend void note_reattached(Database& db);
  friend void count_write(Database& db, sqlite3_stmt* stmt);
  friend std::shared_ptr<Database> open(const std::string& path);
  friend std::optional<bool> free(Database& db);
  friend detail::CachedStatement& lookup(Database& db, std::string_view sql);
  Database() = default;

  sqlite3* sqlite_ = nullptr;
  bool pristine_ = true;
  uint64_t generation_ = 0;  // grows at free() and at a re-attach; ends every Rows
  uint64_t write_count_ = 0;  // statements run that may write
  std::map<std::string, detail::CachedStatement, std::less<>> statements_;
};

// How long a statement waits for another connection's lock before it fails
// with "database is locked".
inline constexpr int kBusyTimeoutMilliseconds = 5000;

// Opens (creating if missing) the database file at `path`, taken as a plain
// file name whatever its text (":memory:" still names SQLite's memory
// database); URI filenames stay enabled for the databases that the query
// layer attaches. Sets extended result codes, the busy timeout above, the
// rollback journal (journal_mode DELETE, the format of every stored file),
// synchronous EXTRA and foreign keys. Throws qz::Error with SQLite's message
// when the file cannot be opened, and for a path that holds a NUL byte.
std::shared_ptr<Database> open(const std::string& path);

// Runs one statement with positional arguments (?1, ?2 ...) and returns its
// first row, or nullopt when it yields none. The statement is left reset.
std::optional<Row> step(Database& db, std::string_view sql, const List& args = {});
// The same, binding by name: each named parameter (:name, @name, $name)
// takes the record's field of that name; a missing field binds NULL.
std::optional<Row> step(Database& db, std::string_view sql, const Record& named);

// Runs one statement and returns an iterator over its rows. Using the same
// SQL text again while the iteration runs raises "statement already in use: SQL".
Rows steps(Database& db, std::string_view sql, const List& args = {});
// The same, binding by name as step() does.
Rows steps(Database& db, std::string_view sql, const Record& named);

// Finalises every cached statement and closes the connection. Returns true,
// or nullopt when the connection was already closed.
std::optional<bool> free(Database& db);

// The number of statements run through this database object that may write
// (every statement that SQLite does not call read-only), the puzzle
// bridge's included. Other connections' writes do not count; data_version()
// sees those.
uint64_t write_count(const Database& db);
// PRAGMA data_version of main: changes when another connection (another
// process, or another database object on the same file) commits a change,
// never for this connection's own commits.
int64_t data_version(Database& db);
// Changes when the connection is closed or reopened, or the library files
// are attached again: whatever a caller keeps about the connection (such as
// what it read from the attached files) is stale once it changes.
uint64_t generation(const Database& db);
// Marks a re-attach of the library files: advances the generation.
void note_reattached(Database& db);

// A listing of `table` in schema `db_name` ("main" by default): the column
// names joined by ", ", then one line per row in rowid order; nullopt when
// the table cannot be read. Reals render in shortest form with a fraction, NULL as "NULL".
std::optional<std::string> dump(Database& db, std::string_view table,
                                std::optional<std::string_view> db_name = std::nullopt);

// The SQL-quoted identifier: "name" with inner quotes doubled.
std::string quote_identifier(std::string_view name);

namespace detail {
// The steps of write_transaction(). begin_write() returns whether it opened a
// savepoint inside a transaction that was already open (nested) rather than a
// transaction of its own. rollback_write() never throws: it runs while an
// exception is on its way out.
bool begin_write(Database& db);
void commit_write(Database& db, bool nested);
void rollback_write(Database& db, bool nested) noexcept;
}  // namespace detail

// Runs fn inside a write transaction: BEGIN IMMEDIATE ... COMMIT when no transaction is open,
// a SAVEPOINT ... RELEASE when one already is (so calls nest); on an exception it rolls back
// (to the savepoint when nested) and rethrows. Returns what fn returns.
//
// BEGIN IMMEDIATE takes the write lock before fn reads anything, so a read
// followed by a write inside fn sees no change made by another connection in
// between; a connection that holds the lock makes this one wait (the busy
// timeout of open()) rather than fail. A COMMIT that fails rolls back too and
// raises its error, so nothing is left half-open.
template <typename F>
auto write_transaction(Database& db, F&& fn) -> decltype(fn()) {
  bool nested = detail::begin_write(db);
  try {
    if constexpr (std::is_void_v<decltype(fn())>) {
      fn();
      detail::commit_write(db, nested);
    } else {
      decltype(fn()) result = fn();
      detail::commit_write(db, nested);
      return result;
    }
  } catch (...) {
    detail::rollback_write(db, nested);
    throw;
  }
}

}  // namespace qz::db

#endif  // QZ_DB_H_
