// What the library needs to know of the running app: its kind, whether its
// edition has the perspective switch and an unlimited volume, zen mode.
// Read from the environment and the settings at every call.

#include "atrium/detail.h"
#include "qz/build_settings.h"
#include "qz/env.h"
#include "qz/error.h"

namespace qz::atrium::detail {

bool is_quib() { return env::app() == "quib"; }
bool is_dorv() { return env::app() == "dorv"; }

bool has_perspective_switch() { return !(is_dorv() && env::app_variant() == "olst"); }

std::optional<std::string_view> unlimited_key() {
  if (is_dorv() && env::app_variant() == "mirl") return build_settings::unlimited_key;
  return std::nullopt;
}

void require_tabs() {
  if (!is_quib() && !is_dorv()) throw Error("expected table result: absent");
}

bool zen(const Model& m) { return !db_sql::settings_get(m.db_sql, "zen").is_absent(); }

}  // namespace qz::atrium::detail
