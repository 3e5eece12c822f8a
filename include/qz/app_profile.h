// app_profile: which app, edition, platform, language and store the core
// serves.
//
// The host sets these through the environment before its first call (see
// qz/env.h). app_profile() reads them afresh at every call and caches
// nothing, so code that needs the app asks for a profile where it decides,
// and a test may change a variable between calls. Every layer makes its
// app, edition and platform decisions here, comparing the enums below, and
// takes the codes from here where it writes them into a name. Besides the
// profile only the app tag of the database file names (env::app_tag())
// reads QZ_APP and QZ_APP_VARIANT.
//
//   QZ_APP          quib | dorv            -> app, app_code
//   QZ_APP_VARIANT  mirl | olst | test     -> edition, edition_code
//   ANDROID_ROOT    present on Android     -> platform
//   QZ_LOCALE       en | es | ...          -> language
//   QZ_STORE        apple | google | ...   -> store

#ifndef QZ_APP_PROFILE_H_
#define QZ_APP_PROFILE_H_

#include <optional>
#include <string>

namespace qz {

// The quotation-puzzle app, the grid-deduction app, or neither (QZ_APP
// absent or unknown; code that must choose raises "invalid app").
enum class AppKind { unknown, quib, dorv };
// The edition of the grid app; none when QZ_APP_VARIANT is absent, other
// for a value that names no edition.
enum class Edition { none, mirl, olst, test, other };
enum class Platform { apple, android };

struct AppProfile {
  AppKind app = AppKind::unknown;
  Edition edition = Edition::none;
  Platform platform = Platform::apple;
  std::optional<std::string> language;  // QZ_LOCALE as given
  // The texts as given, for the names made of them (file names, store link
  // codes, the app table's keys); nullopt when the variable is absent.
  std::optional<std::string> app_code;      // QZ_APP
  std::optional<std::string> edition_code;  // QZ_APP_VARIANT
  // The store that links point into: QZ_STORE as given, else the
  // platform's own ("google" on Android, "apple" otherwise).
  std::string store = "apple";
  // The edition whose engine offers the smart-hint solver (dorv, mirl).
  bool has_smart_hints = false;

  bool is_quib() const { return app == AppKind::quib; }
  bool is_dorv() const { return app == AppKind::dorv; }
  bool is_android() const { return platform == Platform::android; }
};

// The profile as the environment gives it now.
AppProfile app_profile();

}  // namespace qz

#endif  // QZ_APP_PROFILE_H_
