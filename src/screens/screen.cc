// Helpers shared by the screen models.

#include "qz/screen.h"

#include "qz/error.h"

namespace qz::screen {

bool zen(const db_sql::DbSql& q) { return !db_sql::settings_get(q, "zen").is_absent(); }

int64_t require_puzzle(const std::optional<int64_t>& puzzle_id) {
  if (!puzzle_id) throw Error(ErrorCode::kBadState, "puzzle not set");
  return *puzzle_id;
}

}  // namespace qz::screen
