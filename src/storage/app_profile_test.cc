// The app profile as the environment gives it, read afresh at each call.

#include "qz/app_profile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "testing/scoped_env.h"

namespace qz {
namespace {

using Text = std::optional<std::string>;

// Runs app_profile() under a table of environments and compares the fields it derives. Each pass
// sets its variables in a scoped environment, takes a new profile and checks it, so one case does
// not lean on another. The first test covers the enum values, the language and the smart hints
// flag; the second covers the raw codes and the store.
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
    // Made inside the loop, so each case's settings end with its own pass.
    testing::ScopedEnvironment env;
    env.set("QZ_APP", c.app);
    env.set("QZ_APP_VARIANT", c.variant);
    env.set("ANDROID_ROOT", c.android);
    env.set("QZ_LOCALE", c.locale);
    AppProfile p = app_profile();
    EXPECT_EQ(p.app, c.kind);
    EXPECT_EQ(p.edition, c.edition);
    EXPECT_EQ(p.platform, c.platform);
    // The locale is expected back as given, and absent when the case gives none.
    EXPECT_EQ(p.language, c.locale);
    // The flag needs both app and edition: "dorv" with "mirl" has it, but "dorv" with "olst" and
    // "quib" with "mirl" do not.
    EXPECT_EQ(p.has_smart_hints, c.smart_hints);
  }
}

// The codes as given, for names made of them, and the store links point
// into.
TEST(AppProfile, CodesAndStore) {
  struct Case {
    Text app, variant, android, store;
    Text app_code, edition_code;
    const char* expected_store;
  } cases[] = {
      {"quib", std::nullopt, std::nullopt, std::nullopt, "quib", std::nullopt, "apple"},
      {"dorv", "mirl", "/system", std::nullopt, "dorv", "mirl", "google"},
      {"dorv", "a&b", "/system", "amazon", "dorv", "a&b", "amazon"},
      {"yesk", "", std::nullopt, "google", "yesk", "", "google"},
      {std::nullopt, std::nullopt, std::nullopt, "", std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.app.value_or("(none)") + " " + c.variant.value_or("(none)") + " " +
                 c.android.value_or("(apple)") + " " + c.store.value_or("(none)"));
    testing::ScopedEnvironment env;
    // Clears what the test process inherited, so a variable that a case does not set cannot affect
    // the result.
    env.unset_all();
    env.set("QZ_APP", c.app);
    env.set("QZ_APP_VARIANT", c.variant);
    env.set("ANDROID_ROOT", c.android);
    env.set("QZ_STORE", c.store);
    AppProfile p = app_profile();
    // The code is kept even when the app is not a known one, as with "yesk".
    EXPECT_EQ(p.app_code, c.app_code);
    EXPECT_EQ(p.edition_code, c.edition_code);
    // With no store given the platform decides, apple or google. A given one is kept: "amazon" on
    // Android, and "google" where ANDROID_ROOT is unset.
    EXPECT_EQ(p.store, c.expected_store);
  }
}

}  // namespace
}  // namespace qz
