// The SQLite access layer: the statement cache, stepping, errors and dump.

#include "qz/db.h"

#include <gtest/gtest.h>

#include "testing/error_of.h"
#include "qz/error.h"
#include "storage/db_internal.h"

namespace qz::db {
namespace {

using testing::error_of;

class DbTest : public ::testing::Test {
 protected:
  // Each test gets its own database in memory. The ids are not given, so SQLite numbers the rows 1
  // to 3, and the NULLs in r and s let the tests tell an absent value from an absent row.
  void SetUp() override {
    db = open(":memory:");
    step(*db, "CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER CHECK (n >= 0), r REAL, s TEXT)");
    step(*db, "INSERT INTO t (n, r, s) VALUES (1, 1.5, 'a'), (2, NULL, 'b'), (3, 3.0, NULL)");
  }
  std::shared_ptr<Database> db;
};

TEST_F(DbTest, PristineUntilFirstStatement) {
  auto fresh = open(":memory:");
  EXPECT_TRUE(fresh->pristine());  // although the foreign-keys pragma ran
  step(*fresh, "SELECT 1");
  EXPECT_FALSE(fresh->pristine());
}

TEST_F(DbTest, ForeignKeysAreOn) {
  // SQLite normally leaves foreign keys off for a new connection, so the setting has to be made at
  // each open.
  EXPECT_EQ(step(*db, "PRAGMA foreign_keys")->at(0), Value(1));
}

TEST_F(DbTest, StepReturnsFirstRowAndResets) {
  const char* sql = "SELECT n, r, s FROM t ORDER BY n";
  // The query has three rows and step takes one. Without a reset after it, the second pass would
  // go on to the row with n = 2.
  for (int pass = 0; pass < 2; ++pass) {
    auto row = step(*db, sql);
    ASSERT_TRUE(row);
    EXPECT_EQ(*row, (Row{1, 1.5, "a"}));
  }
  size_t cached = detail::cached_statements(*db);
  EXPECT_EQ(*step(*db, "SELECT n, r, s FROM t WHERE n = ?1", {2}), (Row{2, Value(), "b"}));
  EXPECT_EQ(*step(*db, "SELECT n, r, s FROM t WHERE n = ?1", {3}), (Row{3, 3.0, Value()}));
  // Two calls with one text and different arguments add a single entry. Values written into the
  // text would add one for each.
  EXPECT_EQ(detail::cached_statements(*db), cached + 1);  // prepared once, rebound
  EXPECT_FALSE(step(*db, "SELECT n FROM t WHERE n = ?1", {99}));
}

// Booleans are bound as integers, and the text "1" is not turned into a number.
TEST_F(DbTest, BindingKinds) {
  struct Case {
    Value bound;
    Value read;
  } cases[] = {{true, 1}, {false, 0}, {Value(), Value()}, {7, 7}, {2.5, 2.5}, {"1", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bound.to_display());
    auto row = step(*db, "SELECT ?1, typeof(?1)", {c.bound});
    EXPECT_EQ(row->at(0), c.read);
  }
  // A repeated parameter number takes one value; absent values keep their place.
  EXPECT_EQ(*step(*db, "SELECT ?1 + ?1, ?2, ?3", {2, Value(), Value()}), (Row{4, Value(), Value()}));
  // Names in the record go without their prefix, so "a" fills :a and "b" fills @b.
  EXPECT_EQ(*step(*db, "SELECT :a, @b", Record{{"a", 1}, {"b", "x"}}), (Row{1, "x"}));
}

TEST_F(DbTest, Errors) {
  std::string prepare = error_of([&] { step(*db, "SELECT * FROM missing"); });
  // An error in preparing carries the SQL text after the message; the errors from running a
  // statement, below, do not.
  EXPECT_EQ(prepare, "no such table: missing [SQLite 1]:\nSELECT * FROM missing");
  // Nothing is cached for a text that failed to prepare.
  size_t cached = detail::cached_statements(*db);
  error_of([&] { step(*db, "SELECT * FROM missing"); });
  EXPECT_EQ(detail::cached_statements(*db), cached);

  const char* insert = "INSERT INTO t (n) VALUES (?1)";
  // 275 is SQLite's extended code: 19 for a constraint, plus 1 * 256 for the CHECK kind.
  EXPECT_EQ(error_of([&] { step(*db, insert, {-1}); }), "CHECK constraint failed: n >= 0 [SQLite 275]");
  step(*db, insert, {42});  // the same statement works again
  EXPECT_EQ(*step(*db, "SELECT count(*) FROM t WHERE n = 42"), (Row{1}));
  EXPECT_EQ(error_of([&] { step(*db, "SELECT ?1", {1, 2}); }), "too many arguments: 2 for 1 parameters");
  // The outer list is the argument list; the empty list inside it is the one argument, which has
  // no SQLite type.
  EXPECT_EQ(error_of([&] { step(*db, "SELECT ?1", List{Value(List{})}); }), "cannot bind a list to parameter 1");
}

TEST_F(DbTest, StepsIteratesAndResetsWhenAbandoned) {
  const char* sql = "SELECT n FROM t ORDER BY n";
  EXPECT_EQ(steps(*db, sql).all(), (std::vector<Row>{{1}, {2}, {3}}));
  {
    Rows rows = steps(*db, sql);
    EXPECT_EQ(*rows.next(), Row{1});
    // The same text while the iteration runs is refused, not restarted.
    EXPECT_EQ(error_of([&] { step(*db, sql); }), std::string("statement already in use: ") + sql);
  }
  // Abandoned above: the statement was reset and starts from the first row.
  EXPECT_EQ(*step(*db, sql), Row{1});
  // In SQLite 1 / 0 is NULL and no error, so only abs fails: the lowest 64-bit integer has no
  // positive counterpart. It is written as a subtraction because the literal 9223372036854775808
  // is too large for an integer and would be read as a real. The error comes from next(), not from
  // steps().
  Rows failing = steps(*db, "SELECT 1 / 0, abs(-9223372036854775807 - 1)");
  EXPECT_EQ(error_of([&] { failing.next(); }), "integer overflow [SQLite 1]");
}

TEST_F(DbTest, Dump) {
  EXPECT_EQ(dump(*db, "t"), "id, n, r, s\n1, 1, 1.5, a\n2, 2, NULL, b\n3, 3, 3.0, NULL");
  // The table's name is e"q. The calls to dump pass it plain, so dump has to do the quoting
  // itself.
  step(*db, "CREATE TABLE \"e\"\"q\" (x)");
  EXPECT_EQ(dump(*db, "e\"q", "main"), "x");
  EXPECT_FALSE(dump(*db, "missing"));
  EXPECT_FALSE(dump(*db, "t", "nowhere"));
}

TEST_F(DbTest, FreeClosesOnce) {
  // The iteration is still open when the database is freed. Its next() must then report the closed
  // database and not step a statement that is gone.
  Rows rows = steps(*db, "SELECT n FROM t");
  EXPECT_EQ(free(*db), std::optional<bool>(true));
  EXPECT_EQ(free(*db), std::nullopt);
  EXPECT_FALSE(db->is_open());
  EXPECT_EQ(detail::cached_statements(*db), 0u);
  EXPECT_EQ(error_of([&] { rows.next(); }), "database is closed");
  EXPECT_EQ(error_of([&] { step(*db, "SELECT 1"); }), "database is closed");
}

TEST(Db, OpenFailureCarriesSqliteMessage) {
  // Code 14 is SQLite's "cannot open": it creates a missing file but not the folders above it.
  EXPECT_NE(error_of([] { open("/nonexistent-dir/x/y.sqlite"); }).find("[SQLite 14]"), std::string::npos);
}

}  // namespace
}  // namespace qz::db
