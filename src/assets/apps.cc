// app and other_games: the apps of the family and their store links.
//
// app() looks a row up in the app table (app_table.h) and works out only the
// fields asked for: a key computes one field, no key computes every field
// and keeps those that have a value. The store and the running app come
// from the app profile: the store is QZ_STORE, or the platform's own store
// when that is absent. A link's source code is the running app's QZ_APP
// followed by its QZ_APP_VARIANT, whatever app the link points to.

#include <string>

#include "assets/app_table.h"
#include "assets/store_links.h"
#include "qz/app_profile.h"
#include "qz/assets.h"

namespace qz::assets {
namespace {

// What the fields of one app are computed from.
struct Described {
  const detail::AppRow* row;  // nullptr: no such app in the table
  std::string store;
  std::string source;  // the running app's code and edition code
};

std::optional<std::string> shown(const detail::AppRow& row, const std::string& value) {
  if (row.translated) return text(value);
  return value;
}

std::optional<std::string> store_id(const Described& d) {
  if (!d.row) return std::nullopt;
  auto it = d.row->store_ids.find(d.store);
  if (it == d.row->store_ids.end()) return std::nullopt;
  return it->second;
}

detail::LinkParts link_parts(const Described& d) {
  return {store_id(d), d.source};
}

Value title(const Described& d) {
  if (!d.row) return Value();
  return shown(*d.row, d.row->title);
}

// An app without a subtitle of its own shows its title twice.
Value subtitle(const Described& d) {
  if (!d.row) return Value();
  return shown(*d.row, d.row->subtitle.value_or(d.row->title));
}

Value artwork_field(const Described& d) { return d.row ? Value(d.row->artwork) : Value(); }
Value store_id_field(const Described& d) { return store_id(d); }
Value store_link(const Described& d) { return detail::store_link(d.store, link_parts(d)); }
Value fallback_store_link(const Described& d) {
  return detail::fallback_store_link(d.store, link_parts(d));
}

struct Field {
  std::string_view name;
  Value (*compute)(const Described&);
};

constexpr Field kFields[] = {
    {"title", title},
    {"subtitle", subtitle},
    {"artwork", artwork_field},
    {"store-id", store_id_field},
    {"store-link", store_link},
    {"fallback-store-link", fallback_store_link},
};

}  // namespace

Value app(std::optional<std::string> app_code, std::optional<std::string> edition,
          std::optional<std::string> key) {
  AppProfile running = app_profile();
  std::string code = app_code ? *app_code : running.app_code.value_or("");
  if (!edition) edition = running.edition_code;
  const Described d{detail::app_table().find(code, edition), running.store,
                    running.app_code.value_or("") + running.edition_code.value_or("")};
  if (key) {
    for (const Field& f : kFields)
      if (f.name == *key) return f.compute(d);
    return Value();
  }
  Record out;
  for (const Field& f : kFields) out.set(f.name, f.compute(d));
  return out;
}

std::vector<OtherGame> other_games() {
  AppProfile running = app_profile();
  const auto* games = detail::app_table().find_other_games(running.app_code.value_or(""), running.edition_code);
  return games ? *games : std::vector<OtherGame>();
}

}  // namespace qz::assets
