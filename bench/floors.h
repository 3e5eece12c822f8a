// The floors of the launch benchmarks: the least plain SQLite can do for
// what the library shows, with the same derived tables a core may keep
// (floor.sqlite of lists_library.h: the puzzles tab's list in catalog order
// ranked within each section key, and each key's total).
//
//   - first_paint: the counts of the puzzles tab's sections (each key's
//     total less its solved and hidden puzzles), one grouped count of the
//     awards for the badges, and the first `items` rows of the first two
//     sections (their progress rows newest first through a LIMIT, then the
//     catalog rows without progress through the ranked table and a LIMIT),
//     each with the item row the library shows;
//   - whole_lists: the query layer's whole-list statements of both tabs stepped
//     into structs, with the same first rows' item rows and award count:
//     the first paint as those statements give it;
//   - return_check: PRAGMA data_version and the grouped award count;
//   - award_counts: the grouped award count alone;
//   - hide and hide_all: the statements that hide one puzzle, or every
//     puzzle of a list, as the library's steps do.
//
// Each statement is prepared on its first use on a connection and kept, as
// a running app keeps its statements; forget_statements() has the next
// call prepare them again, as a launch does. The connection has the state
// file as main and the catalog, details and floor files attached as
// catalog, details and floor.

#ifndef QZ_BENCH_FLOORS_H_
#define QZ_BENCH_FLOORS_H_

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qz::bench {

struct PaintRows {
  std::vector<int64_t> counts;  // of the puzzles tab's sections, in order
  std::vector<int64_t> ids;     // the rows read, section by section
};

// Opens the library's state file with the other three attached.
sqlite3* open_floor_connection(const std::string& dir, const std::string& app);

PaintRows first_paint(sqlite3* conn, const std::string& app, int items);
PaintRows whole_lists(sqlite3* conn, const std::string& app, int items);
int64_t return_check(sqlite3* conn);
void forget_statements(sqlite3* conn);
int64_t award_counts(sqlite3* conn);
void hide(sqlite3* conn, int64_t id, int64_t now);
void hide_all(sqlite3* conn, const std::vector<int64_t>& ids, int64_t now);

}  // namespace qz::bench

#endif  // QZ_BENCH_FLOORS_H_
