// Database locations from the environment.

#include "qz/db_path.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "testing/error_of.h"
#include "testing/scoped_env.h"
#include "qz/app_profile.h"
#include "qz/env.h"

namespace qz {
namespace {

// Sets exactly the given variables for one case (every other variable
// the core reads unset) and restores all after.
class Environment {
 public:
  explicit Environment(const std::map<std::string, std::string>& vars) {
    scope_.unset_all();
    for (const auto& [name, value] : vars) scope_.set(name, value);
  }

 private:
  testing::ScopedEnvironment scope_;
};

TEST(DbPath, Locations) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string state, catalog, details;
  } cases[] = {
      {{{"QZ_APP", "quib"}}, "./Database.sqlite", "./db-quib-catalog.sqlite", "./db-quib-details.sqlite"},
      {{{"QZ_APP", "quib"}, {"QZ_LIB", "/lib"}, {"QZ_HOME", "/home"}},
       "/home/Database.sqlite", "/lib/db-quib-catalog.sqlite", "/lib/db-quib-details.sqlite"},
      {{{"QZ_APP", "dorv"}, {"QZ_APP_VARIANT", "mirl"}, {"QZ_LIB", "/l"}},
       "./Database.sqlite", "/l/db-dorv-mirl-catalog.sqlite", "/l/db-dorv-mirl-details.sqlite"},
      // QZ_STATE wins over QZ_HOME; QZ_CATALOG over QZ_LIB, for the catalog only.
      {{{"QZ_APP", "quib"}, {"QZ_HOME", "/h"}, {"QZ_STATE", "/s/x.db"}, {"QZ_LIB", "/l"},
        {"QZ_CATALOG", "/c/cat.db"}},
       "/s/x.db", "/c/cat.db", "/l/db-quib-details.sqlite"},
      // A present but empty edition gives a tag with a trailing hyphen.
      {{{"QZ_APP", "quib"}, {"QZ_APP_VARIANT", ""}}, "./Database.sqlite", "./db-quib--catalog.sqlite",
       "./db-quib--details.sqlite"},
  };
  for (const Case& c : cases) {
    Environment env(c.env);
    db_path::Locations l = db_path::make();
    SCOPED_TRACE(c.catalog);
    EXPECT_EQ(l.state, c.state);
    EXPECT_EQ(l.catalog, c.catalog);
    EXPECT_EQ(l.details, c.details);
  }
}

// Without QZ_APP there is no app whose files to find: an error that names the
// variable, whatever else is set, instead of ./Database.sqlite.
TEST(DbPath, MissingAppIsAnError) {
  const std::map<std::string, std::string> cases[] = {
      {},
      {{"QZ_HOME", "/h"}, {"QZ_LIB", "/l"}},
      {{"QZ_STATE", "/s/x.db"}, {"QZ_APP_VARIANT", "mirl"}},
  };
  for (const auto& vars : cases) {
    Environment env(vars);
    SCOPED_TRACE(vars.size());
    EXPECT_EQ(testing::error_of([] { db_path::make(); }), "QZ_APP is not set");
  }
}

TEST(Env, StoreAndReviewThreshold) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string store;
    double threshold;
  } cases[] = {
      {{}, "apple", 10},
      {{{"ANDROID_ROOT", "/system"}}, "google", 10},
      {{{"ANDROID_ROOT", "/system"}, {"QZ_STORE", "amazon"}}, "amazon", 10},
      {{{"QZ_STORE", "google"}}, "google", 10},
      {{{"QZ_REVIEW_THRESHOLD", "3"}}, "apple", 3},
      {{{"QZ_REVIEW_THRESHOLD", "many"}}, "apple", 10},
      {{{"QZ_REVIEW_THRESHOLD", "4x"}}, "apple", 10},
      {{{"QZ_REVIEW_THRESHOLD", ""}}, "apple", 10},
      {{{"QZ_REVIEW_THRESHOLD", " 2.5 "}}, "apple", 2.5},
      {{{"QZ_REVIEW_THRESHOLD", "+4"}}, "apple", 4},
      {{{"QZ_REVIEW_THRESHOLD", "1e1"}}, "apple", 10},
      {{{"QZ_REVIEW_THRESHOLD", "-1"}}, "apple", -1},
      // Not decimal numbers, though strtod reads them.
      {{{"QZ_REVIEW_THRESHOLD", "0x2"}}, "apple", 10},
      {{{"QZ_REVIEW_THRESHOLD", "inf"}}, "apple", 10},
      {{{"QZ_REVIEW_THRESHOLD", "1e999"}}, "apple", 10},
      {{{"QZ_REVIEW_THRESHOLD", "nan"}}, "apple", 10},
  };
  for (const Case& c : cases) {
    Environment env(c.env);
    SCOPED_TRACE(c.store + " " + std::to_string(c.threshold) + " " +
                 (c.env.contains("QZ_REVIEW_THRESHOLD") ? c.env.at("QZ_REVIEW_THRESHOLD") : ""));
    EXPECT_EQ(app_profile().store, c.store);
    EXPECT_EQ(env::review_threshold(), c.threshold);
  }
}

}  // namespace
}  // namespace qz
