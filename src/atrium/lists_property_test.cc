// Random catalogs and random walks: the library's lists always answer what
// the whole-list statements give.
//
// Each run makes a random catalog of one app and edition (ties in every
// ordering key, both languages, some runs with ids past 32 bits or more
// puzzles than one piece of the list index holds, some with catalogs the
// index cannot express) and random progress, then walks: single moves, bulk
// actions, the perspective and language switches, reload and on-show, the
// puzzle bridge writing on the same connection, another connection writing,
// the derived files deleted, damaged or left from another catalog, the
// catalog replaced on disk, and a second model over the same database.
// After every step, each tab's cached list, its counts and items, and
// next-puzzle-id equal what the whole-list statements gave at the last
// moment the library reads its lists (new, on-show after the first,
// reload, a move, a bulk action, a switch); a simulated host (the mirror)
// carries out every effect and checks it as a strict list view does.
//
// Fixed seeds and a bounded length in the suite; a longer walk:
//
//   QZ_LISTS_STEPS=20000 build/default/src/atrium/atrium_moves_test --gtest_filter='*ListsProperty*'
//
// QZ_LISTS_TRACE=1 prints every step. (A run on a large catalog takes a
// sixth of the steps.)

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "atrium/testing/mirror.h"
#include "host/session.h"
#include "qz/atrium.h"
#include "qz/build_settings.h"
#include "qz/db.h"
#include "qz/error.h"
#include "storage/list_index.h"
#include "testing/fixture.h"
#include "testing/scoped_env.h"

namespace qz::testing {
namespace {

namespace fs = std::filesystem;

int64_t steps_per_run() {
  if (const char* n = std::getenv("QZ_LISTS_STEPS")) return std::atoll(n);
#if defined(__SANITIZE_ADDRESS__)
  return 40;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return 40;
#endif
#endif
  return 150;
}

struct WalkRun {
  const char* app;
  std::optional<std::string> edition;
  bool android;
  uint32_t seed;
  int puzzles;          // about this many
  int64_t first_id;     // ids start here
  bool odd_catalog;     // holds what the index cannot express
};

void PrintTo(const WalkRun& r, std::ostream* out) {
  *out << r.app << (r.edition ? "-" + *r.edition : "") << " seed " << r.seed << ", about " << r.puzzles << " puzzles";
}

// One walk over one random library.
class Walk {
 public:
  explicit Walk(const WalkRun& run)
      : run_(run), lib_(run.app, run.edition), rng_(run.seed), quib_(std::string(run.app) == "quib") {
    write_catalog(lib_.path(File::catalog));
    lib_.query();  // sets the state tables up
    write_progress();
    other_ = db::open(lib_.path(File::state));
    // Throwaway files: no need to wait for the disk.
    for (const auto& conn : {lib_.db(), other_}) db::step(*conn, "PRAGMA synchronous = OFF");
    db_ = session_.open(lib_.db(), "database");
    model_handle_ = session_.call_value("atrium.new", {db_});
    model_ = session_.get<atrium::Model>(model_handle_, "model");
    mirror_ = std::make_unique<Mirror>(session_library(session_, model_handle_), !run.android);
    mirror_->show();
    read_expected();
    check("new");
    mirror_->call("on-show");
    check("first on-show");
  }

  void step(int64_t n) {
    std::string what;
    try {
      what = act();
    } catch (const Error& e) {
      throw Error("step " + std::to_string(n) + ": " + e.what());
    }
    if (std::getenv("QZ_LISTS_TRACE")) std::fprintf(stderr, "%lld: %s\n", static_cast<long long>(n), what.c_str());
    try {
      check(what);
    } catch (const Error& e) {
      throw Error("step " + std::to_string(n) + ": " + e.what());
    }
  }

 private:
  int64_t pick(int64_t n) { return static_cast<int64_t>(rng_() % static_cast<uint32_t>(n)); }
  bool chance(int percent) { return pick(100) < percent; }
  int64_t any_id() {
    if (chance(5)) return run_.first_id - 7;  // in no catalog
    return ids_[static_cast<size_t>(pick(static_cast<int64_t>(ids_.size())))];
  }

  // ---- The library ----

  // A catalog with ties in every ordering key: few difficulties, levels,
  // sizes, volumes and positions.
  std::string catalog_rows() {
    std::string sql = "BEGIN;";
    ids_.clear();
    const int volumes = 2 + static_cast<int>(pick(4));
    if (quib_) {
      for (int p = 1; p <= 3; ++p) {
        sql += "INSERT INTO publishers VALUES (" + std::to_string(p) + ", 'Press " + std::to_string(p) + "');";
        sql += "INSERT INTO volume_sets VALUES (" + std::to_string(p) + ", " + std::to_string(1 + pick(3)) + ");";
      }
      for (int v = 1; v <= volumes; ++v) {
        const char* lang = chance(35) ? "es" : chance(10) ? "EN" : "en";
        sql += "INSERT INTO volumes VALUES (" + std::to_string(v) + ", 'Volume " + std::to_string(v) + "', 'art', '" +
               lang + "', " + std::to_string(1 + pick(3)) + ");";
      }
    } else {
      for (int v = 1; v <= volumes; ++v) {
        std::string product = chance(30) ? "'" + std::string(build_settings::unlimited_key) + "'"
                              : chance(20) ? "'other'"
                                           : "NULL";
        sql += "INSERT INTO volumes VALUES (" + std::to_string(v) + ", " + product + ");";
      }
    }
    const int n = run_.puzzles / 2 + static_cast<int>(pick(run_.puzzles));
    int64_t id = run_.first_id;
    for (int k = 0; k < n; ++k) {
      id += 1 + pick(3);
      ids_.push_back(id);
      const std::string common = std::to_string(id) + ", " + std::to_string(1 + pick(volumes)) + ", " +
                                 std::to_string(1 + pick(4));
      if (quib_) {
        std::string difficulty = std::to_string(1 + pick(3));
        if (run_.odd_catalog && chance(3)) difficulty = "'hard'";
        sql += "INSERT INTO puzzles VALUES (" + common + ", NULL, NULL, " + difficulty + ");";
      } else {
        int64_t level = pick(2), size = chance(50) ? 34 : 45;
        if (run_.odd_catalog && chance(3)) level = 12, size = 3;  // "123", as level 1 size 23 gives
        if (run_.odd_catalog && chance(3)) level = 1, size = 23;
        sql += "INSERT INTO puzzles VALUES (" + common + ", 'Title', NULL, " + std::to_string(level) + ", " +
               std::to_string(size) + ", 'art', 'story');";
      }
    }
    return sql + "COMMIT;";
  }

  void write_catalog(const std::string& path) {
    lib_.exec(File::catalog, std::string("DELETE FROM puzzles; DELETE FROM volumes;") +
                                 (quib_ ? "DELETE FROM publishers; DELETE FROM volume_sets;" : ""));
    lib_.exec(File::catalog, catalog_rows());
    (void)path;
  }

  // A new catalog file renamed over the old one, as an app update does.
  void replace_catalog() {
    const std::string path = lib_.path(File::catalog);
    const std::string next = path + ".next";
    fs::remove(next);
    {
      auto conn = db::open(next);
      db::step(*conn, "PRAGMA journal_mode = OFF");
      std::string schema = testdata_file(std::string("schema/") + run_.app + "-catalog.sql");
      sqlite3_exec_all(*conn, schema + catalog_rows());
    }
    fs::rename(next, path);
  }

  static std::string testdata_file(const std::string& relative) {
    std::FILE* f = std::fopen(testdata_path(relative).c_str(), "rb");
    std::string out;
    char buffer[4096];
    size_t n = 0;
    while (f != nullptr && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    if (f != nullptr) std::fclose(f);
    return out;
  }

  static void sqlite3_exec_all(db::Database& conn, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(conn.connection(), sql.c_str(), nullptr, nullptr, &message) != 0) {
      std::string text = message ? message : "error";
      sqlite3_free(message);
      throw Error("catalog: " + text);
    }
  }

  // Progress with ties in the modification time: started, solved with each
  // award, hidden with and without progress, and rows of no catalog puzzle.
  void write_progress() {
    for (int64_t id : ids_) {
      if (!chance(40)) continue;
      write_row(lib_.db(), id);
    }
    write_row(lib_.db(), run_.first_id - 7);
  }

  void write_row(const std::shared_ptr<db::Database>& conn, int64_t id) {
    // Another app's time now and then: a text, which SQLite orders after
    // every number and the lists cannot place.
    const Value at = chance(3) ? Value("later") : Value(1000 + 10 * pick(6));
    const int kind = static_cast<int>(pick(4));
    const double time = chance(30) ? 0.0 : 5.0 * static_cast<double>(1 + pick(9));
    Value award = kind == 1 ? Value(pick(3)) : Value();
    Value details = kind == 1 ? Value() : Value("[]");
    db::step(*conn,
             "INSERT OR REPLACE INTO main.puzzle_states "
             "(puzzle_id, last_modified_at, time_taken, hints_taken, details, award, is_hidden) "
             "VALUES (?1, ?2, ?3, 0, ?4, ?5, ?6)",
             {id, at, time, details, award, kind == 2 ? 1 : 0});
  }

  // ---- The walk ----

  // The library comes back into view: the host recreates every list.
  void show_again() {
    mirror_->call("on-show");
    read_expected();
    host_stale_ = false;
  }

  // A catalog puzzle without progress, if there is one.
  std::optional<int64_t> untouched_id() {
    for (int tries = 0; tries < 20; ++tries) {
      const int64_t id = ids_[static_cast<size_t>(pick(static_cast<int64_t>(ids_.size())))];
      if (!db::step(*lib_.db(), "SELECT 1 FROM main.puzzle_states WHERE puzzle_id = ?1", {id})) return id;
    }
    return std::nullopt;
  }

  void start(const std::shared_ptr<db::Database>& conn, int64_t id) {
    db::step(*conn,
             "INSERT INTO main.puzzle_states "
             "(puzzle_id, last_modified_at, time_taken, hints_taken, details, award, is_hidden) "
             "VALUES (?1, ?2, 5.0, 0, '[]', NULL, 0)",
             {id, 1000 + 10 * pick(6)});
  }

  Value op(const std::string& name, List args = {}) {
    args.insert(args.begin(), model_handle_);
    return session_.call_value("atrium." + name, args);
  }

  void touch(const Value& effects) {
    if (!effects.is_list()) return;
    for (const Value& e : effects.as_list()) mirror_->carry_out(e);
  }

  // A move that may find its puzzle in no list, or be refused by the
  // database; the lists then stay as they were.
  bool move(const char* name, int64_t id) {
    try {
      mirror_->call(name, {id});
      return true;
    } catch (const Error& e) {
      const std::string text = e.what();
      if (text.rfind("puzzle not found: ", 0) != 0 && text.find("constraint") == std::string::npos) throw;
      mirror_->drain();
      return false;
    }
  }

  std::string bulk() {
    const int64_t tab = pick(2);
    if (mirror_->is_selecting(0) || mirror_->is_selecting(1)) return "already selecting";
    std::vector<int64_t> sections = mirror_->puzzle_sections(tab);
    if (!mirror_->has_layer2(tab)) {
      if (sections.empty()) return "nothing to push";
      touch(key_path(mirror_->header(tab, sections[static_cast<size_t>(pick(static_cast<int64_t>(sections.size())))]),
                     List{"effects"}));
    }
    if (!mirror_->has_layer2(tab)) return "no layer";
    touch(key_path(op("title-bar-items", {tab, "left", 2}), List{1, "effects"}));
    if (!mirror_->is_selecting(tab)) return "not editable";
    for (int64_t id : mirror_->puzzle_ids(tab, 2))
      if (chance(50)) mirror_->call("toggle-selected", {tab, id});
    const Value effects = key_path(op("title-bar-items", {tab, "right", 2}), List{1, "effects"});
    if (!effects.is_list()) {
      mirror_->call("end-selecting", {tab});
      return "nothing selected";
    }
    try {
      touch(effects);
    } catch (const Error& e) {
      if (std::string(e.what()).find("constraint") == std::string::npos) throw;
      mirror_->drain();
      return "bulk action refused";
    }
    read_expected();
    host_stale_ = false;
    return "bulk action on tab " + std::to_string(tab);
  }

  std::string switch_list() {
    if (mirror_->is_selecting(0) || mirror_->is_selecting(1)) return "selecting";
    if (quib_ && chance(50)) {
      const Value index = op("first-section-index", {1, "languages"});
      const Value effects = key_path(op("item", {1, 1, index, pick(2)}), List{"effects"});
      if (!effects.is_list()) return "a language toggle that is not enabled";
      touch(effects);
      read_expected();
      return "language toggle";
    }
    const Value index = op("first-section-index", {0, "perspectives"});
    if (!index.is_int()) return "no switch";
    touch(key_path(op("item", {0, 1, index, 0}), List{"options", 1, "effects"}));
    read_expected(0);  // the switch reads the puzzles tab alone
    return "perspective switch";
  }

  std::string damage_derived() {
    const fs::path folder = lib_.path(File::state) + "-derived";
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder, ec)) files.push_back(e.path());
    list_index::forget_all();  // as a new process would find them
    if (files.empty()) return "no derived files";
    const fs::path& f = files[static_cast<size_t>(pick(static_cast<int64_t>(files.size())))];
    switch (pick(3)) {
      case 0: fs::remove(f, ec); return "derived file deleted";
      case 1: {
        // One byte flipped somewhere in the file.
        std::FILE* out = std::fopen(f.c_str(), "r+b");
        if (out == nullptr) return "cannot open derived file";
        std::fseek(out, 0, SEEK_END);
        const long size = std::ftell(out);
        const long at = size > 0 ? static_cast<long>(pick(size)) : 0;
        std::fseek(out, at, SEEK_SET);
        const int c = std::fgetc(out);
        std::fseek(out, at, SEEK_SET);
        std::fputc((c ^ 0x5a) & 0xff, out);
        std::fclose(out);
        return "derived file damaged at " + std::to_string(at);
      }
      default:
        // Another catalog's file under every name: each is made again.
        for (const fs::path& g : files) fs::copy_file(f, g, fs::copy_options::overwrite_existing, ec);
        return "derived files swapped";
    }
  }

  std::string act() {
    switch (pick(16)) {
      case 0:
      case 1:
      case 2: {
        std::vector<int64_t> shown = mirror_->puzzle_ids(0, 1);
        const int64_t id = shown.empty() || chance(25) ? any_id() : shown[static_cast<size_t>(pick(static_cast<int64_t>(shown.size())))];
        if (move("hide-puzzle", id)) read_expected(), host_stale_ = false;
        return "hide " + std::to_string(id);
      }
      case 3: {
        std::vector<int64_t> shown = mirror_->puzzle_ids(1, 1);
        const int64_t id = shown.empty() || chance(25) ? any_id() : shown[static_cast<size_t>(pick(static_cast<int64_t>(shown.size())))];
        const bool unhide = chance(50);
        const char* name = unhide ? "unhide-puzzle" : "clear-puzzle";
        // Only a hidden puzzle is unhidden, only one with progress cleared;
        // the others are left alone and nothing is read.
        std::optional<db::Row> state = db::step(*lib_.db(), "SELECT is_hidden FROM main.puzzle_states WHERE puzzle_id = ?1", {id});
        const bool moves = state && (!unhide || (*state)[0] == Value(1));
        if (move(name, id) && moves) read_expected(), host_stale_ = false;
        return std::string(name) + " " + std::to_string(id);
      }
      case 4: return bulk();
      case 5: return switch_list();
      case 6:
        // reload queues nothing: a host that calls it knows what it read
        // since, so the walk reloads only while the host's lists are fresh.
        if (host_stale_) {
          show_again();
          return "on-show";
        }
        mirror_->call("reload");
        read_expected();
        return "reload";
      case 7:
        show_again();
        return "on-show";
      case 8: {
        // The puzzle bridge, on the model's own connection: a puzzle started
        // (the lists change order, not counts), or one solved and the
        // library shown again, as after a game.
        if (chance(50)) {
          const std::optional<int64_t> id = untouched_id();
          if (!id) return "nothing untouched to start";
          session_.call_value("scaffold.update-puzzle", {db_, *id, "time-taken", 50.0, "hints-taken", 0, "details",
                                                         "[]", "last-modified-at", 1000 + 10 * pick(6)});
          host_stale_ = true;
          return "the bridge started " + std::to_string(*id);
        }
        const int64_t id = any_id();
        try {
          session_.call_value("scaffold.update-puzzle", {db_, id, "time-taken", 50.0, "hints-taken", 0, "details",
                                                         Value(), "award", pick(3)});
        } catch (const Error& e) {
          if (std::string(e.what()).find("constraint") == std::string::npos) throw;
          return "the bridge was refused a solve of hidden " + std::to_string(id);
        }
        show_again();
        return "the bridge solved " + std::to_string(id) + ", on-show";
      }
      case 9:
      case 10: {
        // Another connection: a puzzle started, or any change and the
        // library shown again.
        if (chance(50)) {
          const std::optional<int64_t> id = untouched_id();
          if (!id) return "nothing untouched to start";
          start(other_, *id);
          host_stale_ = true;
          return "another connection started " + std::to_string(*id);
        }
        const int64_t id = any_id();
        if (chance(30)) db::step(*other_, "DELETE FROM main.puzzle_states WHERE puzzle_id = ?1", {id});
        else write_row(other_, id);
        show_again();
        return "another connection wrote " + std::to_string(id) + ", on-show";
      }
      case 11: return damage_derived();
      case 12:
        if (!chance(30)) return "catalog kept";
        // The lists stay as they were read until the library comes back
        // into view; items of puzzles the new catalog lacks cannot be read
        // until then, so the host shows the library again at once.
        replace_catalog();
        for (int64_t t = 0; t < 2; ++t)
          if (!same(atrium::cached_list(*model_, t), expected_[static_cast<size_t>(t)]))
            throw Error("the catalog's replacement changed tab " + std::to_string(t) + " before on-show");
        show_again();
        return "catalog replaced, on-show";
      case 13: {
        // A second model over the same database reads the lists now.
        Value other = session_.call_value("atrium.new", {db_});
        auto m = session_.get<atrium::Model>(other, "model");
        for (int64_t t = 0; t < 2; ++t) {
          atrium::PuzzleList want = atrium::fetch_puzzles(*m, t);
          if (!same(atrium::cached_list(*m, t), want)) throw Error("a second model's tab " + std::to_string(t) + " differs");
        }
        session_.call_value("session.free", {other});
        return "second model";
      }
      case 14: {
        // Another process changes progress between on-show and a move.
        show_again();
        for (int k = 0; k < 3; ++k)
          if (std::optional<int64_t> untouched = untouched_id()) start(other_, *untouched);
        host_stale_ = true;
        std::vector<int64_t> shown = mirror_->puzzle_ids(0, 1);
        if (shown.empty()) return "on-show, writes, nothing to hide";
        const int64_t id = shown[static_cast<size_t>(pick(static_cast<int64_t>(shown.size())))];
        if (move("hide-puzzle", id)) read_expected(), host_stale_ = false;
        return "on-show, another connection wrote, hide " + std::to_string(id);
      }
      default:
        if (mirror_->has_layer2(0)) mirror_->call("pop-layer", {0});
        if (mirror_->has_layer2(1)) mirror_->call("pop-layer", {1});
        return "pop layers";
    }
  }

  // ---- The checks ----

  static bool same(const atrium::PuzzleList& a, const atrium::PuzzleList& b) {
    if (a.size() != b.size()) return false;
    for (size_t s = 0; s < a.size(); ++s)
      if (!(a[s].key == b[s].key) || a[s].ids != b[s].ids) return false;
    return true;
  }

  static std::string show(const atrium::PuzzleList& l) {
    std::string out;
    for (const atrium::PuzzleSection& s : l) {
      out += s.key.to_display() + ":";
      for (int64_t id : s.ids) out += " " + std::to_string(id);
      out += "; ";
    }
    return out;
  }

  // The lists as the whole-list statements give them now: what the model
  // must hold until the next moment it reads them.
  void read_expected(std::optional<int64_t> only = std::nullopt) {
    expected_.resize(2);
    for (int64_t t = 0; t < 2; ++t)
      if (!only || t == *only) expected_[static_cast<size_t>(t)] = atrium::fetch_puzzles(*model_, t);
  }

  void check(const std::string& what) {
    for (int64_t t = 0; t < 2; ++t) {
      const atrium::PuzzleList got = atrium::cached_list(*model_, t);
      const atrium::PuzzleList& want = expected_[static_cast<size_t>(t)];
      if (!same(got, want))
        throw Error(what + ": tab " + std::to_string(t) + " holds " + show(got) + "\nwhole list: " + show(want));
      const int64_t first = atrium::first_section_index(*model_, t, "puzzles").value_or(0);
      for (size_t s = 0; s < want.size(); ++s) {
        const int64_t index = first + static_cast<int64_t>(s);
        const Value items = atrium::section(*model_, t, 1, index, std::vector<Value>{Value("items")});
        if (items != Value(static_cast<int64_t>(want[s].ids.size())))
          throw Error(what + ": section " + std::to_string(index) + " of tab " + std::to_string(t) + " counts " +
                      items.to_display());
        const int64_t last = static_cast<int64_t>(want[s].ids.size()) - 1;
        for (int64_t i : {int64_t{0}, last, pick(last + 1)}) {
          const Value id = atrium::item(*model_, t, 1, index, i, std::vector<Value>{Value("puzzle-id")});
          if (id != Value(want[s].ids[static_cast<size_t>(i)]))
            throw Error(what + ": item " + std::to_string(i) + " of section " + std::to_string(index) + " is " +
                        id.to_display());
        }
      }
    }
    check_next_ids(what);
    // Badges and rows the host read before another writer changed them are
    // stale until the next on-show has it recreate every list.
    if (!host_stale_ && (run_.puzzles < 200 || ++big_checks_ % 25 == 0)) mirror_->check();
  }

  void check_next_ids(const std::string& what) {
    std::vector<int64_t> order;
    for (const atrium::PuzzleSection& s : expected_[0]) order.insert(order.end(), s.ids.begin(), s.ids.end());
    std::vector<int64_t> probe = order;
    if (probe.size() > 40) probe.resize(40);
    probe.push_back(any_id());
    for (int64_t id : probe) {
      std::optional<int64_t> want;
      for (size_t k = 0; k < order.size(); ++k)
        if (order[k] == id) want = k + 1 < order.size() ? std::optional<int64_t>(order[k + 1]) : std::nullopt;
      if (atrium::next_puzzle_id(*model_, id) != want)
        throw Error(what + ": next-puzzle-id of " + std::to_string(id) + " differs");
    }
  }

  WalkRun run_;
  Library lib_;
  std::mt19937 rng_;
  bool quib_;
  std::vector<int64_t> ids_;
  std::shared_ptr<db::Database> other_;
  host::Session session_;
  Value db_, model_handle_;
  std::shared_ptr<atrium::Model> model_;
  std::unique_ptr<Mirror> mirror_;
  std::vector<atrium::PuzzleList> expected_;
  bool host_stale_ = false;
  int big_checks_ = 0;  // the mirror reads every row: on a large catalog, now and then
};

class ListsPropertyTest : public ::testing::TestWithParam<WalkRun> {};

TEST_P(ListsPropertyTest, EveryListEqualsTheWholeListStatement) {
  const WalkRun& r = GetParam();
  const int64_t steps = steps_per_run();
  list_index::forget_all();
  ScopedEnvironment env;
  env.set("ANDROID_ROOT", r.android ? std::optional<std::string>("/system") : std::nullopt);
  env.set("QZ_LOCALE", "en");
  try {
    Walk walk(r);
    for (int64_t i = 0; i < (r.puzzles > 200 ? steps / 6 : steps); ++i) walk.step(i);
  } catch (const Error& e) {
    FAIL() << e.what();
  }
}

// App, edition, Android, seed, about how many puzzles, the first id, and
// whether the catalog holds what the index cannot express.
INSTANTIATE_TEST_SUITE_P(Walks, ListsPropertyTest,
                         ::testing::Values(WalkRun{"quib", std::nullopt, false, 5, 40, 100, false},
                                           WalkRun{"quib", std::nullopt, true, 61, 30, 5'000'000'000, false},
                                           WalkRun{"quib", std::nullopt, false, 7, 30, 1, true},
                                           WalkRun{"quib", std::nullopt, true, 8, 2400, 10, false},
                                           WalkRun{"dorv", "mirl", false, 11, 40, 50, false},
                                           WalkRun{"dorv", "mirl", true, 12, 30, 1, true},
                                           WalkRun{"dorv", "olst", true, 13, 30, 20, false},
                                           WalkRun{"dorv", "test", false, 14, 2400, 3, false}),
                         [](const ::testing::TestParamInfo<WalkRun>& run) {
                           return std::string(run.param.app) + (run.param.edition ? "_" + *run.param.edition : "") +
                                  "_seed" + std::to_string(run.param.seed);
                         });

}  // namespace
}  // namespace qz::testing
