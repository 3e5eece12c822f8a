// The three kinds of a tab's cached list (tab_lists.cc), for the lists'
// reader (lists.cc).
//
//   - whole_list: sections as given, as the whole-list statements read them
//     (the fallback for what the others cannot place); never edited.
//   - more_list: the more tab's solved and hidden progress rows, sorted as
//     its statement sorts them; edited in place.
//   - window_list: the puzzles tab's list as windows over a list index with
//     the progress rows laid over it; edited in place.
// more_list and window_list answer nothing for progress rows they cannot
// place exactly (list_index.h), and the reader then reads that list whole.

#ifndef QZ_ATRIUM_TAB_LISTS_H_
#define QZ_ATRIUM_TAB_LISTS_H_

#include <memory>
#include <vector>

#include "atrium/lists.h"
#include "qz/db.h"
#include "storage/list_index.h"

namespace qz::atrium::detail {

// Where a window list reads its index again after a damaged piece: the
// catalog of that stamp, through the database (the ranks stay the same).
struct IndexSource {
  std::weak_ptr<db::Database> db;
  list_index::Stamp stamp;
};

std::shared_ptr<TabList> whole_list(PuzzleList sections);
// Groups neighbouring rows of (key, id) with equal keys into sections.
PuzzleList group_rows(db::Rows rows);
std::shared_ptr<TabList> more_list(const std::vector<list_index::StateRow>& rows);
std::shared_ptr<TabList> window_list(std::shared_ptr<const list_index::Index> index,
                                     const std::vector<list_index::StateRow>& rows, IndexSource source);

}  // namespace qz::atrium::detail

#endif  // QZ_ATRIUM_TAB_LISTS_H_
