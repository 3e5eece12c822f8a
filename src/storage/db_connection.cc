// The connection behind a Database: opening it, opening it again, and
// noticing when it must be.
//
// Workload: one open per launch; then, at the first use of each database in
// each host request, one stat() of the state file's path; a second open
// only when storage failed (a read-only open, a replaced file).
//
// Invariants:
//   - A connection is replaced only when it is idle: no transaction open and
//     no Rows running, so no statement or transaction ever runs partly on
//     one file and partly on another, and a transaction of the caller's is
//     never dropped. Replacing it drops the statement cache, bumps the
//     generation and clears the query layer's setup flag; the setup runs
//     again at the next use.
//   - A reopen never creates the file: a state file that is gone is an
//     error, not a fresh empty database in its place.
//   - Every open database object with a file on disk is listed by its
//     file's id, so that the file is never moved aside under it.

#include <sqlite3.h>
#include <sys/stat.h>

#include <map>
#include <mutex>
#include <utility>

#include "common/percent_encode.h"
#include "storage/db_internal.h"

namespace qz::db {
namespace detail {
namespace {

constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI;

// The files that this process's database objects hold, by id; a count for
// each, as two objects may open the same file. Sessions on several threads
// share it.
std::mutex files_mutex;
std::map<std::pair<dev_t, ino_t>, int> open_files;

void remember(const std::optional<FileId>& id) {
  if (!id) return;
  std::lock_guard lock(files_mutex);
  ++open_files[{id->dev, id->ino}];
}

void forget(const std::optional<FileId>& id) {
  if (!id) return;
  std::lock_guard lock(files_mutex);
  auto it = open_files.find({id->dev, id->ino});
  if (it != open_files.end() && --it->second == 0) open_files.erase(it);
}

// The requests of this thread: how deep the scopes nest, and a number that
// grows with each outermost scope.
thread_local int request_depth = 0;
thread_local uint64_t request_number = 0;

// The path as a file: URI that names exactly that file. The connection
// takes URIs, so that the query layer can attach its read-only files with
// URI parameters, but the state path is a plain file name whatever its
// text: "file:x?mode=memory" is a file of that name, not a memory database.
std::string plain_file_uri(const std::string& path) {
  if (path.find('\0') != std::string::npos) throw Error("database path contains a NUL byte");
  std::string encoded = qz::detail::percent_encode(path, qz::detail::Slash::keep);
  // "file:" then the path, relative or absolute; an absolute one gets an
  // empty authority ("file:///abs") so that "//host/x" stays a path.
  return (path.starts_with('/') ? "file://" : "file:") + encoded;
}

// A new connection, or the error that says why not.
sqlite3* connect(const std::string& uri, int flags, const std::string& path) {
  sqlite3* conn = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &conn, flags, nullptr);
  if (rc == SQLITE_OK) return conn;
  if (conn == nullptr) throw sqlite_error("out of memory [SQLite " + std::to_string(rc) + "]", rc, path);
  Error e = connection_error(conn, path);
  sqlite3_close(conn);
  throw e;
}

// SQLite opens a file for reading alone when opening it for writing fails,
// for any reason and without a word: a read-only file or folder, but also a
// single failed open(). A second try tells the passing fault from the lasting one.
sqlite3* connect_for_writing(const std::string& uri, int flags, const std::string& path) {
  sqlite3* conn = connect(uri, flags, path);
  if (sqlite3_db_readonly(conn, "main") != 1) return conn;
  sqlite3_close(conn);
  return connect(uri, flags, path);
}

// Extended result codes, the busy timeout, the rollback journal (journal_mode
// DELETE, the format of every stored file), a sync of the directory once the
// journal is gone (so that a power cut right after a commit cannot undo it),
// and foreign keys. Closes the connection when a setting fails.
void configure(sqlite3* conn, const std::string& path) {
  sqlite3_extended_result_codes(conn, 1);
  // Another process (an app and its widget) may hold the file's lock for a
  // moment; wait for it rather than fail.
  sqlite3_busy_timeout(conn, kBusyTimeoutMilliseconds);
  for (const char* sql : {"PRAGMA main.journal_mode = DELETE", "PRAGMA main.synchronous = EXTRA",
                          "PRAGMA foreign_keys = ON"}) {
    if (sqlite3_exec(conn, sql, nullptr, nullptr, nullptr) == SQLITE_OK) continue;
    Error e = connection_error(conn, path);
    sqlite3_close(conn);
    throw e;
  }
}

void drop_statements(State& st) {
  for (auto& [sql, statement] : st.statements) sqlite3_finalize(statement.stmt);
  st.statements.clear();
  sqlite3_finalize(st.begin_read);
  sqlite3_finalize(st.commit_read);
  st.begin_read = st.commit_read = nullptr;
  st.iterating = 0;
}

// Makes `conn` the database's connection, closing the one it had.
void adopt(Database& db, sqlite3* conn) {
  State& st = state(db);
  end_request_read(db);
  drop_statements(st);
  if (st.sqlite != nullptr) sqlite3_close(st.sqlite);
  st.sqlite = conn;
  ++st.generation;
  const char* name = sqlite3_db_filename(conn, "main");
  st.file = name ? name : "";
  forget(st.file_id);
  st.file_id = st.file.empty() ? std::nullopt : file_id(st.file);
  remember(st.file_id);
  st.read_only = sqlite3_db_readonly(conn, "main") == 1;
  st.setup_after_reopen = st.setup_after_reopen || st.db_sql_initialized;
  st.db_sql_initialized = false;
}

bool file_moved(const State& st) {
  return !st.file.empty() && st.file_id && file_id(st.file) != st.file_id;
}

}  // namespace

std::optional<FileId> file_id(const std::string& path) {
  struct stat s {};
  if (::stat(path.c_str(), &s) != 0) return std::nullopt;
  return FileId{s.st_dev, s.st_ino};
}

bool is_file_open(const FileId& id) {
  std::lock_guard lock(files_mutex);
  return open_files.contains({id.dev, id.ino});
}

bool in_request() { return request_depth > 0; }

uint64_t current_request() { return request_depth > 0 ? request_number : 0; }

bool idle(const Database& db) {
  const State& st = state(db);
  return st.sqlite != nullptr && sqlite3_get_autocommit(st.sqlite) != 0 && st.iterating == 0;
}

bool make_idle(Database& db) {
  if (state(db).iterating == 0) end_request_read(db);
  return idle(db);
}

void set_db_sql_initialized(Database& db, bool value) {
  state(db).db_sql_initialized = value;
  if (value) state(db).setup_after_reopen = false;
}

void set_hooks(Database& db, Hooks hooks) {
  State& st = state(db);
  if (!st.hooks.setup) st.hooks = std::move(hooks);
}

void run_setup(Database& db) {
  State& st = state(db);
  if (st.in_setup || !st.hooks.setup) return;
  st.in_setup = true;
  try {
    st.hooks.setup(db);
  } catch (...) {
    st.in_setup = false;
    throw;
  }
  st.in_setup = false;
}

void mark_read_only(Database& db) { state(db).read_only = true; }

void new_generation(Database& db) {
  State& st = state(db);
  drop_statements(st);
  ++st.generation;
}

bool reopen_if_moved(Database& db) {
  State& st = state(db);
  if (!file_moved(st) || !make_idle(db)) return false;
  // The path names another file now, or none: a restore from backup, or the
  // file deleted. Open what the path names, never creating it.
  sqlite3* conn = connect_for_writing(plain_file_uri(st.file), kOpenFlags, st.path);
  configure(conn, st.path);
  adopt(db, conn);
  return true;
}

bool make_writable(Database& db) {
  State& st = state(db);
  if (!st.read_only || st.in_setup || st.file.empty() || !make_idle(db)) return false;
  // A trial connection first, so that while the file stays read-only the
  // database keeps its connection and its cache.
  sqlite3* conn = nullptr;
  if (sqlite3_open_v2(plain_file_uri(st.file).c_str(), &conn, kOpenFlags, nullptr) != SQLITE_OK ||
      sqlite3_db_readonly(conn, "main") == 1) {
    sqlite3_close(conn);
    return false;
  }
  try {
    configure(conn, st.path);
  } catch (const Error&) {
    return false;  // configure closed it; the write goes on and fails on its own
  }
  adopt(db, conn);
  return true;
}

void begin_use(Database& db) {
  State& st = state(db);
  if (request_depth > 0 && st.checked_request != request_number) {
    st.checked_request = request_number;
    reopen_if_moved(db);
  }
  if (st.setup_after_reopen && make_idle(db)) run_setup(db);
}

}  // namespace detail

using detail::state;

Database::Database() : state_(std::make_unique<detail::State>()) {}

Database::~Database() { free(*this); }

bool Database::is_open() const { return state_->sqlite != nullptr; }
bool Database::pristine() const { return state_->pristine; }
sqlite3* Database::connection() const { return state_->sqlite; }

std::shared_ptr<Database> open(const std::string& path) {
  std::string uri = detail::plain_file_uri(path);
  std::shared_ptr<Database> db = detail::Access::make();
  state(*db).path = path;
  sqlite3* conn = detail::connect_for_writing(uri, detail::kOpenFlags | SQLITE_OPEN_CREATE, path);
  detail::configure(conn, path);
  detail::adopt(*db, conn);
  return db;
}

std::optional<bool> free(Database& db) {
  detail::State& st = state(db);
  if (st.sqlite == nullptr) return std::nullopt;
  detail::end_request_read(db);
  detail::drop_statements(st);
  sqlite3_close(st.sqlite);
  st.sqlite = nullptr;
  ++st.generation;  // ends every Rows
  detail::forget(st.file_id);
  st.file_id.reset();
  return true;
}

RequestScope::RequestScope() {
  if (detail::request_depth++ == 0) ++detail::request_number;
}

RequestScope::~RequestScope() {
  if (--detail::request_depth == 0) detail::end_request_reads();
}

uint64_t write_count(const Database& db) { return state(db).writes; }

uint64_t generation(const Database& db) { return state(db).generation; }

int64_t data_version(Database& db) {
  std::optional<Row> row = step(db, "PRAGMA main.data_version");
  return row ? (*row)[0].as_int() : 0;
}

}  // namespace qz::db
