// theme: the screen model of the theme menu, and the theme applied at start.
//
// The variant is "system" (follow the device), "light" or "dark". It lives
// in the settings under "theme": "system", the default, is stored by
// removing the key, any other text as it comes. The model keeps nothing of
// its own; every answer reads the settings.
//
// The menu has three rows, "System", "Light" and "Dark". The row of the
// current variant is selected and carries no effects; each other row
// carries "set-theme", "use-theme" and "reload-item-views" for its variant.
// launch_effects() gives what the host carries out when the app starts.

#ifndef QZ_THEME_H_
#define QZ_THEME_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "qz/db.h"
#include "qz/db_sql.h"
#include "qz/value.h"

namespace qz::theme {

struct Model {
  db_sql::DbSql db_sql;  // over the host's database object (db_sql.db)
};

std::shared_ptr<Model> make(std::shared_ptr<db::Database> db);

// The menu's title, "Theme" translated.
std::string title(const Model& m);

// The stored variant, or "system" when none is stored.
std::string get(const Model& m);
// Stores `variant`; "system" removes the key.
void set(const Model& m, std::string_view variant);

// 3.
int64_t count_items(const Model& m);
// The row record of `index` (0 "system", 1 "light", 2 "dark"); any other
// index raises "row out of range: N".
Record item(const Model& m, int64_t index);

// A list of one "use-theme" effect for a stored variant other than
// "system" (an unknown stored text included); nothing for "system".
std::optional<List> launch_effects(const Model& m);

}  // namespace qz::theme

#endif  // QZ_THEME_H_
