// write_transaction(): BEGIN IMMEDIATE ... COMMIT, or a savepoint inside a
// transaction that is already open.
//
// The outermost transaction is where storage that changed under the
// connection can be mended, since nothing of the caller's is open then: a
// read-only database tries a connection that can write before it begins,
// and a transaction that finds the state file replaced (SQLite's
// READONLY_DBMOVED at its first write) rolls back, opens the path again and
// runs once more on the file that the path names now.

#include <sqlite3.h>

#include "qz/db.h"
#include "qz/error.h"
#include "storage/db_internal.h"

namespace qz::db::detail {
namespace {

// One savepoint name serves every depth: RELEASE and ROLLBACK TO act on the
// innermost savepoint of that name, which is the one this call opened.
// Returns whether the call is nested in a transaction that was already open.
bool begin_write(Database& db) {
  if (!db.is_open()) throw Error(ErrorCode::kNotOpen, "database is closed");
  // Never upgraded: a read transaction that met another process's write
  // lock on its way to writing would fail at once instead of waiting.
  end_request_read(db);
  bool nested = sqlite3_get_autocommit(db.connection()) == 0;
  if (!nested) {
    begin_use(db);
    if (is_read_only(db)) make_writable(db);
  }
  step(db, nested ? "SAVEPOINT qz_write" : "BEGIN IMMEDIATE");
  return nested;
}

void commit_write(Database& db, bool nested) { step(db, nested ? "RELEASE qz_write" : "COMMIT"); }

// Never throws: it runs while an exception is on its way out.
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

bool file_was_replaced(const Error& e) { return sqlite_code(e) == SQLITE_READONLY_DBMOVED; }

}  // namespace

void run_write_transaction(Database& db, Body body) {
  for (int attempt = 0;; ++attempt) {
    bool nested = begin_write(db);
    try {
      body.call(body.context);
      commit_write(db, nested);
      return;
    } catch (const Error& e) {
      rollback_write(db, nested);
      if (nested || attempt > 0 || !file_was_replaced(e) || !reopen_if_moved(db)) throw;
    } catch (...) {
      rollback_write(db, nested);
      throw;
    }
  }
}

}  // namespace qz::db::detail
