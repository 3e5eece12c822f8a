// The cached puzzle list of each tab: which query reads it, and how its rows
// become sections.
//
// Workload: make() reads every tab's list, and so does every on_show() after
// the first (after each game), so a list read is one prepared statement
// stepped to its end with the rows grouped on the fly. The queries sort by
// section key first; only neighbouring rows with equal keys are merged, so a
// key that came back twice would give two sections rather than reorder the
// list.

#include <string>

#include "atrium/detail.h"
#include "qz/app_profile.h"
#include "qz/db_sql_catalog.h"
#include "qz/db_sql_states.h"
#include "qz/error.h"

namespace qz::atrium {
namespace {

db::Rows puzzles_tab_rows(const Model& m) {
  std::string p = perspective(m);
  if (detail::is_quib()) {
    std::optional<std::string> lang = language(m);
    std::string pattern = lang ? *lang : "%";
    return p == "by-publisher" ? db_sql::puzzles_quib_by_publisher(m.db_sql, pattern)
                               : db_sql::puzzles_quib_by_difficulty(m.db_sql, pattern);
  }
  return p == "unlimited" ? db_sql::puzzles_dorv_unlimited(m.db_sql, detail::unlimited_key())
                          : db_sql::puzzles_dorv_library(m.db_sql, detail::unlimited_key());
}

PuzzleList group(db::Rows rows) {
  PuzzleList list;
  while (std::optional<db::Row> row = rows.next()) {
    Value& key = (*row)[0];
    int64_t id = (*row)[1].as_int();
    if (list.empty() || !(list.back().key == key)) list.push_back({std::move(key), {}});
    list.back().ids.push_back(id);
  }
  return list;
}

}  // namespace

PuzzleList fetch_puzzles(const Model& m, int64_t tab) {
  if (!detail::is_quib() && !detail::is_dorv()) throw Error(ErrorCode::kBadState, "invalid app: " + app_profile().app_code.value_or(""));
  std::string name = tab_to_string(tab);
  if (name == "puzzles") return group(puzzles_tab_rows(m));
  if (name == "more") return group(db_sql::puzzle_states_more_puzzles(m.db_sql));
  return {};
}

void reload_puzzles(Model& m, std::optional<int64_t> tab) {
  if (tab) {
    int64_t t = assert_valid_tab(*tab);
    m.puzzles.resize(detail::pos(count_tabs(m)));
    m.puzzles[detail::pos(t)] = fetch_puzzles(m, t);
    return;
  }
  std::vector<PuzzleList> lists;
  for (int64_t t = 0; t < count_tabs(m); ++t) lists.push_back(fetch_puzzles(m, t));
  m.puzzles = std::move(lists);
}

std::optional<int64_t> next_puzzle_id(const Model& m, int64_t puzzle_id) {
  if (m.puzzles.empty()) return std::nullopt;
  const PuzzleList& list = m.puzzles[kPuzzlesTab];
  for (size_t s = 0; s < list.size(); ++s) {
    const std::vector<int64_t>& ids = list[s].ids;
    for (size_t i = 0; i < ids.size(); ++i) {
      if (ids[i] != puzzle_id) continue;
      if (i + 1 < ids.size()) return ids[i + 1];
      if (s + 1 < list.size()) return list[s + 1].ids.front();
      return std::nullopt;
    }
  }
  return std::nullopt;
}

namespace detail {

const PuzzleSection* puzzle_section(const Model& m, int64_t tab, int64_t offset) {
  if (tab < 0 || tab >= static_cast<int64_t>(m.puzzles.size())) return nullptr;
  const PuzzleList& list = m.puzzles[pos(tab)];
  if (offset < 0 || offset >= static_cast<int64_t>(list.size())) return nullptr;
  return &list[pos(offset)];
}

}  // namespace detail
}  // namespace qz::atrium
