#include "studio/sample_library.h"

#include <stdexcept>
#include <system_error>

#include "studio/host_process.h"

namespace qz::studio {
namespace {

namespace fs = std::filesystem;

fs::path catalog(const fs::path& lib, const std::string& tag) { return lib / ("db-" + tag + "-catalog.sqlite"); }
fs::path details(const fs::path& lib, const std::string& tag) { return lib / ("db-" + tag + "-details.sqlite"); }

std::string tag_of(const Setup& setup) {
  return setup.edition.empty() ? setup.app : setup.app + "-" + setup.edition;
}

// `qz sample` writes the quotation app and the mirl edition. The olst and
// test editions list the same puzzles under their own tag until the sample
// makes them itself: a copy of mirl's files.
constexpr const char* kWrittenTag = "dorv-mirl";

void copy_edition(const fs::path& lib, const std::string& tag) {
  std::error_code ec;
  fs::copy_file(catalog(lib, kWrittenTag), catalog(lib, tag), fs::copy_options::overwrite_existing, ec);
  if (!ec)
    fs::copy_file(details(lib, kWrittenTag), details(lib, tag), fs::copy_options::overwrite_existing, ec);
  if (ec) throw std::runtime_error("cannot write the " + tag + " sample library: " + ec.message());
}

}  // namespace

void prepare_library(const std::string& qz, const fs::path& lib, const Setup& setup) {
  std::string tag = tag_of(setup);
  fs::create_directories(lib / home_name(setup));
  if (fs::exists(catalog(lib, tag)) && fs::exists(details(lib, tag))) return;
  if (!fs::exists(catalog(lib, kWrittenTag))) {
    int status = run_to_end({qz, "sample", lib.string()}, process_environment());
    if (status != 0)
      throw std::runtime_error("`" + qz + " sample " + lib.string() + "` failed (status " + std::to_string(status) + ")");
  }
  if (!fs::exists(catalog(lib, tag))) copy_edition(lib, tag);
}

}  // namespace qz::studio
