// The hint menu: a hints line and three action buttons.
//
// The buttons are a table; the hints line is worked out from the puzzle's
// progress row when its row is read.

#include "qz/hint.h"

#include <string>
#include <utility>

#include "qz/assets.h"
#include "qz/db_sql_states.h"
#include "qz/app_profile.h"
#include "qz/protocol.h"
#include "qz/screen.h"

namespace qz::hint {
namespace {

struct Button {
  const char* term;
  const char* quib_term;  // the quib app's own word, when it has one
  const char* icon;
  const char* color;
  Record (*action)();
};

// Rows 1 to 3.
constexpr Button kButtons[] = {
    {"Check Progress", nullptr, "check-mark", "green", protocol::effect::check_progress},
    {"Erase Mistakes", nullptr, "backspace", "red", protocol::effect::erase_mistakes},
    {"Suggest Move", "Reveal", "star-bubble", "orange", protocol::effect::suggest_move},
};

std::string hints_line(const Model& m) {
  Value hints = db_sql::puzzle_state_hints_taken(m.db_sql, screen::require_puzzle(m.state.puzzle_id));
  if (hints.is_absent() || (hints.is_number() && hints.as_real() == 0)) return assets::text("No Hints Taken");
  bool one = hints.is_number() && hints.as_real() == 1;
  return hints.to_display() + " " + assets::text(one ? "Hint Taken" : "Hints Taken");
}

Record button(const Button& b) {
  const char* term = b.quib_term && app_profile().is_quib() ? b.quib_term : b.term;
  return protocol::item::menu_button(assets::text(term), Value(assets::icon(b.icon)),
                                     Value(assets::color(b.color)), {protocol::effect::dismiss(), b.action()});
}

}  // namespace

std::shared_ptr<Model> make(std::shared_ptr<db::Database> db, std::optional<int64_t> puzzle_id) {
  auto m = std::make_shared<Model>();
  m->db_sql = db_sql::open(std::move(db));
  if (puzzle_id) set_puzzle(*m, *puzzle_id);
  return m;
}

void set_puzzle(Model& m, int64_t puzzle_id) { m.state.puzzle_id = puzzle_id; }

int64_t count_items(const Model& m) { return screen::zen(m.db_sql) ? 3 : 4; }

Value item(const Model& m, int64_t index, std::span<const Value> keys) {
  bool hide_line = screen::zen(m.db_sql);
  int64_t count = hide_line ? 3 : 4;
  if (index < 0 || index >= count) return Value();
  int64_t row = hide_line ? index + 1 : index;
  Value record = row == 0 ? Value(protocol::item::label(hints_line(m))) : Value(button(kButtons[row - 1]));
  return key_path(record, keys);
}

}  // namespace qz::hint
