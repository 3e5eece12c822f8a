// What the library needs to know of the running app: its kind, whether its
// edition has the perspective switch and an unlimited volume, zen mode.
// Asked of the app profile and the settings at every call.

#include "atrium/detail.h"
#include "qz/app_profile.h"
#include "qz/build_settings.h"
#include "qz/error.h"
#include "qz/screen.h"

namespace qz::atrium::detail {

bool is_quib() { return app_profile().is_quib(); }
bool is_dorv() { return app_profile().is_dorv(); }

bool has_perspective_switch() {
  AppProfile p = app_profile();
  return !(p.is_dorv() && p.edition == Edition::olst);
}

std::optional<std::string_view> unlimited_key() {
  AppProfile p = app_profile();
  if (p.is_dorv() && p.edition == Edition::mirl) return build_settings::unlimited_key;
  return std::nullopt;
}

void require_tabs() {
  if (app_profile().app == AppKind::unknown) throw Error(ErrorCode::kBadState, "expected table result: absent");
}

bool zen(const Model& m) { return screen::zen(m.db_sql); }

}  // namespace qz::atrium::detail
