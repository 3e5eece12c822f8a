// What the library needs to know of the running app: its kind, whether its
// edition has the perspective switch and an unlimited volume, zen mode.
// Asked of the app profile once per host request (the environment does not
// change within one; outside a request, at every call) and of the settings.

#include "atrium/detail.h"
#include "qz/app_profile.h"
#include "qz/build_settings.h"
#include "qz/error.h"
#include "storage/db_internal.h"

namespace qz::atrium::detail {

const AppProfile& profile() {
  thread_local AppProfile read;
  thread_local uint64_t read_in = 0;
  const uint64_t request = db::detail::current_request();
  if (request == 0 || request != read_in) {
    read = app_profile();
    read_in = request;
  }
  return read;
}

bool is_quib() { return profile().is_quib(); }
bool is_dorv() { return profile().is_dorv(); }

bool has_perspective_switch() {
  const AppProfile& p = profile();
  return !(p.is_dorv() && p.edition == Edition::olst);
}

std::optional<std::string_view> unlimited_key() {
  const AppProfile& p = profile();
  if (p.is_dorv() && p.edition == Edition::mirl) return build_settings::unlimited_key;
  return std::nullopt;
}

void require_tabs() {
  if (profile().app == AppKind::unknown) throw Error(ErrorCode::kBadState, "expected table result: absent");
}

// The setting "zen" is present (as screen::zen reads it).
bool zen(const Model& m) { return !setting(m, "zen").is_absent(); }

}  // namespace qz::atrium::detail
