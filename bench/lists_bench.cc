// The library's launch paths in time, on both apps' libraries of 1,000,
// 10,000 and 100,000 puzzles with no progress and with 30% of them in
// progress (lists_library.h), each library written once per run:
//
//   BM_Paint          atrium.new, the first on-show, the first screen's
//                     sections and ten items of two puzzle sections
//   BM_Return         on-show and its queue with nothing changed
//   BM_ReturnChanged  the same after another connection wrote one puzzle,
//                     with the first screen read again
//
// The instruction counts that scripts/bench holds against the goals come
// from probe_lists under callgrind; these times show the same paths across
// every size:
//
//   cmake --preset bench && cmake --build --preset bench -j 4 --target lists_bench
//   build/bench/bench/lists_bench

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "lists_library.h"
#include "qz/atrium.h"
#include "qz/db.h"
#include "qz/db_sql.h"
#include "storage/list_index.h"

namespace {

namespace fs = std::filesystem;
namespace atrium = qz::atrium;
using qz::Value;

const fs::path& root() {
  static const fs::path* r = [] {
    auto* p = new fs::path(fs::temp_directory_path() / ("qz-lists-bench-" + std::to_string(::getpid())));
    std::atexit([] { fs::remove_all(root()); });
    return p;
  }();
  return *r;
}

// The library of the arguments (app 0 quib, 1 dorv; puzzles; percent),
// written on first use and kept for the run.
std::string library(const benchmark::State& state) {
  static std::map<std::string, bool> made;
  const std::string app = state.range(0) == 0 ? "quib" : "dorv";
  const auto puzzles = static_cast<int>(state.range(1));
  const auto percent = static_cast<int>(state.range(2));
  const std::string name = app + "-" + std::to_string(puzzles) + "-" + std::to_string(percent);
  const std::string dir = (root() / name).string();
  if (!made[name]) qz::bench::make_library(dir, {app, puzzles, percent});
  made[name] = true;
  qz::bench::use_library(dir, app);
  qz::bench::restore_state(dir);
  return dir;
}

std::shared_ptr<qz::db::Database> open_state(const std::string& dir) {
  auto db = qz::db::open(qz::bench::state_path(dir));
  qz::db_sql::open(db);
  return db;
}

void drain(atrium::Model& m) {
  while (!atrium::dequeue_pending_effect(m).is_absent()) {
  }
}

void first_screen(const atrium::Model& m) {
  const int64_t first = atrium::first_section_index(m, 0, "puzzles").value_or(0);
  const int64_t sections = atrium::count_sections(m, 0, 1);
  for (int64_t s = 0; s < sections && s < first + 2; ++s) {
    Value record = atrium::section(m, 0, 1, s);
    if (s < first) continue;
    const int64_t items = record.as_record().get("items").as_int();
    for (int64_t i = 0; i < items && i < 10; ++i) benchmark::DoNotOptimize(atrium::item(m, 0, 1, s, i));
  }
}

void BM_Paint(benchmark::State& state) {
  const std::string dir = library(state);
  for (auto _ : state) {
    state.PauseTiming();
    qz::list_index::forget_all();  // as a new process finds it
    auto db = open_state(dir);
    state.ResumeTiming();
    auto m = atrium::make(db);
    atrium::on_show(*m);
    drain(*m);
    first_screen(*m);
  }
}

void BM_Return(benchmark::State& state) {
  const std::string dir = library(state);
  auto db = open_state(dir);
  auto m = atrium::make(db);
  atrium::on_show(*m);
  drain(*m);
  for (auto _ : state) {
    atrium::on_show(*m);
    drain(*m);
  }
}

void BM_ReturnChanged(benchmark::State& state) {
  const std::string dir = library(state);
  auto db = open_state(dir);
  auto other = qz::db::open(qz::bench::state_path(dir));
  auto m = atrium::make(db);
  atrium::on_show(*m);
  drain(*m);
  const int64_t id = atrium::cached_list(*m, 0).back().ids.back();
  int64_t time = 2'000'000'000;
  for (auto _ : state) {
    state.PauseTiming();
    qz::db::step(*other,
                 "INSERT OR REPLACE INTO main.puzzle_states (puzzle_id, last_modified_at, time_taken, hints_taken, "
                 "details, award, is_hidden) VALUES (?1, ?2, 5, 0, '[]', NULL, 0)",
                 {id, ++time});
    state.ResumeTiming();
    atrium::on_show(*m);
    drain(*m);
    first_screen(*m);
  }
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t app : {0, 1})
    for (int64_t puzzles : {1000, 10000, 100000})
      for (int64_t percent : {0, 30}) b->Args({app, puzzles, percent});
  b->ArgNames({"dorv", "puzzles", "percent"})->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_Paint)->Apply(sizes);
BENCHMARK(BM_Return)->Apply(sizes);
BENCHMARK(BM_ReturnChanged)->Apply(sizes);
