// The app profile, read from the environment at each call.

#include "qz/app_profile.h"

#include <string_view>

#include "qz/env.h"

namespace qz {
namespace {

// Matches the exact lower-case code, so "Dorv" or an empty text gives unknown.
AppKind app_kind(std::string_view app) {
  if (app == "quib") return AppKind::quib;
  if (app == "dorv") return AppKind::dorv;
  return AppKind::unknown;
}

// An absent variant gives none; one that is present but matches no code, such as "" or "MIRL",
// gives other.
Edition edition(const std::optional<std::string>& variant) {
  if (!variant) return Edition::none;
  if (*variant == "mirl") return Edition::mirl;
  if (*variant == "olst") return Edition::olst;
  if (*variant == "test") return Edition::test;
  return Edition::other;
}

}  // namespace

AppProfile app_profile() {
  AppProfile p;
  p.app = app_kind(env::app());
  p.edition = edition(env::app_variant());
  p.platform = env::is_android() ? Platform::android : Platform::apple;
  p.language = env::locale();
  // Both must hold: "quib" with "mirl" has that edition but no smart hints.
  p.has_smart_hints = p.app == AppKind::dorv && p.edition == Edition::mirl;
  return p;
}

}  // namespace qz
