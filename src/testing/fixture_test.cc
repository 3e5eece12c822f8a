// The test fixture itself: it points the environment at its files and puts
// the environment back as it found it.

#include "testing/fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "qz/db_sql_catalog.h"

namespace qz::testing {
namespace {

// A null from getenv becomes nullopt, so a variable that is unset compares differently from one
// set to an empty string.
std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

TEST(Fixture, SetsAndRestoresTheEnvironment) {
  // These outer scopes give the Library both cases to restore: three variables that hold a value
  // and QZ_LIB, which is absent. Declared before the Library, they outlive it and put the
  // surrounding environment back last.
  ScopedEnv app("QZ_APP", "before");
  ScopedEnv variant("QZ_APP_VARIANT", "olst");
  ScopedEnv state("QZ_STATE", "/nowhere/Database.sqlite");
  ScopedEnv lib_dir("QZ_LIB", std::nullopt);
  // Copied out of the block because the directory's removal can only be checked once lib is gone.
  std::string dir;
  {
    Library lib("dorv", "mirl");
    dir = lib.dir();
    EXPECT_EQ(env("QZ_APP"), "dorv");
    EXPECT_EQ(env("QZ_APP_VARIANT"), "mirl");
    EXPECT_EQ(env("QZ_LIB"), dir);
    EXPECT_EQ(env("QZ_STATE"), std::nullopt);
    EXPECT_EQ(lib.path(File::catalog), dir + "/db-dorv-mirl-catalog.sqlite");
    EXPECT_TRUE(std::filesystem::exists(lib.path(File::details)));
    lib.load_sample();
    EXPECT_EQ(db_sql::puzzle_title(lib.query(), 101), Value("The Allotment Rota"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir));
  EXPECT_EQ(env("QZ_APP"), "before");
  EXPECT_EQ(env("QZ_APP_VARIANT"), "olst");
  EXPECT_EQ(env("QZ_STATE"), "/nowhere/Database.sqlite");
  EXPECT_EQ(env("QZ_LIB"), std::nullopt);
}

}  // namespace
}  // namespace qz::testing
