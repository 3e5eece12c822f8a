// Database locations from the environment.

#include "qz/db_path.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "testing/scoped_env.h"
#include "qz/env.h"

namespace qz {
namespace {

constexpr const char* kVariables[] = {"QZ_APP",   "QZ_APP_VARIANT", "QZ_LIB",   "QZ_HOME",
                                      "QZ_STATE", "QZ_CATALOG",     "QZ_STORE", "ANDROID_ROOT",
                                      "QZ_REVIEW_THRESHOLD"};

// Sets exactly the given variables for one case (the others of
// kVariables unset) and restores all after.
class Environment {
 public:
  explicit Environment(const std::map<std::string, std::string>& vars) {
    for (const char* name : kVariables) {
      auto it = vars.find(name);
      scope_.set(name, it == vars.end() ? std::nullopt : std::optional<std::string>(it->second));
    }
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
  };
  for (const Case& c : cases) {
    Environment env(c.env);
    SCOPED_TRACE(c.store + " " + std::to_string(c.threshold));
    EXPECT_EQ(env::store(), c.store);
    EXPECT_EQ(env::review_threshold(), c.threshold);
  }
}

}  // namespace
}  // namespace qz
