// Row builders of the congratulations screen.
//
// Results: the solving time, and the hints with the badges earned. A puzzle
// with an expert time shows two badges (no hints, expert) and how far the
// solve was from the expert time; one without shows the no-hints badge
// alone. Award codes: 0 solved, 1 no hints, 2 expert.

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "qz/assets.h"
#include "qz/db_sql_catalog.h"
#include "qz/db_sql_states.h"
#include "qz/app_profile.h"
#include "qz/screen.h"
#include "screens/congrats_rows.h"

namespace qz::congrats {
namespace {

// cheer() picks an entry by the seed's remainder modulo 8, so the number of entries and that
// divisor must change together.
constexpr const char* kCheers[] = {"That's the way!", "Woohoo!",     "Amazing!",   "Good work!",
                                   "Congratulations!", "Good going!", "Well done!", "Bravo!"};

constexpr double kHour = 60 * 60;
constexpr double kDay = 24 * kHour;

Value palette(const char* name) { return Value(assets::color(name)); }

// A value that is not an integer gives no award, which equals none of the award codes, so the
// badges then count as not earned.
std::optional<int64_t> award_of(const Value& v) {
  if (!v.is_int()) return std::nullopt;
  return v.as_int();
}

double seconds_of(const Value& v) { return v.is_number() ? v.as_real() : 0; }

// The hints count as a text record: "N" and "Hint Taken" / "Hints Taken".
Record hints_text(const Value& hints) {
  // Only exactly 1 takes the singular; an absent count is shown as "0" with "Hints Taken".
  bool one = hints.is_number() && hints.as_real() == 1;
  std::string count = hints.is_absent() ? "0" : hints.to_display();
  return protocol::text_record(std::move(count), assets::text(one ? "Hint Taken" : "Hints Taken"));
}

// The comparison of the time taken with the expert time, at least "00:01".
Record expert_comparison(double time_taken, double expert_time) {
  // Negative when the solver was faster. 100 s against 130.5 s gives -30.5, shown as "00:30" and
  // "Faster than Expert"; equal times give 0, shown as "00:01" and also "Faster".
  double d = time_taken - expert_time;
  double shown = std::max(1.0, std::floor(std::fabs(d)));
  return protocol::text_record(duration_text(shown),
                               assets::text(d <= 0 ? "Faster than Expert" : "Slower than Expert"));
}

Value simple_hints(const Model& m, const Value& hints, std::optional<int64_t> award) {
  bool no_hints = award == db_sql::award::no_hints;
  protocol::item::ResultArtwork artwork{assets::artwork_shorthand("light-bulb"), std::nullopt, !no_hints};
  if (no_hints) artwork.description = assets::text("No Hints, Badge, Earned");
  return protocol::item::result(std::move(artwork), hints_text(hints), false, screen::zen(m.db_sql));
}

// Expects the columns in the order hints, time taken, award, expert time. The expert award
// includes the no-hints one: award 2 marks both badges earned, award 1 only the no-hints badge,
// and award 0 neither, which also leaves the description unset.
Value compound_hints(const Model& m, const db::Row& row) {
  std::optional<int64_t> award = award_of(row[2]);
  bool expert = award == db_sql::award::expert;
  bool no_hints = expert || award == db_sql::award::no_hints;
  protocol::item::BadgeArtwork no_hints_badge{assets::artwork_shorthand("light-bulb"), !no_hints};
  protocol::item::BadgeArtwork expert_badge{assets::artwork_shorthand("pennant-star"), !expert};
  protocol::item::CompoundResult c;
  c.top = hints_text(row[0]);
  c.bottom = expert_comparison(seconds_of(row[1]), seconds_of(row[3]));
  // The front place goes to the highest badge earned, or to the no-hints badge when none is.
  c.back = expert ? no_hints_badge : expert_badge;
  c.front = expert ? expert_badge : no_hints_badge;
  if (expert)
    c.description = assets::text("Expert, No Hints, Badges, Earned");
  else if (no_hints)
    c.description = assets::text("No Hints, Badge, Earned");
  // Must follow the same setting as the switch: its updates flip this row's hidden state, so a
  // wrong start would stay inverted.
  c.hidden = screen::zen(m.db_sql);
  return protocol::item::compound_result(std::move(c));
}

// Without a stored quote the record is empty, which or_absent() turns into an absent row; a column
// that is not text becomes an empty string.
Record quote(const Model& m) {
  std::optional<db::Row> row = db_sql::puzzle_details_quote_text(m.db_sql, screen::require_puzzle(m.state.puzzle_id));
  if (!row) return Record();
  protocol::item::FlexibleQuote q{palette("white"), palette("black"), palette("blue"), palette("green"),
                                  (*row)[0].is_text() ? (*row)[0].as_text() : std::string(),
                                  (*row)[1].is_text() ? (*row)[1].as_text() : std::string()};
  return protocol::item::flexible_quote(std::move(q));
}

// The cheer depends only on the model's seed, so building the row again gives the same words until
// the seed changes.
Record artwork(const Model& m) {
  Value name = db_sql::puzzle_artwork(m.db_sql, screen::require_puzzle(m.state.puzzle_id));
  if (!name.is_text()) return Record();
  return protocol::item::flexible_artwork(assets::artwork(name.as_text()), cheer(m.state.random_seed));
}

Value button(const char* term, const char* background, List effects) {
  return protocol::item::button(assets::text(term), palette("white"), palette(background), std::move(effects));
}

bool from_library(const Model& m) { return m.state.presented_from_atrium.value_or(false); }

Value or_absent(Record r) { return r.empty() ? Value() : Value(std::move(r)); }

}  // namespace

// Fractions are dropped, and zero, negative or NaN input gives "00:00". The cap at one day comes
// before the cast, so that a huge value cannot overflow the integer. 59.9 gives "00:59", 3600
// gives "01:00:00", and 86400 or more gives "23:59:59+".
std::string duration_text(double seconds) {
  int64_t s = seconds > 0 ? static_cast<int64_t>(std::min(std::floor(seconds), kDay)) : 0;
  if (static_cast<double>(s) >= kDay) return "23:59:59+";
  char out[16];
  if (static_cast<double>(s) < kHour)
    std::snprintf(out, sizeof out, "%02d:%02d", static_cast<int>(s / 60), static_cast<int>(s % 60));
  else
    std::snprintf(out, sizeof out, "%02d:%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                  static_cast<int>(s % 60));
  return out;
}

// The remainder takes the seed's sign: 10 gives 2, "Amazing!"; -9 gives -1 and so no cheer; -8
// gives 0, which still picks the first.
std::optional<std::string> cheer(int64_t seed) {
  int64_t r = seed % 8;
  if (r < 0) return std::nullopt;
  return kCheers[r];
}

namespace detail {

Value badges_switch(const Model& m) {
  protocol::item::Toggle t;
  t.title = assets::text("Show Badges");
  t.on = !screen::zen(m.db_sql);
  // The callback changes the stored setting, while the updates flip the rows already on screen;
  // both are needed for the two to agree.
  t.effects = {protocol::effect::callback("toggle-zen"), protocol::effect::perform_updates(zen_updates())};
  t.separator = app_profile().is_dorv();
  return protocol::item::toggle(std::move(t));
}

// An app that is neither of the two gets an absent row.
Value picture(const Model& m) {
  AppProfile profile = app_profile();
  if (profile.is_quib()) return or_absent(quote(m));
  if (profile.is_dorv()) return or_absent(artwork(m));
  return Value();
}

Value flexible_space(const Model&) { return protocol::item::flexible_space(); }

// The badge is always marked earned, because set_puzzle() accepts only a solved puzzle.
Value solving_time(const Model& m) {
  Value time = db_sql::puzzle_state_time_taken(m.db_sql, screen::require_puzzle(m.state.puzzle_id));
  if (time.is_absent()) return Value();
  protocol::item::ResultArtwork artwork{assets::artwork_shorthand("rubiks-cube"),
                                        assets::text("Solved, Badge, Earned"), false};
  return protocol::item::result(std::move(artwork),
                                protocol::text_record(duration_text(seconds_of(time)), assets::text("Solving Time")),
                                true, screen::zen(m.db_sql));
}

Value hints(const Model& m) {
  int64_t id = screen::require_puzzle(m.state.puzzle_id);
  // This field holds the expert time itself, as read by set_puzzle(), and decides which query
  // runs. The award is column 2 in the first query but column 1 in the second.
  if (!m.state.has_expert_time.is_absent()) {
    std::optional<db::Row> row = db_sql::puzzle_state_hints_time_award_and_expert_time(m.db_sql, id);
    if (!row) return Value();
    // An expert time that is present but not a number cannot be compared, so the row falls back to
    // the simple form.
    if ((*row)[3].is_number()) return compound_hints(m, *row);
    return simple_hints(m, (*row)[0], award_of((*row)[2]));
  }
  std::optional<db::Row> row = db_sql::puzzle_state_hints_and_award(m.db_sql, id);
  if (!row) return Value();
  return simple_hints(m, (*row)[0], award_of((*row)[1]));
}

// When the screen was not presented from the atrium, dismissing is enough to show the puzzle.
// Otherwise quib also opens the gameplay, and other apps get a zero-size item, so that the row
// keeps its place in the section.
Value secondary_button(const Model& m) {
  if (!from_library(m)) return button("Show Puzzle", "cyan", {protocol::effect::dismiss()});
  if (app_profile().is_quib())
    return button("Show Puzzle", "mint",
                  {protocol::effect::dismiss(), protocol::effect::show_gameplay(screen::require_puzzle(m.state.puzzle_id))});
  return protocol::item::zero_space();
}

Value primary_button(const Model& m) {
  if (from_library(m)) return button("Close", "cyan", {protocol::effect::dismiss()});
  return button("Play Next", "green", {protocol::effect::dismiss(), protocol::effect::play_next_puzzle()});
}

}  // namespace detail
}  // namespace qz::congrats
