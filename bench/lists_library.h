// Libraries for the launch benchmarks: a catalog of either app with any
// number of puzzles, an empty details file, and a state file with a share
// of the puzzles in progress, written straight with SQLite.
//
// Quotation catalogs: volumes of 88 puzzles, every fourth in Spanish, five
// publishers, difficulties 1 to 5 spread so that every list has long runs
// of ties. Deduction catalogs (the mirl edition): volumes of 100 puzzles,
// every tenth the unlimited volume's, levels 0 to 2 and four sizes. Of the
// progress rows, every ten hold seven started puzzles, two solved ones
// (awards 0, 1 and 2 in turn) and one hidden one, spread over the catalog,
// with modification times that tie in runs of three.
//
// The state file is then opened once by the core, as a previous launch
// would leave it: set up, its award passes recorded and the list index of
// its puzzles tab written. Beside it, floor.sqlite holds what the
// benchmarks' floors read instead of the index: the puzzles tab's list in
// catalog order with each section's total (see floors.h).

#ifndef QZ_BENCH_LISTS_LIBRARY_H_
#define QZ_BENCH_LISTS_LIBRARY_H_

#include <string>

namespace qz::bench {

struct LibraryShape {
  std::string app;  // "quib" or "dorv" (the mirl edition)
  int puzzles = 1000;
  int progress_percent = 0;
};

// Writes the library into `dir` (made when missing, emptied otherwise).
void make_library(const std::string& dir, const LibraryShape& shape);

// Points the environment at the library in `dir`: QZ_APP, QZ_APP_VARIANT,
// QZ_LIB and QZ_HOME; clears the other variables the core reads, so that
// every run answers the same (Apple host, no device language, no version).
void use_library(const std::string& dir, const std::string& app);

// The state file of the library in `dir`, and its copy as make_library()
// left it (restore_state() puts it back, with its derived files).
std::string state_path(const std::string& dir);
void restore_state(const std::string& dir);

// The catalog of the library, for benchmarks that replace it.
std::string catalog_path(const std::string& dir, const std::string& app);

}  // namespace qz::bench

#endif  // QZ_BENCH_LISTS_LIBRARY_H_
