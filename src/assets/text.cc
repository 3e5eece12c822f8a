// text: translation, plural ending and style of the core's shown texts.
//
// text() checks its arguments as values, then runs translate, pluralize and
// stylize in that order, each on the result of the one before. The app and
// the language come from the app profile, read at each call.

#include <string>

#include "assets/dictionary.h"
#include "qz/app_profile.h"
#include "qz/assets.h"
#include "qz/error.h"

namespace qz::assets {
namespace {

// Lower and upper case of the letters outside a to z that "upper" turns to
// capitals in Spanish, as UTF-8.
struct CasePair {
  std::string_view lower;
  std::string_view upper;
};
constexpr CasePair kSpanishCapitals[] = {
    {"á", "Á"}, {"é", "É"}, {"í", "Í"}, {"ó", "Ó"}, {"ú", "Ú"}, {"ü", "Ü"}, {"ñ", "Ñ"},
};

std::string upper(std::string_view in) {
  std::string out(in);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (app_profile().language != "es") return out;
  for (const CasePair& pair : kSpanishCapitals) {
    for (size_t at = out.find(pair.lower); at != std::string::npos;
         at = out.find(pair.lower, at + pair.upper.size()))
      out.replace(at, pair.lower.size(), pair.upper);
  }
  return out;
}

}  // namespace

std::string translate(std::string_view term) {
  // The grid app's texts are never translated.
  AppProfile profile = app_profile();
  if (profile.is_dorv() || !profile.language) return std::string(term);
  std::optional<std::string_view> entry = detail::lookup(*profile.language, term);
  return std::string(entry ? *entry : term);
}

std::string pluralize(std::string_view text, double count) {
  std::string out(text);
  if (count != 1) out += 's';
  return out;
}

std::string stylize(std::string_view text, std::string_view style) {
  if (style == "upper") return upper(text);
  throw Error("unknown style: " + std::string(style));
}

std::string text(const Value& term, const Value& count, const Value& style) {
  if (!term.is_text()) throw Error("expected string TERM: " + std::string(term.kind_name()));
  if (!count.is_absent() && !count.is_number())
    throw Error("expected number COUNT: " + std::string(count.kind_name()));
  if (!style.is_absent() && !style.is_text())
    throw Error("expected string STYLE: " + std::string(style.kind_name()));
  std::string out = translate(term.as_text());
  if (!count.is_absent()) out = pluralize(out, count.as_real());
  if (!style.is_absent()) out = stylize(out, style.as_text());
  return out;
}

std::string app_guide_file() {
  AppProfile profile = app_profile();
  if (!profile.app_code) throw Error(ErrorCode::kBadState, "app-guide-file: QZ_APP is not set");
  std::string out = "guide-" + *profile.app_code;
  if (profile.edition_code) out += "-" + *profile.edition_code;
  return out + text(".html");
}

}  // namespace qz::assets
