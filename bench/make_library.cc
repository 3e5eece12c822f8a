// make_library SCHEMA_DIR DIR PUZZLES: writes a quotation-app library of
// PUZZLES puzzles into DIR (db-quib-catalog.sqlite and an empty
// db-quib-details.sqlite, from the shipped schemas in SCHEMA_DIR), for the
// benchmarks of the library lists (its rows: quib_catalog.h).

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "quib_catalog.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_library SCHEMA_DIR DIR PUZZLES\n");
    return 1;
  }
  const std::string schemas = argv[1], dir = argv[2];
  const int puzzles = std::atoi(argv[3]);
  sqlite3* catalog = create(dir + "/db-quib-catalog.sqlite", read_file(schemas + "/quib-catalog.sql"));
  bool ok = catalog != nullptr && exec(catalog, qz::bench::quib_catalog_sql(puzzles));
  sqlite3_close(catalog);
  sqlite3* details = ok ? create(dir + "/db-quib-details.sqlite", read_file(schemas + "/quib-details.sql")) : nullptr;
  ok = details != nullptr;
  sqlite3_close(details);
  return ok ? 0 : 1;
}
