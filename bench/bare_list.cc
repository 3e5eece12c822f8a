// bare_list STATE_DB CATALOG_DB PATTERN: the least that answering the
// library list "puzzles by difficulty" takes: a bare process that runs the
// list's statement over the same databases and reads its rows into a vector
// of structs, nothing else. The benchmarks hold qz host's peak memory for the
// same list against this process's. Prints the number of rows.

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "storage/list_sql.h"

namespace {

struct Row {
  int64_t key;
  int64_t puzzle_id;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bare_list STATE_DB CATALOG_DB PATTERN\n");
    return 1;
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* attach = nullptr;
  sqlite3_stmt* list = nullptr;
  bool ok = sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "ATTACH ?1 AS catalog", -1, &attach, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(attach, 1, argv[2], -1, SQLITE_STATIC) == SQLITE_OK &&
            sqlite3_step(attach) == SQLITE_DONE &&
            sqlite3_prepare_v2(db, qz::list_sql::kQuibByDifficulty, -1, &list, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(list, 1, argv[3], -1, SQLITE_STATIC) == SQLITE_OK;
  std::vector<Row> rows;
  int rc = SQLITE_ERROR;
  while (ok && (rc = sqlite3_step(list)) == SQLITE_ROW)
    rows.push_back({sqlite3_column_int64(list, 0), sqlite3_column_int64(list, 1)});
  if (!ok || rc != SQLITE_DONE) std::fprintf(stderr, "bare_list: %s\n", sqlite3_errmsg(db));
  sqlite3_finalize(list);
  sqlite3_finalize(attach);
  sqlite3_close(db);
  if (!ok || rc != SQLITE_DONE) return 1;
  std::printf("%zu\n", rows.size());
  return 0;
}
