// The two tabs, their checks and the remembered tab.
//
// The tab list is the same in both app kinds. A tab arrives from the host as
// a value, so its checks name the kind of what they got; the stored tab
// ("atrium-tab", never stored for tab 0) is read through the same checks and
// falls back to tab 0 when it does not pass them, so that one bad setting
// cannot stop the home screen.

#include <string>

#include "atrium/detail.h"
#include "qz/assets.h"
#include "qz/app_profile.h"
#include "qz/error.h"

namespace qz::atrium {
namespace {

constexpr std::string_view kTabKey = "atrium-tab";

struct TabRow {
  std::string_view name;
  std::string_view title;  // a term, translated when shown
  std::string_view icon;   // an icon concept
};

constexpr TabRow kTabs[] = {
    {"puzzles", "Puzzles", "sofa"},
    {"more", "More", "ellipsis"},
};

constexpr int64_t kCount = static_cast<int64_t>(std::size(kTabs));

}  // namespace

int64_t count_tabs(const Model&) {
  detail::require_tabs();
  return kCount;
}

std::string tab_to_string(const Value& tab) {
  detail::require_tabs();
  if (!tab.is_number()) throw Error("expected number TAB: " + std::string(tab.kind_name()));
  if (!tab.is_int()) throw Error("expected integer TAB: " + std::string(tab.number_kind_name()));
  int64_t t = tab.as_int();
  if (t < 0 || t >= kCount) throw Error("expected string result: absent");
  return std::string(kTabs[t].name);
}

std::optional<int64_t> string_to_tab(std::string_view name) {
  detail::require_tabs();
  for (int64_t t = 0; t < kCount; ++t)
    if (kTabs[t].name == name) return t;
  return std::nullopt;
}

int64_t assert_valid_tab(const Value& tab) {
  detail::require_tabs();
  if (!tab.is_number()) throw Error("tab not number: " + std::string(tab.kind_name()));
  if (!tab.is_int()) throw Error("tab not integer: " + std::string(tab.number_kind_name()));
  int64_t t = tab.as_int();
  if (t < 0) throw Error("tab too small: " + std::to_string(t));
  if (t >= kCount) throw Error("tab too large: " + std::to_string(t));
  return t;
}

Record tab(const Model&, const Value& index) {
  int64_t t = assert_valid_tab(index);
  return protocol::tab(assets::text(kTabs[t].title), Value(assets::icon(kTabs[t].icon)), t);
}

int64_t selected_tab(const Model& m) {
  detail::require_tabs();
  Value stored = detail::setting(m, kTabKey);
  if (stored.is_int() && stored.as_int() >= 0 && stored.as_int() < kCount) return stored.as_int();
  return 0;
}

void select_tab(Model& m, const Value& tab) {
  int64_t t = assert_valid_tab(tab);
  if (t == selected_tab(m)) {
    if (detail::profile().is_android()) m.pending_effects.enqueue(protocol::effect::scroll_to_section(t, 1, 0));
    return;
  }
  db_sql::settings_set(m.db_sql, kTabKey, t == 0 ? Value() : Value(t));
  m.pending_effects.enqueue(protocol::effect::show_tab(t));
}

bool is_selecting(const Model& m, int64_t tab) {
  auto pushed = m.pushed_layers.find(tab);
  return pushed != m.pushed_layers.end() && pushed->second.selecting;
}

bool tab_bar_hidden(const Model& m) {
  for (const auto& [tab, layer] : m.pushed_layers)
    if (layer.selecting) return true;
  return false;
}

}  // namespace qz::atrium
