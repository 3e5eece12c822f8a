// Manifest comparison on large libraries.
//
// Two manifests of N entries each that share about two thirds of their
// files: of the shared files every tenth has another hash, and each side has
// files of its own interleaved with the shared ones. BM_DiffWalk measures the
// walk alone; BM_Parse the parsing of one text; BM_DiffStored the whole diff
// as a host calls it, reading and parsing the stored copy from disk;
// BM_DiffFiles the diff of two files, as qz manifest diff runs it.

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "qz/manifest.h"

namespace {

std::string hash_of(unsigned n) {
  char buffer[33];
  std::snprintf(buffer, sizeof buffer, "%08x%08x%08x%08x", n, n * 7u, n * 13u, n * 31u);
  return buffer;
}

// File i as a fixed-width path, so text order is numeric order.
std::string file_of(unsigned i) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "puzzles/volume-%04u/file-%08u.dat", i / 1000, i);
  return buffer;
}

// side 0 is the shipped manifest, side 1 the stored copy. Of every three
// consecutive file numbers the first is shared, the second shipped only, the
// third stored only; both sides list n entries.
std::string manifest_text(int side, unsigned n) {
  std::string text;
  text.reserve(n * 80);
  unsigned count = 0;
  for (unsigned i = 0; count < n; ++i) {
    unsigned kind = i % 3;
    if (kind == 1 && side == 1) continue;
    if (kind == 2 && side == 0) continue;
    bool changed = kind == 0 && side == 1 && (i / 3) % 10 == 0;
    text += hash_of(changed ? i + 1 : i) + " " + file_of(i) + "\n";
    ++count;
  }
  return text;
}

void BM_DiffWalk(benchmark::State& state) {
  unsigned n = static_cast<unsigned>(state.range(0));
  const std::string shipped_text = manifest_text(0, n), stored_text = manifest_text(1, n);
  auto shipped = qz::manifest::parse(shipped_text);
  auto stored = qz::manifest::parse(stored_text);
  for (auto _ : state) benchmark::DoNotOptimize(qz::manifest::diff(shipped, stored));
  state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}
BENCHMARK(BM_DiffWalk)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Parse(benchmark::State& state) {
  std::string text = manifest_text(0, static_cast<unsigned>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(qz::manifest::parse(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Parse)->Arg(100000)->Unit(benchmark::kMillisecond);

// A temporary library directory of the quotation app whose stored copy holds
// the second manifest of n entries; QZ_LIB and QZ_APP point at it while it
// lives. dir is empty when no directory could be made.
struct StoredLibrary {
  explicit StoredLibrary(unsigned n) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qz-manifest-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    dir = pattern;
    setenv("QZ_LIB", dir.c_str(), 1);
    setenv("QZ_APP", "quib", 1);
    unsetenv("QZ_APP_VARIANT");
    std::ofstream(dir + "/MANIFEST-QUIB", std::ios::binary) << manifest_text(1, n);
  }
  ~StoredLibrary() {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  std::string dir;
};

void BM_DiffStored(benchmark::State& state) {
  unsigned n = static_cast<unsigned>(state.range(0));
  StoredLibrary lib(n);
  if (lib.dir.empty()) return state.SkipWithError("no temporary directory");
  qz::manifest::Manifest shipped = qz::manifest::make(manifest_text(0, n));
  for (auto _ : state) benchmark::DoNotOptimize(qz::manifest::diff(shipped));
  state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}
BENCHMARK(BM_DiffStored)->Arg(100000)->Unit(benchmark::kMillisecond);

// The diff as qz manifest diff runs it: both manifests read from files.
void BM_DiffFiles(benchmark::State& state) {
  unsigned n = static_cast<unsigned>(state.range(0));
  StoredLibrary lib(n);
  if (lib.dir.empty()) return state.SkipWithError("no temporary directory");
  std::ofstream(lib.dir + "/shipped", std::ios::binary) << manifest_text(0, n);
  for (auto _ : state) benchmark::DoNotOptimize(qz::manifest::diff_file(lib.dir + "/shipped"));
  state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}
BENCHMARK(BM_DiffFiles)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
