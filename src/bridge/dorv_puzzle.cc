// The database part of the grid deduction puzzle record: one read of the
// puzzle's catalog, details and progress rows, then the stored labels,
// clues and solution taken apart by SQLite's JSON functions.
//
// Labels are stored as a JSON array of objects, each with a "title" text and
// a "subtitles" array of texts. Walking the document with json_tree, only
// the nodes at $[N].title and $[N].subtitles[M] count; each is filed under
// its own element N, so an object's members may come in either order.

#include <string>
#include <string_view>

#include "bridge/puzzle_parts.h"
#include "qz/error.h"
#include "qz/scaffold_dorv.h"

namespace qz::db_sql {
namespace {

constexpr const char* kDorvPuzzle =
    "SELECT p.title, p.artwork, p.story, CAST(p.size AS TEXT), p.expert_time, clues, solution, labels, "
    "answer_text, s.puzzle_id, s.last_modified_at, s.time_taken, s.hints_taken, s.details, s.award, "
    "s.is_hidden FROM catalog.puzzles AS p JOIN details.puzzle_details AS d ON d.puzzle_id = p.puzzle_id "
    "LEFT JOIN main.puzzle_states AS s ON s.puzzle_id = p.puzzle_id WHERE p.puzzle_id = ?1";

enum Column { title, artwork, story, size, expert_time, clues, solution, labels, answer, state };

// Reads "[digits]" at the front of `path`, advancing it; false otherwise.
bool take_index(std::string_view& path, int64_t& index) {
  if (path.size() < 3 || path[0] != '[') return false;
  size_t end = path.find(']');
  if (end == std::string_view::npos || end == 1) return false;
  index = 0;
  for (char c : path.substr(1, end - 1)) {
    if (c < '0' || c > '9') return false;
    index = index * 10 + (c - '0');
  }
  path.remove_prefix(end + 1);
  return true;
}

// What a json_tree node is to the labels: its element number and whether
// it is the title (else a subtitle); nullopt for every other node.
struct LabelNode {
  int64_t element;
  bool is_title;
};
std::optional<LabelNode> label_node(std::string_view fullkey) {
  int64_t element = 0, subtitle = 0;
  if (!fullkey.starts_with("$")) return std::nullopt;
  fullkey.remove_prefix(1);
  if (!take_index(fullkey, element)) return std::nullopt;
  if (fullkey == ".title") return LabelNode{element, true};
  if (!fullkey.starts_with(".subtitles")) return std::nullopt;
  fullkey.remove_prefix(10);
  if (take_index(fullkey, subtitle) && fullkey.empty()) return LabelNode{element, false};
  return std::nullopt;
}

List parse_labels(const DbSql& q, const Value& json, int64_t puzzle_id) {
  struct Label {
    int64_t element;
    Value title;
    List subtitles;
  };
  std::vector<Label> found;
  db::Rows rows = db::steps(*q.db, "SELECT fullkey, value FROM json_tree(?1) ORDER BY id", {json});
  while (auto row = rows.next()) {
    if (!(*row)[0].is_text()) continue;
    auto node = label_node((*row)[0].as_text());
    if (!node) continue;
    if (found.empty() || found.back().element != node->element) found.push_back({node->element, {}, {}});
    if (node->is_title) found.back().title = (*row)[1];
    else found.back().subtitles.push_back((*row)[1]);
  }
  List out;
  for (Label& label : found) {
    if (label.title.is_absent())
      throw Error(ErrorCode::kStorage, "labels of puzzle " + std::to_string(puzzle_id) + ": label " + std::to_string(label.element) +
                  " has no title");
    out.push_back(Record{{"title", label.title}, {"subtitles", std::move(label.subtitles)}});
  }
  return out;
}

}  // namespace

Record scaffold_dorv_puzzle(const DbSql& q, int64_t puzzle_id) {
  auto found = db::step(*q.db, kDorvPuzzle, {puzzle_id});
  if (!found) bridge::detail::throw_missing_puzzle(q, puzzle_id);
  const db::Row& row = *found;
  Record record;
  record.set("id", puzzle_id);
  record.set("title", row[title]);
  record.set("artwork", row[artwork]);
  record.set("story", row[story]);
  record.set("difficulty", row[size]);
  record.set("expert-time", row[expert_time]);
  record.set("labels", parse_labels(q, row[labels], puzzle_id));
  record.set("clues", bridge::detail::json_array_values(q, row[clues], "clues", puzzle_id));
  record.set("solution", bridge::detail::json_array_values(q, row[solution], "solution", puzzle_id));
  record.set("answer", row[answer]);
  bridge::detail::set_progress(record, row, state);
  return record;
}

}  // namespace qz::db_sql
