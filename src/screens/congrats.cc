// The congratulations screen model: its state, its content table and the zen
// switch.
//
// The content table below is the one description of which row stands where
// and which rows zen mode hides; the switch's batch of updates is derived
// from it, so the rows it flips are always the rows that hide.

#include "qz/congrats.h"

#include <span>
#include <string>
#include <utility>

#include "qz/clock.h"
#include "qz/db_sql_catalog.h"
#include "qz/db_sql_states.h"
#include "qz/error.h"
#include "qz/screen.h"
#include "screens/congrats_rows.h"

namespace qz::congrats {
namespace {

struct Row {
  Value (*build)(const Model&);
  bool hidden_in_zen;
};

constexpr Row kSection0[] = {
    {detail::badges_switch, false},
    {detail::picture, false},
};
constexpr Row kSection1[] = {
    {detail::flexible_space, false},  {detail::solving_time, true},     {detail::hints, true},
    {detail::flexible_space, false},  {detail::secondary_button, false}, {detail::primary_button, false},
};
constexpr std::span<const Row> kSections[] = {kSection0, kSection1};

std::span<const Row> rows_of(int64_t section) {
  if (section < 0 || section >= static_cast<int64_t>(std::size(kSections)))
    throw Error("section out of range: " + std::to_string(section));
  return kSections[section];
}

}  // namespace

namespace detail {

// The rows that zen mode hides, as "toggle-item-hidden" updates in table
// order.
List zen_updates() {
  List updates;
  for (size_t s = 0; s < std::size(kSections); ++s)
    for (size_t r = 0; r < kSections[s].size(); ++r)
      if (kSections[s][r].hidden_in_zen)
        updates.push_back(protocol::update::toggle_item_hidden(static_cast<int64_t>(s), static_cast<int64_t>(r)));
  return updates;
}

}  // namespace detail

std::shared_ptr<Model> make(std::shared_ptr<db::Database> db, std::optional<int64_t> puzzle_id,
                            const Value& marker) {
  auto m = std::make_shared<Model>();
  m->db_sql = db_sql::open(std::move(db));
  m->state.random_seed = clock::now_seconds();
  if (puzzle_id) set_puzzle(*m, *puzzle_id, marker);
  return m;
}

void set_puzzle(Model& m, int64_t puzzle_id, const Value& marker) {
  db_sql::puzzle_state_assert_solved(m.db_sql, puzzle_id);
  Value expert_time = db_sql::puzzle_expert_time(m.db_sql, puzzle_id);
  m.state.puzzle_id = puzzle_id;
  m.state.has_expert_time = std::move(expert_time);
  m.state.presented_from_atrium = marker.is_text() && marker.as_text() == kPresentedFromAtrium;
}

bool puzzle_set(const Model& m) { return m.state.puzzle_id.has_value(); }

std::optional<int64_t> random_seed(Model& m, std::optional<int64_t> seed) {
  if (!seed) return m.state.random_seed;
  m.state.random_seed = *seed;
  return std::nullopt;
}

int64_t count_sections(const Model&) { return static_cast<int64_t>(std::size(kSections)); }

Record section(const Model&, int64_t section) {
  return protocol::section::items_only(static_cast<int64_t>(rows_of(section).size()));
}

Value item(const Model& m, int64_t section, int64_t row, std::span<const Value> keys) {
  std::span<const Row> rows = rows_of(section);
  if (row < 0 || row >= static_cast<int64_t>(rows.size()))
    throw Error("row out of range: " + std::to_string(row));
  return key_path(rows[static_cast<size_t>(row)].build(m), keys);
}

// One transaction, so that two processes toggling at once make two toggles.
void toggle_zen(Model& m) {
  db::write_transaction(*m.db_sql.db, [&] {
    bool on = screen::zen(m.db_sql);
    db_sql::settings_set(m.db_sql, "zen", on ? Value() : Value(1));
  });
}

}  // namespace qz::congrats
