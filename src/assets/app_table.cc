// Parsing the app table and the other-games table.

#include "assets/app_table.h"

#include <nlohmann/json.hpp>

#include "qz/build_settings.h"
#include "qz/error.h"

namespace qz::assets::detail {
namespace {

using nlohmann::json;

// Turns the build's JSON document into an AppTable and answers lookups by app and edition.
// parse_app_table() walks the document from the top, handing each helper a dotted path such as
// apps.quib, which invalid() puts into the error so that a malformed entry can be located.
// parse_row() returns its row and also appends to the translation list that all rows share. The
// build's own table is parsed on the first app_table() call and only read after that.
[[noreturn]] void invalid(const std::string& why) { throw Error(ErrorCode::kInternal, "invalid app table: " + why); }

// Without the object test, find() on a list or a text would give end() and the error would report
// a lacking field instead of the wrong kind. A null member counts as present and is left to the
// caller's kind check.
const json& member(const json& object, const char* name, const std::string& where) {
  if (!object.is_object()) invalid(where + " is not an object");
  auto it = object.find(name);
  if (it == object.end()) invalid(where + " lacks \"" + name + "\"");
  return *it;
}

std::string text_of(const json& value, const std::string& where) {
  if (!value.is_string()) invalid(where + " is not a text");
  return value.get<std::string>();
}

// Null reads as left out. The kind of `object` is not tested here, so callers check it first:
// parse_row() does so by fetching "title" through member().
std::optional<std::string> optional_text(const json& object, const char* name,
                                         const std::string& where) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return std::nullopt;
  return text_of(*it, where + "." + name);
}

// The pointer refers into the parsed document and is valid only while that document lives.
const json* optional_object(const json& object, const char* name, const std::string& where) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return nullptr;
  if (!it->is_object()) invalid(where + "." + name + " is not an object");
  return &*it;
}

AppRow parse_row(const std::string& key, const json& row, std::vector<Translation>& translations) {
  const std::string where = "apps." + key;
  AppRow out;
  out.title = text_of(member(row, "title", where), where + ".title");
  out.subtitle = optional_text(row, "subtitle", where);
  out.artwork = optional_text(row, "artwork", where);
  if (const json* ids = optional_object(row, "store-ids", where))
    for (const auto& [store, id] : ids->items())
      out.store_ids.emplace(store, text_of(id, where + ".store-ids." + store));
  // An empty "translations" object still marks the row as translated.
  if (const json* langs = optional_object(row, "translations", where)) {
    out.translated = true;
    for (const auto& [language, forms] : langs->items()) {
      const std::string at = where + ".translations." + language;
      if (!forms.is_object()) invalid(at + " is not an object");
      if (auto title = optional_text(forms, "title", at))
        translations.push_back({language, out.title, *title});
      if (auto subtitle = optional_text(forms, "subtitle", at)) {
        // The row's own subtitle is the term stored for the dictionary, so a translated subtitle
        // without one would have no key.
        if (!out.subtitle) invalid(at + ".subtitle translates a missing subtitle");
        translations.push_back({language, *out.subtitle, *subtitle});
      }
    }
  }
  return out;
}

std::vector<OtherGame> parse_other_games(const std::string& key, const json& entries) {
  const std::string where = "other-games." + key;
  if (!entries.is_array()) invalid(where + " is not a list");
  std::vector<OtherGame> out;
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string at = where + "[" + std::to_string(i) + "]";
    out.push_back({text_of(member(entries[i], "app", at), at + ".app"),
                   optional_text(entries[i], "edition", at)});
  }
  return out;
}

// For "dorv" and "mirl" the key "dorv-mirl" is tried first, then "dorv".
template <typename Map>
auto find_by_edition(const Map& map, std::string_view app, const std::optional<std::string>& edition)
    -> const typename Map::mapped_type* {
  if (edition) {
    auto it = map.find(std::string(app) + "-" + *edition);
    if (it != map.end()) return &it->second;
  }
  auto it = map.find(app);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

const AppRow* AppTable::find(std::string_view app, const std::optional<std::string>& edition) const {
  return find_by_edition(apps, app, edition);
}

const std::vector<OtherGame>* AppTable::find_other_games(
    std::string_view app, const std::optional<std::string>& edition) const {
  return find_by_edition(other_games, app, edition);
}

AppTable parse_app_table(std::string_view text) {
  // With exceptions off, bad syntax gives a discarded value, so callers see qz::Error and not the
  // JSON library's exception.
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) invalid("not JSON");
  if (!doc.is_object()) invalid("not an object");
  AppTable out;
  if (const json* apps = optional_object(doc, "apps", "document"))
    for (const auto& [key, row] : apps->items())
      out.apps.emplace(key, parse_row(key, row, out.translations));
  if (const json* games = optional_object(doc, "other-games", "document"))
    for (const auto& [key, entries] : games->items())
      out.other_games.emplace(key, parse_other_games(key, entries));
  return out;
}

const AppTable& app_table() {
  // If parsing throws, the static stays uninitialized and the next call parses again.
  static const AppTable kTable = parse_app_table(build_settings::apps_json);
  return kTable;
}

}  // namespace qz::assets::detail
