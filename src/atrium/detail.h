// Internal pieces of the library screen model shared by its files: the
// running app, the section kinds, and the record and item builders of each
// kind. Not part of the public interface.

#ifndef QZ_ATRIUM_DETAIL_H_
#define QZ_ATRIUM_DETAIL_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qz/app_profile.h"
#include "qz/atrium.h"
#include "qz/protocol.h"
#include "qz/value.h"

namespace qz::atrium::detail {

// A position already checked to be at least 0, as an index into a vector.
inline size_t pos(int64_t checked) { return static_cast<size_t>(checked); }

// ---- The running app ----

// The app profile, read once per host request (RequestScope); outside a
// request, at every call.
const AppProfile& profile();
bool is_quib();
bool is_dorv();
// The edition has the perspective switch (every one but olst).
bool has_perspective_switch();
// The product of the unlimited volume: the build's key in mirl, none
// elsewhere.
std::optional<std::string_view> unlimited_key();
// Raises "expected table result: absent" unless the app has the tab list.
void require_tabs();
bool zen(const Model& m);
// The setting's value now (settings_get), from what the library last read
// while the database has not changed since (atrium/settings_seen.cc). Reads
// that must see a write lock's moment (under write_transaction) read the
// settings directly.
Value setting(const Model& m, std::string_view key);

// ---- Section kinds ----

// A section of one layer of a tab: its kind and its offset among the
// sections of that kind on the tab.
struct SectionRef {
  std::string_view kind;
  int64_t offset = 0;
};

// The section at `index` of layer 1 or 2 of the tab; nothing outside the
// layer. `layer` must already be 1 or 2.
std::optional<SectionRef> locate(const Model& m, int64_t tab, int64_t layer, int64_t index);
// 1 or 2 from a host value, else raises "invalid layer".
int64_t checked_layer(const Value& layer);
bool is_section_kind(std::string_view kind);

// ---- Builders, by kind: (tab, offset) for sections, (tab, offset, index)
// for items ----

protocol::LazyRecord badges_section(const Model& m, int64_t tab, int64_t offset);
Value badge_item(const Model& m, int64_t tab, int64_t offset, int64_t index);
int64_t badge_count(const Model& m);

protocol::LazyRecord perspectives_section(const Model& m, int64_t tab, int64_t offset);
Value perspectives_item(const Model& m, int64_t tab, int64_t offset, int64_t index);

protocol::LazyRecord about_section(const Model& m, int64_t tab, int64_t offset);
Value about_item(const Model& m, int64_t tab, int64_t offset, int64_t index);
protocol::LazyRecord languages_section(const Model& m, int64_t tab, int64_t offset);
Value language_item(const Model& m, int64_t tab, int64_t offset, int64_t index);
protocol::LazyRecord promotions_section(const Model& m, int64_t tab, int64_t offset);
Value promotion_item(const Model& m, int64_t tab, int64_t offset, int64_t index);

protocol::LazyRecord puzzles_section(const Model& m, int64_t tab, int64_t offset);
Value puzzle_item(const Model& m, int64_t tab, int64_t offset, int64_t index);
// The header record of the tab's puzzle section at `offset`.
Record puzzle_section_header(const Model& m, int64_t tab, int64_t offset);
// The record of the pushed section as layer 2 shows it.
protocol::LazyRecord pushed_section(const Model& m, int64_t tab);

// ---- Pushed layers ----

// The pushed section is still in the tab's list: at the pushed offset with
// the pushed key, and not empty. False without a pushed layer.
bool pushed_section_current(const Model& m, int64_t tab);
// After the lists were read again: queues "recreate-sections" for layer 2 of
// a tab whose pushed section is current, pops a layer whose section is gone
// or changed. Nothing without a pushed layer.
void check_pushed_layer(Model& m, int64_t tab);

// The tab's cached puzzle sections: how many, and the key, size and ids of
// the one at `offset` (nullptr and 0 outside the list).
int64_t puzzle_section_count(const Model& m, int64_t tab);
const Value* section_key(const Model& m, int64_t tab, int64_t offset);
int64_t section_size(const Model& m, int64_t tab, int64_t offset);
// The id at `index` of the section at `offset`, both within the list.
int64_t section_id(const Model& m, int64_t tab, int64_t offset, int64_t index);
std::vector<int64_t> section_ids(const Model& m, int64_t tab, int64_t offset);

// ---- Widths ----

// The item width of a layer-1 puzzle section: the width less 60 for the
// next page to peek in, shared by as many 342-wide columns as fit; at
// least 1.
Value puzzle_item_width(const Model& m);
// Half the width, rounded down, at least 1: the item width of a pushed
// section on a large list.
Value half_width(const Model& m);
// A whole number as an integer, any other as a real.
Value number(double d);

// ---- Bulk actions of a pushed section ----

struct Action {
  std::string_view name;   // "hide", "clear", "unhide"
  std::string_view title;  // the term, to be translated
  std::string_view color;  // a palette name
};
// The action of a section with `key` on the tab; nothing for none.
std::optional<Action> action_for(int64_t tab, const Value& key);

}  // namespace qz::atrium::detail

#endif  // QZ_ATRIUM_DETAIL_H_
