// Progress written while another connection to the state file holds its
// write lock, as when an app and its widget share the file: the core waits
// for the lock instead of failing, and reads what the other wrote before it
// merges its own keys.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "qz/db.h"
#include "qz/db_sql.h"
#include "qz/scaffold.h"
#include "testing/fixture.h"

namespace qz::scaffold {
namespace {

using qz::testing::File;
using qz::testing::Library;
using qz::testing::Progress;

// Another process's connection: it takes the write lock, runs `sql` and
// keeps the transaction open until commit().
class OtherWriter {
 public:
  OtherWriter(const std::string& path, const char* sql) {
    sqlite3_open(path.c_str(), &db_);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }
  ~OtherWriter() { sqlite3_close(db_); }
  void commit() { EXPECT_EQ(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK); }

 private:
  sqlite3* db_ = nullptr;
};

// Runs `work` on a thread while `other` holds the lock, then commits
// `other` after a moment and waits for `work`. Returns work's error text,
// or "" when it succeeded.
template <typename Work>
std::string run_while_locked(OtherWriter& other, Work work) {
  std::string error;
  std::thread worker([&] {
    try {
      work();
    } catch (const std::exception& e) {
      error = e.what();
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  other.commit();
  worker.join();
  return error;
}

TEST(ProgressConcurrency, ASecondConnectionWaitsForTheLockInsteadOfFailing) {
  Library lib("quib");
  lib.add_puzzle({.id = 8});
  lib.query();  // the state tables exist
  std::string path = lib.path(File::state);
  OtherWriter app(path, "INSERT INTO settings (key, value) VALUES ('theme', 'dark')");
  // The widget opens the file while the app writes: the setup and a write.
  std::string error = run_while_locked(app, [&] {
    auto widget = db::open(path);
    update_puzzle(widget, 8, List{"time-taken", 5.0});
  });
  EXPECT_EQ(error, "");
  EXPECT_EQ(lib.progress_row(8)->at(1), Value(5.0));
}

TEST(ProgressConcurrency, AMergeReadsTheRowOnlyOnceItHoldsTheLock) {
  Library lib("quib");
  lib.add_puzzle({.id = 8});
  lib.add_progress({.puzzle_id = 8, .time_taken = 110.0, .hints_taken = 0});
  std::string path = lib.path(File::state);
  auto widget = db::open(path);
  db_sql::open(widget);  // set up before the other takes the lock
  OtherWriter app(path, "UPDATE puzzle_states SET time_taken = 300.0 WHERE puzzle_id = 8");
  std::string error = run_while_locked(app, [&] { update_puzzle(widget, 8, List{"hints-taken", 2}); });
  EXPECT_EQ(error, "");
  auto row = lib.progress_row(8);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->at(1), Value(300.0)) << "the other connection's time-taken was lost";
  EXPECT_EQ(row->at(2), Value(2));
}

}  // namespace
}  // namespace qz::scaffold
