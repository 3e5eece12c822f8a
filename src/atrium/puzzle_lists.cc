// The cached puzzle list of each tab: which query reads it, and how its rows
// become sections.
//
// Workload: make() reads every tab's list, and so does every on_show() after
// the first (after each game). The lists are windows (atrium/lists.h): a
// read that finds nothing changed keeps them, and one that finds a change
// reads the progress rows again, never the whole catalog. fetch_puzzles()
// alone reads a list whole, by its statement: the queries sort by section
// key first, and only neighbouring rows with equal keys are merged, so a key
// that came back twice would give two sections rather than reorder the
// list.

#include <string>

#include "atrium/detail.h"
#include "atrium/lists.h"
#include "qz/app_profile.h"
#include "qz/error.h"

namespace qz::atrium {
PuzzleList fetch_puzzles(const Model& m, int64_t tab) {
  if (!detail::is_quib() && !detail::is_dorv()) throw Error(ErrorCode::kBadState, "invalid app: " + detail::profile().app_code.value_or(""));
  std::string name = tab_to_string(tab);
  if (name == "puzzles") return detail::read_whole_puzzles(m, detail::puzzles_list(m));
  if (name == "more") return detail::read_whole_more(m);
  return {};
}

void reload_puzzles(Model& m, std::optional<int64_t> tab) {
  if (tab) assert_valid_tab(*tab);
  detail::adopt(m, detail::refresh(m, tab));
}

PuzzleList cached_list(const Model& m, int64_t tab) {
  if (!m.lists || tab < 0 || detail::pos(tab) >= m.lists->tabs.size()) return {};
  return detail::tab_list(m, tab).whole();
}

std::optional<int64_t> next_puzzle_id(const Model& m, int64_t puzzle_id) {
  if (!m.lists || m.lists->tabs.empty()) return std::nullopt;
  const detail::TabList& list = detail::tab_list(m, kPuzzlesTab);
  std::optional<detail::Spot> at = list.find(puzzle_id);
  if (!at) return std::nullopt;
  if (at->item + 1 < list.size(at->section)) return list.id(at->section, at->item + 1);
  if (at->section + 1 < list.sections()) return list.id(at->section + 1, 0);
  return std::nullopt;
}

namespace detail {

int64_t puzzle_section_count(const Model& m, int64_t tab) {
  if (!m.lists || tab < 0 || pos(tab) >= m.lists->tabs.size()) return 0;
  return tab_list(m, tab).sections();
}

const Value* section_key(const Model& m, int64_t tab, int64_t offset) {
  if (offset < 0 || offset >= puzzle_section_count(m, tab)) return nullptr;
  return &tab_list(m, tab).key(offset);
}

int64_t section_size(const Model& m, int64_t tab, int64_t offset) {
  if (offset < 0 || offset >= puzzle_section_count(m, tab)) return 0;
  return tab_list(m, tab).size(offset);
}

int64_t section_id(const Model& m, int64_t tab, int64_t offset, int64_t index) {
  return tab_list(m, tab).id(offset, index);
}

std::vector<int64_t> section_ids(const Model& m, int64_t tab, int64_t offset) {
  std::vector<int64_t> ids;
  const int64_t n = section_size(m, tab, offset);
  ids.reserve(pos(n));
  for (int64_t i = 0; i < n; ++i) ids.push_back(section_id(m, tab, offset, i));
  return ids;
}

}  // namespace detail
}  // namespace qz::atrium
