// probe_lists: the launch benchmarks, for counting instructions with
// callgrind. Each path is measured side by side with its limit in one run:
//
//   probe_lists make DIR quib|dorv PUZZLES PERCENT
//       writes the library (lists_library.h), natively
//   valgrind --tool=callgrind --callgrind-out-file=OUT.%p probe_lists measure DIR quib|dorv [PATH...]
//       runs every path below (or the PATHs named after it) twice, the
//       core's and its limit's, each
//       between CALLGRIND_ZERO_STATS and CALLGRIND_DUMP_STATS_AT("PATH/core"
//       or "PATH/limit"): one dump file each, whose "summary:" line is the
//       count. Without valgrind the same run checks that each floor showed
//       the ids and counts the core showed, and prints the extra model's
//       memory ("extra-model-bytes N").
//
// Paths (each starts from the library as make left it, a launch before):
//   open             db-path.new, db.new, db-sql.new with nothing changed since
//                    the last open; limit: the same open without award passes
//   open-after-solve the same after the last session solved three puzzles
//                    through this core
//   paint            atrium.new, the first on-show and its queue, the tab bar,
//                    the title bar, the first screen's sections (badges, the
//                    switch, two puzzle sections) and ten items of each puzzle
//                    section; limit: floors.h first_paint
//   paint-new        the same on the first launch after a new catalog (no
//                    index yet); limit: the query layer's whole-list statements
//   return           on-show and its queue with nothing changed; limit: PRAGMA
//                    data_version and the grouped award count
//   return-host      the same through qz_session_call, as a host makes the
//                    calls (no limit: its goal is a number)
//   return-changed   on-show and its queue after the bridge wrote one puzzle,
//                    then the first screen read again; limit: first_paint
//   hide             hide-puzzle of the first puzzle shown, its queue, the
//                    first screen again; limit: hide, then first_paint
//   bulk-hide        the bulk hide of the first puzzle section, selected
//                    whole, its queue, the first screen again; limit:
//                    hide_all, then first_paint
//   badges           the badges section and its items after a solve, so that
//                    the awards are counted again; limit: the grouped award
//                    count
//   extra-model      (printed, not measured) the heap a second model over the
//                    same database takes

#include <malloc.h>
#include <stdlib.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(label)
#endif

#include <atomic>
#include <algorithm>
#include <cstdio>
#include <new>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "floors.h"
#include "host/session.h"
#include "lists_library.h"
#include "qz/atrium.h"
#include "qz/atrium_moves.h"
#include "qz/clock.h"
#include "qz/db.h"
#include "qz/db_path.h"
#include "qz/db_sql.h"
#include "qz/scaffold.h"
#include "storage/award_passes.h"
#include "storage/list_index.h"

// Live bytes of C++ allocations while `counting`, for the extra model's
// memory (off otherwise, so that it adds nothing to the counts).
std::atomic<long long> live_bytes{0};
std::atomic<bool> counting{false};

void* operator new(size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  if (counting.load(std::memory_order_relaxed)) live_bytes += static_cast<long long>(malloc_usable_size(p));
  return p;
}
void operator delete(void* p) noexcept {
  if (p != nullptr && counting.load(std::memory_order_relaxed))
    live_bytes -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

namespace fs = std::filesystem;
namespace atrium = qz::atrium;
using qz::Value;

std::string dir, app;
std::vector<std::string> only;  // the paths to run; every one when empty
bool failed = false;

bool wanted(const std::string& path) {
  return only.empty() || std::find(only.begin(), only.end(), path) != only.end();
}

// Measures `f` as one dump named `label`.
void measure(const std::string& label, const std::function<void()>& f) {
  CALLGRIND_ZERO_STATS;
  f();
  CALLGRIND_DUMP_STATS_AT(label.c_str());
}

// One host request: the core's work for it runs in a RequestScope, as the
// session runs each call.
template <typename F>
auto request(F f) -> decltype(f()) {
  qz::db::RequestScope scope;
  return f();
}

void check(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "probe_lists %s %s: %s\n", app.c_str(), dir.c_str(), what.c_str());
  failed = true;
}

// db-path.new, db.new and db-sql.new, one request each.
std::shared_ptr<qz::db::Database> open_state() {
  const std::string path = request([] { return qz::db_path::state(qz::db_path::make()); });
  std::shared_ptr<qz::db::Database> db = request([&] { return qz::db::open(path); });
  request([&] { qz::db_sql::open(db); });
  return db;
}

void drain(atrium::Model& m) {
  while (!request([&] { return atrium::dequeue_pending_effect(m); }).is_absent()) {
  }
}

// What the host shows of the puzzles tab's first screen: the ids of the
// items it reads, and the counts of the sections they are in.
qz::bench::PaintRows read_first_screen(const atrium::Model& m) {
  qz::bench::PaintRows out;
  const int64_t first = request([&] { return atrium::first_section_index(m, 0, "puzzles").value_or(0); });
  const int64_t sections = request([&] { return atrium::count_sections(m, 0, 1); });
  for (int64_t s = 0; s < sections && s < first + 2; ++s) {
    Value record = request([&] { return atrium::section(m, 0, 1, s); });
    if (s < first) continue;
    const int64_t items = record.as_record().get("items").as_int();
    out.counts.push_back(items);
    for (int64_t i = 0; i < items && i < 10; ++i) {
      Value item = request([&] { return atrium::item(m, 0, 1, s, i); });
      out.ids.push_back(item.as_record().get("puzzle-id").as_int());
    }
  }
  return out;
}

// The first paint as a host draws it.
qz::bench::PaintRows paint(std::shared_ptr<qz::db::Database> db, std::shared_ptr<atrium::Model>& m) {
  m = request([&] { return atrium::make(std::move(db)); });
  request([&] { atrium::on_show(*m); });
  drain(*m);
  const int64_t tabs = request([&] { return atrium::count_tabs(*m); });
  for (int64_t t = 0; t < tabs; ++t) request([&] { return atrium::tab(*m, t); });
  request([&] { return atrium::title_bar_items(*m, 0, Value(), 1); });
  return read_first_screen(*m);
}

// The core's rows equal the limit's, and so do the counts of the sections
// both read (the limit counts every section).
bool same(const qz::bench::PaintRows& core, const qz::bench::PaintRows& limit) {
  if (core.ids != limit.ids || core.counts.size() > limit.counts.size()) return false;
  for (size_t s = 0; s < core.counts.size(); ++s)
    if (core.counts[s] != limit.counts[s]) return false;
  return true;
}

// Every section count of the model's puzzles tab equals the limit's.
bool same_counts(const atrium::Model& m, const qz::bench::PaintRows& limit) {
  std::vector<int64_t> counts;
  for (const atrium::PuzzleSection& s : atrium::cached_list(m, 0)) counts.push_back(static_cast<int64_t>(s.ids.size()));
  return counts == limit.counts;
}

// ---- The paths ----

void open_paths() {
  if (!wanted("open")) return;
  qz::bench::restore_state(dir);
  qz::award_passes::detail::set_enabled(false);
  open_state();  // the process warms up
  measure("open/limit", [] { open_state(); });
  qz::award_passes::detail::set_enabled(true);
  measure("open/core", [] { open_state(); });

  qz::bench::restore_state(dir);
  {
    // The last session solved three puzzles and went back to the library.
    auto db = open_state();
    auto m = atrium::make(db);
    atrium::on_show(*m);
    const std::vector<int64_t> ids = atrium::cached_list(*m, 0).front().ids;
    for (size_t k = 0; k < 3 && k < ids.size(); ++k) {
      const Value pairs[] = {"time-taken", 10.0, "hints-taken", 0, "details", Value(), "award", 1};
      qz::db_sql::scaffold_update_puzzle(qz::db_sql::open(db), ids[k], pairs);
    }
    atrium::on_show(*m);
  }
  qz::award_passes::detail::set_enabled(false);
  measure("open-after-solve/limit", [] { open_state(); });
  qz::award_passes::detail::set_enabled(true);
  measure("open-after-solve/core", [] { open_state(); });
}

void paint_paths() {
  for (bool fresh_catalog : {false, true}) {
    const std::string path = fresh_catalog ? "paint-new" : "paint";
    if (!wanted(path)) continue;
    qz::bench::restore_state(dir);
    if (fresh_catalog) {
      for (const auto& f : fs::directory_iterator(qz::bench::state_path(dir) + "-derived"))
        if (f.path().extension() == ".list") fs::remove(f.path());
    }
    qz::list_index::forget_all();
    auto db = open_state();
    std::shared_ptr<atrium::Model> m;
    qz::bench::PaintRows core, limit;
    measure(path + "/core", [&] { core = paint(db, m); });
    sqlite3* conn = qz::bench::open_floor_connection(dir, app);
    measure(path + "/limit", [&] {
      limit = fresh_catalog ? qz::bench::whole_lists(conn, app, 10) : qz::bench::first_paint(conn, app, 10);
    });
    check(same(core, limit), path + ": the limit showed other rows than the core");
    check(same_counts(*m, limit), path + ": the limit counted other sections than the core");
    qz::bench::forget_statements(conn);
    sqlite3_close(conn);
  }
}

// A model shown once, as a return finds it; and a warm floor connection.
struct Shown {
  std::shared_ptr<qz::db::Database> db;
  std::shared_ptr<atrium::Model> m;
  sqlite3* conn = nullptr;
  Shown() {
    qz::bench::restore_state(dir);
    qz::list_index::forget_all();
    db = open_state();
    paint(db, m);
    conn = qz::bench::open_floor_connection(dir, app);
    qz::bench::first_paint(conn, app, 10);
    qz::bench::return_check(conn);
  }
  ~Shown() {
    qz::bench::forget_statements(conn);
    sqlite3_close(conn);
  }
};

void return_paths() {
  if (wanted("return")) {
    Shown s;
    measure("return/core", [&] {
      request([&] { atrium::on_show(*s.m); });
      drain(*s.m);
    });
    measure("return/limit", [&] { qz::bench::return_check(s.conn); });
  }
  if (wanted("badges")) {
    // Read after a change, so that the awards are counted again.
    Shown s;
    const int64_t id = atrium::cached_list(*s.m, 0).back().ids.back();
    const Value pairs[] = {"time-taken", 10.0, "hints-taken", 0, "details", Value(), "award", 2};
    qz::db_sql::scaffold_update_puzzle(qz::db_sql::open(s.db), id, pairs);
    measure("badges/core", [&] {
      request([&] { return atrium::section(*s.m, 0, 1, 0); });
      for (int64_t i = 0; i < 3; ++i) request([&] { return atrium::item(*s.m, 0, 1, 0, i); });
    });
    measure("badges/limit", [&] { qz::bench::award_counts(s.conn); });
  }
  if (wanted("return-changed")) {
    Shown s;
    const int64_t id = atrium::cached_list(*s.m, 0).back().ids.back();
    const Value pairs[] = {"time-taken", 10.0, "hints-taken", 1, "details", "[1]"};
    qz::db_sql::scaffold_update_puzzle(qz::db_sql::open(s.db), id, pairs);
    qz::bench::PaintRows core, limit;
    measure("return-changed/core", [&] {
      request([&] { atrium::on_show(*s.m); });
      drain(*s.m);
      core = read_first_screen(*s.m);
    });
    measure("return-changed/limit", [&] { limit = qz::bench::first_paint(s.conn, app, 10); });
    check(same(core, limit) && same_counts(*s.m, limit), "return-changed: the limit showed other rows than the core");
  }
  if (wanted("hide")) {
    qz::bench::PaintRows core, limit;
    int64_t id = 0;
    {
      Shown s;
      id = atrium::cached_list(*s.m, 0).front().ids.front();
      measure("hide/core", [&] {
        request([&] { atrium::hide_puzzle(*s.m, id, Value(qz::clock::now_seconds())); });
        drain(*s.m);
        core = read_first_screen(*s.m);
      });
    }
    Shown s;
    measure("hide/limit", [&] {
      qz::bench::hide(s.conn, id, qz::clock::now_seconds());
      limit = qz::bench::first_paint(s.conn, app, 10);
    });
    check(same(core, limit), "hide: the limit showed other rows than the core");
  }
  if (wanted("bulk-hide")) {
    qz::bench::PaintRows core, limit;
    std::vector<int64_t> ids;
    {
      Shown s;
      ids = atrium::cached_list(*s.m, 0).front().ids;
      atrium::push_layer(*s.m, 0, "puzzles", 0);
      atrium::begin_selecting(*s.m, 0);
      atrium::select_all(*s.m, 0);
      drain(*s.m);
      measure("bulk-hide/core", [&] {
        request([&] { atrium::bulk_action(*s.m, 0); });
        drain(*s.m);
        core = read_first_screen(*s.m);
      });
    }
    Shown s;
    measure("bulk-hide/limit", [&] {
      qz::bench::hide_all(s.conn, ids, qz::clock::now_seconds());
      limit = qz::bench::first_paint(s.conn, app, 10);
    });
    check(same(core, limit), "bulk-hide: the limit showed other rows than the core");
  }
}

std::string call(qz::host::Session& session, const std::string& request) { return session.call(request); }

void host_return_path() {
  if (!wanted("return-host")) return;
  qz::bench::restore_state(dir);
  qz::list_index::forget_all();
  qz::host::Session session;
  const std::string state = qz::bench::state_path(dir);
  call(session, R"({"id":1,"call":"db.new","args":[")" + state + R"("]})");
  call(session, R"({"id":2,"call":"atrium.new","args":[{"handle":1}]})");
  auto show = [&] {
    call(session, R"({"id":3,"call":"atrium.on-show","args":[{"handle":2}]})");
    while (call(session, R"({"id":4,"call":"atrium.dequeue-pending-effect","args":[{"handle":2}]})") !=
           R"({"id":4,"ok":null})") {
    }
  };
  show();
  show();
  measure("return-host/core", show);
}

// The heap an extra model over the same database takes, nothing having
// changed since the first read its lists: the C++ allocations it leaves
// live (SQLite's own, per connection, are the database's).
void extra_model() {
  qz::bench::restore_state(dir);
  qz::list_index::forget_all();
  auto db = open_state();
  auto first = atrium::make(db);
  atrium::on_show(*first);
  drain(*first);
  counting = true;  // the blocks freed now were counted in when made
  auto second = atrium::make(db);
  atrium::on_show(*second);
  drain(*second);
  counting = false;
  std::printf("extra-model-bytes %lld\n", live_bytes.load());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[1], "make") == 0) {
    qz::bench::make_library(argv[2], {argv[3], std::atoi(argv[4]), std::atoi(argv[5])});
    return 0;
  }
  if (argc < 4 || std::strcmp(argv[1], "measure") != 0) {
    std::fprintf(stderr, "usage: probe_lists make DIR quib|dorv PUZZLES PERCENT | measure DIR quib|dorv [PATH...]\n");
    return 1;
  }
  dir = argv[2];
  app = argv[3];
  only.assign(argv + 4, argv + argc);
  qz::bench::use_library(dir, app);
  open_paths();
  paint_paths();
  return_paths();
  host_return_path();
  if (wanted("extra-model")) extra_model();
  qz::bench::restore_state(dir);
  return failed ? 1 : 0;
}
