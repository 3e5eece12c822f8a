/*
 * Runs `qz sample` for a set-up when either of its two database files is missing from the library
 * folder, and otherwise starts no process.
 */
#include "studio/sample_library.h"

#include <stdexcept>
#include <vector>

#include "studio/host_process.h"

namespace qz::studio {
namespace {

namespace fs = std::filesystem;

std::string tag_of(const Setup& setup) {
  return setup.edition.empty() ? setup.app : setup.app + "-" + setup.edition;
}

bool has_library(const fs::path& lib, const std::string& tag) {
  // App "a" with edition "b" has the tag "a-b", so the first file looked for is
  // db-a-b-catalog.sqlite.
  return fs::exists(lib / ("db-" + tag + "-catalog.sqlite")) && fs::exists(lib / ("db-" + tag + "-details.sqlite"));
}

}  // namespace

void prepare_library(const std::string& qz, const fs::path& lib, const Setup& setup) {
  // The home folder is made before the early return, so it exists even when the databases were
  // already there.
  fs::create_directories(lib / home_name(setup));
  if (has_library(lib, tag_of(setup))) return;
  std::vector<std::string> argv = {qz, "sample", lib.string(), "--app", setup.app};
  if (!setup.edition.empty()) argv.insert(argv.end(), {"--edition", setup.edition});
  int status = run_to_end(argv, process_environment());
  if (status != 0) {
    std::string command;
    for (const std::string& word : argv) command += (command.empty() ? "" : " ") + word;
    throw std::runtime_error("`" + command + "` failed (status " + std::to_string(status) + ")");
  }
}

}  // namespace qz::studio
