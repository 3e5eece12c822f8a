// The reads of a request in one read transaction: one moment of the file,
// never upgraded to a write, left alone outside a request.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "qz/db.h"
#include "storage/db_internal.h"

namespace qz::db {
namespace {

class RequestReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("qz-request-read-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    path = (dir / "state.sqlite").string();
    db = open(path);
    other = open(path);
    step(*db, "CREATE TABLE t (n INTEGER PRIMARY KEY, v INTEGER)");
    step(*db, "INSERT INTO t VALUES (1, 10)");
  }
  void TearDown() override {
    db.reset();
    other.reset();
    std::filesystem::remove_all(dir);
  }
  Value read() { return step(*db, "SELECT v FROM t WHERE n = 1")->at(0); }

  std::filesystem::path dir;
  std::string path;
  std::shared_ptr<Database> db, other;
};

// Another process's write waits for the request's reads to end (the busy
// timeout), and the request sees the file as it was when it began reading.
TEST_F(RequestReadTest, TheReadsOfARequestSeeOneMoment) {
  std::thread writer;
  {
    RequestScope request;
    EXPECT_EQ(read(), Value(10));
    const int64_t version = data_version(*db);
    writer = std::thread([&] { step(*other, "UPDATE t SET v = 20 WHERE n = 1"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(read(), Value(10)) << "the second read of the request";
    EXPECT_EQ(data_version(*db), version);
  }
  writer.join();
  EXPECT_EQ(read(), Value(20)) << "the next request";
}

TEST_F(RequestReadTest, AWriteEndsTheRead) {
  RequestScope request;
  EXPECT_EQ(read(), Value(10));
  write_transaction(*db, [&] { step(*db, "UPDATE t SET v = v + 1 WHERE n = 1"); });
  EXPECT_EQ(read(), Value(11));
  step(*db, "UPDATE t SET v = v + 1 WHERE n = 1");  // a write outside a transaction too
  EXPECT_EQ(read(), Value(12));
}

// Another process holds the write lock for a moment while the request has
// read: the request's write waits for it (the busy timeout) instead of
// failing at once, as an upgraded read transaction would.
TEST_F(RequestReadTest, AWriteWaitsForAnotherWriterRatherThanFailing) {
  RequestScope request;
  EXPECT_EQ(read(), Value(10));
  std::promise<void> locked;
  std::thread writer([&] {
    auto conn = open(path);
    write_transaction(*conn, [&] {
      step(*conn, "UPDATE t SET v = 20 WHERE n = 1");
      locked.set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
  });
  locked.get_future().wait();
  EXPECT_NO_THROW(write_transaction(*db, [&] { step(*db, "UPDATE t SET v = v + 1 WHERE n = 1"); }));
  writer.join();
  EXPECT_EQ(read(), Value(21));
}

// A write transaction after the request's reads still takes the write lock
// before its own reads (BEGIN IMMEDIATE, not a savepoint in the read
// transaction): another process that starts writing meanwhile waits for
// it, rather than the read-then-write meeting that writer's lock and
// failing at once.
TEST_F(RequestReadTest, AWriteTransactionTakesTheWriteLockFirst) {
  RequestScope request;
  EXPECT_EQ(read(), Value(10));
  std::jthread writer;  // joined however the write ends
  EXPECT_NO_THROW(write_transaction(*db, [&] {
    const Value v = read();
    writer = std::jthread([&] {
      auto conn = open(path);
      write_transaction(*conn, [&] { step(*conn, "UPDATE t SET v = v * 2 WHERE n = 1"); });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    step(*db, "UPDATE t SET v = ?1 WHERE n = 1", {v.as_int() + 1});
  }));
  writer.join();
  EXPECT_EQ(read(), Value(22));
}

TEST_F(RequestReadTest, ACallersOwnTransactionIsLeftAlone) {
  RequestScope request;
  step(*db, "BEGIN");
  EXPECT_EQ(read(), Value(10));
  step(*db, "COMMIT");  // no "cannot commit - no transaction is active": the read did not take it over
  EXPECT_EQ(read(), Value(10));
}

TEST(IsPlainRead, OnlyQueriesRunInTheRequestsRead) {
  const struct {
    const char* sql;
    bool writes, plain;
  } cases[] = {
      {"SELECT 1", false, true},
      {"  select v FROM t", false, true},
      {"WITH x AS (SELECT 1) SELECT * FROM x", false, true},
      {"WITH x AS (SELECT 1) INSERT INTO t SELECT * FROM x", true, false},
      {"PRAGMA main.data_version", false, true},
      {"PRAGMA foreign_keys = ON", false, false},
      {"BEGIN", false, false},
      {"ATTACH ?1 AS catalog", false, false},
      {"SELECTED", false, false},
  };
  for (const auto& c : cases) EXPECT_EQ(detail::is_plain_read(c.sql, c.writes), c.plain) << c.sql;
}

}  // namespace
}  // namespace qz::db
