// One read transaction per database for the reads of a host request.
//
// Workload: a host request (an item, a section, an on-show) runs a handful
// of short queries. In autocommit each query begins and ends a read
// transaction of its own, taking and dropping the file locks of every
// schema it reads; inside one transaction the locks are taken once, and the
// queries see one moment of the files. So within a RequestScope the first
// plain read on a database begins a deferred transaction, and it stays open
// until the outermost scope ends.
//
// Invariants:
//   - The transaction is only ever read in: every statement that is not a
//     plain read (a write, BEGIN, COMMIT, SAVEPOINT, ATTACH, DETACH, any
//     PRAGMA but data_version) ends it first and runs as it would alone,
//     and write_transaction() ends it before BEGIN IMMEDIATE. A read
//     transaction is never upgraded to a write one: an upgrade that meets
//     another process's write lock fails at once, where BEGIN IMMEDIATE
//     waits for it (the busy timeout).
//   - A transaction opened by the caller is left alone: the request's read
//     begins only where none is open.
//   - Ending never raises; a COMMIT of a read transaction has nothing to
//     lose, and a statement still stepping keeps reading on its own lock.

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "storage/db_internal.h"

namespace qz::db::detail {
namespace {

// The databases with a read transaction open for this thread's request.
thread_local std::vector<Database*> reading;

bool starts_with_word(std::string_view sql, std::string_view word) {
  size_t at = 0;
  while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at]))) ++at;
  if (sql.size() - at < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (std::toupper(static_cast<unsigned char>(sql[at + k])) != word[k]) return false;
  const size_t end = at + word.size();
  return end == sql.size() || !std::isalnum(static_cast<unsigned char>(sql[end]));
}

// Runs BEGIN or COMMIT through its statement of the connection, prepared
// on first use (sqlite3_exec would parse the text each time).
bool run(sqlite3* conn, sqlite3_stmt*& stmt, const char* sql) {
  if (stmt == nullptr && sqlite3_prepare_v2(conn, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE;
}

}  // namespace

bool is_plain_read(std::string_view sql, bool writes) {
  if (writes) return false;
  return starts_with_word(sql, "SELECT") || starts_with_word(sql, "WITH") || starts_with_word(sql, "VALUES") ||
         sql == "PRAGMA main.data_version" || sql == "PRAGMA data_version";
}

void before_statement(Database& db, const Statement& statement) {
  State& st = state(db);
  if (!statement.plain_read) {
    end_request_read(db);
    return;
  }
  if (st.request_read || !in_request() || sqlite3_get_autocommit(st.sqlite) == 0) return;
  if (!run(st.sqlite, st.begin_read, "BEGIN")) return;  // reads in autocommit then
  st.request_read = true;
  ++st.request_reads;
  reading.push_back(&db);
}

void end_request_read(Database& db) {
  State& st = state(db);
  if (!st.request_read) return;
  st.request_read = false;
  std::erase(reading, &db);
  if (st.sqlite != nullptr && sqlite3_get_autocommit(st.sqlite) == 0) run(st.sqlite, st.commit_read, "COMMIT");
}

void end_request_reads() {
  while (!reading.empty()) end_request_read(*reading.back());
}

}  // namespace qz::db::detail
