// scaffold_dorv: the puzzle engine's bridge in the grid deduction app.
//
// It offers every progress operation of qz::scaffold under the same names
// (they are those operations), its own has_smart_hints(), and puzzle(),
// which loads one grid deduction puzzle as a single record for the engine.
// Like qz::scaffold, each operation makes a fresh query-layer object over the
// host's database object for that one call.

#ifndef QZ_SCAFFOLD_DORV_H_
#define QZ_SCAFFOLD_DORV_H_

#include <cstdint>

#include "qz/db_sql.h"
#include "qz/scaffold.h"
#include "qz/value.h"

namespace qz::db_sql {

// The database part of the grid deduction puzzle record: id, title, artwork
// (the stored name, unconverted), story, difficulty (the catalog's size as
// text: "45"), expert-time, labels (a list of records {title, subtitles},
// subtitles a list of texts, in stored order), clues (list), solution (list
// of 0-based cell indices), answer, then the six progress fields (stored, or
// the bridge's defaults when the puzzle has no row; reading stores nothing).
//
// Each label gathers the title and the subtitles of its own array element,
// whatever the order of the element's members. Raises "puzzle not in
// catalog: ID" or "puzzle has no details: ID" when a database lacks the
// puzzle, "labels of puzzle ID: label N has no title" for an element with
// subtitles but no title, and SQLite's error for stored JSON that is not
// valid.
Record scaffold_dorv_puzzle(const DbSql& q, int64_t puzzle_id);

}  // namespace qz::db_sql

namespace qz::scaffold_dorv {

using scaffold::DatabasePtr;

// The record of db_sql::scaffold_dorv_puzzle with the artwork name turned
// into the platform's asset name and "solution-coordinates" (the solution as
// board coordinates, from the label count and the first label's subtitle
// count) added. Raises "puzzle has no labels: ID" when the stored labels are
// empty, and the board's error for an unsupported number of categories.
Record puzzle(const DatabasePtr& db, int64_t puzzle_id);

// True when QZ_APP_VARIANT is "mirl"; the module runs only in the dorv app,
// so QZ_APP is not looked at.
bool has_smart_hints();

using scaffold::delete_all_puzzle_states;
using scaffold::delete_puzzle_state;
using scaffold::expert_time;
using scaffold::ids_and_last_modified_for_puzzle_states;
using scaffold::last_modified;
using scaffold::puzzle_exists;
using scaffold::puzzle_state_exists;
using scaffold::solved_puzzle;
using scaffold::started_puzzle;
using scaffold::update_puzzle;
using scaffold::zen_enabled;

}  // namespace qz::scaffold_dorv

#endif  // QZ_SCAFFOLD_DORV_H_
