// Random host sessions against the mirror: whatever a user does, the lists a
// host shows stay exactly the model's.
//
// A simulated user acts as on a phone, through the host boundary: touches
// tabs, section headers, title-bar items, the perspective switch and the
// language toggles (carrying out the effects those records hold), selects
// puzzles, runs bulk actions, pops layers, and has the host hide, unhide or
// clear puzzles and solve one through the puzzle bridge before the library
// comes back into view. The mirror host carries out every effect, checks
// every batch as a strict list view does, and after every action must equal
// a fresh read of the whole model, pushed layers included. The database
// must not change when an action fails.
//
// Each run has a fixed seed, so a failure names the seed and the step and
// reproduces. The suite runs a few thousand steps in all; for a longer run:
//
//   QZ_MIRROR_STEPS=50000 build/default/src/atrium/atrium_moves_test --gtest_filter='MirrorRandom*'
//
// QZ_MIRROR_TRACE=1 prints every action as it is taken.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "atrium/testing/mirror.h"
#include "testing/scoped_env.h"
#include "host/session.h"
#include "qz/build_settings.h"
#include "qz/error.h"
#include "testing/fixture.h"

namespace qz::testing {
namespace {

// Fewer under the sanitizers, whose debug build runs some thirty times slower.
int64_t steps_per_run() {
  if (const char* n = std::getenv("QZ_MIRROR_STEPS")) return std::atoll(n);
#if defined(__SANITIZE_ADDRESS__)
  return 250;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return 250;
#endif
#endif
  return 1500;
}

// A small library with every kind of section: started, solved (with each
// award) and hidden puzzles, several sections per tab, and in quib a
// Spanish volume that the English-only choice leaves out.
std::vector<int64_t> fill(Library& lib) {
  std::vector<int64_t> ids;
  if (lib.app() == "quib") {
    lib.add_publisher({.id = 1, .name = "North Press"});
    lib.add_publisher({.id = 2, .name = "South Books"});
    lib.add_volume_set({.id = 1, .publisher_id = 1});
    lib.add_volume_set({.id = 2, .publisher_id = 2});
    lib.add_volume({.id = 1, .title = "One", .volume_set_id = 1});
    lib.add_volume({.id = 2, .title = "Two", .volume_set_id = 2});
    lib.add_volume({.id = 3, .title = "Tres", .language = "es", .volume_set_id = 1});
    for (int64_t id = 1; id <= 14; ++id) {
      lib.add_puzzle({.id = id, .volume_id = id % 3 + 1, .position = id, .difficulty = 1 + id % 4});
      ids.push_back(id);
    }
  } else {
    lib.add_volume({.id = 1});
    lib.add_volume({.id = 2, .product = std::string(build_settings::unlimited_key)});
    const int64_t sizes[] = {34, 44, 45};
    for (int64_t id = 1; id <= 14; ++id) {
      lib.add_puzzle({.id = id, .volume_id = id % 4 == 0 ? 2 : 1, .position = id, .level = id % 2,
                      .size = sizes[id % 3]});
      ids.push_back(id);
    }
  }
  lib.add_progress({.puzzle_id = 2, .last_modified_at = 1100, .time_taken = 20.0});
  lib.add_progress({.puzzle_id = 3, .last_modified_at = 1200, .details = Value(), .award = 0});
  lib.add_progress({.puzzle_id = 5, .last_modified_at = 1300, .details = Value(), .award = 2});
  lib.add_progress({.puzzle_id = 7, .last_modified_at = 1400, .time_taken = 0.0, .hidden = true});
  lib.add_progress({.puzzle_id = 8, .last_modified_at = 1500, .time_taken = 30.0, .hidden = true});
  lib.add_progress({.puzzle_id = 11, .last_modified_at = 1600, .time_taken = 5.0});
  ids.push_back(99);  // in no catalog
  return ids;
}

class RandomUser {
 public:
  RandomUser(Library& lib, uint32_t seed) : lib_(lib), ids_(fill(lib)), rng_(seed) {
    // A throwaway file: no need to wait for the disk.
    db::step(*lib.db(), "PRAGMA synchronous = OFF");
    db::step(*lib.db(), "PRAGMA journal_mode = MEMORY");
    db::step(*lib.db(), "PRAGMA locking_mode = EXCLUSIVE");
    db_ = session_.open(lib.db(), "database");
    model_ = session_.call_value("atrium.new", {db_});
    mirror_ = std::make_unique<Mirror>(session_library(session_, model_));
    mirror_->show();
    mirror_->call("on-show");
    mirror_->check();
  }

  // One random action, then the check. Returns a line for the failure log.
  std::string step() {
    const std::string before = state();
    std::string what;
    try {
      what = act();
    } catch (const Error& e) {
      what = doing_ + " raised " + e.what();
      if (!allowed(e.what())) throw Error(what);
      if (state() != before) throw Error(what + ", and the database changed");
      mirror_->drain();
    }
    mirror_->check();
    return what;
  }

 private:
  int64_t pick(int64_t n) { return static_cast<int64_t>(rng_() % static_cast<uint32_t>(n)); }
  template <typename T>
  T pick(const std::vector<T>& v) {
    return v[static_cast<size_t>(pick(static_cast<int64_t>(v.size())))];
  }

  Value op(const std::string& name, List args = {}) {
    args.insert(args.begin(), model_);
    return session_.call_value("atrium." + name, args);
  }
  void touch(const Value& effects) {
    doing_ = "carry out " + effects.to_display();
    if (!effects.is_list()) return;
    for (const Value& e : effects.as_list()) mirror_->carry_out(e);
  }
  std::string state() {
    return db::dump(*lib_.db(), "puzzle_states").value_or("") + db::dump(*lib_.db(), "settings").value_or("");
  }
  // A single move may find its puzzle in no list, or be refused by the
  // database (hiding a solved puzzle).
  static bool allowed(const std::string& error) {
    return error.rfind("puzzle not found: ", 0) == 0 || error.find("constraint") != std::string::npos;
  }
  bool anyone_selecting() const { return mirror_->is_selecting(0) || mirror_->is_selecting(1); }

  std::string act() {
    doing_ = "an action";
    const int64_t tab = mirror_->visible_tab() < 0 ? 0 : mirror_->visible_tab();
    const bool pushed = mirror_->has_layer2(tab);
    if (mirror_->is_selecting(tab)) return act_selecting(tab);
    if (pushed && pick(4) == 0) {
      touch(key_path(op("title-bar-items", {tab, "left", 2}), List{1, "effects"}));
      return "touch Select on tab " + std::to_string(tab);
    }
    switch (pick(14)) {
      case 0: {
        const int64_t t = pick(2);
        touch(key_path(op("tab", {t}), List{"effects"}));
        return "touch tab " + std::to_string(t);
      }
      case 1:
      case 2: {
        const std::vector<int64_t> sections = mirror_->puzzle_sections(tab);
        if (pushed || sections.empty()) return "nothing to push";
        const int64_t s = pick(sections);
        touch(key_path(mirror_->header(tab, s), List{"effects"}));
        return "touch header " + std::to_string(s) + " of tab " + std::to_string(tab);
      }
      case 3:
        if (!pushed) return "nothing to pop";
        mirror_->call("pop-layer", {tab});
        return "pop-layer " + std::to_string(tab);
      case 4:
        if (!pushed) return "no layer to select in";
        touch(key_path(op("title-bar-items", {tab, "left", 2}), List{1, "effects"}));
        return "touch Select on tab " + std::to_string(tab);
      case 5:
      case 6:
      case 11:
      case 12: {
        static const char* const moves[] = {"hide-puzzle", "unhide-puzzle", "clear-puzzle"};
        const char* move = moves[pick(3)];
        // Mostly a puzzle the host shows, sometimes any.
        std::vector<int64_t> shown = mirror_->puzzle_ids(0, 1);
        for (int64_t id : mirror_->puzzle_ids(1, 1)) shown.push_back(id);
        const int64_t id = shown.empty() || pick(4) == 0 ? pick(ids_) : pick(shown);
        doing_ = std::string(move) + " " + std::to_string(id);
        const int64_t batches = mirror_->batches();
        mirror_->call(move, {id});
        if (mirror_->batches() > batches) ++animated_moves;
        return doing_;
      }
      case 7: return toggle_perspective();
      case 8: return toggle_language();
      case 9: return pick(3) == 0 ? solve() : "no solving this time";
      case 10:
        mirror_->call("on-show");
        return "on-show";
      default:
        mirror_->call("reload");
        return "reload";
    }
  }

  std::string act_selecting(int64_t tab) {
    switch (pick(8)) {
      case 0:
      case 1:
      case 6: {
        const std::vector<int64_t> ids = mirror_->puzzle_ids(tab, 2);
        if (ids.empty()) return "nothing to toggle";
        const int64_t id = pick(ids);
        mirror_->call("toggle-selected", {tab, id});
        return "toggle-selected " + std::to_string(id);
      }
      case 2:
        touch(key_path(op("title-bar-items", {tab, "left", 2}), List{1, "effects"}));
        return "touch Select All / Deselect All";
      case 3:
      case 7: {
        const Value bar = op("title-bar-items", {tab, "right", 2});
        const Value effects = key_path(bar, List{1, "effects"});
        if (!effects.is_list()) return "no bulk action offered";
        touch(effects);
        ++bulk_actions;
        return "touch " + key_path(bar, List{1, "title"}).to_display() + " on tab " + std::to_string(tab);
      }
      case 4:
        mirror_->call("end-selecting", {tab});
        return "end-selecting";
      default:
        mirror_->call("pop-layer", {tab});
        return "pop-layer while selecting";
    }
  }

  std::string toggle_perspective() {
    const Value index = op("first-section-index", {0, "perspectives"});
    if (!index.is_int() || anyone_selecting()) return "no perspective switch";
    const Value options = key_path(op("item", {0, 1, index, 0}), List{"options"});
    const int64_t n = options.is_list() ? static_cast<int64_t>(options.as_list().size()) : 0;
    if (n == 0) return "no perspective options";
    touch(key_path(options, List{pick(n) + 1, "effects"}));
    return "touch a perspective";
  }

  std::string toggle_language() {
    if (lib_.app() != "quib") return "no languages";
    const Value index = op("first-section-index", {1, "languages"});
    const int64_t i = pick(2);
    touch(key_path(op("item", {1, 1, index, i}), List{"effects"}));
    return "touch language " + std::to_string(i);
  }

  // Solves a puzzle the puzzles tab shows, through the bridge, then the
  // library comes back into view.
  std::string solve() {
    const std::vector<int64_t> shown = mirror_->puzzle_ids(0, 1);
    if (shown.empty()) return "nothing to solve";
    const int64_t id = pick(shown);
    const int64_t award = pick(3);
    session_.call_value("scaffold.update-puzzle", {db_, id, "time-taken", 100.0, "hints-taken", award == 0 ? 2 : 0,
                                                   "details", Value(), "award", award});
    mirror_->call("on-show");
    return "solve " + std::to_string(id) + " with award " + std::to_string(award) + ", on-show";
  }

  Library& lib_;
  std::vector<int64_t> ids_;
  std::mt19937 rng_;
  host::Session session_;
  Value db_, model_;
  std::unique_ptr<Mirror> mirror_;
  std::string doing_;  // what the action under way does, for its failure

 public:
  int64_t animated_moves = 0;  // single moves answered with a batch
  int64_t bulk_actions = 0;
};

struct SessionRun {
  const char* app;
  std::optional<std::string> edition;
  bool android;
  uint32_t seed;
};

TEST(MirrorRandomTest, EveryActionKeepsTheMirrorExact) {
  const SessionRun runs[] = {
      {"quib", std::nullopt, false, 12},
      {"quib", std::nullopt, true, 1203},
      {"dorv", "mirl", false, 77},
      {"dorv", "olst", true, 4242},
      {"dorv", "test", false, 9},
  };
  const int64_t steps = steps_per_run();
  for (const SessionRun& r : runs) {
    const std::string name = std::string(r.app) + (r.edition ? "-" + *r.edition : "") +
                             (r.android ? " android" : " apple") + " seed " + std::to_string(r.seed);
    SCOPED_TRACE(name);
    Library lib(r.app, r.edition);
    ScopedEnvironment env;
    env.set("ANDROID_ROOT", r.android ? std::optional<std::string>("/system") : std::nullopt);
    env.set("QZ_LOCALE", "en");
    RandomUser user(lib, r.seed);
    std::vector<std::string> recent;
    for (int64_t i = 0; i < steps; ++i) {
      try {
        recent.push_back(user.step());
        if (std::getenv("QZ_MIRROR_TRACE")) std::fprintf(stderr, "%s\n", recent.back().c_str());
      } catch (const Error& e) {
        std::string log;
        for (size_t k = recent.size() > 8 ? recent.size() - 8 : 0; k < recent.size(); ++k) log += recent[k] + "\n";
        FAIL() << "step " << i << ": " << e.what() << "\nafter:\n" << log;
      }
    }
    // The run did what it is for.
    EXPECT_GT(user.animated_moves, 0);
    EXPECT_GT(user.bulk_actions, 0);
  }
}

}  // namespace
}  // namespace qz::testing
