// assets: every shown text, icon, colour and picture name, and the apps of
// the family.
//
// The core hands the host names; this module turns them into what the host
// draws with. `text` translates an English term into the device's language
// (QZ_LOCALE, Spanish being the one other language; the dorv app is never
// translated), adds a plural ending for a count and applies a style.
// `icon`, `color`, `artwork` and `artwork_shorthand` map the core's names
// onto the platform's resources (Android when ANDROID_ROOT is present, Apple
// otherwise). `app` describes an app of the family from the app table, a
// build setting, with the store links of the current store (QZ_STORE).
//
// Every operation reads the environment at the moment of the call and keeps
// no state; the tables are constant. Failures raise qz::Error with the
// system's own messages.

#ifndef QZ_ASSETS_H_
#define QZ_ASSETS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qz/value.h"

namespace qz::assets {

// ---- Texts ----

// The term translated, made plural for `count` when one is given (any count
// but 1 appends "s" to the translated text) and styled when `style` is given
// (the one style is "upper"). The arguments are checked as values: a term
// that is not a text raises "expected string TERM: <kind>", a count that is
// neither absent nor a number "expected number COUNT: <kind>", a style that
// is neither absent nor a text "expected string STYLE: <kind>", and a style
// other than "upper" "unknown style: <style>".
std::string text(const Value& term, const Value& count = Value(), const Value& style = Value());

// The three steps of text(), each on the result of the one before.
// The dictionary entry of the device's language, or the term itself.
std::string translate(std::string_view term);
// `text` unchanged for a count of 1, else with "s" appended.
std::string pluralize(std::string_view text, double count);
// `text` in `style`; only "upper" exists, any other raises
// "unknown style: <style>".
std::string stylize(std::string_view text, std::string_view style);

// The file name of the app's guide document: "guide-", QZ_APP, "-" and
// QZ_APP_VARIANT when present, then text(".html"). Raises when QZ_APP is
// not set.
std::string app_guide_file();

// ---- Icons, colours, artwork ----

// The platform's icon name of an icon concept ("check-mark", ...), or
// nullopt for a concept that the table lacks.
std::optional<std::string> icon(std::string_view concept_name);

// The palette's 24-bit RGB value of a colour name, or nullopt for a name
// that the palette lacks.
std::optional<int64_t> color(std::string_view name);

// The platform's asset name of an artwork named in the catalog: in the dorv
// app on Android "artwork_" and the name with "-" turned into "_", in every
// other case the name itself.
std::string artwork(std::string_view name);

// The badge asset name of a shorthand ("rubiks-cube", "light-bulb",
// "pennant-star") on this platform; any other raises
// "unknown artwork: <shorthand>".
std::string artwork_shorthand(std::string_view shorthand);

// ---- Apps of the family ----

// Describes an app of the family. `app_code` defaults to QZ_APP and
// `edition` to QZ_APP_VARIANT (also when only the app code is given). With a
// key, the value of that one field (absent for an unknown key or a field
// without a value); without, a record of every field that has a value:
// `title`, `subtitle`, `artwork`, `store-id` (for the current store),
// `store-link`, `fallback-store-link`. Building `store-link` raises for a
// store other than "apple", "google" and "amazon".
Value app(std::optional<std::string> app_code = std::nullopt,
          std::optional<std::string> edition = std::nullopt,
          std::optional<std::string> key = std::nullopt);

// One of the maker's other apps, as the other-games table names it.
struct OtherGame {
  std::string app;                     // app kind code
  std::optional<std::string> edition;  // for apps that have editions
};

// The other-games entries of the running app (QZ_APP and QZ_APP_VARIANT), in
// table order; empty for an app that the table lacks.
std::vector<OtherGame> other_games();

}  // namespace qz::assets

#endif  // QZ_ASSETS_H_
