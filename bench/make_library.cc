// make_library SCHEMA_DIR DIR PUZZLES: writes a quotation-app library of
// PUZZLES puzzles into DIR (db-quib-catalog.sqlite and an empty
// db-quib-details.sqlite, from the shipped schemas in SCHEMA_DIR), for the
// benchmarks of the library lists.
//
// Volumes of 88 puzzles each, in English and Spanish, from five publishers;
// difficulties 1 to 5 spread so that every list has long runs of ties.

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  std::fprintf(stderr, "make_library: %s\n", message ? message : "error");
  sqlite3_free(message);
  return false;
}

// A new database at `path` with the schema; nullptr after printing an error.
sqlite3* create(const std::string& path, const std::string& schema) {
  std::remove(path.c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK || !exec(db, schema)) {
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

bool fill_catalog(sqlite3* db, int puzzles) {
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
  if (!exec(db, sql)) return false;
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v2(db, "INSERT INTO puzzles VALUES (?, ?, ?, ?, ?, ?)", -1, &insert, nullptr) != SQLITE_OK)
    return false;
  for (int i = 0; i < puzzles; ++i) {
    const int volume = 1 + i / per_volume;
    const int position = 1 + i % per_volume;
    sqlite3_bind_int(insert, 1, 1000 + i);
    sqlite3_bind_int(insert, 2, volume);
    sqlite3_bind_int(insert, 3, position);
    std::string title = "Puzzle " + std::to_string(i);
    if (i % 9 == 0)
      sqlite3_bind_null(insert, 4);
    else
      sqlite3_bind_text(insert, 4, title.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 5, 300.0 + i % 600);
    sqlite3_bind_int(insert, 6, 1 + (i * 7 + volume) % 5);
    if (sqlite3_step(insert) != SQLITE_DONE) {
      std::fprintf(stderr, "make_library: %s\n", sqlite3_errmsg(db));
      sqlite3_finalize(insert);
      return false;
    }
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  return exec(db, "COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_library SCHEMA_DIR DIR PUZZLES\n");
    return 1;
  }
  const std::string schemas = argv[1], dir = argv[2];
  const int puzzles = std::atoi(argv[3]);
  sqlite3* catalog = create(dir + "/db-quib-catalog.sqlite", read_file(schemas + "/quib-catalog.sql"));
  bool ok = catalog != nullptr && fill_catalog(catalog, puzzles);
  sqlite3_close(catalog);
  sqlite3* details = ok ? create(dir + "/db-quib-details.sqlite", read_file(schemas + "/quib-details.sql")) : nullptr;
  ok = details != nullptr;
  sqlite3_close(details);
  return ok ? 0 : 1;
}
