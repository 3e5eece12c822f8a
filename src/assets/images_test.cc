// Tests of icon(), color(), artwork() and artwork_shorthand().

#include <string>

#include "assets/testing/env_fixture.h"
#include "qz/assets.h"
#include "qz/error.h"

namespace qz::assets {
namespace {

using ImagesTest = EnvTest;

// Covers both platforms and the two ways to miss: "gear" has no row, and "Check-mark" differs from
// its row only in case.
TEST_F(ImagesTest, IconsFollowThePlatform) {
  struct Case {
    const char* android_root;  // nullptr: an Apple host
    const char* concept_name;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {nullptr, "check-mark", "checkmark.circle.fill"},
      {"/system", "check-mark", "baseline_check_circle_24"},
      {"", "star-bubble", "baseline_try_24"},  // present but empty is Android too
      {nullptr, "sofa", "sofa.fill"},
      {"/system", "ellipsis", "baseline_more_24"},
      {nullptr, "gear", std::nullopt},
      {"/system", "Check-mark", std::nullopt},
  };
  for (const Case& c : cases) {
    // The pointer is tested, not the text, so the case with an empty ANDROID_ROOT is labelled
    // android, in line with what icon() is expected to do.
    SCOPED_TRACE(std::string(c.concept_name) + (c.android_root ? " android" : " apple"));
    // env() starts afresh each time, so no setting of the previous case carries over; a null root
    // leaves the variable unset.
    env({{"QZ_APP", "quib"}, {"ANDROID_ROOT", c.android_root}});
    EXPECT_EQ(icon(c.concept_name), c.expected);
  }
}

// The expected values are the palette's hex numbers in decimal: teal 0x30B0C7 is 48*65536 +
// 176*256 + 199 = 3190983. Black is 0, which must stay distinct from the nullopt of an unknown
// name.
TEST_F(ImagesTest, ColorsComeFromThePalette) {
  struct Case {
    const char* name;
    std::optional<int64_t> expected;
  };
  const Case cases[] = {
      {"black", 0}, {"white", 16777215}, {"teal", 3190983}, {"mint", 51134},
      {"brown", 10650718}, {"gray", std::nullopt}, {"Orange", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(color(c.name), c.expected);
  }
}

// Each of the two conditions is dropped once, and the name must then come back untouched. An empty
// name on Android still gets the prefix.
TEST_F(ImagesTest, ArtworkNamesConvertOnlyForDorvOnAndroid) {
  struct Case {
    const char* app;
    const char* android_root;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"dorv", "/system", "owl-at-night-2", "artwork_owl_at_night_2"},
      {"dorv", nullptr, "owl-at-night-2", "owl-at-night-2"},
      {"quib", "/system", "owl-at-night-2", "owl-at-night-2"},
      {"dorv", "/system", "", "artwork_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.app) + " " + c.name);
    env({{"QZ_APP", c.app}, {"QZ_APP_VARIANT", "mirl"}, {"ANDROID_ROOT", c.android_root}});
    EXPECT_EQ(artwork(c.name), c.expected);
  }
}

// On Android the hyphens become underscores and the capitals of "MODIFIED" turn to lower case; on
// Apple the words stay as they are in the table.
TEST_F(ImagesTest, BadgeShorthandsFollowThePlatform) {
  struct Case {
    const char* android_root;
    const char* shorthand;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, "rubiks-cube",
       "programming-module-coding-programming-rubik-cube-algorithm-puzzle-challenge-problem-solving-MODIFIED"},
      {"/system", "rubiks-cube",
       "programming_module_coding_programming_rubik_cube_algorithm_puzzle_challenge_problem_solving_modified"},
      {nullptr, "light-bulb", "lightbulb-idea-work-ideas-bulb-light-up-down-turn-on-off-MODIFIED"},
      {"/system", "light-bulb", "lightbulb_idea_work_ideas_bulb_light_up_down_turn_on_off_modified"},
      {nullptr, "pennant-star", "pennant-star-2-rewards-flag-star-pennant-MODIFIED"},
      {"/system", "pennant-star", "pennant_star_2_rewards_flag_star_pennant_modified"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shorthand) + (c.android_root ? " android" : " apple"));
    env({{"QZ_APP", "dorv"}, {"ANDROID_ROOT", c.android_root}});
    EXPECT_EQ(artwork_shorthand(c.shorthand), c.expected);
  }
  // The exception is caught by hand so that its message can be compared. Without ADD_FAILURE the
  // test would pass when nothing is thrown.
  try {
    artwork_shorthand("trophy");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "unknown artwork: trophy");
  }
}

}  // namespace
}  // namespace qz::assets
