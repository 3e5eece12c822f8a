// The bulk action of a selecting pushed section: hide, clear or unhide the
// selected puzzles at once, then have the host recreate its lists.
//
// Invariants:
//   - Nothing changes before every check has passed: a pushed layer that is
//     selecting, an action for its key, the pushed section still at its
//     offset with that key (a `reload` may have moved another section
//     there, whose puzzles the title bar would then offer to act on), and a
//     selection that is not empty.
//   - The database steps run in one write transaction: all or none. On a
//     failure the selection has already ended (its effects stay queued),
//     the lists have not been read again and still match the database, and
//     the error is raised.
//   - Only selected ids that are still in the pushed section are acted on.
//   - Every tab with a pushed layer has it checked afterwards, this tab
//     first: every list was read again, so any of them may have lost the
//     section it shows.

#include <string>
#include <vector>

#include "atrium/detail.h"
#include "atrium/moves_detail.h"
#include "qz/atrium_moves.h"
#include "qz/db.h"
#include "qz/db_sql_states.h"
#include "qz/error.h"

namespace qz::atrium {
namespace {

namespace effect = protocol::effect;

struct Change {
  int64_t id = 0;
  bool cleared = false;  // the sync effect is "sync-cleared-puzzle"
};

// The pushed section as the lists now hold it; raises when the section at
// the pushed offset is not the one that was pushed.
const PuzzleSection& current_section(const Model& m, int64_t tab, const PushedLayer& layer) {
  const PuzzleSection* s = detail::puzzle_section(m, tab, layer.section_offset);
  if (s == nullptr || s->key != layer.section_key) {
    throw Error(ErrorCode::kBadState, "pushed section changed: " + layer.section_key.to_display() + " is no longer at offset " +
                std::to_string(layer.section_offset) + ", read the lists again");
  }
  return *s;
}

// Runs the action's database step for each id, in order, and answers the
// puzzles changed. The caller holds the transaction.
std::vector<Change> run_steps(const Model& m, std::string_view action, const std::vector<int64_t>& ids) {
  std::vector<Change> changed;
  for (int64_t id : ids) {
    if (action == "hide") {
      db_sql::puzzle_state_hide(m.db_sql, id);
      changed.push_back({id, false});
    } else if (action == "clear") {
      db_sql::puzzle_state_clear(m.db_sql, id);
      changed.push_back({id, true});
    } else {
      const std::optional<db::Row> state = db_sql::puzzle_state_hidden_state(m.db_sql, id);
      if (!state || (*state)[0] != Value(1)) continue;
      const double time_taken = (*state)[1].is_number() ? (*state)[1].as_real() : 0;
      db_sql::puzzle_state_unhide_with_time(m.db_sql, id, time_taken);
      changed.push_back({id, time_taken == 0});
    }
  }
  return changed;
}

}  // namespace

void bulk_action(Model& m, const Value& tab) {
  const int64_t t = assert_valid_tab(tab);
  PushedLayer& layer = detail::selecting_layer(m, t);
  const std::optional<detail::Action> action = detail::action_for(t, layer.section_key);
  if (!action) throw Error(ErrorCode::kBadState, "unknown action for section");
  const PuzzleSection& section = current_section(m, t, layer);
  if (layer.selected_ids.empty()) throw Error(ErrorCode::kBadState, "no items selected");

  std::vector<int64_t> ids;
  for (int64_t id : section.ids) {
    if (layer.selected_ids.contains(id)) ids.push_back(id);
  }
  end_selecting(m, tab);

  const std::vector<Change> changed =
      db::write_transaction(*m.db_sql.db, [&] { return run_steps(m, action->name, ids); });
  reload_puzzles(m);
  for (int64_t u = 0; u < count_tabs(m); ++u) m.pending_effects.enqueue(effect::recreate_sections(u, 1));
  if (action->name == "clear") detail::queue_badges_reloads(m);
  detail::check_pushed_layers(m, t);
  for (const Change& c : changed) detail::sync(m, c.id, c.cleared);
}

}  // namespace qz::atrium
