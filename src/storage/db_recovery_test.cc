// Storage that fails or changes under an open database: errors that carry
// their code and file, a state file replaced or deleted, a library file
// rewritten in place, and the counters that the core's caches follow.
// (Read-only files need a user that permissions bind, and faults of single
// file calls a preloaded shim: storage_faults_test.py and
// fault_sweep_test.py drive those through qz host.)

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "qz/db.h"
#include "qz/db_sql.h"
#include "qz/error.h"
#include "storage/db_internal.h"
#include "storage/db_sql_internal.h"
#include "testing/error_of.h"
#include "testing/fixture.h"

namespace qz::db {
namespace {

namespace fs = std::filesystem;
using testing::error_of;
using testing::File;

// The error that f raises, or nullopt.
std::optional<Error> failure(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e;
  }
  return std::nullopt;
}

// Runs SQL on a file through a connection of its own.
void exec_on(const std::string& path, const char* sql) {
  sqlite3* conn = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &conn), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(conn, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(conn);
  sqlite3_close(conn);
}

// Each test starts from a library with one volume and puzzle 7, titled Seven. Reading that title
// back shows that the catalog is attached and has its tables.
class RecoveryTest : public ::testing::Test {
 protected:
  RecoveryTest() : lib("quib") {
    lib.add_volume({.id = 1});
    lib.add_puzzle({.id = 7, .title = "Seven"});
  }

  // Tests keep a reference to the db of one call while they work through later calls, so they
  // count on those handing out the same Database.
  db_sql::DbSql q() { return lib.query(); }
  std::string state() const { return lib.path(File::state); }

  // The state file replaced, as a restore from backup does: a copy with the
  // setting k changed, renamed over it.
  void restore_with(const char* value) {
    std::string copy = state() + ".restore";
    fs::copy_file(state(), copy, fs::copy_options::overwrite_existing);
    exec_on(copy, (std::string("INSERT OR REPLACE INTO settings VALUES ('k', '") + value + "')").c_str());
    // The rename puts another file at the path while an open connection keeps the old one. Writing
    // into the old file instead would be an ordinary commit by another connection, with nothing to
    // reopen.
    fs::rename(copy, state());
  }

  // The setting k as the file holds it, read by another connection.
  std::string stored_k() {
    // A new connection follows the path, so it reads the file that is there now, even when a write
    // went astray into a replaced one.
    auto other = open(state());
    std::optional<Row> row = step(*other, "SELECT value FROM settings WHERE key = 'k'");
    return row ? (*row)[0].as_text() : "(none)";
  }

  testing::Library lib;
};

TEST_F(RecoveryTest, ErrorsCarryTheirCodeAndTheFileConcerned) {
  std::string dir = lib.dir();
  struct Case {
    const char* name;
    std::function<void()> fail;
    std::string message;  // a prefix
    ErrorCode code;
    // The extended code: 1299 has the low byte 19, the primary code SQLITE_CONSTRAINT, since 1299
    // = 5 * 256 + 19.
    std::optional<int64_t> sqlite;
    std::optional<std::string> path;
  } cases[] = {
      {"a state folder that is missing", [&] { open(dir + "/missing/Database.sqlite"); },
       "unable to open database file [SQLite 14]", ErrorCode::kStorage, 14, dir + "/missing/Database.sqlite"},
      {"a state file that is no database",
       [&] {
         // The file must have some content: SQLite takes one of zero bytes for a new, empty
         // database and reports nothing.
         std::FILE* f = std::fopen((dir + "/junk.sqlite").c_str(), "w");
         std::fputs("this is no database file, but long enough to have a header of its own...............", f);
         std::fclose(f);
         open(dir + "/junk.sqlite");
       },
       "file is not a database [SQLite 26]", ErrorCode::kStorage, 26, dir + "/junk.sqlite"},
      {"a constraint", [&] { step(*q().db, "INSERT INTO puzzle_states (puzzle_id) VALUES (1)"); },
       "NOT NULL constraint failed: puzzle_states.last_modified_at [SQLite 1299]", ErrorCode::kStorage, 1299,
       std::nullopt},
      {"a statement that does not prepare", [&] { step(*q().db, "SELEC 1"); },
       "near \"SELEC\": syntax error [SQLite 1]:\nSELEC 1", ErrorCode::kStorage, 1, std::nullopt},
      {"a closed database",
       [&] {
         auto db = open(dir + "/closed.sqlite");
         free(*db);
         step(*db, "SELECT 1");
       },
       "database is closed", ErrorCode::kNotOpen, std::nullopt, std::nullopt},
      {"a missing details file at setup",
       [&] {
         fs::remove(lib.path(File::details));
         db_sql::open(open(state()));
       },
       "unable to open database: ", ErrorCode::kStorage, 14, lib.path(File::details)},
      {"a missing catalog file at setup",
       [&] {
         // The details file is already gone after the case before, yet the error has to name the
         // catalog: setup meets the catalog first.
         fs::remove(lib.path(File::catalog));
         db_sql::open(open(state()));
       },
       "unable to open database: ", ErrorCode::kStorage, 14, lib.path(File::catalog)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<Error> e = failure(c.fail);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message().substr(0, c.message.size()), c.message) << e->message();
    EXPECT_EQ(e->code(), c.code);
    EXPECT_EQ(e->fields().get("sqlite"), c.sqlite ? Value(*c.sqlite) : Value());
    EXPECT_EQ(e->fields().get("path"), c.path ? Value(*c.path) : Value());
  }
}

TEST_F(RecoveryTest, AReplacedStateFileIsOpenedAgainAtTheStartOfARequest) {
  db_sql::settings_set(q(), "k", "old");
  Database& db = *q().db;
  uint64_t before = generation(db);
  restore_with("restored");
  // Outside a request, a read still sees the file it has open.
  EXPECT_EQ(db_sql::settings_get(q(), "k"), Value("old"));
  {
    RequestScope request;
    EXPECT_EQ(db_sql::settings_get(q(), "k"), Value("restored"));
  }
  // The reopening kept the Database object, so db is still a valid reference; the generation tells
  // a cache that its contents came from the earlier connection.
  EXPECT_NE(generation(db), before);
  // The new connection was set up again: the library is attached.
  EXPECT_EQ(step(db, "SELECT title FROM catalog.puzzles WHERE puzzle_id = 7"), Row{Value("Seven")});
  db_sql::settings_set(q(), "k", "new");
  EXPECT_EQ(stored_k(), "new");
}

TEST_F(RecoveryTest, AWriteThatMeetsAReplacedFileRunsOnTheNewFile) {
  db_sql::settings_set(q(), "k", "old");
  Database& db = *q().db;
  // A statement of its own (no transaction open) ...
  restore_with("restored");
  // With no request open, the write itself meets the change: SQLite refuses it with
  // SQLITE_READONLY_DBMOVED, recover() has the file opened again, and the statement is run a
  // second time.
  db_sql::settings_set(q(), "k", "plain write");
  EXPECT_EQ(stored_k(), "plain write");
  // ... and a transaction, which runs again from its start, its read too.
  restore_with("restored again");
  int runs = 0;
  std::string read;
  // The body must bear being run twice: the rollback undoes its database work but not changes to
  // variables such as runs. The first run reads "plain write" from the old file, the second
  // "restored again" from the new one.
  write_transaction(db, [&] {
    ++runs;
    read = db_sql::settings_get(q(), "k").as_text();
    db_sql::settings_set(q(), "k", read + ", then written");
  });
  EXPECT_EQ(runs, 2);
  // Repeating just the failed write would have stored "plain write, then written", a value
  // computed from the replaced file.
  EXPECT_EQ(stored_k(), "restored again, then written");
}

TEST_F(RecoveryTest, ADeletedStateFileFailsEachRequestAndIsNotMadeAgain) {
  db_sql::settings_set(q(), "k", "kept");
  fs::copy_file(state(), state() + ".backup");
  fs::remove(state());
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { db_sql::settings_get(q(), "k"); }, [&] { db_sql::settings_set(q(), "k", "lost"); }}) {
    // One scope per call, so that the write too begins a request of its own and does not build on
    // the failed read's.
    RequestScope request;
    std::optional<Error> e = failure(call);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message(), "unable to open database file [SQLite 14]");
    EXPECT_EQ(e->fields().get("path"), Value(state()));
    // SQLite's default way of opening creates a missing file. That would put an empty database
    // where the lost one was and hide the loss.
    EXPECT_FALSE(fs::exists(state()));
  }
  fs::rename(state() + ".backup", state());
  RequestScope request;
  // The failures leave the Database usable: the caller opens nothing, and the next request finds
  // the file back at its path.
  EXPECT_EQ(db_sql::settings_get(q(), "k"), Value("kept"));
}

TEST_F(RecoveryTest, ALibraryFileRewrittenInPlaceIsAttachedAgain) {
  db_sql::DbSql query = q();
  EXPECT_EQ(step(*query.db, "SELECT title FROM catalog.puzzles WHERE puzzle_id = 7"), Row{Value("Seven")});
  uint64_t before = generation(*query.db);
  std::string catalog = lib.path(File::catalog);
  std::string saved = catalog + ".saved";
  fs::copy_file(catalog, saved);
  // A file of zero bytes is a valid empty database to SQLite, so the failure is a missing table
  // and not SQLITE_NOTADB. missing_table_schema() therefore takes the schema, here catalog, from
  // the message.
  fs::resize_file(catalog, 0);  // emptied in place ...
  std::optional<Error> e = failure([&] { step(*query.db, "SELECT title FROM catalog.puzzles WHERE puzzle_id = 7"); });
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->message().substr(0, 41), "no such table: catalog.puzzles [SQLite 1]");
  EXPECT_EQ(e->code(), ErrorCode::kStorage);
  EXPECT_EQ(e->fields().get("path"), Value(catalog));
  EXPECT_NE(generation(*query.db), before) << "attached again before the error";
  fs::copy_file(saved, catalog, fs::copy_options::overwrite_existing);  // ... and written back
  EXPECT_EQ(step(*query.db, "SELECT title FROM catalog.puzzles WHERE puzzle_id = 7"), Row{Value("Seven")});
}

TEST_F(RecoveryTest, ADamagedLibraryFileIsNamedInTheError) {
  db_sql::DbSql query = q();
  std::string details = lib.path(File::details);
  std::FILE* f = std::fopen(details.c_str(), "r+");
  std::fputs("overwritten, so that the header is no database header at all", f);
  std::fclose(f);
  // SQLITE_NOTADB does not say which file is meant. The join also reads the sound catalog, so
  // failed_file() has to get ok from its quick_check and go on to details.
  for (const char* sql : {"SELECT count(*) FROM details.puzzle_details",
                          "SELECT count(*) FROM catalog.puzzles JOIN details.puzzle_details USING (puzzle_id)"}) {
    SCOPED_TRACE(sql);
    std::optional<Error> e = failure([&] { step(*query.db, sql); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message(), "file is not a database [SQLite 26]");
    EXPECT_EQ(e->fields().get("path"), Value(details));
  }
}

TEST_F(RecoveryTest, ReattachingDropsTheCacheAndNeedsAnIdleConnection) {
  db_sql::DbSql query = q();
  Database& db = *query.db;
  step(db, "SELECT title FROM catalog.puzzles WHERE puzzle_id = 7");
  uint64_t before = generation(db);
  db_sql::detail::reattach_library(query);
  EXPECT_NE(generation(db), before);
  EXPECT_EQ(step(db, "SELECT title FROM catalog.puzzles WHERE puzzle_id = 7"), Row{Value("Seven")});

  // The rows are left unread, so the statement is still stepping and the connection is not idle.
  Rows running = steps(db, "SELECT puzzle_id FROM catalog.puzzles");
  std::optional<Error> e = failure([&] { db_sql::detail::reattach_library(query); });
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->code(), ErrorCode::kBadState);
  // Reading the rest ends that statement, which leaves the open transaction as the one cause of
  // the next refusal.
  running.all();
  e = failure([&] { write_transaction(db, [&] { db_sql::detail::reattach_library(query); }); });
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->code(), ErrorCode::kBadState);
}

TEST_F(RecoveryTest, WriteCountAndDataVersion) {
  db_sql::DbSql query = q();
  Database& db = *query.db;
  uint64_t writes = write_count(db);
  db_sql::settings_get(query, "k");
  step(db, "SELECT 1");
  EXPECT_EQ(write_count(db), writes) << "reads";
  db_sql::settings_set(query, "k", "a");
  EXPECT_EQ(write_count(db), writes + 1);
  step(db, "DELETE FROM settings WHERE key = 'nothing'");  // a write, though it changes no row
  EXPECT_EQ(write_count(db), writes + 2);

  int64_t version = data_version(db);
  db_sql::settings_set(query, "k", "b");
  EXPECT_EQ(data_version(db), version) << "its own commit";
  exec_on(state(), "INSERT OR REPLACE INTO settings VALUES ('k', 'other')");
  EXPECT_NE(data_version(db), version) << "another connection's commit";
}

}  // namespace
}  // namespace qz::db
