// db::open: what the connection is set to, and how the path is read.

#include <sqlite3.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/error_of.h"
#include "qz/db.h"

namespace qz::db {
namespace {

using testing::error_of;

// A fresh directory that is the working directory for the test's length,
// so that relative paths land in it.
class OpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir = std::filesystem::current_path();
    dir = std::filesystem::temp_directory_path() /
          ("qz-open-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir);
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path old_dir;
  std::filesystem::path dir;
};

TEST_F(OpenTest, ThePathIsAPlainFileNameWhateverItsText) {
  const char* cases[] = {
      "file:x?mode=memory",   // taken as a URI, this kept nothing
      "file:y.sqlite",
      "file:z?mode=ro",
      "a%20b?c#d.sqlite",
      "sub/file:w?vfs=none",
  };
  std::filesystem::create_directories(dir / "sub");
  for (const char* path : cases) {
    SCOPED_TRACE(path);
    {
      auto db = open(path);
      step(*db, "CREATE TABLE t (n)");
      step(*db, "INSERT INTO t VALUES (42)");
    }
    EXPECT_TRUE(std::filesystem::exists(dir / path));
    auto again = open((dir / path).string());  // the same file, by its absolute name
    EXPECT_EQ(step(*again, "SELECT n FROM t"), Row{Value(42)});
  }
}

TEST_F(OpenTest, MemoryAndNulPaths) {
  auto memory = open(":memory:");
  EXPECT_EQ(step(*memory, "SELECT file FROM pragma_database_list WHERE name = 'main'"), Row{Value("")});
  EXPECT_FALSE(std::filesystem::exists(dir / ":memory:"));
  EXPECT_EQ(error_of([] { open(std::string("a\0b", 3)); }), "database path contains a NUL byte");
}

TEST_F(OpenTest, CommitsAreDurableInTheStoredFormat) {
  // A file that another program left in write-ahead-log mode goes back to
  // the rollback journal that every stored file has.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open("state.sqlite", &other), SQLITE_OK);
  sqlite3_exec(other, "PRAGMA journal_mode = WAL; CREATE TABLE t (n)", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  auto db = open("state.sqlite");
  EXPECT_EQ(step(*db, "PRAGMA main.journal_mode"), Row{Value("delete")});
  EXPECT_EQ(step(*db, "PRAGMA main.synchronous"), Row{Value(3)});  // EXTRA
  free(*db);

  std::ifstream file("state.sqlite", std::ios::binary);
  char header[20] = {};
  file.read(header, sizeof header);
  EXPECT_EQ(header[18], 1) << "file format write version";
  EXPECT_EQ(header[19], 1) << "file format read version";
}

}  // namespace
}  // namespace qz::db
