// The more tab's own sections: about (the app and its version, with the help
// banner), the language toggles of the quotation app, and the maker's other
// games from the build's other-games table.
//
// The language choice is the setting "language": "en", "es" or "all";
// absent (or anything else) lets the device language decide. The two
// toggles always leave at least one language on.

#include <string>

#include "atrium/detail.h"
#include "qz/assets.h"
#include "qz/app_profile.h"
#include "qz/build_settings.h"
#include "qz/env.h"
#include "qz/error.h"

namespace qz::atrium {
namespace {

// Builds the records a host shows for these sections and keeps the language choice behind the
// toggles. Each section function returns a lazy record whose fields are closures, while the
// matching item function builds one finished record and throws on an index out of range. An
// enabled toggle carries a callback naming toggle-language. toggle_language() writes the setting,
// reloads the model and then checks the pushed layers, in that order. The toggles take their state
// from language(), which falls back to the device when nothing usable is stored.
constexpr std::string_view kLanguageKey = "language";
constexpr std::string_view kLanguageTerms[] = {"English Puzzles", "Spanish Puzzles"};

// Called first by language() and toggle_language(), so in an app without languages both fail
// before any setting is read or written.
void require_languages() {
  if (!detail::is_quib()) throw Error(ErrorCode::kBadState, "languages not supported");
}

Value palette(std::string_view name) { return Value(assets::color(name)); }

// Whether the toggle at `index` (0 English, 1 Spanish) is on and enabled
// under the choice `lang`.
struct ToggleState {
  bool on, enabled;
};
// No language means both are on and either may go off. With a single language its own toggle is on
// but disabled, so the last one cannot be switched off: "en" gives {true, false} for index 0 and
// {false, true} for index 1.
ToggleState toggle_state(const std::optional<std::string>& lang, int64_t index) {
  if (!lang) return {true, true};
  bool mine = *lang == (index == 0 ? "en" : "es");
  return {mine, !mine};
}

// The stored value after the toggle at `index` is flipped under `lang`.
Value toggled(const std::optional<std::string>& lang, int64_t index) {
  // Both were on, so switching one off stores the other: index 0 leaves "es".
  if (!lang) return Value(index == 0 ? "es" : "en");
  if ((*lang == "en" && index == 1) || (*lang == "es" && index == 0)) return Value("all");
  // Reached by flipping a disabled toggle, such as index 0 under "en". The null clears the choice
  // and the device decides again.
  return Value();
}

// The result need not be text, so callers test is_text() before using it.
Value text_field(const Value& app, std::string_view key) { return key_path(app, std::array{Value(key)}); }

}  // namespace

// No value means puzzles in both languages are listed.
std::optional<std::string> language(const Model& m) {
  require_languages();
  Value stored = detail::setting(m, kLanguageKey);
  if (stored == Value("en") || stored == Value("es")) return stored.as_text();
  // Must return before the device is asked, or "all" on an English device would shrink to "en".
  if (stored == Value("all")) return std::nullopt;
  std::optional<std::string> device = detail::profile().language;
  if (device == "en" || device == "es") return device;
  return std::nullopt;
}

void toggle_language(Model& m, int64_t index) {
  require_languages();
  if (index != 0 && index != 1) throw Error("invalid index");
  // The current choice is read inside the transaction that stores its successor, so the new value
  // is worked out from the one it replaces.
  db::write_transaction(*m.db_sql.db,
                        [&] { db_sql::settings_set(m.db_sql, kLanguageKey, toggled(language(m), index)); });
  reload(m);
  // Runs after the reload because the new choice can change or remove the section a pushed layer
  // shows.
  for (int64_t t = 0; t < count_tabs(m); ++t) detail::check_pushed_layer(m, t);
}

namespace detail {

protocol::LazyRecord about_section(const Model& m, int64_t, int64_t) {
  protocol::LazyRecord r;
  r.add("kind", [] { return Value("about"); });
  r.add("header", [] {
    protocol::section::Header h;
    Value title = assets::app(std::nullopt, std::nullopt, "title");
    if (title.is_text()) h.title = title.as_text();
    // Without a version the subtitle stays unset and is left out of the header.
    if (std::optional<std::string> version = env::app_version()) h.subtitle = assets::text("Version") + " " + *version;
    h.opacity = 1;
    return Value(protocol::section::header(std::move(h)));
  });
  r.add("items", [] { return Value(1); });
  r.add("rows", [] { return Value(1); });
  // Holds the model by reference, so the record must not be read after the model is gone.
  r.add("item-width", [&m] { return full_item_width(m); });
  return r;
}

Value about_item(const Model&, int64_t, int64_t, int64_t index) {
  if (index != 0) throw Error("invalid index");
  protocol::item::Banner b;
  b.title = assets::text("Get Help");
  b.subtitle = assets::text("Ask a question, or say hello.");
  b.opacity = 1;
  b.background = protocol::tint(palette("teal"), 0.25);
  // The last argument asks for capitals, after translation: "CONTACT US" in English, "CONTÁCTENOS"
  // in Spanish.
  b.action_title = assets::text("Contact Us", Value(), "upper");
  b.action_color = palette("teal");
  b.action_opacity = 1;
  b.effects = {protocol::effect::browse(std::string(build_settings::support_url))};
  return protocol::item::banner(std::move(b));
}

protocol::LazyRecord languages_section(const Model&, int64_t, int64_t) {
  protocol::LazyRecord r;
  r.add("kind", [] { return Value("languages"); });
  // Must agree with the two indexes language_item() accepts.
  r.add("items", [] { return Value(2); });
  r.add("rows", [] { return Value(2); });
  return r;
}

Value language_item(const Model& m, int64_t, int64_t, int64_t index) {
  if (index != 0 && index != 1) throw Error("invalid index");
  ToggleState state = toggle_state(language(m), index);
  protocol::item::Toggle t;
  t.title = assets::text(kLanguageTerms[pos(index)]);
  t.on = state.on;
  t.enabled = state.enabled;
  t.opacity = state.enabled ? 1 : 0.25;
  // A disabled toggle carries no effects, so touching it changes nothing.
  if (state.enabled) {
    t.effects = {protocol::effect::callback("toggle-language", {Value(index)})};
    // These follow the callback so that the first layers are rebuilt from the new choice. Layer 2
    // is left to the check in toggle_language().
    for (int64_t tab = 0; tab < count_tabs(m); ++tab) t.effects.push_back(protocol::effect::recreate_sections(tab, 1));
  }
  return protocol::item::toggle(std::move(t));
}

protocol::LazyRecord promotions_section(const Model& m, int64_t, int64_t) {
  protocol::LazyRecord r;
  r.add("kind", [] { return Value("promotions"); });
  r.add("header", [] {
    protocol::section::Header h;
    h.title = assets::text("Varnolt Games");
    h.subtitle = assets::text(std::string(build_settings::slogan));
    h.opacity = 1;
    return Value(protocol::section::header(std::move(h)));
  });
  r.add("background", [] { return Value(protocol::tint(palette("orange"), 0.25)); });
  // Fixed at three; promotion_item() refuses index 3 even if the table holds more games.
  r.add("items", [] { return Value(3); });
  r.add("rows", [] { return Value(3); });
  r.add("item-width", [&m] { return full_item_width(m); });
  return r;
}

Value promotion_item(const Model&, int64_t, int64_t, int64_t index) {
  std::vector<assets::OtherGame> games = assets::other_games();
  if (index < 0 || index >= static_cast<int64_t>(games.size()) || index >= 3) throw Error("invalid index");
  const assets::OtherGame& game = games[pos(index)];
  Value app = assets::app(game.app, game.edition);
  Value url = text_field(app, "store-link");
  Value fallback = text_field(app, "fallback-store-link");
  List effects;
  // An app without a store link gets a promotion with no effects.
  if (url.is_text())
    effects.push_back(protocol::effect::browse(url.as_text(), fallback.is_text()
                                                                  ? std::optional<std::string>(fallback.as_text())
                                                                  : std::nullopt));
  // promotion() is given plain strings, so a missing field passes through as "" and is nulled in
  // the record below.
  auto text_or_empty = [&app](std::string_view key) {
    Value v = text_field(app, key);
    return v.is_text() ? v.as_text() : std::string();
  };
  Record r = protocol::item::promotion(text_or_empty("title"), text_or_empty("subtitle"), text_or_empty("artwork"),
                                       1, std::move(effects));
  // An entry whose app lacks a field leaves it out rather than showing "".
  for (std::string_view key : {"title", "subtitle", "artwork"})
    if (!text_field(app, key).is_text()) r.set(key, Value());
  return r;
}

}  // namespace detail
}  // namespace qz::atrium
