// congrats: the screen model of the congratulations screen.
//
// Shown when a puzzle has been solved, and again when the player opens a
// solved puzzle from the library. Two sections of rows:
//   section 0: the "Show Badges" switch; the quotation (quib) or the artwork
//              with a cheer (dorv).
//   section 1: flexible space; solving time; hints (with the comparison
//              against the expert time when the puzzle has one); flexible
//              space; secondary button; primary button.
// In zen mode (the setting "zen" holds any value) the solving-time and hints
// rows are hidden; the switch flips zen mode through the "toggle-zen"
// callback and tells the host which rows to flip.
//
// The model keeps the puzzle id, whether the puzzle has an expert time,
// whether the screen was presented from the library, and the seed that
// chooses the cheer; every row is worked out when it is read. It keeps no
// queue.

#ifndef QZ_CONGRATS_H_
#define QZ_CONGRATS_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "qz/db.h"
#include "qz/db_sql.h"
#include "qz/protocol.h"
#include "qz/value.h"

namespace qz::congrats {

// The marker that tells the model the screen comes from the library.
inline constexpr std::string_view kPresentedFromAtrium = "presented-from-atrium";

struct State {
  std::optional<int64_t> puzzle_id;
  Value has_expert_time;  // the catalog's expert time, absent when none
  std::optional<bool> presented_from_atrium;
  int64_t random_seed = 0;
};

struct Model {
  db_sql::DbSql db_sql;  // over the host's database object (db_sql.db)
  State state;
};

// Makes a model with the seed set to the current time, and set to
// `puzzle_id` (with `marker`) as set_puzzle() does when an id is given.
std::shared_ptr<Model> make(std::shared_ptr<db::Database> db, std::optional<int64_t> puzzle_id = std::nullopt,
                            const Value& marker = Value());

// Points the model at a solved puzzle; the screen counts as presented from
// the library when `marker` is the text "presented-from-atrium". Raises
// "puzzle not solved: ID (no state)" or "... (no award)" for a puzzle that
// is not solved, and then keeps its previous puzzle. The seed stays.
void set_puzzle(Model& m, int64_t puzzle_id, const Value& marker = Value());
bool puzzle_set(const Model& m);

// The seed that chooses the cheer: with a seed, stores it and returns
// nothing; without, returns the seed.
std::optional<int64_t> random_seed(Model& m, std::optional<int64_t> seed = std::nullopt);

// 2; and a record of `items`, the row count of the section (2 and 6). Any
// other section raises "section out of range: N".
int64_t count_sections(const Model& m);
Record section(const Model& m, int64_t section);

// The row at (section, row), or the value that `keys` select in it. Rows
// that need the puzzle raise "puzzle not set" without one; a position
// outside the content raises "section out of range: N" or
// "row out of range: N".
Value item(const Model& m, int64_t section, int64_t row, std::span<const Value> keys = {});

// Callback: flips zen mode in the settings (absent becomes 1, any stored
// value is removed).
void toggle_zen(Model& m);

// A duration as the screen shows it, from whole seconds (the fraction
// dropped): "MM:SS" below an hour, "HH:MM:SS" below a day, "23:59:59+" from
// a day on.
std::string duration_text(double seconds);

// The cheer that a seed selects: the remainder of the seed divided by 8 with
// the seed's sign; nothing for a negative remainder.
std::optional<std::string> cheer(int64_t seed);

}  // namespace qz::congrats

#endif  // QZ_CONGRATS_H_
