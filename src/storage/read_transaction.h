// ReadTransaction: the reads of one scope inside one read transaction.
//
// Begins a deferred transaction when none is open, so that every statement
// of the scope sees the same moment of the files and the connection takes
// and drops its file locks once rather than once per statement; inside an
// open transaction it does nothing. The scope must not write: a write would
// upgrade the transaction, and an upgrade that meets another process's
// write lock fails at once instead of waiting for it. Ending never raises:
// a read transaction has nothing to keep.

#ifndef QZ_STORAGE_READ_TRANSACTION_H_
#define QZ_STORAGE_READ_TRANSACTION_H_

#include <sqlite3.h>

#include "qz/db.h"

namespace qz::db_sql::detail {

class ReadTransaction {
 public:
  explicit ReadTransaction(db::Database& db)
      : db_(db), own_(db.is_open() && sqlite3_get_autocommit(db.connection()) != 0) {
    if (own_) db::step(db_, "BEGIN");
  }
  ~ReadTransaction() {
    if (!own_ || !db_.is_open() || sqlite3_get_autocommit(db_.connection()) != 0) return;
    try {
      db::step(db_, "COMMIT");
    } catch (...) {
      // Nothing was written; a failed COMMIT leaves no transaction open.
    }
  }
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

 private:
  db::Database& db_;
  bool own_;
};

}  // namespace qz::db_sql::detail

#endif  // QZ_STORAGE_READ_TRANSACTION_H_
