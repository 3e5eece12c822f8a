// qz demo: a small terminal host that walks each app's screens.
//
// It writes the sample library, then, for each app, sets the environment a
// host sets, opens a session of the C ABI and walks the road (demo_road.cc):
// the library, a puzzle opened, played and solved, the congratulations
// screen, the next puzzle and the library again. Every answer comes through
// the JSON session; nothing here calls the core's C++ API.
//
//   --app quib|dorv   one app only
//   --keep DIR        write the library and state databases to DIR and keep them
//   --raw             also print every request ("> ") and answer ("< ")

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "commands.h"
#include "demo_host.h"
#include "demo_out.h"
#include "demo_road.h"
#include "qz/env.h"

namespace qz::tools {
namespace {

namespace fs = std::filesystem;
using demo::Road;

struct Options {
  std::string app;  // empty: both
  std::string keep;
  bool raw = false;
};

// The roads, in the order they are walked.
const Road kRoads[] = {
    {"quib: quotation puzzles (English)", "quib", "", "en", "home-quib", true},
    {"dorv: grid deduction, edition mirl (English)", "dorv", "mirl", "en", "home-dorv-mirl", true},
    {"quib: quotation puzzles (Spanish, the short road)", "quib", "", "es", "home-quib-es", false},
};

// The version the demo host gives itself, shown on the more tab.
constexpr const char* kAppVersion = "1.0";

bool use_colour() {
  const char* term = std::getenv("TERM");
  return isatty(STDOUT_FILENO) && std::getenv("NO_COLOR") == nullptr && term != nullptr &&
         std::string(term) != "dumb";
}

// The environment a host sets before its first call; every other variable
// the core reads is cleared, so that nothing points the core elsewhere.
void set_environment(const Road& road, const fs::path& lib) {
  for (const char* name : env::kVariables) unsetenv(name);
  setenv("QZ_APP", road.app.c_str(), 1);
  if (!road.edition.empty()) setenv("QZ_APP_VARIANT", road.edition.c_str(), 1);
  setenv("QZ_LOCALE", road.locale.c_str(), 1);
  setenv("QZ_LIB", lib.c_str(), 1);
  setenv("QZ_HOME", (lib / road.home).c_str(), 1);
  setenv("QZ_APP_VERSION", kAppVersion, 1);
}

// The `qz host` line that goes on from a road's kept state, in the
// environment the road ran in, with the road's title as a shell comment.
std::string host_line(const Road& road, const fs::path& lib) {
  std::string line = "QZ_APP=" + road.app;
  if (!road.edition.empty()) line += " QZ_APP_VARIANT=" + road.edition;
  line += " QZ_LOCALE=" + road.locale;
  line += " QZ_LIB=" + shell_word(lib.string()) + " QZ_HOME=" + shell_word((lib / road.home).string());
  return line + " qz host  # " + road.title;
}

// A state database left by an earlier run would change the road.
void fresh_home(const fs::path& home) {
  fs::create_directories(home);
  for (const char* name : {"Database.sqlite", "Database.sqlite-wal", "Database.sqlite-shm", "Database.sqlite-journal"})
    fs::remove(home / name);
}

int run(const Options& options) {
  std::error_code ec;
  fs::path lib;
  if (!options.keep.empty()) {
    lib = fs::absolute(options.keep);
  } else {
    std::string pattern = (fs::temp_directory_path(ec) / "qz-demo.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::cerr << "qz demo: cannot make a temporary directory\n";
      return 1;
    }
    lib = pattern;
  }
  if (int status = write_sample_library(lib.string()); status != 0) return status;

  demo::Out out(std::cout, use_colour());
  std::ostream* raw = options.raw ? &std::cout : nullptr;
  out.line(out.paint(demo::Ink::heading, "qz demo") +
           ": a terminal host over the core's JSON session draws each screen; (notes) say what it does.");
  int status = 0;
  std::vector<const Road*> walked;  // whose state databases were written
  try {
    for (const Road& road : kRoads) {
      if (!options.app.empty() && options.app != road.app) continue;
      set_environment(road, lib);
      fresh_home(lib / road.home);
      walked.push_back(&road);
      demo::Host host(raw);
      demo::walk(out, host, road);
    }
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "qz demo: the road broke: " << e.what() << "\n";
    status = 1;
  }
  out.line();
  if (!options.keep.empty()) {
    out.line("The sample library and the state databases stay in " + lib.string() + "; go on with, e.g.:");
    for (const Road* road : walked) out.line("  " + host_line(*road, lib));
  } else {
    fs::remove_all(lib, ec);
    out.line("The sample library was temporary; `qz demo --keep DIR` keeps it for `qz host`.");
  }
  return status;
}

}  // namespace

void add_demo_command(CLI::App& app, int& status) {
  CLI::App* cmd = app.add_subcommand("demo", "Walk each app's screens through a small terminal host");
  auto options = std::make_shared<Options>();
  cmd->add_option("--app", options->app, "Show one app only")->check(CLI::IsMember({"quib", "dorv"}));
  cmd->add_option("--keep", options->keep,
                  "Write the sample library and state databases to DIR (replacing an earlier run's) and keep them")
      ->type_name("DIR");
  cmd->add_flag("--raw", options->raw, "Also print every request and answer");
  cmd->callback([options, &status] { status = run(*options); });
}

}  // namespace qz::tools
