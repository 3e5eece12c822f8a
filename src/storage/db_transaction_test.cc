// write_transaction: commit, rollback, nesting, and the write lock it takes
// before the caller reads.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/error_of.h"
#include "qz/db.h"
#include "qz/error.h"

namespace qz::db {
namespace {

using testing::error_of;

class WriteTransactionTest : public ::testing::Test {
 protected:
  // The database is a file, not ":memory:", because the lock test needs a second connection to the
  // same data.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("qz-transaction-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    path = (dir / "state.sqlite").string();
    db = open(path);
    step(*db, "CREATE TABLE t (n INTEGER PRIMARY KEY)");
  }
  void TearDown() override {
    // The fixture outlives TearDown, so its connection is let go here, before the folder is
    // removed.
    db.reset();
    std::filesystem::remove_all(dir);
  }

  std::vector<int64_t> numbers() {
    std::vector<int64_t> out;
    for (const Row& row : steps(*db, "SELECT n FROM t ORDER BY n").all()) out.push_back(row[0].as_int());
    return out;
  }
  void insert(int64_t n) { step(*db, "INSERT INTO t (n) VALUES (?1)", {n}); }
  // SQLite switches autocommit off from BEGIN until COMMIT or ROLLBACK, so 0 means that a
  // transaction is open.
  bool in_transaction() { return sqlite3_get_autocommit(db->connection()) == 0; }

  std::filesystem::path dir;
  std::string path;
  std::shared_ptr<Database> db;
};

TEST_F(WriteTransactionTest, CommitsAndReturnsWhatFnReturns) {
  int result = write_transaction(*db, [&] {
    insert(1);
    EXPECT_TRUE(in_transaction());
    return 7;
  });
  EXPECT_EQ(result, 7);
  EXPECT_FALSE(in_transaction());
  EXPECT_EQ(numbers(), std::vector<int64_t>{1});
}

TEST_F(WriteTransactionTest, AnExceptionRollsBackAndPropagates) {
  // Only the first 24 characters are compared, which is the length of the expected text; the
  // column and the code that follow are left out.
  EXPECT_EQ(error_of([&] {
              write_transaction(*db, [&] {
                insert(1);
                insert(1);  // UNIQUE constraint
              });
            }).substr(0, 24),
            "UNIQUE constraint failed");
  EXPECT_FALSE(in_transaction());
  // The first insert had succeeded, so an empty table shows that it was undone too.
  EXPECT_TRUE(numbers().empty());
}

TEST_F(WriteTransactionTest, NestedCallsUseSavepoints) {
  // In the second case ROLLBACK TO undoes only the 2, and the outer transaction keeps 1 and 3. In
  // the third, releasing the inner savepoint commits nothing by itself: the 2 joins the outer
  // transaction and is lost with it.
  struct Case {
    const char* name;
    bool inner_fails;
    bool outer_fails;
    std::vector<int64_t> kept;
  } cases[] = {
      {"both succeed", false, false, {1, 2, 3}},
      {"inner fails, outer goes on", true, false, {1, 3}},
      {"outer fails after inner released", false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    step(*db, "DELETE FROM t");
    try {
      write_transaction(*db, [&] {
        insert(1);
        // The inner error has to be caught inside the outer body; if it left that body, the outer
        // transaction would roll back as well.
        try {
          write_transaction(*db, [&] {
            insert(2);
            if (c.inner_fails) throw Error("inner");
          });
        } catch (const Error&) {
        }
        // The inner call, whether it released or rolled back, must leave the outer transaction
        // open.
        EXPECT_TRUE(in_transaction());
        insert(3);
        if (c.outer_fails) throw Error("outer");
      });
    } catch (const Error&) {
    }
    EXPECT_FALSE(in_transaction());
    EXPECT_EQ(numbers(), c.kept);
  }
}

TEST_F(WriteTransactionTest, TakesTheWriteLockBeforeFnRuns) {
  sqlite3* other = nullptr;
  // A plain connection has no busy timeout, so its BEGIN fails at once instead of waiting for a
  // lock that this same thread holds.
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  int other_rc = SQLITE_OK;
  // With a plain BEGIN no lock would be taken until the first write, and the other connection's
  // BEGIN IMMEDIATE would succeed.
  write_transaction(*db, [&] {
    // Nothing written yet, and still no other connection may start a write.
    other_rc = sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  });
  sqlite3_close(other);
  EXPECT_EQ(other_rc, SQLITE_BUSY);
}

// begin_write tests for a closed database before anything else, so the body must not run even
// once.
TEST_F(WriteTransactionTest, AClosedDatabaseFailsBeforeFnRuns) {
  free(*db);
  bool ran = false;
  EXPECT_EQ(error_of([&] { write_transaction(*db, [&] { ran = true; }); }), "database is closed");
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace qz::db
