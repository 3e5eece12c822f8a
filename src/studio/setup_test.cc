/*
 * Checks how a set-up is read, refused and turned into an environment, with plain values and no
 * child process. Tables of JSON bodies go through setup_from_json(), which also runs checked(),
 * and the results or the exact error texts are compared. The last test passes a made-up base
 * environment to environment(), so the outcome does not depend on the machine.
 */
#include "studio/setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace qz::studio {
namespace {

TEST(Setup, ReadsOverTheCurrentOneAndChecksEveryField) {
  studio::Setup quib;
  studio::Setup dorv_olst = checked(studio::Setup{"dorv", "olst", "android", "es"});
  struct Case {
    const char* body;
    // A reference, so the two base set-ups must be declared before the table and outlive it.
    const studio::Setup& base;
    const char* app;
    const char* edition;
    const char* platform;
    const char* language;
  } cases[] = {
      {R"({})", quib, "quib", "", "apple", "en"},
      {R"({"app": "dorv"})", quib, "dorv", "mirl", "apple", "en"},
      {R"({"app": "dorv", "edition": "test"})", quib, "dorv", "test", "apple", "en"},
      {R"({"platform": "android", "language": "es"})", quib, "quib", "", "android", "es"},
      {R"({"language": "en"})", dorv_olst, "dorv", "olst", "android", "en"},
      {R"({"app": "quib"})", dorv_olst, "quib", "", "android", "es"},
      {R"({"edition": null})", dorv_olst, "dorv", "olst", "android", "es"},
  };
  // The cases over dorv_olst show what is kept: {"app": "quib"} loses the edition but keeps
  // android and es, and a null edition changes nothing.
  for (const Case& c : cases) {
    studio::Setup s = setup_from_json(nlohmann::json::parse(c.body), c.base);
    EXPECT_EQ(s.app, c.app) << c.body;
    EXPECT_EQ(s.edition, c.edition) << c.body;
    EXPECT_EQ(s.platform, c.platform) << c.body;
    EXPECT_EQ(s.language, c.language) << c.body;
  }
}

TEST(Setup, RefusesWhatItDoesNotKnow) {
  struct Case {
    const char* body;
    const char* message;
  } cases[] = {
      {R"({"app": "quiz"})", "unknown app \"quiz\" (one of quib, dorv)"},
      {R"({"app": "dorv", "edition": "mirll"})", "unknown edition \"mirll\" (one of mirl, olst, test)"},
      {R"({"edition": "olst"})", "the edition is only for dorv; quib has none (got \"olst\")"},
      {R"({"platform": "windows"})", "unknown platform \"windows\" (one of apple, android)"},
      {R"({"language": 3})", "language must be a text"},
      {R"([1])", "the set-up must be a JSON object"},
  };
  for (const Case& c : cases) {
    try {
      setup_from_json(nlohmann::json::parse(c.body), studio::Setup{});
      // Reached only when nothing was thrown. An exception of another type passes the handler
      // below and fails the test through gtest.
      ADD_FAILURE() << "no error for " << c.body;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.body;
    }
  }
}

TEST(Setup, EnvironmentReplacesTheCoresVariablesAndKeepsTheRest) {
  std::vector<std::string> base = {"PATH=/usr/bin", "QZ_STATE=/elsewhere.sqlite", "QZ_APP=quib",
                                   "ANDROID_ROOT=/x", "HOME=/root", "QZ_CATALOG=/c"};
  std::vector<std::string> env = environment(checked(studio::Setup{"dorv", "olst", "android", "es"}), "/lib", base);
  std::vector<std::string> expected = {"PATH=/usr/bin",         "HOME=/root",
                                       "QZ_APP=dorv",           "QZ_APP_VARIANT=olst",
                                       "QZ_LIB=/lib",           "QZ_HOME=/lib/home-dorv-olst",
                                       "QZ_LOCALE=es",          "QZ_APP_VERSION=1.0",
                                       "QZ_REVIEW_THRESHOLD=2", "ANDROID_ROOT=/system"};
  // Compares the whole list, so the order counts too: first the kept entries in their old order,
  // then the set-up's own.
  EXPECT_EQ(env, expected);
  // The default set-up is apple without an edition, so neither variable may appear, although the
  // base contains ANDROID_ROOT=/x.
  std::vector<std::string> quib = environment(studio::Setup{}, "/lib", base);
  EXPECT_EQ(std::count(quib.begin(), quib.end(), "QZ_HOME=/lib/home-quib"), 1);
  EXPECT_EQ(std::count_if(quib.begin(), quib.end(), [](const std::string& e) {
              return e.rfind("QZ_APP_VARIANT=", 0) == 0 || e.rfind("ANDROID_ROOT=", 0) == 0;
            }),
            0);
}

}  // namespace
}  // namespace qz::studio
