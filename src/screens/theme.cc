// The theme menu over the "theme" setting.

#include "qz/theme.h"

#include <utility>

#include "qz/assets.h"
#include "qz/error.h"
#include "qz/protocol.h"

namespace qz::theme {
namespace {

// Presents one settings entry as a menu of three rows. get() reads an absent entry as "system" and
// set() stores "system" as an absent value, so the two must stay in step. item() and
// launch_effects() build on get() and apply nothing themselves: they return effects for the host
// to carry out.
constexpr std::string_view kKey = "theme";
constexpr std::string_view kSystem = "system";

struct Row {
  const char* variant;
  const char* title;
};

constexpr Row kRows[] = {{"system", "System"}, {"light", "Light"}, {"dark", "Dark"}};

}  // namespace

std::shared_ptr<Model> make(std::shared_ptr<db::Database> db) {
  auto m = std::make_shared<Model>();
  m->db_sql = db_sql::open(std::move(db));
  return m;
}

std::string title(const Model&) { return assets::text("Theme"); }

std::string get(const Model& m) {
  Value stored = db_sql::settings_get(m.db_sql, kKey);
  if (stored.is_absent()) return std::string(kSystem);
  return stored.is_text() ? stored.as_text() : stored.to_display();
}

void set(const Model& m, std::string_view variant) {
  db_sql::settings_set(m.db_sql, kKey, variant == kSystem ? Value() : Value(variant));
}

int64_t count_items(const Model&) { return static_cast<int64_t>(std::size(kRows)); }

Record item(const Model& m, int64_t index) {
  // The check comes before kRows is indexed; with three rows, 0 to 2 pass.
  if (index < 0 || index >= static_cast<int64_t>(std::size(kRows)))
    throw Error("row out of range: " + std::to_string(index));
  const Row& row = kRows[index];
  bool selected = get(m) == row.variant;
  List effects;
  // The selected row keeps an empty list. For the others set_theme goes before the reload, so that
  // rows read again then find the new choice.
  if (!selected)
    effects = {protocol::effect::set_theme(row.variant), protocol::effect::use_theme(row.variant),
               protocol::effect::reload_item_views()};
  return protocol::item::theme_row(assets::text(row.title), selected, std::move(effects));
}

std::optional<List> launch_effects(const Model& m) {
  std::string variant = get(m);
  if (variant == kSystem) return std::nullopt;
  return List{protocol::effect::use_theme(std::move(variant))};
}

}  // namespace qz::theme
