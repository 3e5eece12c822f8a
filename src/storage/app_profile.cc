// The app profile, read from the environment at each call.

#include "qz/app_profile.h"

#include <string_view>
#include <utility>

#include "qz/env.h"

namespace qz {
namespace {

// Builds a profile from environment variables, with nothing kept between calls. The raw app and
// edition codes are stored as read, and these tables turn them into enum values by exact match,
// with a fallback for names they lack.
constexpr std::pair<std::string_view, AppKind> kApps[] = {{"quib", AppKind::quib}, {"dorv", AppKind::dorv}};
constexpr std::pair<std::string_view, Edition> kEditions[] = {
    {"mirl", Edition::mirl}, {"olst", Edition::olst}, {"test", Edition::test}};

// The entry named `name`, else `otherwise`.
template <typename T, size_t N>
T lookup(const std::pair<std::string_view, T> (&table)[N], std::string_view name, T otherwise) {
  for (const auto& [key, value] : table)
    if (key == name) return value;
  return otherwise;
}

}  // namespace

AppProfile app_profile() {
  AppProfile p;
  p.app_code = env::get("QZ_APP");
  p.edition_code = env::app_variant();
  p.app = lookup(kApps, p.app_code.value_or(""), AppKind::unknown);
  // A missing code gives none, while a code outside the table gives other: "MIRL" is other, since
  // case counts.
  p.edition = p.edition_code ? lookup(kEditions, *p.edition_code, Edition::other) : Edition::none;
  p.platform = env::has("ANDROID_ROOT") ? Platform::android : Platform::apple;
  p.language = env::locale();
  // The platform only supplies a default; a store that is set wins over it.
  p.store = env::get("QZ_STORE").value_or(p.is_android() ? "google" : "apple");
  p.has_smart_hints = p.app == AppKind::dorv && p.edition == Edition::mirl;
  return p;
}

}  // namespace qz
