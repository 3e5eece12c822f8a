// db internals: what the access layer keeps about its connection, and the
// hooks through which the query layer and the core's own caches follow it.
// Nothing here is for hosts; include/qz/db.h is the contract.
//
// A Database may change its connection while it lives: a read-only state
// file opened again for writing, a state file replaced under it, the
// library files attached again after they changed. Each such change bumps
// generation(); whatever the core keeps about the connection (prepared
// statements, lists read from it) must be dropped when the generation it
// was read under is no longer current. The statement cache is dropped here.

#ifndef QZ_STORAGE_DB_INTERNAL_H_
#define QZ_STORAGE_DB_INTERNAL_H_

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "qz/db.h"
#include "qz/error.h"

struct sqlite3_stmt;

namespace qz::db {

// The number of statements that are not read-only (sqlite3_stmt_readonly)
// run through step() and steps() of this database object, the bridge's and
// the setup's included, whether or not they changed a row.
uint64_t write_count(const Database& db);

// PRAGMA data_version of schema main: it changes when another connection
// commits to the file, never for this connection's own commits. A reopened
// connection starts a new count, so compare it only within one generation.
int64_t data_version(Database& db);

// Changes whenever the connection is opened again or the library files are
// attached again (and at free()).
uint64_t generation(const Database& db);

namespace detail {

struct Statement {
  sqlite3_stmt* stmt = nullptr;  // nullptr for a text with no statement in it
  bool iterating = false;        // a Rows over it is still running
  bool writes = false;           // not sqlite3_stmt_readonly
  bool plain_read = false;       // a query that may run in the request's read transaction
};

// The device and inode of a file, as stat() gives them.
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const FileId&) const = default;
};

// What the query layer hangs on a database object. setup runs the whole
// setup on a connection that was opened again (the file behind it may be
// another one), at the first use after the reopen; reattach detaches and
// attaches the library files again and returns whether it did.
struct Hooks {
  std::function<void(Database&)> setup;
  std::function<bool(Database&)> reattach;
};

// Hashes a SQL text, whether held as a string or a view.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct State {
  sqlite3* sqlite = nullptr;
  std::string path;  // as the caller gave it to open(), for errors
  std::string file;  // SQLite's absolute name of the main file; empty for a memory database
  std::optional<FileId> file_id;
  bool pristine = true;
  bool db_sql_initialized = false;  // the query layer's setup ran on this connection
  bool setup_after_reopen = false;  // run hooks.setup at the next use
  bool in_setup = false;
  bool reattaching = false;
  bool read_only = false;  // writes fail for want of write access; each write tries again
  bool request_read = false;  // a read transaction opened for the current request is open
  uint64_t request_reads = 0;  // request read transactions begun, the open one's number
  sqlite3_stmt* begin_read = nullptr;   // "BEGIN" and "COMMIT" for it, prepared once per connection
  sqlite3_stmt* commit_read = nullptr;
  uint64_t generation = 0;
  uint64_t writes = 0;
  uint64_t checked_request = 0;  // the last request whose start was checked
  int iterating = 0;             // Rows still running
  Hooks hooks;
  // By SQL text: hashed, since the texts are long and share their first
  // words; an element stays where it is (a running Rows points at it).
  std::unordered_map<std::string, Statement, TextHash, std::equal_to<>> statements;
  // What other parts of the core keep about this database object (the award
  // passes' tracking, the library's last lists), by name, dropped with the
  // object; each checks generation() for itself.
  std::map<std::string, std::shared_ptr<void>, std::less<>> kept;
};

// The one friend of Database and Rows: reaches their private parts for the
// access layer's own code.
struct Access {
  static State& state(Database& db) { return *db.state_; }
  static const State& state(const Database& db) { return *db.state_; }
  static std::shared_ptr<Database> make() { return std::shared_ptr<Database>(new Database()); }
  static Rows rows(Database& db, Statement& statement, int pending) { return Rows(&db, &statement, pending); }
  static Rows failed_rows(Database& db, std::exception_ptr error) { return Rows(&db, std::move(error)); }
};

inline State& state(Database& db) { return Access::state(db); }
inline const State& state(const Database& db) { return Access::state(db); }

// The object that the core keeps about the database under `name`, made on
// first use.
template <typename T>
T& kept(Database& db, std::string_view name) {
  std::map<std::string, std::shared_ptr<void>, std::less<>>& all = state(db).kept;
  auto it = all.find(name);
  if (it == all.end()) it = all.emplace(std::string(name), std::make_shared<T>()).first;
  return *static_cast<T*>(it->second.get());
}

// Number of statements in the cache.
inline size_t cached_statements(const Database& db) { return state(db).statements.size(); }

// The query layer's setup flag (atrium-db-sql-initialized); a reopen clears it.
inline bool db_sql_initialized(const Database& db) { return state(db).db_sql_initialized; }
void set_db_sql_initialized(Database& db, bool value);

// Installs the query layer's hooks; the first set stays.
void set_hooks(Database& db, Hooks hooks);
// Runs hooks.setup now, unless it is running already.
void run_setup(Database& db);

// True when the connection can be replaced: no transaction open, no Rows running.
bool idle(const Database& db);
// The same, after ending the request's read transaction when no Rows runs.
bool make_idle(Database& db);

// The reads of a request share one read transaction per database
// (db_request_read.cc): a plain read (SELECT, WITH, VALUES, PRAGMA
// data_version) that finds no transaction open begins one, which lasts
// until the outermost RequestScope ends or a statement that must not run in
// it (a write, a transaction or attach statement, any other PRAGMA) ends
// it first. Outside a RequestScope statements run as they always did.
bool is_plain_read(std::string_view sql, bool writes);
// Whether a RequestScope is open on this thread.
bool in_request();
// The number of this thread's outermost request now; 0 outside any.
uint64_t current_request();
void before_statement(Database& db, const Statement& statement);
// Commits the request's read transaction of the database, when one is
// open; never raises.
void end_request_read(Database& db);
// Ends the read transactions of every database of this thread's request.
void end_request_reads();
// The number of the request's read transaction open on the database now,
// or nothing: while it stays open no other connection's commit is seen, so
// what was read in it (with write_count() unchanged) is still what a read
// would give.
inline std::optional<uint64_t> request_read(const Database& db) {
  const State& st = state(db);
  return st.request_read ? std::optional<uint64_t>(st.request_reads) : std::nullopt;
}
// True when the state file could only be opened, or only written, read-only.
inline bool is_read_only(const Database& db) { return state(db).read_only; }
// Marks the database read-only after a write failed for want of write
// access, so that each later write tries a connection that can write.
void mark_read_only(Database& db);
// Drops every cached statement and bumps the generation; the connection stays.
void new_generation(Database& db);

// The checks before each statement: at the first use in a request, a state
// file replaced or deleted under the connection (the path is opened again,
// or the error that it cannot be); after a reopen, the query layer's setup.
void begin_use(Database& db);
// Opens the path again when it names another file than the open one (or
// none) and the connection is idle. Returns whether it did; throws the open's
// error, with the path, when the path cannot be opened.
bool reopen_if_moved(Database& db);
// On a read-only database whose connection is idle, tries a connection that
// can write, and takes it if it can. Returns whether it did.
bool make_writable(Database& db);
// After a statement failed with `e`: opens the state file again when it was
// replaced, or attaches the library again after a failure that a changed
// library file explains. Returns whether the statement is worth one more try.
bool recover(Database& db, const Error& e);
// `e` with the field "path" naming the attached file that failed, when the
// failure is one of an attached file and that file can be told.
Error located(Database& db, const Error& e);

// The error of a SQLite failure: kStorage with `message`, the field
// "sqlite" with `code`, and "path" with `path` when the code is a file's
// failure (it cannot be opened, read, written or locked, is read-only,
// damaged or not a database).
Error sqlite_error(const std::string& message, int code, std::string_view path);
// The failure that `conn` reports now, as a text: "MESSAGE [SQLite CODE]",
// with its extended result code.
std::string sqlite_message(sqlite3* conn);
// The same failure as sqlite_error gives it, the message followed by `suffix`.
Error connection_error(sqlite3* conn, std::string_view path, const std::string& suffix = "");
// The SQLite result code an error carries, or nullopt for an error of another kind.
std::optional<int> sqlite_code(const Error& e);

// The value in column `i` of the row `stmt` stands on: an integer, a real,
// NULL, or text (a blob is read as its bytes).
Value column_value(sqlite3_stmt* stmt, int i);

// Whether a database object of this process has the file with this id open.
bool is_file_open(const FileId& id);
// The id of the file at `path`, or nullopt when there is none.
std::optional<FileId> file_id(const std::string& path);

}  // namespace detail
}  // namespace qz::db

#endif  // QZ_STORAGE_DB_INTERNAL_H_
