// The list index: the catalog order of a list, kept in a file when it can
// be, in memory when it cannot, and made again when its file is not its own.

#include "storage/list_index.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "qz/db_sql.h"
#include "storage/list_sql.h"
#include "testing/fixture.h"

namespace qz::list_index {
namespace {

namespace fs = std::filesystem;
using testing::File;
using testing::Library;

class ListIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forget_all();
    lib_.add_publisher({.id = 1});
    lib_.add_volume_set({.id = 1});
    lib_.add_volume({.id = 1});
    lib_.add_volume({.id = 2, .language = "es"});
    // Ties in difficulty and position; volume 2 comes after volume 1.
    const int64_t rows[][4] = {{7, 2, 1, 2}, {3, 1, 2, 1}, {5, 1, 1, 2}, {9, 2, 1, 1}, {4, 1, 1, 1}};
    for (const auto& r : rows) lib_.add_puzzle({.id = r[0], .volume_id = r[1], .position = r[2], .difficulty = r[3]});
    q_ = lib_.query();
  }
  void TearDown() override { forget_all(); }

  std::shared_ptr<const Index> open_now() {
    std::optional<Stamp> stamp = catalog_stamp(*q_.db);
    EXPECT_TRUE(stamp);
    return open(q_, which_, *stamp);
  }
  // The index's ids in rank order, and its groups as key: total.
  static std::string listing(const Index& idx) {
    std::string out;
    for (const Group& g : idx.groups()) {
      out += g.key.to_display() + ":";
      for (uint32_t r = g.start; r < g.start + g.total; ++r) out += " " + std::to_string(idx.id_at(r));
      out += "; ";
    }
    return out;
  }
  std::string folder() const { return lib_.path(File::state) + "-derived"; }

  Library lib_{"quib"};
  db_sql::DbSql q_;
  WhichList which_{Query::quib_by_difficulty, Value("%")};
};

TEST_F(ListIndexTest, HoldsTheCatalogOrderOfTheList) {
  std::shared_ptr<const Index> idx = open_now();
  ASSERT_TRUE(idx->indexable());
  // By difficulty, then volume, position and id: the whole list without progress.
  EXPECT_EQ(listing(*idx), "1: 4 3 9; 2: 5 7; ");
  EXPECT_EQ(idx->rank_of(3), std::optional<uint32_t>(1));
  EXPECT_EQ(idx->rank_of(8), std::nullopt);
  std::vector<std::optional<uint32_t>> ranks;
  const int64_t ids[] = {3, 4, 8, 9};
  idx->ranks_of(ids, ranks);
  EXPECT_EQ(ranks, (std::vector<std::optional<uint32_t>>{1, 0, std::nullopt, 2}));
  EXPECT_EQ(idx->group_of(2), 0u);
  EXPECT_EQ(idx->group_of(3), 1u);
}

// Where the index comes from at the next launch (a new process), after what
// happened to its folder.
TEST_F(ListIndexTest, AFileThatIsNotItsOwnIsMadeAgain) {
  const struct {
    const char* what;
    std::function<void(const std::string& file)> meanwhile;
    bool from_file;
  } cases[] = {
      {"nothing: it is read from its file", [](const std::string&) {}, true},
      {"the file deleted", [](const std::string& f) { fs::remove(f); }, false},
      {"the file cut short", [](const std::string& f) { fs::resize_file(f, fs::file_size(f) / 2); }, false},
      {"the file of another format or catalog",
       [](const std::string& f) { std::ofstream(f, std::ios::binary | std::ios::trunc) << "qz-list\n0000"; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open_now();
    std::string file;
    for (const auto& e : fs::directory_iterator(folder()))
      if (e.path().extension() == ".list") file = e.path().string();
    ASSERT_FALSE(file.empty());
    c.meanwhile(file);
    forget_all();
    std::shared_ptr<const Index> idx = open_now();
    EXPECT_EQ(idx->from_file(), c.from_file);
    EXPECT_EQ(listing(*idx), "1: 4 3 9; 2: 5 7; ");
    forget_all();
  }
}

// Where no folder can be made beside the state file, the index lives in
// memory and answers the same.
TEST_F(ListIndexTest, WithoutAFolderItLivesInMemory) {
  fs::remove_all(folder());
  std::ofstream(folder()) << "not a folder";
  std::shared_ptr<const Index> idx = open_now();
  EXPECT_FALSE(idx->from_file());
  EXPECT_EQ(listing(*idx), "1: 4 3 9; 2: 5 7; ");
  EXPECT_TRUE(fs::is_regular_file(folder()));
}

// A catalog changed on disk has another stamp, and so another index.
TEST_F(ListIndexTest, ACatalogChangedOnDiskHasAnotherStamp) {
  const Stamp before = *catalog_stamp(*q_.db);
  lib_.add_puzzle({.id = 11, .volume_id = 1, .position = 3, .difficulty = 1});
  const Stamp after = *catalog_stamp(*q_.db);
  EXPECT_FALSE(before == after);
  EXPECT_EQ(listing(*open(q_, which_, after)), "1: 4 3 11 9; 2: 5 7; ");
}

// Ids beyond 32 bits are kept in 64.
TEST_F(ListIndexTest, WideIds) {
  lib_.add_puzzle({.id = 5'000'000'001, .volume_id = 1, .position = 9, .difficulty = 2});
  std::shared_ptr<const Index> idx = open_now();
  EXPECT_EQ(listing(*idx), "1: 4 3 9; 2: 5 5000000001 7; ");
  EXPECT_EQ(idx->rank_of(5'000'000'001), std::optional<uint32_t>(4));
}

}  // namespace
}  // namespace qz::list_index
