// The grid deduction bridge's own operations: the puzzle record for the
// engine and the smart-hints test. The progress operations are those of
// qz::scaffold.

#include "qz/scaffold_dorv.h"

#include <string>
#include <vector>

#include "qz/app_profile.h"
#include "qz/assets.h"
#include "qz/dorv_board.h"
#include "qz/error.h"

namespace qz::scaffold_dorv {
namespace {

std::vector<int64_t> cell_indices(const List& solution, int64_t puzzle_id) {
  std::vector<int64_t> cells;
  for (const Value& v : solution) {
    if (!v.is_int())
      throw Error(ErrorCode::kStorage, "solution of puzzle " + std::to_string(puzzle_id) + " is not a list of cell indices");
    cells.push_back(v.as_int());
  }
  return cells;
}

}  // namespace

Record puzzle(const DatabasePtr& db, int64_t puzzle_id) {
  Record record = db_sql::scaffold_dorv_puzzle(db_sql::open(db), puzzle_id);
  if (Value* artwork = record.find("artwork"); artwork != nullptr && artwork->is_text())
    *artwork = Value(assets::artwork(artwork->as_text()));
  const List& labels = record.find("labels")->as_list();
  if (labels.empty()) throw Error(ErrorCode::kStorage, "puzzle has no labels: " + std::to_string(puzzle_id));
  auto titles = static_cast<int64_t>(labels.size());
  auto subtitles = static_cast<int64_t>(labels.front().as_record().find("subtitles")->as_list().size());
  List coordinates;
  for (std::string& c : dorv_board::solution_coordinates(
           cell_indices(record.find("solution")->as_list(), puzzle_id), titles, subtitles))
    coordinates.push_back(Value(std::move(c)));
  // The coordinates follow the solution, as the engine reads the record.
  Record out;
  for (size_t i = 0; i < record.size(); ++i) {
    out.set(record.name_at(i), record.value_at(i));
    if (record.name_at(i) == "solution") out.set("solution-coordinates", std::move(coordinates));
  }
  return out;
}

// The module runs in the grid app only, so the edition alone decides.
bool has_smart_hints() { return app_profile().edition == Edition::mirl; }

}  // namespace qz::scaffold_dorv
