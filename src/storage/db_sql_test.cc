// The query layer's setup: attaching, table creation, migrations and the two
// award passes; and the settings store.

#include "qz/db_sql.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "testing/scoped_env.h"
#include "qz/error.h"
#include "storage/db_internal.h"
#include "storage/db_sql_internal.h"

namespace qz::db_sql {
namespace {

namespace fs = std::filesystem;

// A library directory with a one-table catalog and an empty details file,
// and the environment pointing at it.
class SetupTest : public ::testing::Test {
 protected:
  // The folder name joins the process id and the test's name, so tests running at the same time in
  // several processes do not share files.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("qz-setup-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed run never reaches TearDown, and its process id can come up again. Leftovers must
    // go, since make_db would add to an old file and its CREATE TABLE would fail.
    fs::remove_all(dir);
    fs::create_directories(dir);
    env.set("QZ_APP", "quib");
    env.set("QZ_APP_VARIANT", std::nullopt);
    env.set("QZ_CATALOG", std::nullopt);
    env.set("QZ_STATE", std::nullopt);
    // The variables must be set before open(), because the attach steps work out the library paths
    // at the moment they run.
    env.set("QZ_LIB", dir.string());
    env.set("QZ_HOME", dir.string());
    // The three expert times give the award passes their cases: one that a time of 100 just meets,
    // one that it misses by 1, and a puzzle with none.
    make_db(dir / "db-quib-catalog.sqlite",
            "CREATE TABLE puzzles (puzzle_id INTEGER PRIMARY KEY, expert_time REAL);"
            "INSERT INTO puzzles VALUES (1, 100), (2, 99), (3, NULL);");
    make_db(dir / "db-quib-details.sqlite", "CREATE TABLE puzzle_details (puzzle_id INTEGER PRIMARY KEY);");
  }
  // The databases are locals of the test bodies and are gone by now, so nothing holds the files
  // when the folder is removed.
  void TearDown() override {
    env.clear();
    fs::remove_all(dir);
  }

  // Works on a plain SQLite connection, so the query layer's setup does not run on the file. A
  // missing file is created; on an existing one the SQL adds to what is there. A failed ASSERT
  // leaves only this function, and the test itself goes on.
  static void make_db(const fs::path& path, const char* sql) {
    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &conn), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(conn, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(conn);
    sqlite3_close(conn);
  }

  // Opens the state file without the query layer's setup, which only open() in this namespace
  // adds. A second call gives another database object on the same file.
  std::shared_ptr<db::Database> state() { return db::open((dir / "Database.sqlite").string()); }

  fs::path dir;
  testing::ScopedEnvironment env;
};

std::vector<db::Row> rows(const DbSql& q, const char* sql) { return db::steps(*q.db, sql).all(); }

TEST_F(SetupTest, NewStateDatabase) {
  DbSql q = open(state());
  EXPECT_TRUE(db::detail::db_sql_initialized(*q.db));
  // Ordering by seq shows the order of attaching: set_up attaches the catalog before the details.
  EXPECT_EQ(rows(q, "SELECT name FROM pragma_database_list ORDER BY seq"),
            (std::vector<db::Row>{{"main"}, {"catalog"}, {"details"}}));
  // The INSERT statements below name no columns, so they depend on this order as well.
  EXPECT_EQ(rows(q, "SELECT name FROM pragma_table_info('puzzle_states') ORDER BY cid"),
            (std::vector<db::Row>{{"puzzle_id"}, {"last_modified_at"}, {"time_taken"}, {"hints_taken"},
                                  {"details"}, {"award"}, {"is_hidden"}}));
  // Each refused row breaks exactly one CHECK, and the ids all differ, so a row that gets in
  // points to the one rule that was lost. Row 5, for example, has an award and no details, which
  // is allowed, and fails only because it is also hidden.
  struct Case {
    const char* insert;
    bool ok;
  } cases[] = {
      {"INSERT INTO puzzle_states VALUES (1, 0, 0, 0, '[]', NULL, 0)", true},
      {"INSERT INTO puzzle_states VALUES (2, 0, 0, 0, NULL, 1, 0)", true},
      {"INSERT INTO puzzle_states VALUES (3, 0, 0, 0, '[]', 1, 0)", false},   // both
      {"INSERT INTO puzzle_states VALUES (4, 0, 0, 0, NULL, NULL, 0)", false},  // neither
      {"INSERT INTO puzzle_states VALUES (5, 0, 0, 0, NULL, 1, 1)", false},   // hidden with award
      {"INSERT INTO puzzle_states VALUES (6, -1, 0, 0, '[]', NULL, 0)", false},
      {"INSERT INTO puzzle_states VALUES (7, 0, 0, 0, '', NULL, 0)", false},
      {"INSERT INTO puzzle_states VALUES (8, 0, 0, 0, NULL, 3, 0)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.insert);
    bool ok = true;
    try {
      db::step(*q.db, c.insert);
    } catch (const Error&) {
      ok = false;
    }
    EXPECT_EQ(ok, c.ok);
  }
  // An empty table dumps as its header line alone, so this shows both that settings_create ran and
  // that it stored nothing.
  EXPECT_EQ(db::dump(*q.db, "settings"), "key, value");
}

// The mark that setup is done belongs to the database object, not to the file. The same object
// skips the setup, while a new object on the same file goes through every step and finds the work
// done.
TEST_F(SetupTest, RunsOncePerDatabaseObject) {
  auto database = state();
  open(database);
  int statements = 0;
  // The trace is installed after the first open(), so it counts only what the second one runs.
  // Zero means that open() returned at its initialized check, before even a test for an attached
  // schema.
  sqlite3_trace_v2(
      database->connection(), SQLITE_TRACE_STMT,
      [](unsigned, void* count, void*, void*) {
        ++*static_cast<int*>(count);
        return 0;
      },
      &statements);
  open(database);
  EXPECT_EQ(statements, 0);
  // A second object on the same file sets itself up again.
  auto other = state();
  open(other);
  EXPECT_TRUE(db::detail::db_sql_initialized(*other));
}

// Left unencoded in the URI, the "?" would start the query part and the "#" a fragment, and SQLite
// would look for a shorter path. The quote does no harm because the URI is bound to ATTACH as a
// parameter.
TEST_F(SetupTest, ReadOnlyAttachesWithAwkwardPaths) {
  fs::path odd = dir / "it's a ?#% dir";
  fs::create_directories(odd);
  fs::copy_file(dir / "db-quib-catalog.sqlite", odd / "db-quib-catalog.sqlite");
  fs::copy_file(dir / "db-quib-details.sqlite", odd / "db-quib-details.sqlite");
  env.set("QZ_LIB", odd.string());
  DbSql q = open(state());
  // SQLite reports the decoded path, so equality shows that the encoding came back to the very
  // file that was meant.
  EXPECT_EQ(rows(q, "SELECT file FROM pragma_database_list WHERE name = 'catalog'"),
            (std::vector<db::Row>{{(odd / "db-quib-catalog.sqlite").string()}}));
  // The refusal comes from "?mode=ro" in the URI; the file's own permissions would allow the
  // write.
  EXPECT_THROW(db::step(*q.db, "INSERT INTO catalog.puzzles VALUES (9, 1)"), Error);
}

TEST_F(SetupTest, MissingDetailsFileFailsAndCreatesNothing) {
  fs::remove(dir / "db-quib-details.sqlite");
  auto database = state();
  EXPECT_THROW(open(database), Error);
  // set_up sets the mark as its last step, so a failure at any attach leaves it unset and the next
  // open() tries again.
  EXPECT_FALSE(db::detail::db_sql_initialized(*database));
  // A plain ATTACH would create a missing file as an empty database, and the setup would then go
  // on with no details; "mode=ro" turns that into an error.
  EXPECT_FALSE(fs::exists(dir / "db-quib-details.sqlite"));
  // Once the file is there, the next open runs the setup from the start.
  make_db(dir / "db-quib-details.sqlite", "CREATE TABLE puzzle_details (puzzle_id INTEGER PRIMARY KEY);");
  open(database);
  EXPECT_TRUE(db::detail::db_sql_initialized(*database));
}

TEST_F(SetupTest, DetailsSecretNeverShowsInErrors) {
  auto database = state();
  // The DbSql is built by hand, without open(), so that attach_details can be called directly with
  // a secret chosen here instead of the build's.
  DbSql q{database};
  fs::remove(dir / "db-quib-details.sqlite");
  std::string message;
  try {
    detail::attach_details(q, "key", "s3cr3t");
  } catch (const Error& e) {
    message = e.what();
  }
  // The part of the URI before the secret must survive: "...sqlite?mode=ro&key=s3cr3t" is cut to
  // "...sqlite?mode=ro". This check also fails if nothing was thrown, where the next one alone
  // would pass on an empty message.
  EXPECT_NE(message.find("db-quib-details.sqlite?mode=ro"), std::string::npos) << message;
  EXPECT_EQ(message.find("s3cr3t"), std::string::npos) << message;
}

// CREATE TABLE IF NOT EXISTS leaves the old table as it is, so the migrations alone must add
// is_hidden, drop is_solved and rename moves. The result has the same columns in the same order as
// a new table.
TEST_F(SetupTest, MigratesOldShapeKeepingRows) {
  make_db(dir / "Database.sqlite",
          "CREATE TABLE puzzle_states (puzzle_id INTEGER PRIMARY KEY NOT NULL, last_modified_at DATETIME NOT NULL,"
          " time_taken REAL NOT NULL, hints_taken INTEGER NOT NULL, moves TEXT, award INTEGER,"
          " is_solved INTEGER NOT NULL DEFAULT 0);"
          "INSERT INTO puzzle_states VALUES (1, 10, 5, 0, '[1]', NULL, 0), (2, 20, 6, 1, NULL, 0, 1);");
  DbSql q = open(state());
  EXPECT_EQ(rows(q, "SELECT name FROM pragma_table_info('puzzle_states') ORDER BY cid"),
            (std::vector<db::Row>{{"puzzle_id"}, {"last_modified_at"}, {"time_taken"}, {"hints_taken"},
                                  {"details"}, {"award"}, {"is_hidden"}}));
  // Row 2 keeps its award of 0 although its time of 6 is under the expert time of 99, so the award
  // passes leave it alone too.
  EXPECT_EQ(rows(q, "SELECT puzzle_id, details, award, is_hidden FROM puzzle_states ORDER BY 1"),
            (std::vector<db::Row>{{1, "[1]", Value(), 0}, {2, Value(), 0, 0}}));
  // The CHECK that came with the added column is in force. Award 0 is still an award, since the
  // rule tests for NULL, so row 2 cannot be hidden.
  EXPECT_THROW(db::step(*q.db, "UPDATE puzzle_states SET is_hidden = 1 WHERE puzzle_id = 2"), Error);
}

// A time equal to the expert time is good enough: 100 against 100 gains the award, 100 against 99
// does not. Only that gain moves last_modified_at.
TEST_F(SetupTest, AwardPassesFollowTheCatalog) {
  make_db(dir / "Database.sqlite",
          "CREATE TABLE puzzle_states (puzzle_id INTEGER PRIMARY KEY NOT NULL, last_modified_at DATETIME NOT NULL,"
          " time_taken REAL NOT NULL, hints_taken INTEGER NOT NULL, details TEXT, award INTEGER,"
          " is_hidden INTEGER NOT NULL DEFAULT 0);"
          "INSERT INTO puzzle_states VALUES"
          " (1, 50, 100, 0, NULL, 1, 0),"   // expert time 100: becomes expert, stamp + 1
          " (2, 50, 100, 0, NULL, 1, 0),"   // expert time 99: stays
          " (3, 50, 1, 0, NULL, 2, 0),"     // no expert time: falls back, stamp kept
          " (4, 50, 1, 0, NULL, 2, 0),"     // not in the catalog: falls back
          " (5, 50, 1, 0, NULL, 1, 0),"     // not in the catalog: left alone
          " (6, 50, 1, 0, '[]', NULL, 0);");
  env.set("QZ_CATALOG", (dir / "db-quib-catalog.sqlite").string());
  // Adds to the catalog that SetUp made. Puzzle 6 now has an expert time that its time of 1 would
  // beat, yet its award must stay NULL because the row still holds details.
  make_db(dir / "db-quib-catalog.sqlite", "INSERT INTO puzzles VALUES (6, 100);");
  DbSql q = open(state());
  std::vector<db::Row> expected = {{1, 2, 51}, {2, 1, 50}, {3, 1, 50}, {4, 1, 50}, {5, 1, 50}, {6, Value(), 50}};
  EXPECT_EQ(rows(q, "SELECT puzzle_id, award, last_modified_at FROM puzzle_states ORDER BY 1"), expected);
  // A second setup, on another object, changes nothing more.
  open(state());
  // Had the first pass touched puzzle 1 again, its stamp would now read 52.
  EXPECT_EQ(rows(q, "SELECT puzzle_id, award, last_modified_at FROM puzzle_states ORDER BY 1"), expected);
}

TEST_F(SetupTest, Settings) {
  DbSql q = open(state());
  settings_set(q, "atrium-tab", 2);
  EXPECT_EQ(settings_get(q, "atrium-tab"), Value(2));
  settings_set(q, "atrium-tab", 3);
  EXPECT_EQ(rows(q, "SELECT key, value FROM settings"), (std::vector<db::Row>{{"atrium-tab", 3}}));
  // A null value removes the key; the column is NOT NULL and could not hold it. Reading a missing
  // key gives null as well.
  settings_set(q, "atrium-tab", Value());
  EXPECT_EQ(settings_get(q, "atrium-tab"), Value());
  settings_set(q, "never-set", Value());  // removing a missing key is fine

  // The value column has no declared type, so SQLite converts nothing: the text "1" and the number
  // 1 stay apart. SQLite has no boolean, so true is read back as 1.
  struct Case {
    Value stored, read;
  } cases[] = {{true, 1}, {1, 1}, {"1", "1"}, {2.5, 2.5}, {"hide-on-launch", "hide-on-launch"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.to_display());
    settings_set(q, "k", c.stored);
    EXPECT_EQ(settings_get(q, "k"), c.read);
  }
}

// Slashes stay plain in the path. In the secret, "&" and "=" are encoded, since a bare "&" would
// end the value and start another parameter. Without a secret no parameter is added.
TEST(ReadOnlyUri, EncodesEverythingButPlainCharacters) {
  EXPECT_EQ(read_only_uri("/a b/it's?#%.db"), "file:/a%20b/it%27s%3F%23%25.db?mode=ro");
  EXPECT_EQ(read_only_uri("/d.db", "key", "s&e=c"), "file:/d.db?mode=ro&key=s%26e%3Dc");
}

}  // namespace
}  // namespace qz::db_sql
