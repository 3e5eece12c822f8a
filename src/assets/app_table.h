// app_table: the app table and the other-games table of the build.
//
// Both come from one JSON document, the build setting apps_json
// (cmake/apps.json), parsed once on first use. Its shape:
//
//   {"apps": {KEY: {"title": T, "subtitle": S, "artwork": A,
//                   "store-ids": {"apple": ID, "google": ID, "amazon": ID},
//                   "translations": {"es": {"title": T, "subtitle": S}}}},
//    "other-games": {KEY: [{"app": CODE, "edition": E}, ...]}}
//
// KEY is an app code alone ("quib": the row matches every edition) or an app
// code, a hyphen and an edition ("dorv-mirl": that edition only). Every field
// of a row but "title" may be left out. A row with "translations" has its
// title and subtitle passed through the text translation, and its
// translations join the dictionary. A malformed document raises qz::Error
// ("invalid app table: ...") on first use.

#ifndef QZ_ASSETS_APP_TABLE_H_
#define QZ_ASSETS_APP_TABLE_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qz/assets.h"

namespace qz::assets::detail {

struct AppRow {
  std::string title;
  std::optional<std::string> subtitle;
  std::optional<std::string> artwork;
  std::map<std::string, std::string, std::less<>> store_ids;  // store -> id
  bool translated = false;
};

struct Translation {
  std::string language;
  std::string term;
  std::string translation;
};

struct AppTable {
  std::map<std::string, AppRow, std::less<>> apps;
  std::map<std::string, std::vector<OtherGame>, std::less<>> other_games;
  std::vector<Translation> translations;

  // The row of an app code and edition: the edition's own row when there is
  // one, else the row of the app code alone; nullptr when neither exists.
  const AppRow* find(std::string_view app, const std::optional<std::string>& edition) const;
  // The other-games entries of an app code and edition, by the same rule.
  const std::vector<OtherGame>* find_other_games(std::string_view app,
                                                 const std::optional<std::string>& edition) const;
};

// The table of this build.
const AppTable& app_table();
// Parses a document of the shape above; exposed for tests.
AppTable parse_app_table(std::string_view json);

}  // namespace qz::assets::detail

#endif  // QZ_ASSETS_APP_TABLE_H_
