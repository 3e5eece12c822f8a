// The SQLite access layer: statements.
//
// Every statement runs through use(), which makes the checks of the start of
// a request and after a reopen (db_connection.cc), then prepares a SQL text
// once per connection and keeps it in the cache until the connection goes.
// A cached statement is always left reset between uses; the only exception
// is a statement whose steps() iteration is still running, which is marked
// so that another use of the same text fails instead of silently restarting
// it.
//
// A statement that fails because the storage under it changed (the state
// file replaced, a library file rewritten) is tried once more after the
// connection has been opened again or the library attached again, but only
// when that can happen without dropping anything: outside any transaction
// and with no iteration running.

#include "qz/db.h"

#include <sqlite3.h>

#include <exception>
#include <string>
#include <utility>

#include "qz/error.h"
#include "storage/db_internal.h"

namespace qz::db {
namespace detail {
namespace {

// The primary result codes of failures that are the file's rather than the statement's.
constexpr int kFileCodes[] = {SQLITE_BUSY,     SQLITE_READONLY, SQLITE_IOERR, SQLITE_CORRUPT, SQLITE_FULL,
                              SQLITE_CANTOPEN, SQLITE_PROTOCOL, SQLITE_NOLFS, SQLITE_NOTADB};

bool concerns_file(int code) {
  for (int c : kFileCodes)
    if ((code & 0xff) == c) return true;
  return false;
}

}  // namespace

Error sqlite_error(const std::string& message, int code, std::string_view path) {
  Error e(ErrorCode::kStorage, message);
  e.with("sqlite", Value(static_cast<int64_t>(code)));
  if (concerns_file(code)) e.with("path", Value(std::string(path)));
  return e;
}

std::string sqlite_message(sqlite3* conn) {
  return std::string(sqlite3_errmsg(conn)) + " [SQLite " + std::to_string(sqlite3_extended_errcode(conn)) + "]";
}

Error connection_error(sqlite3* conn, std::string_view path, const std::string& suffix) {
  return sqlite_error(sqlite_message(conn) + suffix, sqlite3_extended_errcode(conn), path);
}

std::optional<int> sqlite_code(const Error& e) {
  const Value* code = e.fields().find("sqlite");
  if (code == nullptr || !code->is_int()) return std::nullopt;
  return static_cast<int>(code->as_int());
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

}  // namespace detail

namespace {

using detail::state;
using detail::Statement;

// The failure that the connection reports now, as an error.
Error connection_error(const Database& db, const std::string& suffix = "") {
  return detail::connection_error(db.connection(), state(db).path, suffix);
}

void require_open(const Database& db) {
  if (!db.is_open()) throw Error(ErrorCode::kNotOpen, "database is closed");
}

void bind_one(const Database& db, sqlite3_stmt* stmt, int index, const Value& v) {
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
  if (rc != SQLITE_OK) throw connection_error(db);
}

void bind_positional(const Database& db, sqlite3_stmt* stmt, const List& args) {
  sqlite3_clear_bindings(stmt);
  int count = sqlite3_bind_parameter_count(stmt);
  if (static_cast<int64_t>(args.size()) > count)
    throw Error("too many arguments: " + std::to_string(args.size()) + " for " + std::to_string(count) +
                " parameters");
  for (size_t i = 0; i < args.size(); ++i) bind_one(db, stmt, static_cast<int>(i) + 1, args[i]);
}

void bind_named(const Database& db, sqlite3_stmt* stmt, const Record& named) {
  sqlite3_clear_bindings(stmt);
  int count = sqlite3_bind_parameter_count(stmt);
  for (int i = 1; i <= count; ++i) {
    const char* name = sqlite3_bind_parameter_name(stmt, i);
    if (name == nullptr) continue;  // an unnamed parameter binds NULL
    const Value* v = named.find(name + 1);
    if (v != nullptr) bind_one(db, stmt, i, *v);
  }
}

Row read_row(sqlite3_stmt* stmt) {
  int n = sqlite3_column_count(stmt);
  Row row;
  row.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) row.push_back(detail::column_value(stmt, i));
  return row;
}

std::string render(const Value& v) {
  if (v.is_absent()) return "NULL";
  return v.to_display();
}

// The cached statement for `sql`, prepared on first use.
Statement& lookup(Database& db, std::string_view sql) {
  detail::State& st = state(db);
  st.pristine = false;
  auto it = st.statements.find(sql);
  if (it != st.statements.end()) {
    if (it->second.iterating) throw Error(ErrorCode::kBadState, "statement already in use: " + std::string(sql));
    return it->second;
  }
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(st.sqlite, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    throw connection_error(db, ":\n" + std::string(sql));
  }
  bool writes = stmt != nullptr && sqlite3_stmt_readonly(stmt) == 0;
  return st.statements.emplace(std::string(sql), Statement{stmt, false, writes, detail::is_plain_read(sql, writes)})
      .first->second;
}

// The statement for `sql`, ready to bind: the checks of begin_use() made,
// and a read-only database given its chance to write before a write.
Statement& use(Database& db, std::string_view sql) {
  require_open(db);
  detail::begin_use(db);
  Statement* statement = &lookup(db, sql);
  detail::before_statement(db, *statement);
  if (statement->writes) {
    if (detail::is_read_only(db) && detail::make_writable(db)) {
      detail::begin_use(db);
      statement = &lookup(db, sql);
    }
    ++state(db).writes;
  }
  return *statement;
}

// Steps a bound statement once and returns its first row; leaves it reset.
std::optional<Row> first_row(Database& db, sqlite3_stmt* stmt) {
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
  int code = sqlite3_extended_errcode(db.connection());
  Error e = connection_error(db);
  sqlite3_reset(stmt);
  if (code != 0) throw e;
  return std::nullopt;
}

// Runs `attempt`, and once more when its failure is one that recover()
// mends; the error that stays names the attached file at fault.
template <typename Attempt>
auto with_recovery(Database& db, Attempt attempt) -> decltype(attempt()) {
  try {
    return attempt();
  } catch (const Error& e) {
    if (!detail::recover(db, e)) throw detail::located(db, e);
  }
  try {
    return attempt();
  } catch (const Error& e) {
    throw detail::located(db, e);
  }
}

template <typename Bind>
std::optional<Row> step_with(Database& db, std::string_view sql, Bind bind) {
  return with_recovery(db, [&]() -> std::optional<Row> {
    Statement& statement = use(db, sql);
    if (statement.stmt == nullptr) return std::nullopt;  // a text with no statement in it
    bind(db, statement.stmt);
    return first_row(db, statement.stmt);
  });
}

// The first step is taken here, so that a failure at the start of the
// statement can be mended and tried again like step()'s; a step failure
// that stays is handed to the Rows, whose first next() raises it, as a step
// of the iteration would have. Failures to prepare or bind raise here.
template <typename Bind>
Rows steps_with(Database& db, std::string_view sql, Bind bind) {
  bool step_failed = false;
  auto attempt = [&]() -> Rows {
    step_failed = false;
    Statement& statement = use(db, sql);
    if (statement.stmt == nullptr) return detail::Access::rows(db, statement, SQLITE_DONE);
    bind(db, statement.stmt);
    int rc = sqlite3_step(statement.stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
      Error e = connection_error(db);
      sqlite3_reset(statement.stmt);
      step_failed = true;
      throw e;
    }
    return detail::Access::rows(db, statement, rc);
  };
  try {
    return with_recovery(db, attempt);
  } catch (const Error& e) {
    if (!step_failed) throw;
    return detail::Access::failed_rows(db, std::make_exception_ptr(e));
  }
}

}  // namespace

std::optional<Row> step(Database& db, std::string_view sql, const List& args) {
  return step_with(db, sql, [&](const Database& d, sqlite3_stmt* s) { bind_positional(d, s, args); });
}

std::optional<Row> step(Database& db, std::string_view sql, const Record& named) {
  return step_with(db, sql, [&](const Database& d, sqlite3_stmt* s) { bind_named(d, s, named); });
}

Rows steps(Database& db, std::string_view sql, const List& args) {
  return steps_with(db, sql, [&](const Database& d, sqlite3_stmt* s) { bind_positional(d, s, args); });
}

Rows steps(Database& db, std::string_view sql, const Record& named) {
  return steps_with(db, sql, [&](const Database& d, sqlite3_stmt* s) { bind_named(d, s, named); });
}

Rows::Rows(Database* db, detail::Statement* statement, int pending)
    : db_(db), statement_(statement), generation_(state(*db).generation), pending_(pending) {
  statement_->iterating = true;
  ++state(*db).iterating;
}

Rows::Rows(Database* db, std::exception_ptr error)
    : db_(db), statement_(nullptr), generation_(state(*db).generation), pending_(0), error_(std::move(error)) {}

Rows::Rows(Rows&& other) noexcept
    : db_(other.db_),
      statement_(other.statement_),
      generation_(other.generation_),
      pending_(other.pending_),
      error_(std::move(other.error_)) {
  other.statement_ = nullptr;
  other.error_ = nullptr;
}

Rows::~Rows() { finish(); }

bool Rows::alive() const { return db_->is_open() && state(*db_).generation == generation_; }

void Rows::finish() {
  if (statement_ == nullptr) return;
  if (alive()) {
    if (statement_->stmt != nullptr) sqlite3_reset(statement_->stmt);
    statement_->iterating = false;
    --state(*db_).iterating;
  }
  statement_ = nullptr;
}

std::optional<Row> Rows::next() {
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  if (statement_ == nullptr) return std::nullopt;
  if (!alive()) {
    statement_ = nullptr;
    throw Error(ErrorCode::kNotOpen, "database is closed");
  }
  sqlite3_stmt* stmt = statement_->stmt;
  int rc = pending_ != 0 ? std::exchange(pending_, 0) : stmt != nullptr ? sqlite3_step(stmt) : SQLITE_DONE;
  if (rc == SQLITE_ROW) return read_row(stmt);
  if (rc == SQLITE_DONE) {
    finish();
    return std::nullopt;
  }
  Error e = connection_error(*db_);
  finish();
  throw detail::located(*db_, e);
}

std::vector<Row> Rows::all() {
  std::vector<Row> rows;
  while (auto row = next()) rows.push_back(std::move(*row));
  return rows;
}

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
  Rows rows = steps(db, sql);
  sqlite3_stmt* stmt = state(db).statements.find(sql)->second.stmt;
  Row header;
  for (int i = 0; i < sqlite3_column_count(stmt); ++i) header.push_back(Value(sqlite3_column_name(stmt, i)));
  std::string out = join(header);
  while (auto row = rows.next()) out.append("\n").append(join(*row));
  return out;
}

}  // namespace qz::db
