// screen: the small helpers every screen model shares.
//
// Screen models (gameplay, hint, congrats, theme, the library) keep their
// own state and read everything else when asked; these are the readings and
// checks that more than one of them makes, written once so that each gives
// the same answer and raises the same message on every screen.

#ifndef QZ_SCREEN_H_
#define QZ_SCREEN_H_

#include <cstdint>
#include <optional>

#include "qz/db_sql.h"

namespace qz::screen {

// True while zen mode is on: the "zen" setting is stored (any value).
bool zen(const db_sql::DbSql& q);

// The puzzle a model is set to; raises "puzzle not set" when it has none.
int64_t require_puzzle(const std::optional<int64_t>& puzzle_id);

}  // namespace qz::screen

#endif  // QZ_SCREEN_H_
