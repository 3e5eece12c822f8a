// The bulk action of a selecting pushed section: hide, clear or unhide the
// selected puzzles at once, then have the host recreate its lists.
//
// Invariants:
//   - Nothing changes before every check has passed: a pushed layer that is
//     selecting, an action for its key, the pushed section still at its
//     offset with that key (a `reload` may have moved another section
//     there, whose puzzles the title bar would then offer to act on), and a
//     selection that is not empty.
//   - The database steps run in one write transaction, each action's rows
//     written by one statement (unhide: one that removes the rows without
//     progress, one that shows the others): all or none. On a failure the
//     selection has already ended (its effects stay queued), the lists have
//     not been read again and still match the database, and the error is
//     raised.
//   - The lists after the action are the cached ones edited for the
//     changed puzzles when nothing else changed the database since they
//     were read, else read anew (atrium/lists.h); either way every list is
//     recreated.
//   - Only selected ids that are still in the pushed section are acted on.
//   - Every tab with a pushed layer has it checked afterwards, this tab
//     first: every list was read again, so any of them may have lost the
//     section it shows.

#include <string>
#include <vector>

#include "atrium/detail.h"
#include "atrium/lists.h"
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

// Raises when the section at the pushed offset is not the one that was
// pushed.
void require_current_section(const Model& m, int64_t tab, const PushedLayer& layer) {
  const Value* key = detail::section_key(m, tab, layer.section_offset);
  if (key == nullptr || *key != layer.section_key) {
    throw Error(ErrorCode::kBadState, "pushed section changed: " + layer.section_key.to_display() + " is no longer at offset " +
                std::to_string(layer.section_offset) + ", read the lists again");
  }
}

// Runs the action's database step for the ids and answers the puzzles
// changed, in the order of the ids. The caller holds the transaction.
std::vector<Change> run_steps(const Model& m, std::string_view action, const std::vector<int64_t>& ids) {
  std::vector<Change> changed;
  if (action == "hide" || action == "clear") {
    if (action == "hide") db_sql::puzzle_states_hide(m.db_sql, ids);
    else db_sql::puzzle_states_clear(m.db_sql, ids);
    for (int64_t id : ids) changed.push_back({id, action == "clear"});
    return changed;
  }
  const std::vector<db_sql::Unhidden> found = db_sql::puzzle_states_unhide(m.db_sql, ids);
  for (size_t k = 0; k < ids.size(); ++k) {
    if (found[k] == db_sql::Unhidden::kept || found[k] == db_sql::Unhidden::cleared)
      changed.push_back({ids[k], found[k] == db_sql::Unhidden::cleared});
  }
  return changed;
}

}  // namespace

void bulk_action(Model& m, const Value& tab) {
  const int64_t t = assert_valid_tab(tab);
  PushedLayer& layer = detail::selecting_layer(m, t);
  const std::optional<detail::Action> action = detail::action_for(t, layer.section_key);
  if (!action) throw Error(ErrorCode::kBadState, "unknown action for section");
  require_current_section(m, t, layer);
  if (layer.selected_ids.empty()) throw Error(ErrorCode::kBadState, "no items selected");

  std::vector<int64_t> ids;
  for (int64_t id : detail::section_ids(m, t, layer.section_offset)) {
    if (layer.selected_ids.contains(id)) ids.push_back(id);
  }
  end_selecting(m, tab);

  const bool were_current = detail::lists_current(m, detail::read_point(m));
  const std::vector<Change> changed =
      db::write_transaction(*m.db_sql.db, [&] { return run_steps(m, action->name, ids); });
  detail::adopt(m, detail::after_change(m, ids, were_current).lists);
  for (int64_t u = 0; u < count_tabs(m); ++u) m.pending_effects.enqueue(effect::recreate_sections(u, 1));
  if (action->name == "clear") detail::queue_badges_reloads(m);
  detail::check_pushed_layers(m, t);
  for (const Change& c : changed) detail::sync(m, c.id, c.cleared);
}

}  // namespace qz::atrium
