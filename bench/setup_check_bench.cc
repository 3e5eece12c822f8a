// session.check at launch, against the launch's own database set-up.
//
// Over the sample grid library (mirl edition) with its state database set
// up once:
//
// BM_SessionCheck is the set-up check a host makes at every launch: the
// environment, both library files opened read-only with every table and
// column the queries read, the state folder and the state database.
//
// BM_LaunchOpen is what every launch does anyway: opening the state database
// (db.new) and setting up its query layer (db-sql.new: the library files
// attached, the state tables checked, stored awards re-checked). The goal is
// BM_SessionCheck / BM_LaunchOpen <= 1.0, so that the check at most doubles
// the launch's database work, a fraction of a millisecond on a desktop:
//
//   cmake --preset bench && cmake --build --preset bench -j 4 --target setup_check_bench
//   build/bench/bench/setup_check_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "host/setup_check.h"
#include "qz/db.h"
#include "qz/db_sql.h"
#include "testing/fixture.h"
#include "testing/scoped_env.h"

namespace {

// The sample library, set up once for the whole run.
qz::testing::Library& library() {
  static qz::testing::ScopedEnvironment env;
  static std::unique_ptr<qz::testing::Library> lib = [] {
    env.unset_all();
    auto l = std::make_unique<qz::testing::Library>("dorv", "mirl");
    l->load_sample();
    l->query();
    return l;
  }();
  return *lib;
}

void BM_SessionCheck(benchmark::State& state) {
  library();
  for (auto _ : state) {
    auto problems = qz::setup_check::check();
    if (!problems.empty()) throw std::runtime_error("the sample set-up has a problem: " + problems[0].text);
    benchmark::DoNotOptimize(problems);
  }
}
BENCHMARK(BM_SessionCheck)->Unit(benchmark::kMicrosecond);

void BM_LaunchOpen(benchmark::State& state) {
  const std::string path = library().path(qz::testing::File::state);
  for (auto _ : state) {
    auto db = qz::db::open(path);
    qz::db_sql::DbSql q = qz::db_sql::open(db);
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(BM_LaunchOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
