// The SQLite access layer.
//
// Every statement runs through lookup(), which prepares a SQL text once per
// connection and keeps it in the cache until free(). A cached statement is
// always left reset between uses; the only exception is a statement whose
// steps() iteration is still running, which is marked so that another use of
// the same text fails instead of silently restarting it.

#include "qz/db.h"

#include <sqlite3.h>

#include <charconv>
#include <string>

#include "common/percent_encode.h"
#include "qz/error.h"

namespace qz::db {
namespace {

std::string sqlite_error(sqlite3* conn) {
  return std::string(sqlite3_errmsg(conn)) + " [SQLite " +
         std::to_string(sqlite3_extended_errcode(conn)) + "]";
}

void require_open(const Database& db) {
  if (!db.is_open()) throw Error(ErrorCode::kNotOpen, "database is closed");
}

void bind_one(sqlite3* conn, sqlite3_stmt* stmt, int index, const Value& v) {
  int rc = SQLITE_OK;
  switch (v.kind()) {
    case Value::Kind::absent: rc = sqlite3_bind_null(stmt, index); break;
    case Value::Kind::boolean: rc = sqlite3_bind_int64(stmt, index, v.as_bool() ? 1 : 0); break;
    case Value::Kind::integer: rc = sqlite3_bind_int64(stmt, index, v.as_int()); break;
    case Value::Kind::real: rc = sqlite3_bind_double(stmt, index, v.as_real()); break;
    case Value::Kind::text:
      rc = sqlite3_bind_text64(stmt, index, v.as_text().data(), v.as_text().size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
      break;
    case Value::Kind::list:
    case Value::Kind::record:
      throw Error("cannot bind a " + std::string(v.kind_name()) + " to parameter " + std::to_string(index));
  }
  if (rc != SQLITE_OK) throw Error(ErrorCode::kStorage, sqlite_error(conn));
}

void bind_positional(sqlite3* conn, sqlite3_stmt* stmt, const List& args) {
  sqlite3_clear_bindings(stmt);
  int count = sqlite3_bind_parameter_count(stmt);
  if (static_cast<int64_t>(args.size()) > count)
    throw Error("too many arguments: " + std::to_string(args.size()) + " for " + std::to_string(count) +
                " parameters");
  for (size_t i = 0; i < args.size(); ++i) bind_one(conn, stmt, static_cast<int>(i) + 1, args[i]);
}

void bind_named(sqlite3* conn, sqlite3_stmt* stmt, const Record& named) {
  sqlite3_clear_bindings(stmt);
  int count = sqlite3_bind_parameter_count(stmt);
  for (int i = 1; i <= count; ++i) {
    const char* name = sqlite3_bind_parameter_name(stmt, i);
    if (name == nullptr) continue;  // an unnamed parameter binds NULL
    const Value* v = named.find(name + 1);
    if (v != nullptr) bind_one(conn, stmt, i, *v);
  }
}

Value column_value(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return Value(static_cast<int64_t>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(stmt, i));
    case SQLITE_NULL: return Value();
    default: {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      return Value(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, i))));
    }
  }
}

Row read_row(sqlite3_stmt* stmt) {
  int n = sqlite3_column_count(stmt);
  Row row;
  row.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) row.push_back(column_value(stmt, i));
  return row;
}

std::string render(const Value& v) {
  if (v.is_absent()) return "NULL";
  return v.to_display();
}

}  // namespace

detail::CachedStatement& lookup(Database& db, std::string_view sql) {
  require_open(db);
  db.pristine_ = false;
  auto it = db.statements_.find(sql);
  if (it != db.statements_.end()) {
    if (it->second.iterating) throw Error(ErrorCode::kBadState, "statement already in use: " + std::string(sql));
    return it->second;
  }
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db.sqlite_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    throw Error(ErrorCode::kStorage, sqlite_error(db.sqlite_) + ":\n" + std::string(sql));
  }
  return db.statements_.emplace(std::string(sql), detail::CachedStatement{stmt, false}).first->second;
}

namespace {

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

}  // namespace

std::shared_ptr<Database> open(const std::string& path) {
  std::shared_ptr<Database> db(new Database());
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI;
  int rc = sqlite3_open_v2(plain_file_uri(path).c_str(), &db->sqlite_, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db->sqlite_ ? sqlite_error(db->sqlite_)
                                      : "out of memory [SQLite " + std::to_string(rc) + "]";
    sqlite3_close(db->sqlite_);
    db->sqlite_ = nullptr;
    throw Error(ErrorCode::kStorage, message);
  }
  sqlite3_extended_result_codes(db->sqlite_, 1);
  // Another process (an app and its widget) may hold the file's lock for a
  // moment; wait for it rather than fail.
  sqlite3_busy_timeout(db->sqlite_, kBusyTimeoutMilliseconds);
  // A rollback journal, as every stored file has, and a sync of the
  // directory once the journal is gone, so that a power cut right after a
  // commit cannot undo it.
  step(*db, "PRAGMA main.journal_mode = DELETE");
  step(*db, "PRAGMA main.synchronous = EXTRA");
  step(*db, "PRAGMA foreign_keys = ON");
  db->pristine_ = true;
  return db;
}

Database::~Database() { free(*this); }

namespace {

// Steps a bound statement once and returns its first row; leaves it reset.
std::optional<Row> first_row(sqlite3* conn, sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) {
    sqlite3_reset(stmt);
    return std::nullopt;
  }
  if (rc == SQLITE_ROW) {
    Row row = read_row(stmt);
    sqlite3_reset(stmt);
    return row;
  }
  std::string message = sqlite3_errmsg(conn);
  int code = sqlite3_extended_errcode(conn);
  sqlite3_reset(stmt);
  if (code != 0) throw Error(ErrorCode::kStorage, message + " [SQLite " + std::to_string(code) + "]");
  return std::nullopt;
}

template <typename Bind>
std::optional<Row> step_with(Database& db, std::string_view sql, Bind bind) {
  detail::CachedStatement& cached = lookup(db, sql);
  sqlite3_stmt* stmt = cached.stmt;
  if (stmt == nullptr) return std::nullopt;  // a text with no statement in it
  bind(db.connection(), stmt);
  return first_row(db.connection(), stmt);
}

}  // namespace

std::optional<Row> step(Database& db, std::string_view sql, const List& args) {
  return step_with(db, sql, [&](sqlite3* c, sqlite3_stmt* s) { bind_positional(c, s, args); });
}

std::optional<Row> step(Database& db, std::string_view sql, const Record& named) {
  return step_with(db, sql, [&](sqlite3* c, sqlite3_stmt* s) { bind_named(c, s, named); });
}

Rows::Rows(Database* db, detail::CachedStatement* statement)
    : db_(db), statement_(statement), generation_(db->generation_) {}

Rows::Rows(Rows&& other) noexcept
    : db_(other.db_), statement_(other.statement_), generation_(other.generation_) {
  other.statement_ = nullptr;
}

Rows::~Rows() { finish(); }

bool Rows::alive() const { return db_->is_open() && db_->generation_ == generation_; }

void Rows::finish() {
  if (statement_ == nullptr) return;
  if (alive()) {
    if (statement_->stmt != nullptr) sqlite3_reset(statement_->stmt);
    statement_->iterating = false;
  }
  statement_ = nullptr;
}

std::optional<Row> Rows::next() {
  if (statement_ == nullptr) return std::nullopt;
  if (!alive()) {
    statement_ = nullptr;
    throw Error(ErrorCode::kNotOpen, "database is closed");
  }
  sqlite3_stmt* stmt = statement_->stmt;
  if (stmt == nullptr) {
    finish();
    return std::nullopt;
  }
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return read_row(stmt);
  if (rc == SQLITE_DONE) {
    finish();
    return std::nullopt;
  }
  std::string message = sqlite_error(db_->connection());
  finish();
  throw Error(ErrorCode::kStorage, message);
}

std::vector<Row> Rows::all() {
  std::vector<Row> rows;
  while (auto row = next()) rows.push_back(std::move(*row));
  return rows;
}

Rows start_rows(Database& db, detail::CachedStatement& statement) {
  statement.iterating = true;
  return Rows(&db, &statement);
}

Rows steps(Database& db, std::string_view sql, const List& args) {
  detail::CachedStatement& cached = lookup(db, sql);
  if (cached.stmt != nullptr) bind_positional(db.connection(), cached.stmt, args);
  return start_rows(db, cached);
}

Rows steps(Database& db, std::string_view sql, const Record& named) {
  detail::CachedStatement& cached = lookup(db, sql);
  if (cached.stmt != nullptr) bind_named(db.connection(), cached.stmt, named);
  return start_rows(db, cached);
}

namespace detail {

// One savepoint name serves every depth: RELEASE and ROLLBACK TO act on the
// innermost savepoint of that name, which is the one this call opened.
bool begin_write(Database& db) {
  require_open(db);
  bool nested = sqlite3_get_autocommit(db.connection()) == 0;
  step(db, nested ? "SAVEPOINT qz_write" : "BEGIN IMMEDIATE");
  return nested;
}

void commit_write(Database& db, bool nested) { step(db, nested ? "RELEASE qz_write" : "COMMIT"); }

void rollback_write(Database& db, bool nested) noexcept {
  try {
    // A failure such as a full disk can make SQLite roll the whole
    // transaction back by itself; then there is nothing left to undo.
    if (!db.is_open() || sqlite3_get_autocommit(db.connection()) != 0) return;
    if (nested) {
      step(db, "ROLLBACK TO qz_write");
      step(db, "RELEASE qz_write");
    } else {
      step(db, "ROLLBACK");
    }
  } catch (...) {
    // The original error is the one the caller must see.
  }
}

}  // namespace detail

std::optional<bool> free(Database& db) {
  if (db.sqlite_ == nullptr) return std::nullopt;
  for (auto& [sql, cached] : db.statements_) sqlite3_finalize(cached.stmt);
  db.statements_.clear();
  sqlite3_close(db.sqlite_);
  db.sqlite_ = nullptr;
  ++db.generation_;
  return true;
}

}  // namespace qz::db

namespace qz::db {
std::string quote_identifier(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

namespace {

std::string join(const Row& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + render(values[i]);
  return out;
}

}  // namespace

std::optional<std::string> dump(Database& db, std::string_view table, std::optional<std::string_view> db_name) {
  std::string qualified = quote_identifier(db_name.value_or("main")) + "." + quote_identifier(table);
  try {
    step(db, "SELECT 1 FROM " + qualified);
  } catch (const Error&) {
    return std::nullopt;
  }
  std::string sql = "SELECT * FROM " + qualified + " ORDER BY rowid";
  detail::CachedStatement& cached = lookup(db, sql);
  Row header;
  for (int i = 0; i < sqlite3_column_count(cached.stmt); ++i)
    header.push_back(Value(sqlite3_column_name(cached.stmt, i)));
  std::string out = join(header);
  Rows rows = steps(db, sql);
  while (auto row = rows.next()) out.append("\n").append(join(*row));
  return out;
}

}  // namespace qz::db
