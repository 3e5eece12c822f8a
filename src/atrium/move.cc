// Moving one puzzle: hide, unhide and clear.
//
// A move finds the puzzle in the cached lists, runs its database step,
// takes the lists after it and has move_updates() say how each list
// changed. The lists after the step are the cached ones edited for the one
// puzzle when nothing but the step changed the database since they were
// read, and read anew otherwise (atrium/lists.h).
//
// The batch of a move describes the puzzle leaving its old place and taking
// its new one, so it holds only when the lists differ by that puzzle alone.
// When they differ by more (another process changed progress since the
// lists were read: a widget, a second app process), the host is told to
// recreate every list that changed instead, and the pushed layers are
// checked, so that its lists and the model's always agree.
//
// Around that the move keeps the pushed layers honest: a layer whose
// section moved or changed is popped before the updates are queued, and
// afterwards the layers of the tabs the puzzle left and joined are checked
// again (also when the puzzle joined no list, so that a pushed "Hidden"
// section never keeps showing a row the model no longer has).
//
// The platform decides the updates (move_updates.h); whether a tab had a
// pushed layer is taken when the move begins, before any pop, since a list
// that a pop has just uncovered may not have laid out yet.

#include <string>

#include "atrium/detail.h"
#include "atrium/lists.h"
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
  const int64_t length = detail::section_size(m, at.tab, at.section_offset);
  // An assertion, unreachable: a cached puzzle section is never empty, and
  // the location was just found in it.
  if (length <= 0) throw Error(ErrorCode::kInternal, std::string("internal inconsistency: empty section ") + when + " move");
  PuzzleSpot spot;
  spot.tab = at.tab;
  spot.section_offset = at.section_offset;
  spot.section_index = at.section_index;
  spot.item_index = at.item_index;
  spot.section_length = length;
  spot.count_sections = count_sections(m, at.tab, 1);
  spot.puzzle_sections = detail::puzzle_section_count(m, at.tab);
  return spot;
}

void queue_all(Model& m, const List& effects) {
  for (const Value& e : effects) m.pending_effects.enqueue(e);
}

// The lists differ by more than the moved puzzle: every list that changed
// is recreated, and every pushed layer checked.
void recreate_changed(Model& m, const detail::Lists& before, int64_t first_checked, bool reload_badges) {
  for (int64_t t = 0; t < count_tabs(m); ++t) {
    if (!before.tabs[detail::pos(t)]->same_but(detail::tab_list(m, t), std::nullopt))
      m.pending_effects.enqueue(effect::recreate_sections(t, 1));
  }
  detail::check_pushed_layers(m, first_checked);
  if (reload_badges) detail::queue_badges_reloads(m);
}

}  // namespace

namespace detail {

void sync(Model& m, int64_t puzzle_id, bool cleared) {
  if (detail::profile().platform == Platform::android) return;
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
  if (!m.lists) return std::nullopt;
  for (size_t t = 0; t < m.lists->tabs.size(); ++t) {
    const auto tab = static_cast<int64_t>(t);
    std::optional<detail::Spot> at = detail::tab_list(m, tab).find(puzzle_id);
    if (!at) continue;
    const int64_t first = first_section_index(m, tab, "puzzles").value_or(0);
    return PuzzleLocation{tab, at->section, first + at->section, at->item};
  }
  return std::nullopt;
}

void move_puzzle(Model& m, int64_t puzzle_id, const std::function<void()>& step, bool reload_badges) {
  const std::optional<PuzzleLocation> old_at = puzzle_location(m, puzzle_id);
  if (!old_at) throw Error(ErrorCode::kNotFound, "puzzle not found: " + std::to_string(puzzle_id));
  MoveInput in;
  in.platform = detail::profile().platform;
  in.old_spot = spot_of(m, *old_at, "before");
  const int64_t selected = selected_tab(m);
  for (int64_t t = 0; t < count_tabs(m); ++t) in.tabs.push_back({t == selected, m.pushed_layers.contains(t)});
  const bool were_current = detail::lists_current(m, detail::read_point(m));
  const std::shared_ptr<const detail::Lists> before = m.lists;

  step();
  const int64_t ids[] = {puzzle_id};
  const detail::AfterChange after = detail::after_change(m, ids, were_current);
  detail::adopt(m, after.lists);
  if (!after.edited) {
    bool only_the_move = true;
    for (int64_t t = 0; t < count_tabs(m) && only_the_move; ++t)
      only_the_move = before->tabs[detail::pos(t)]->same_but(detail::tab_list(m, t), puzzle_id);
    if (!only_the_move) return recreate_changed(m, *before, old_at->tab, reload_badges);
  }
  if (m.pushed_layers.contains(old_at->tab) && !detail::pushed_section_current(m, old_at->tab))
    pop_layer(m, old_at->tab);

  const std::optional<PuzzleLocation> new_at = puzzle_location(m, puzzle_id);
  if (new_at) in.new_spot = spot_of(m, *new_at, "after");
  if (reload_badges) in.badges = detail::badges_sections(m);
  const MoveUpdates updates = move_updates(in);
  queue_all(m, updates.effects);

  detail::check_pushed_layer(m, old_at->tab);
  if (new_at) detail::check_pushed_layer(m, new_at->tab);
  queue_all(m, updates.later_effects);
}

void hide_puzzle(Model& m, const Value& puzzle_id, const Value& time) {
  const int64_t id = detail::checked_puzzle_id(puzzle_id);
  move_puzzle(m, id, [&] { db_sql::puzzle_state_hide(m.db_sql, id, time); });
  detail::sync(m, id, false);
}

void unhide_puzzle(Model& m, const Value& puzzle_id) {
  const int64_t id = detail::checked_puzzle_id(puzzle_id);
  const std::optional<db_sql::HiddenState> state = db_sql::puzzle_state_hidden(m.db_sql, id);
  if (!state || !state->hidden) return;
  // The step reads the state again under the write lock: unhiding with time
  // 0 removes the row, which must not take progress that another process
  // has written since. What it found there decides the sync.
  db_sql::Unhidden found = db_sql::Unhidden::absent;
  move_puzzle(m, id, [&] { found = db_sql::puzzle_states_unhide(m.db_sql, {&id, 1}).front(); });
  detail::sync(m, id, found == db_sql::Unhidden::cleared || found == db_sql::Unhidden::absent);
}

void clear_puzzle(Model& m, const Value& puzzle_id) {
  const int64_t id = detail::checked_puzzle_id(puzzle_id);
  if (!db_sql::puzzle_state_exists(m.db_sql, id)) return;
  move_puzzle(m, id, [&] { db_sql::puzzle_state_clear(m.db_sql, id); }, true);
  detail::sync(m, id, true);
}

}  // namespace qz::atrium
