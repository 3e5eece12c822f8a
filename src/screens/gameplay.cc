// The gameplay screen model: title, clue-list message, guide button, story
// dialog and no-hint dialog.
//
// State is the puzzle id, the did-show flag and the queue; everything shown
// is read from the settings and databases at the moment it is asked for.
// The automatic story is queued as a "show-story" callback rather than as the
// dialog itself, so the host opens it through the same path as any other
// callback and the dialog reflects the settings when it is made.

#include "qz/gameplay.h"

#include <cstdlib>
#include <utility>

#include "qz/assets.h"
#include "qz/db_sql_catalog.h"
#include "qz/db_sql_states.h"
#include "qz/app_profile.h"
#include "qz/error.h"
#include "qz/screen.h"

namespace qz::gameplay {
namespace {

constexpr std::string_view kStoryKey = "gameplay-story";
constexpr std::string_view kStoryHidden = "hide-on-launch";
constexpr std::string_view kZoomTipKey = "gameplay-shown-zoom-tip";
constexpr double kZoomTipSize = 45;

int64_t require_puzzle(const Model& m) { return screen::require_puzzle(m.state.puzzle_id); }

bool story_on_launch(const Model& m) { return db_sql::settings_get(m.db_sql, kStoryKey).is_absent(); }

// A size read as a number: a stored number, or a text that is one whole
// decimal number; anything else is no size.
std::optional<double> as_number(const Value& v) {
  if (v.is_number()) return v.as_real();
  if (!v.is_text() || v.as_text().empty()) return std::nullopt;
  const char* begin = v.as_text().c_str();
  char* end = nullptr;
  double d = std::strtod(begin, &end);
  if (*end != '\0') return std::nullopt;
  return d;
}

Value quib_title(const Model& m, int64_t puzzle_id) {
  std::optional<db::Row> row = db_sql::puzzle_quib_title(m.db_sql, puzzle_id);
  if (!row) return Value();
  const Value& own = (*row)[0];
  std::string number("#");
  number.append((*row)[2].to_display());
  if (!app_profile().is_android()) return number;
  if (own.is_text() && !own.as_text().empty()) return own;
  return (*row)[1].to_display() + ", " + number;
}

// The dialog's fields that the catalog leaves NULL are left out.
Record without_absent(Record dialog, const db::Row& story) {
  const char* fields[] = {"title", "artwork", "text"};
  for (size_t i = 0; i < 3; ++i)
    if (!story[i].is_text()) dialog.erase(fields[i]);
  return dialog;
}

std::string text_or_empty(const Value& v) { return v.is_text() ? v.as_text() : std::string(); }

}  // namespace

std::shared_ptr<Model> make(std::shared_ptr<db::Database> db, std::optional<int64_t> puzzle_id) {
  auto m = std::make_shared<Model>();
  m->db_sql = db_sql::open(std::move(db));
  if (puzzle_id) set_puzzle(*m, *puzzle_id);
  return m;
}

Model& set_puzzle(Model& m, int64_t puzzle_id) {
  m.state.puzzle_id = puzzle_id;
  m.state.did_show = false;
  return m;
}

std::optional<int64_t> puzzle(const Model& m) { return m.state.puzzle_id; }

Value title(const Model& m) {
  AppProfile profile = app_profile();
  if (profile.is_quib()) return quib_title(m, require_puzzle(m));
  if (profile.is_dorv()) return db_sql::puzzle_title(m.db_sql, require_puzzle(m));
  throw Error(ErrorCode::kBadState, "invalid app");
}

Value initial_clue_list_message(Model& m) {
  AppProfile profile = app_profile();
  if (!profile.is_dorv()) return Value();
  int64_t id = require_puzzle(m);
  if (profile.edition == Edition::mirl && db_sql::puzzle_state_repeated_story(m.db_sql, id))
    return texts::repeated_story;
  if (!db_sql::settings_get(m.db_sql, kZoomTipKey).is_absent()) return Value();
  std::optional<double> size = as_number(db_sql::puzzle_size(m.db_sql, id));
  if (!size || *size < kZoomTipSize) return Value();
  // The tip shows once: tested again under the write lock, so that of two
  // processes showing the puzzle at once only one shows it.
  bool first = db::write_transaction(*m.db_sql.db, [&] {
    if (!db_sql::settings_get(m.db_sql, kZoomTipKey).is_absent()) return false;
    db_sql::settings_set(m.db_sql, kZoomTipKey, true);
    return true;
  });
  if (!first) return Value();
  return texts::zoom_tip;
}

Value grid_quote(const Model& m) {
  std::optional<db::Row> row = db_sql::puzzle_details_grid_quote(m.db_sql, require_puzzle(m));
  if (!row || !(*row)[1].is_text()) return Value();
  const Value& flag = (*row)[0];
  bool keep_brackets = flag.is_number() && flag.as_real() == 1;
  return grid_text((*row)[1].as_text(), keep_brackets);
}

Record guide_title_bar_button(const Model&) {
  return protocol::title_bar::button(assets::text("Guide"),
                                     {protocol::effect::show_web_view(assets::app_guide_file())});
}

Record no_board_hint_dialog(const Model&) {
  return protocol::confirmation_dialog(std::string(texts::no_hint_title), std::string(texts::no_hint_message),
                                       std::string(texts::no_hint_confirm), std::string(texts::no_hint_cancel));
}

void show_story(Model& m) {
  std::optional<db::Row> story = db_sql::puzzle_story(m.db_sql, require_puzzle(m));
  if (!story) return;
  bool automatic = story_on_launch(m);
  protocol::effect::DialogSwitch dialog_switch{
      std::string(texts::story_switch), automatic,
      {protocol::effect::callback("set-show-story-on-launch", {!automatic})}};
  const Value& artwork = (*story)[1];
  Record dialog = protocol::effect::show_dialog(
      text_or_empty((*story)[0]), artwork.is_text() ? assets::artwork(artwork.as_text()) : std::string(),
      text_or_empty((*story)[2]), std::string(texts::story_button), std::move(dialog_switch));
  m.state.pending_effects.enqueue(without_absent(std::move(dialog), *story));
}

void set_show_story_on_launch(Model& m, bool show) {
  db_sql::settings_set(m.db_sql, kStoryKey, show ? Value() : Value(kStoryHidden));
}

void on_show(Model& m) {
  if (!app_profile().is_dorv() || m.state.did_show || !story_on_launch(m)) return;
  if (db_sql::puzzle_state_exists(m.db_sql, require_puzzle(m))) return;
  m.state.pending_effects.enqueue(protocol::effect::callback("show-story"));
  m.state.did_show = true;
}

Value dequeue_pending_effect(Model& m) { return m.state.pending_effects.dequeue(); }

}  // namespace qz::gameplay
