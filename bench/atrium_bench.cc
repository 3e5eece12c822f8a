// The library screen on a large catalog, against the bare SQL of its lists.
//
// A quotation catalog of 100,000 puzzles (100 volumes, difficulties 1 to 5,
// four publishers) with 30,000 progress rows: 21,000 started, 6,000 solved
// (awards 0, 1 and 2 in turn) and 3,000 hidden.
//
// BM_Atrium is what a host does at launch and after a game: atrium's `new`
// (every tab's list), the first on_show, a second on_show (every list read
// again), then every section record of both tabs and the first 20 items of
// each puzzle section, and the queue drained.
//
// BM_BareSql reads the same lists with the same SQL texts twice (for `new`
// and the second on_show), each statement prepared once and stepped into
// plain structs, without the model: the floor that the model is measured
// against. The goal is BM_Atrium / BM_BareSql <= 1.2:
//
//   cmake --preset bench && cmake --build --preset bench -j 4 --target atrium_bench
//   build/bench/bench/atrium_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <sqlite3.h>
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "qz/atrium.h"
#include "qz/db.h"
#include "qz/db_sql.h"
#include "storage/list_sql.h"
#include "qz/env.h"

namespace {

namespace fs = std::filesystem;

constexpr int kVolumes = 100;
constexpr int kPerVolume = 1000;
constexpr int kProgress = 30000;

void exec(sqlite3* conn, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "error";
    sqlite3_free(message);
    throw std::runtime_error(text);
  }
}

sqlite3* create(const fs::path& path) {
  fs::remove(path);
  sqlite3* conn = nullptr;
  if (sqlite3_open(path.c_str(), &conn) != SQLITE_OK) throw std::runtime_error("cannot create " + path.string());
  return conn;
}

void write_catalog(const fs::path& path) {
  sqlite3* conn = create(path);
  exec(conn,
       "CREATE TABLE publishers (publisher_id INTEGER PRIMARY KEY, name TEXT NOT NULL);"
       "CREATE TABLE volume_sets (volume_set_id INTEGER PRIMARY KEY, publisher_id INTEGER NOT NULL);"
       "CREATE TABLE volumes (volume_id INTEGER PRIMARY KEY, title TEXT NOT NULL, artwork TEXT NOT NULL,"
       " language TEXT NOT NULL, volume_set_id INTEGER NOT NULL);"
       "CREATE TABLE puzzles (puzzle_id INTEGER PRIMARY KEY, volume_id INTEGER NOT NULL,"
       " in_volume_position INTEGER NOT NULL, title TEXT, expert_time REAL, difficulty INTEGER NOT NULL);"
       "BEGIN;");
  for (int p = 1; p <= 4; ++p) {
    exec(conn, "INSERT INTO publishers VALUES (" + std::to_string(p) + ", 'Publisher " + std::to_string(p) + "')");
    exec(conn, "INSERT INTO volume_sets VALUES (" + std::to_string(p) + ", " + std::to_string(p) + ")");
  }
  for (int v = 1; v <= kVolumes; ++v)
    exec(conn, "INSERT INTO volumes VALUES (" + std::to_string(v) + ", 'Volume " + std::to_string(v) +
                   "', 'art', 'en', " + std::to_string(v % 4 + 1) + ")");
  exec(conn,
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(kVolumes * kPerVolume) +
           ") INSERT INTO puzzles SELECT i, (i - 1) / " + std::to_string(kPerVolume) + " + 1, (i - 1) % " +
           std::to_string(kPerVolume) + " + 1, 'Puzzle ' || i, NULL, i % 5 + 1 FROM n; COMMIT;");
  sqlite3_close(conn);
}

void write_details(const fs::path& path) {
  sqlite3* conn = create(path);
  exec(conn,
       "CREATE TABLE puzzle_details (puzzle_id INTEGER PRIMARY KEY, pretty_quote TEXT NOT NULL,"
       " pretty_source TEXT NOT NULL, uses_text_in_round_brackets INTEGER, ignore_numbers_in_quote INTEGER,"
       " clues TEXT NOT NULL, key_type, solution TEXT NOT NULL)");
  sqlite3_close(conn);
}

// Puzzles 3, 6, 9, ...: of every ten rows seven started, two solved, one
// hidden.
void write_progress(qz::db::Database& db) {
  sqlite3* conn = db.connection();
  exec(conn,
       "BEGIN; WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(kProgress - 1) +
           ") INSERT INTO main.puzzle_states "
           "(puzzle_id, last_modified_at, time_taken, hints_taken, details, award, is_hidden) "
           "SELECT 3 * (i + 1), 1000000000 + i, i % 100 + 1, 0, "
           "CASE WHEN i % 10 IN (7, 8) THEN NULL ELSE '[]' END, "
           "CASE WHEN i % 10 IN (7, 8) THEN i % 3 END, i % 10 = 9 FROM n; COMMIT;");
}

struct Library {
  fs::path dir;
  std::shared_ptr<qz::db::Database> db;
};

Library& library() {
  static Library* lib = [] {
    auto* l = new Library;
    l->dir = fs::temp_directory_path() / ("qz-atrium-bench-" + std::to_string(::getpid()));
    fs::create_directories(l->dir);
    for (const char* name : qz::env::kVariables) ::unsetenv(name);
    ::setenv("QZ_APP", "quib", 1);
    ::setenv("QZ_LIB", l->dir.c_str(), 1);
    ::setenv("QZ_HOME", l->dir.c_str(), 1);
    write_catalog(l->dir / "db-quib-catalog.sqlite");
    write_details(l->dir / "db-quib-details.sqlite");
    l->db = qz::db::open((l->dir / "Database.sqlite").string());
    qz::db_sql::open(l->db);
    write_progress(*l->db);
    std::atexit([] { fs::remove_all(library().dir); });
    return l;
  }();
  return *lib;
}

// Every section record of both tabs and the first 20 items of each puzzle
// section, as a host reads them (it tells a puzzle section by its kind).
size_t read_everything(qz::atrium::Model& m) {
  size_t puzzle_sections = 0;
  for (int64_t tab = 0; tab < 2; ++tab) {
    int64_t count = qz::atrium::count_sections(m, tab, 1);
    for (int64_t s = 0; s < count; ++s) {
      qz::Value record = qz::atrium::section(m, tab, 1, s);
      benchmark::DoNotOptimize(record);
      if (record.as_record().get("kind") != qz::Value("puzzles")) continue;
      ++puzzle_sections;
      int64_t items = record.as_record().get("items").as_int();
      for (int64_t i = 0; i < items && i < 20; ++i) benchmark::DoNotOptimize(qz::atrium::item(m, tab, 1, s, i));
    }
  }
  return puzzle_sections;
}

void BM_Atrium(benchmark::State& state) {
  Library& lib = library();
  size_t sections = 0;
  for (auto _ : state) {
    auto m = qz::atrium::make(lib.db);
    qz::atrium::on_show(*m);
    qz::atrium::on_show(*m);
    sections = read_everything(*m);
    while (!qz::atrium::dequeue_pending_effect(*m).is_absent()) {
    }
  }
  state.counters["puzzle-sections"] = static_cast<double>(sections);
}
BENCHMARK(BM_Atrium)->Unit(benchmark::kMillisecond);

struct KeyId {
  int64_t key;
  int64_t id;
};
struct NamedKeyId {
  std::string key;
  int64_t id;
};

void BM_BareSql(benchmark::State& state) {
  sqlite3* conn = library().db->connection();
  sqlite3_stmt* puzzles = nullptr;
  sqlite3_stmt* more = nullptr;
  sqlite3_prepare_v2(conn, qz::list_sql::kQuibByDifficulty, -1, &puzzles, nullptr);
  sqlite3_prepare_v2(conn, qz::list_sql::kMorePuzzles, -1, &more, nullptr);
  for (auto _ : state) {
    for (int read = 0; read < 2; ++read) {
      std::vector<KeyId> tab0;
      sqlite3_bind_text(puzzles, 1, "%", -1, SQLITE_STATIC);
      while (sqlite3_step(puzzles) == SQLITE_ROW)
        tab0.push_back({sqlite3_column_int64(puzzles, 0), sqlite3_column_int64(puzzles, 1)});
      sqlite3_reset(puzzles);
      std::vector<NamedKeyId> tab1;
      while (sqlite3_step(more) == SQLITE_ROW)
        tab1.push_back({reinterpret_cast<const char*>(sqlite3_column_text(more, 0)), sqlite3_column_int64(more, 1)});
      sqlite3_reset(more);
      benchmark::DoNotOptimize(tab0.data());
      benchmark::DoNotOptimize(tab1.data());
    }
  }
  sqlite3_finalize(puzzles);
  sqlite3_finalize(more);
}
BENCHMARK(BM_BareSql)->Unit(benchmark::kMillisecond);

}  // namespace
