// db_sql catalog queries: what the screens read from the shipped catalog and
// details databases.
//
// Every operation is one fixed SQL text from the database's statement cache;
// every argument is bound, never spliced. A reader that finds no row returns
// nothing (absent, or nullopt for a reader of several values); single values
// come back in the kind in which they are stored. Each operation belongs to
// one app kind, as noted, and reads that kind's catalog columns; running it
// against the other kind's catalog raises SQLite's error for the missing
// column.
//
// The library lists return a db::Rows iterator over rows of two values, a
// section key and a puzzle id. They list only puzzles that are neither solved
// nor hidden, ordered by key, then puzzles with progress before untouched
// ones (most recently modified first), then the catalog's order, with the
// puzzle id as the last key so that a list is the same on every run. The
// Rows borrows the database: keep the DbSql's database alive, and finish the
// iteration before running the same list again.

#ifndef QZ_DB_SQL_CATALOG_H_
#define QZ_DB_SQL_CATALOG_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "qz/db.h"
#include "qz/db_sql.h"
#include "qz/value.h"

namespace qz::db_sql {

// ---- Single-puzzle readers ----

// quib: the puzzle's title (absent when it has none), its volume's title and
// its in_volume_position.
std::optional<db::Row> puzzle_quib_title(const DbSql& q, int64_t puzzle_id);
// dorv: the puzzle's title.
Value puzzle_title(const DbSql& q, int64_t puzzle_id);
// dorv: the puzzle's size (categories and items as two decimal digits).
Value puzzle_size(const DbSql& q, int64_t puzzle_id);
// Both: the puzzle's expert time in seconds; absent when it has none.
Value puzzle_expert_time(const DbSql& q, int64_t puzzle_id);
// dorv: the puzzle's artwork name.
Value puzzle_artwork(const DbSql& q, int64_t puzzle_id);
// dorv: the puzzle's title, artwork name and story.
std::optional<db::Row> puzzle_story(const DbSql& q, int64_t puzzle_id);
// quib: pretty_quote and pretty_source of the puzzle's details row.
std::optional<db::Row> puzzle_details_quote_text(const DbSql& q, int64_t puzzle_id);
// quib: uses_text_in_round_brackets and pretty_quote, from the details row
// joined with the catalog row; nullopt when either is missing.
std::optional<db::Row> puzzle_details_grid_quote(const DbSql& q, int64_t puzzle_id);
// quib: the publisher's name.
Value publisher_name(const DbSql& q, int64_t publisher_id);

// ---- The library item ----

// Positions of the values in a puzzle_item() row.
namespace item {
inline constexpr size_t position = 0;      // in_volume_position
inline constexpr size_t title = 1;         // absent when the puzzle has none
inline constexpr size_t artwork = 2;       // the volume's (quib), the puzzle's (dorv)
inline constexpr size_t difficulty = 3;    // difficulty (quib), level-and-size key (dorv)
inline constexpr size_t story = 4;         // dorv only
inline constexpr size_t volume_title = 5;  // quib only
inline constexpr size_t publisher = 6;     // quib only
inline constexpr size_t time_taken = 7;    // absent without progress
inline constexpr size_t award = 8;         // absent unless solved
inline constexpr size_t count = 9;
}  // namespace item

// The library item row of a puzzle for `app` ("quib" or "dorv"), nine values
// at the positions above; nullopt when the catalog lacks the puzzle (or, for
// quib, its volume, set or publisher). Any other app raises "invalid app"
// before a statement runs.
std::optional<db::Row> puzzle_item(const DbSql& q, std::string_view app, int64_t puzzle_id);

// ---- Library lists: rows of (section key, puzzle id) ----

// quib, key `difficulty`: puzzles whose volume's language matches
// `language_pattern` by SQL LIKE ("en", "es", or "%" for all). Order:
// difficulty, last change (newest first, untouched last), volume, position.
db::Rows puzzles_quib_by_difficulty(const DbSql& q, std::string_view language_pattern);
// quib, key: the publisher_id of the volume's set; otherwise as above.
db::Rows puzzles_quib_by_publisher(const DbSql& q, std::string_view language_pattern);
// dorv, key: the level-and-size key (level then size as text, "034"). Leaves
// out the volume whose product equals `unlimited_key` (NULL products read as
// ""); an absent key leaves out none. Order: level, size, last change,
// position.
db::Rows puzzles_dorv_library(const DbSql& q, std::optional<std::string_view> unlimited_key);
// dorv: only the puzzles of the first volume (lowest id) whose product equals
// `unlimited_key`; an absent key gives no rows. Key and order as above.
db::Rows puzzles_dorv_unlimited(const DbSql& q, std::optional<std::string_view> unlimited_key);

}  // namespace qz::db_sql

#endif  // QZ_DB_SQL_CATALOG_H_
