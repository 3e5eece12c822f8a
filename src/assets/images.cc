// icon, color, artwork and artwork_shorthand: the core's picture names
// turned into the platform's resource names.
//
// All four are lookups in constant tables; the platform and the app come
// from the app profile, read at each call.

#include <string>

#include "qz/app_profile.h"
#include "qz/assets.h"
#include "qz/error.h"

namespace qz::assets {
namespace {

struct Icon {
  std::string_view concept_name;
  std::string_view apple;
  std::string_view android;  // base name of "baseline_%s_24"
};

constexpr Icon kIcons[] = {
    {"check-mark", "checkmark.circle.fill", "check_circle"},
    {"backspace", "delete.left.fill", "backspace"},
    {"star-bubble", "star.bubble.fill", "try"},
    {"ellipsis", "ellipsis.circle.fill", "more"},
    {"sofa", "sofa.fill", "weekend"},
};

struct Color {
  std::string_view name;
  int64_t rgb;
};

constexpr Color kPalette[] = {
    {"black", 0x000000},  {"white", 0xFFFFFF},  {"red", 0xFF3B30},    {"orange", 0xFF9500},
    {"yellow", 0xFFCC00}, {"green", 0x34C759},  {"mint", 0x00C7BE},   {"teal", 0x30B0C7},
    {"cyan", 0x32ADE6},   {"blue", 0x007AFF},   {"indigo", 0x5856D6}, {"purple", 0xAF52DE},
    {"pink", 0xFF2D55},   {"brown", 0xA2845E},
};

// A badge shorthand stands for the words of its asset name: joined with "-"
// as they are on Apple, with "_" and in lower case on Android.
struct Badge {
  std::string_view shorthand;
  std::string_view words;  // joined with "-"
};

constexpr Badge kBadges[] = {
    {"rubiks-cube",
     "programming-module-coding-programming-rubik-cube-algorithm-puzzle-challenge-problem-solving-"
     "MODIFIED"},
    {"light-bulb", "lightbulb-idea-work-ideas-bulb-light-up-down-turn-on-off-MODIFIED"},
    {"pennant-star", "pennant-star-2-rewards-flag-star-pennant-MODIFIED"},
};

std::string android_name(std::string_view words) {
  std::string out(words);
  for (char& c : out) {
    if (c == '-') c = '_';
    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

std::optional<std::string> icon(std::string_view concept_name) {
  for (const Icon& i : kIcons) {
    if (i.concept_name != concept_name) continue;
    if (app_profile().is_android()) return "baseline_" + std::string(i.android) + "_24";
    return std::string(i.apple);
  }
  return std::nullopt;
}

std::optional<int64_t> color(std::string_view name) {
  for (const Color& c : kPalette)
    if (c.name == name) return c.rgb;
  return std::nullopt;
}

std::string artwork(std::string_view name) {
  // Only the grid app's artwork names are converted, and only on Android.
  AppProfile profile = app_profile();
  if (!profile.is_dorv() || !profile.is_android()) return std::string(name);
  std::string out = "artwork_" + std::string(name);
  for (char& c : out)
    if (c == '-') c = '_';
  return out;
}

std::string artwork_shorthand(std::string_view shorthand) {
  for (const Badge& b : kBadges) {
    if (b.shorthand != shorthand) continue;
    return app_profile().is_android() ? android_name(b.words) : std::string(b.words);
  }
  throw Error("unknown artwork: " + std::string(shorthand));
}

}  // namespace qz::assets
