// Moving one puzzle: hide, unhide and clear.
//
// A move finds the puzzle in the cached lists, runs its database step,
// reads every list again and has move_updates() say how each list changed.
// Around that it keeps the pushed layers honest: a layer whose section moved
// or changed is popped before the updates are queued, and afterwards the
// layers of the tabs the puzzle left and joined are checked again (also when
// the puzzle joined no list, so that a pushed "Hidden" section never keeps
// showing a row the model no longer has).
//
// The platform decides the updates (move_updates.h); whether a tab had a
// pushed layer is taken when the move begins, before any pop, since a list
// that a pop has just uncovered may not have laid out yet.

#include <string>

#include "atrium/detail.h"
#include "atrium/move_updates.h"
#include "atrium/moves_detail.h"
#include "qz/app_profile.h"
#include "qz/atrium_moves.h"
#include "qz/db_sql_states.h"
#include "qz/error.h"

namespace qz::atrium {
namespace {

namespace effect = protocol::effect;

// The location with the sizes of its tab's list at this moment.
PuzzleSpot spot_of(const Model& m, const PuzzleLocation& at, const char* when) {
  const PuzzleList& list = m.puzzles[static_cast<size_t>(at.tab)];
  const auto length = static_cast<int64_t>(list[static_cast<size_t>(at.section_offset)].ids.size());
  if (length <= 0) throw Error(ErrorCode::kInternal, std::string("internal inconsistency: empty section ") + when + " move");
  PuzzleSpot spot;
  spot.tab = at.tab;
  spot.section_offset = at.section_offset;
  spot.section_index = at.section_index;
  spot.item_index = at.item_index;
  spot.section_length = length;
  spot.count_sections = count_sections(m, at.tab, 1);
  spot.puzzle_sections = static_cast<int64_t>(list.size());
  return spot;
}

void queue_all(Model& m, const List& effects) {
  for (const Value& e : effects) m.pending_effects.enqueue(e);
}

}  // namespace

namespace detail {

void sync(Model& m, int64_t puzzle_id, bool cleared) {
  if (app_profile().platform == Platform::android) return;
  m.pending_effects.enqueue(cleared ? effect::sync_cleared_puzzle(puzzle_id) : effect::sync_updated_puzzle(puzzle_id));
}

int64_t checked_puzzle_id(const Value& id) {
  if (!id.is_number()) throw Error("puzzle identifier not number: " + std::string(id.kind_name()));
  if (!id.is_int()) throw Error("puzzle identifier not integer: " + id.to_display());
  return id.as_int();
}

void check_pushed_layers(Model& m, int64_t first) {
  check_pushed_layer(m, first);
  for (int64_t t = 0; t < count_tabs(m); ++t) {
    if (t != first) check_pushed_layer(m, t);
  }
}

std::vector<MoveInput::BadgesReload> badges_sections(const Model& m) {
  std::vector<MoveInput::BadgesReload> out;
  for (int64_t t = 0; t < count_tabs(m); ++t) {
    if (std::optional<int64_t> index = first_section_index(m, t, "badges")) out.push_back({t, *index});
  }
  return out;
}

void queue_badges_reloads(Model& m) {
  for (const MoveInput::BadgesReload& b : badges_sections(m)) {
    m.pending_effects.enqueue(
        effect::perform_updates(b.tab, 1, List{protocol::update::reload_sections(b.index, 1)}, true));
  }
}

}  // namespace detail

std::optional<PuzzleLocation> puzzle_location(const Model& m, int64_t puzzle_id) {
  for (size_t t = 0; t < m.puzzles.size(); ++t) {
    const PuzzleList& list = m.puzzles[t];
    for (size_t o = 0; o < list.size(); ++o) {
      const std::vector<int64_t>& ids = list[o].ids;
      for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] != puzzle_id) continue;
        const auto tab = static_cast<int64_t>(t);
        const int64_t first = first_section_index(m, tab, "puzzles").value_or(0);
        return PuzzleLocation{tab, static_cast<int64_t>(o), first + static_cast<int64_t>(o), static_cast<int64_t>(i)};
      }
    }
  }
  return std::nullopt;
}

void move_puzzle(Model& m, int64_t puzzle_id, const std::function<void()>& step, bool reload_badges) {
  const std::optional<PuzzleLocation> old_at = puzzle_location(m, puzzle_id);
  if (!old_at) throw Error(ErrorCode::kNotFound, "puzzle not found: " + std::to_string(puzzle_id));
  MoveInput in;
  in.platform = app_profile().platform;
  in.old_spot = spot_of(m, *old_at, "before");
  const int64_t selected = selected_tab(m);
  for (int64_t t = 0; t < count_tabs(m); ++t) in.tabs.push_back({t == selected, m.pushed_layers.contains(t)});

  step();
  reload_puzzles(m);
  if (m.pushed_layers.contains(old_at->tab) && !pushed_section_current(m, old_at->tab)) pop_layer(m, old_at->tab);

  const std::optional<PuzzleLocation> new_at = puzzle_location(m, puzzle_id);
  if (new_at) in.new_spot = spot_of(m, *new_at, "after");
  if (reload_badges) in.badges = detail::badges_sections(m);
  const MoveUpdates updates = move_updates(in);
  queue_all(m, updates.effects);

  check_pushed_layer(m, old_at->tab);
  if (new_at) check_pushed_layer(m, new_at->tab);
  queue_all(m, updates.later_effects);
}

void hide_puzzle(Model& m, const Value& puzzle_id, const Value& time) {
  const int64_t id = detail::checked_puzzle_id(puzzle_id);
  move_puzzle(m, id, [&] { db_sql::puzzle_state_hide(m.db_sql, id, time); });
  detail::sync(m, id, false);
}

void unhide_puzzle(Model& m, const Value& puzzle_id) {
  const int64_t id = detail::checked_puzzle_id(puzzle_id);
  const std::optional<db::Row> state = db_sql::puzzle_state_hidden_state(m.db_sql, id);
  if (!state || (*state)[0] != Value(1)) return;
  double time_taken = (*state)[1].is_number() ? (*state)[1].as_real() : 0;
  // Read again under the write lock: unhiding with time 0 removes the row,
  // which must not take progress that another process has written since.
  move_puzzle(m, id, [&] {
    db::write_transaction(*m.db_sql.db, [&] {
      const std::optional<db::Row> now = db_sql::puzzle_state_hidden_state(m.db_sql, id);
      if (!now || (*now)[0] != Value(1)) return;
      time_taken = (*now)[1].is_number() ? (*now)[1].as_real() : 0;
      db_sql::puzzle_state_unhide_with_time(m.db_sql, id, time_taken);
    });
  });
  detail::sync(m, id, time_taken == 0);
}

void clear_puzzle(Model& m, const Value& puzzle_id) {
  const int64_t id = detail::checked_puzzle_id(puzzle_id);
  if (!db_sql::puzzle_state_exists(m.db_sql, id)) return;
  move_puzzle(m, id, [&] { db_sql::puzzle_state_clear(m.db_sql, id); }, true);
  detail::sync(m, id, true);
}

}  // namespace qz::atrium
