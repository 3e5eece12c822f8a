// Database locations from the environment.

#include "qz/db_path.h"

#include "qz/env.h"
#include "qz/error.h"

namespace qz::db_path {

// Derives the three database paths from environment variables and converts them to and from a
// record keyed state, catalog and details, so that from_record takes back what to_record gives.
Locations make() {
  if (!env::has("QZ_APP")) throw Error(ErrorCode::kBadState, "QZ_APP is not set");
  std::string home = env::get("QZ_HOME").value_or(".");
  std::string lib = env::get("QZ_LIB").value_or(".");
  std::string tag = env::app_tag();
  Locations l;
  l.state = env::get("QZ_STATE").value_or(home + "/Database.sqlite");
  // With QZ_LIB=/l and the tag quib this is /l/db-quib-catalog.sqlite.
  l.catalog = env::get("QZ_CATALOG").value_or(lib + "/db-" + tag + "-catalog.sqlite");
  l.details = lib + "/db-" + tag + "-details.sqlite";
  return l;
}

Record to_record(const Locations& l) {
  return Record{{"state", l.state}, {"catalog", l.catalog}, {"details", l.details}};
}

Locations from_record(const Record& r) {
  auto field = [&r](std::string_view name) -> std::string {
    // An absent key and a value that is not text raise the same error.
    const Value* v = r.find(name);
    if (v == nullptr || !v->is_text()) throw Error("locations record lacks " + std::string(name));
    return v->as_text();
  };
  return Locations{field("state"), field("catalog"), field("details")};
}

}  // namespace qz::db_path
