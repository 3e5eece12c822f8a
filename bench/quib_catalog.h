// The rows of a quotation-app catalog for the benchmarks of the library
// lists, shared by the launch benchmarks' libraries (lists_library.cc) and
// the make_library program, so that both measure the same catalog.
//
// Volumes of 88 puzzles each, every fourth in Spanish, from five
// publishers; every ninth puzzle untitled; difficulties 1 to 5 spread so
// that every list has long runs of ties. Header only: make_library links
// SQLite alone.

#ifndef QZ_BENCH_QUIB_CATALOG_H_
#define QZ_BENCH_QUIB_CATALOG_H_

#include <string>

namespace qz::bench {

// One transaction that fills the catalog schema's empty tables with
// `puzzles` puzzles (ids from 1000).
inline std::string quib_catalog_sql(int puzzles) {
  const int per_volume = 88;
  const int volumes = (puzzles + per_volume - 1) / per_volume;
  std::string sql = "BEGIN;";
  for (int p = 1; p <= 5; ++p) {
    sql += "INSERT INTO publishers VALUES (" + std::to_string(p) + ", 'Publisher " + std::to_string(p) + "');";
    sql += "INSERT INTO volume_sets VALUES (" + std::to_string(p) + ", " + std::to_string(p) + ");";
  }
  for (int v = 1; v <= volumes; ++v)
    sql += "INSERT INTO volumes VALUES (" + std::to_string(v) + ", 'Volume " + std::to_string(v) + "', 'art-" +
           std::to_string(v % 40) + "', '" + (v % 4 == 0 ? "es" : "en") + "', " + std::to_string(1 + v % 5) + ");";
  sql += "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(puzzles - 1) +
         ") INSERT INTO puzzles SELECT 1000 + i, 1 + i / 88, 1 + i % 88, "
         "CASE WHEN i % 9 = 0 THEN NULL ELSE 'Puzzle ' || i END, 300.0 + i % 600, 1 + (i * 7 + 1 + i / 88) % 5 "
         "FROM n; COMMIT;";
  return sql;
}

}  // namespace qz::bench

#endif  // QZ_BENCH_QUIB_CATALOG_H_
