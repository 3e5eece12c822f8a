// Memory of a host session over many new/free cycles of each screen model.
//
// A host opens a screen model each time it shows a screen and releases it
// with session.free when the screen goes. BM_NewFree runs 100,000 such cycles
// per model over one database handle, through the session's operations as a
// host calls them, and reports the growth of the resident set across the
// cycles (rss_growth_kB, after a warm-up) and the handles still open. Flat
// memory is a growth near zero, against BM_NewKept, the same cycles without
// the free (the memory a session grew by before models could be released),
// which reports its growth per cycle.
//
//   cmake --preset bench && cmake --build --preset bench -j 4 --target session_bench
//   build/bench/bench/session_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "host/session.h"
#include "testing/fixture.h"

namespace {

using qz::List;
using qz::Value;

// The resident set size in kB, from /proc/self/statm.
double resident_kb() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return static_cast<double>(resident) * 4.0;
}

void cycles(benchmark::State& state, const char* model, bool free_each) {
  qz::testing::Library lib("dorv", "mirl");
  lib.load_sample();
  qz::host::Session session;
  Value db = session.call_value("db.new", {lib.path(qz::testing::File::state)});
  const std::string make = std::string(model) + ".new";
  for (int i = 0; i < 1000; ++i) session.call_value("session.free", {session.call_value(make, {db})});
  double before = resident_kb();
  for (auto _ : state) {
    Value handle = session.call_value(make, {db});
    if (free_each) session.call_value("session.free", {handle});
  }
  double growth = resident_kb() - before;
  state.counters["rss_growth_kB"] = growth;
  state.counters["bytes_per_cycle"] = growth * 1024 / static_cast<double>(state.iterations());
  state.counters["open_handles"] = static_cast<double>(session.open_handles());
}

void BM_NewFree(benchmark::State& state, const char* model) { cycles(state, model, true); }
void BM_NewKept(benchmark::State& state, const char* model) { cycles(state, model, false); }

}  // namespace

BENCHMARK_CAPTURE(BM_NewFree, gameplay, "gameplay")->Iterations(100000);
BENCHMARK_CAPTURE(BM_NewFree, hint, "hint")->Iterations(100000);
BENCHMARK_CAPTURE(BM_NewFree, congrats, "congrats")->Iterations(100000);
BENCHMARK_CAPTURE(BM_NewFree, theme, "theme")->Iterations(100000);
BENCHMARK_CAPTURE(BM_NewKept, gameplay, "gameplay")->Iterations(100000);
