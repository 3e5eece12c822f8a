// Perspectives of the puzzles tab: by difficulty or by publisher in the
// quotation app, the main library or the unlimited volume in the grid app.
//
// The choice is the setting "atrium-perspective", absent for the default.
// Older versions kept it as "perspective" (the integer 1 meaning by
// publisher); reading the perspective moves that value over once. A stored
// value of the other app kind is deleted and the default answered.

#include <array>
#include <string>

#include "atrium/detail.h"
#include "qz/app_profile.h"
#include "qz/assets.h"
#include "qz/error.h"

namespace qz::atrium {
namespace {

constexpr std::string_view kKey = "atrium-perspective";
constexpr std::string_view kLegacyKey = "perspective";

struct Perspective {
  std::string_view name;
  std::string_view title;  // shown as is, or translated
  bool translated;
};

// The app kind's two perspectives in the switch's order; the first is the
// default and is never stored.
constexpr std::array<Perspective, 2> kQuib = {{{"by-difficulty", "By Difficulty", true},
                                                {"by-publisher", "By Publisher", true}}};
constexpr std::array<Perspective, 2> kDorv = {{{"library", "Library", false}, {"unlimited", "Unlimited", false}}};

const std::array<Perspective, 2>& perspectives() { return detail::is_quib() ? kQuib : kDorv; }

void migrate_legacy(const Model& m) {
  if (detail::setting(m, kLegacyKey).is_absent()) return;
  // Both keys change together, under the write lock.
  db::write_transaction(*m.db_sql.db, [&] {
    Value legacy = db_sql::settings_get(m.db_sql, kLegacyKey);
    if (legacy.is_absent()) return;
    bool by_publisher = legacy.is_int() && legacy.as_int() == 1;
    db_sql::settings_set(m.db_sql, kKey, by_publisher ? Value("by-publisher") : Value());
    db_sql::settings_set(m.db_sql, kLegacyKey, Value());
  });
}

}  // namespace

std::string perspective(const Model& m) {
  migrate_legacy(m);
  const auto& all = perspectives();
  Value stored = detail::setting(m, kKey);
  if (stored.is_absent()) return std::string(all[0].name);
  if (stored == Value(all[1].name)) return std::string(all[1].name);
  db_sql::settings_set(m.db_sql, kKey, Value());
  return std::string(all[0].name);
}

void set_perspective(Model& m, std::string_view p) {
  const auto& all = perspectives();
  if (p == all[0].name) return db_sql::settings_set(m.db_sql, kKey, Value());
  if (p == all[1].name) return db_sql::settings_set(m.db_sql, kKey, Value(p));
  throw Error("invalid perspective: " + std::string(p));
}

void toggle_perspective(Model& m) {
  std::optional<int64_t> first = first_section_index(m, kPuzzlesTab, "perspectives");
  if (!first) throw Error(ErrorCode::kBadState, "no perspective switch in this edition");
  // On Apple a list off screen (another tab shown, or a pushed layer over
  // it) may not have laid out since it last changed, and a batch on it can
  // throw: it is recreated instead, as a move does. The batch is not
  // animated, so nothing shows the difference.
  const bool recreate =
      !detail::profile().is_android() && (selected_tab(m) != kPuzzlesTab || m.pushed_layers.contains(kPuzzlesTab));
  int64_t index = *first + 1;
  auto sections_after = [&m, index] { return count_sections(m, kPuzzlesTab, 1) - index; };
  int64_t old_count = sections_after();
  const auto& all = perspectives();
  set_perspective(m, perspective(m) == all[0].name ? all[1].name : all[0].name);
  reload_puzzles(m, kPuzzlesTab);
  int64_t new_count = sections_after();
  List updates;
  if (old_count != 0) updates.push_back(protocol::update::remove_sections(index, old_count));
  if (new_count != 0) updates.push_back(protocol::update::insert_sections(index, new_count));
  if (!updates.empty()) {
    m.pending_effects.enqueue(recreate ? protocol::effect::recreate_sections(kPuzzlesTab, 1)
                                       : protocol::effect::perform_updates(kPuzzlesTab, 1, std::move(updates), false));
  }
  m.pending_effects.enqueue(protocol::effect::reload_title_bar(kPuzzlesTab, 1));
  // Every puzzle section is a new one now, whatever its key: a section
  // pushed under the old perspective is gone.
  pop_layer(m, kPuzzlesTab);
}

namespace detail {

protocol::LazyRecord perspectives_section(const Model& m, int64_t, int64_t) {
  protocol::LazyRecord r;
  r.add("kind", [] { return Value("perspectives"); });
  r.add("items", [] { return Value(1); });
  r.add("rows", [] { return Value(1); });
  r.add("item-width", [&m] { return full_item_width(m); });
  return r;
}

Value perspectives_item(const Model& m, int64_t, int64_t, int64_t) {
  std::string current = perspective(m);
  List options;
  for (const Perspective& p : perspectives()) {
    std::string title = p.translated ? assets::text(p.title) : std::string(p.title);
    options.push_back(protocol::item::radio_option(std::move(title), true, p.name == current,
                                                   {protocol::effect::callback("toggle-perspective")}));
  }
  return protocol::item::radio(std::move(options));
}

}  // namespace detail
}  // namespace qz::atrium
