// The SQL of the library's puzzle lists, in one place: the whole-list
// statements that db_sql runs and that tests and benchmarks hold the list
// index against, and the two reads that the index and the library's list
// windows are made of.
//
// Whole lists (rows of section key, puzzle id, in display order):
//   - kQuibByDifficulty, kQuibByPublisher (?1 the language pattern),
//     kDorvLibrary, kDorvUnlimited (?1 the unlimited key, NULL for none):
//     unsolved, unhidden puzzles, by key, then puzzles with progress newest
//     first, then untouched ones in catalog order;
//   - kMorePuzzles: the solved and hidden puzzles that the catalog lists;
//   - kQuibItem, kDorvItem: the item row of one listed puzzle.
//
// The index (src/storage/list_index.h) splits each puzzles-tab list into
// what depends on the catalog alone and what depends on progress:
//   - k...Order: every puzzle the list can hold, in the order the list shows
//     puzzles without progress (the whole-list ORDER BY without its
//     last_modified_at term), with the ORDER BY's leading terms, whose runs
//     of equal values are the list's sections;
//   - kStateRows: every progress row with what decides its place in each
//     list: listed on the puzzles tab or not, its more-tab key, and how many
//     catalog rows the more tab's joins give it.
// A whole list is then the sections of its order, each with the progress
// rows it lists first (newest first, ties in catalog order) and the rest of
// its catalog rows after them, skipping every puzzle that has progress.
//
// Each text is used as it stands, so the statement cache prepares it once.

#ifndef QZ_STORAGE_LIST_SQL_H_
#define QZ_STORAGE_LIST_SQL_H_

namespace qz::list_sql {

// ---- Whole lists ----

// The level-and-size key of a dorv puzzle is SQLite's concatenation of the
// two numbers: level 0 and size 34 give "034". Every list ends its WHERE
// clause with the same filter of unsolved, unhidden puzzles.

inline constexpr const char* kQuibByDifficulty =
    "SELECT p.difficulty, p.puzzle_id FROM catalog.puzzles AS p "
    "JOIN catalog.volumes AS v ON v.volume_id = p.volume_id "
    "LEFT JOIN main.puzzle_states AS s ON s.puzzle_id = p.puzzle_id "
    "WHERE v.language LIKE ?1 AND (s.puzzle_id IS NULL OR (s.award IS NULL AND s.is_hidden = 0)) "
    "ORDER BY p.difficulty, s.last_modified_at DESC NULLS LAST, p.volume_id, p.in_volume_position, "
    "p.puzzle_id";

inline constexpr const char* kQuibByPublisher =
    "SELECT vs.publisher_id, p.puzzle_id FROM catalog.puzzles AS p "
    "JOIN catalog.volumes AS v ON v.volume_id = p.volume_id "
    "JOIN catalog.volume_sets AS vs ON vs.volume_set_id = v.volume_set_id "
    "LEFT JOIN main.puzzle_states AS s ON s.puzzle_id = p.puzzle_id "
    "WHERE v.language LIKE ?1 AND (s.puzzle_id IS NULL OR (s.award IS NULL AND s.is_hidden = 0)) "
    "ORDER BY vs.publisher_id, s.last_modified_at DESC NULLS LAST, p.volume_id, p.in_volume_position, "
    "p.puzzle_id";

inline constexpr const char* kDorvLibrary =
    "SELECT p.level || p.size, p.puzzle_id FROM catalog.puzzles AS p "
    "JOIN catalog.volumes AS v ON v.volume_id = p.volume_id "
    "LEFT JOIN main.puzzle_states AS s ON s.puzzle_id = p.puzzle_id "
    "WHERE (?1 IS NULL OR ifnull(v.product, '') <> ?1) "
    "AND (s.puzzle_id IS NULL OR (s.award IS NULL AND s.is_hidden = 0)) "
    "ORDER BY p.level, p.size, s.last_modified_at DESC NULLS LAST, p.in_volume_position, p.puzzle_id";

inline constexpr const char* kDorvUnlimited =
    "SELECT p.level || p.size, p.puzzle_id FROM catalog.puzzles AS p "
    "LEFT JOIN main.puzzle_states AS s ON s.puzzle_id = p.puzzle_id "
    "WHERE p.volume_id = (SELECT volume_id FROM catalog.volumes WHERE product = ?1 "
    "ORDER BY volume_id LIMIT 1) "
    "AND (s.puzzle_id IS NULL OR (s.award IS NULL AND s.is_hidden = 0)) "
    "ORDER BY p.level, p.size, s.last_modified_at DESC NULLS LAST, p.in_volume_position, p.puzzle_id";

inline constexpr const char* kMorePuzzles =
    "SELECT CASE WHEN s.is_hidden = 1 THEN 'hidden' ELSE 'solved' END AS section, s.puzzle_id "
    "FROM main.puzzle_states AS s "
    "JOIN catalog.puzzles AS p ON p.puzzle_id = s.puzzle_id "
    "JOIN catalog.volumes AS v ON v.volume_id = p.volume_id "
    "WHERE s.award IS NOT NULL OR s.is_hidden = 1 "
    "ORDER BY section DESC, s.last_modified_at DESC, s.puzzle_id";

// The library item row of one puzzle (db_sql::puzzle_item), ?1 its id.
inline constexpr const char* kQuibItem =
    "SELECT p.in_volume_position, p.title, v.artwork, p.difficulty, NULL, v.title, pub.name, "
    "s.time_taken, s.award FROM catalog.puzzles AS p "
    "JOIN catalog.volumes AS v ON v.volume_id = p.volume_id "
    "JOIN catalog.volume_sets AS vs ON vs.volume_set_id = v.volume_set_id "
    "JOIN catalog.publishers AS pub ON pub.publisher_id = vs.publisher_id "
    "LEFT JOIN main.puzzle_states AS s ON s.puzzle_id = p.puzzle_id WHERE p.puzzle_id = ?1";

inline constexpr const char* kDorvItem =
    "SELECT p.in_volume_position, p.title, p.artwork, p.level || p.size, p.story, NULL, NULL, "
    "s.time_taken, s.award FROM catalog.puzzles AS p "
    "LEFT JOIN main.puzzle_states AS s ON s.puzzle_id = p.puzzle_id WHERE p.puzzle_id = ?1";

// ---- Catalog orders: key, puzzle id, then the leading ORDER BY terms ----

inline constexpr const char* kQuibByDifficultyOrder =
    "SELECT p.difficulty, p.puzzle_id, p.difficulty FROM catalog.puzzles AS p "
    "JOIN catalog.volumes AS v ON v.volume_id = p.volume_id "
    "WHERE v.language LIKE ?1 "
    "ORDER BY p.difficulty, p.volume_id, p.in_volume_position, p.puzzle_id";

inline constexpr const char* kQuibByPublisherOrder =
    "SELECT vs.publisher_id, p.puzzle_id, vs.publisher_id FROM catalog.puzzles AS p "
    "JOIN catalog.volumes AS v ON v.volume_id = p.volume_id "
    "JOIN catalog.volume_sets AS vs ON vs.volume_set_id = v.volume_set_id "
    "WHERE v.language LIKE ?1 "
    "ORDER BY vs.publisher_id, p.volume_id, p.in_volume_position, p.puzzle_id";

inline constexpr const char* kDorvLibraryOrder =
    "SELECT p.level || p.size, p.puzzle_id, p.level, p.size FROM catalog.puzzles AS p "
    "JOIN catalog.volumes AS v ON v.volume_id = p.volume_id "
    "WHERE (?1 IS NULL OR ifnull(v.product, '') <> ?1) "
    "ORDER BY p.level, p.size, p.in_volume_position, p.puzzle_id";

inline constexpr const char* kDorvUnlimitedOrder =
    "SELECT p.level || p.size, p.puzzle_id, p.level, p.size FROM catalog.puzzles AS p "
    "WHERE p.volume_id = (SELECT volume_id FROM catalog.volumes WHERE product = ?1 "
    "ORDER BY volume_id LIMIT 1) "
    "ORDER BY p.level, p.size, p.in_volume_position, p.puzzle_id";

// ---- Progress rows ----

// Puzzle id, last_modified_at, listed on the puzzles tab (1 or 0), the
// more-tab key or NULL, the number of rows the more tab's joins give it (0
// when it is not on the more tab), and the award code the award counts see
// (award = 0, 1 or 2 as SQLite compares it; NULL for none); by puzzle id.
// The columns are written once, for kStateRowsOf too.
#define QZ_LIST_SQL_STATE_ROW_COLUMNS \
    "SELECT s.puzzle_id, s.last_modified_at, s.award IS NULL AND s.is_hidden = 0, " \
    "CASE WHEN s.award IS NOT NULL OR s.is_hidden = 1 THEN " \
    "CASE WHEN s.is_hidden = 1 THEN 'hidden' ELSE 'solved' END END, " \
    "CASE WHEN s.award IS NOT NULL OR s.is_hidden = 1 THEN " \
    "(SELECT count(*) FROM catalog.puzzles AS p JOIN catalog.volumes AS v ON v.volume_id = p.volume_id " \
    "WHERE p.puzzle_id = s.puzzle_id) ELSE 0 END, " \
    "CASE s.award WHEN 0 THEN 0 WHEN 1 THEN 1 WHEN 2 THEN 2 END "

inline constexpr const char* kStateRows =
    QZ_LIST_SQL_STATE_ROW_COLUMNS
    "FROM main.puzzle_states AS s ORDER BY s.puzzle_id";

// One puzzle's row (?1 its id) as kStateRow's columns are made of it, and
// the number of rows the more tab's joins give it.
inline constexpr const char* kStateRowAlone =
    "SELECT s.last_modified_at, s.award, s.is_hidden FROM main.puzzle_states AS s WHERE s.puzzle_id = ?1";
inline constexpr const char* kMoreRowsOf =
    "SELECT count(*) FROM catalog.puzzles AS p JOIN catalog.volumes AS v ON v.volume_id = p.volume_id "
    "WHERE p.puzzle_id = ?1";

// The same for the puzzles of ?1, a JSON array of ids, that have progress.
inline constexpr const char* kStateRowsOf =
    QZ_LIST_SQL_STATE_ROW_COLUMNS
    "FROM main.puzzle_states AS s WHERE s.puzzle_id IN (SELECT value FROM json_each(?1)) ORDER BY s.puzzle_id";

#undef QZ_LIST_SQL_STATE_ROW_COLUMNS

}  // namespace qz::list_sql

#endif  // QZ_STORAGE_LIST_SQL_H_
