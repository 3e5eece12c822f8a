// The settings store: one row per key, no stored defaults.

#include "qz/db_sql.h"

namespace qz::db_sql {

Value settings_get(const DbSql& q, std::string_view key) {
  auto row = db::step(*q.db, "SELECT value FROM main.settings WHERE key = ?1", {Value(key)});
  return row ? (*row)[0] : Value();
}

void settings_set(const DbSql& q, std::string_view key, const Value& value) {
  if (value.is_absent()) {
    db::step(*q.db, "DELETE FROM main.settings WHERE key = ?1", {Value(key)});
  } else {
    db::step(*q.db, "INSERT OR REPLACE INTO main.settings (key, value) VALUES (?1, ?2)", {Value(key), value});
  }
}

}  // namespace qz::db_sql
