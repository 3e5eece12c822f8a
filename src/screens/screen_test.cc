// What every screen model shares: zen mode and the puzzle check.

#include "qz/screen.h"

#include <gtest/gtest.h>

#include "qz/db_sql.h"
#include "testing/error_of.h"
#include "testing/fixture.h"

namespace qz {
namespace {

TEST(ScreenHelpers, ZenAndThePuzzleCheck) {
  testing::Library lib("quib");
  db_sql::DbSql q = lib.query();
  EXPECT_FALSE(screen::zen(q));
  db_sql::settings_set(q, "zen", "yes");  // any stored value means zen
  EXPECT_TRUE(screen::zen(q));
  EXPECT_EQ(screen::require_puzzle(7), 7);
  EXPECT_EQ(testing::error_of([] { screen::require_puzzle(std::nullopt); }), "puzzle not set");
}

}  // namespace
}  // namespace qz
