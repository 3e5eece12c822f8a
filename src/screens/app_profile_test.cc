// The app profile as the environment gives it, read afresh at each call.

#include "qz/app_profile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "qz/db_sql.h"
#include "qz/screen.h"
#include "testing/error_of.h"
#include "testing/fixture.h"
#include "testing/scoped_env.h"

namespace qz {
namespace {

using Text = std::optional<std::string>;

// The last two cases keep absent and empty apart: with nothing set the edition is none and the
// platform apple, while with every variable "" they are other and android, because an empty
// ANDROID_ROOT still counts as set.
TEST(AppProfile, ReadsTheEnvironmentAtEachCall) {
  struct Case {
    Text app, variant, android, locale;
    AppKind kind;
    Edition edition;
    Platform platform;
    bool smart_hints;
  } cases[] = {
      {"quib", std::nullopt, std::nullopt, "es", AppKind::quib, Edition::none, Platform::apple, false},
      {"quib", std::nullopt, "/system", "en", AppKind::quib, Edition::none, Platform::android, false},
      {"dorv", "mirl", std::nullopt, std::nullopt, AppKind::dorv, Edition::mirl, Platform::apple, true},
      {"dorv", "olst", "/system", std::nullopt, AppKind::dorv, Edition::olst, Platform::android, false},
      {"dorv", "test", std::nullopt, std::nullopt, AppKind::dorv, Edition::test, Platform::apple, false},
      {"dorv", "MIRL", std::nullopt, std::nullopt, AppKind::dorv, Edition::other, Platform::apple, false},
      {"quib", "mirl", std::nullopt, std::nullopt, AppKind::quib, Edition::mirl, Platform::apple, false},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, AppKind::unknown, Edition::none, Platform::apple, false},
      {"", "", "", "", AppKind::unknown, Edition::other, Platform::android, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.app.value_or("(none)") + " " + c.variant.value_or("(none)") + " " +
                 c.android.value_or("(apple)") + " " + c.locale.value_or("(none)"));
    // Lives for one pass of the loop. All four variables are set or removed below, so no case
    // depends on the one before it.
    testing::ScopedEnvironment env;
    env.set("QZ_APP", c.app);
    env.set("QZ_APP_VARIANT", c.variant);
    env.set("ANDROID_ROOT", c.android);
    env.set("QZ_LOCALE", c.locale);
    AppProfile p = app_profile();
    EXPECT_EQ(p.app, c.kind);
    EXPECT_EQ(p.edition, c.edition);
    EXPECT_EQ(p.platform, c.platform);
    // The locale is its own expected value: it passes through unchanged, and an absent one stays
    // absent rather than becoming "".
    EXPECT_EQ(p.language, c.locale);
    EXPECT_EQ(p.has_smart_hints, c.smart_hints);
  }
}

// The first zen check must come before the setting is stored, since it is the absence of a value
// that means off. The puzzle check hands a present id back and throws for an absent one.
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
