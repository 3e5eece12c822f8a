// qz manifest: the library manifest for a host's build and install scripts.
//
//   qz manifest diff SHIPPED_FILE     prints one line per file to act on:
//                                     "copy FILE" lines, then "remove FILE"
//                                     lines, each group in ascending order
//   qz manifest replace SHIPPED_FILE  makes SHIPPED_FILE the stored copy
//
// Both read QZ_APP, QZ_APP_VARIANT and QZ_LIB like the core does. A shipped
// file that cannot be read or does not parse, or a stored copy that does
// not, prints the error text on standard error and exits with status 1.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "commands.h"
#include "qz/error.h"
#include "qz/manifest.h"

namespace qz::tools {
namespace {

std::string read_file(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!in) throw Error("cannot read " + path + ": " + std::strerror(errno));
  // Read straight into a text of the file's size (to its end, should it
  // have grown).
  struct stat info {};
  size_t expected = ::fstat(::fileno(in.get()), &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
  std::string text(expected + 1, '\0');
  size_t used = 0;
  for (;;) {
    if (used == text.size()) text.resize(text.size() * 2);
    size_t n = std::fread(text.data() + used, 1, text.size() - used, in.get());
    used += n;
    if (n == 0) break;
  }
  if (std::ferror(in.get())) throw Error("cannot read " + path + ": " + std::strerror(errno));
  text.resize(used);
  return text;
}

void print_diff(const manifest::Diff& diff) {
  for (const std::string& file : diff.copy) std::cout << "copy " << file << '\n';
  for (const std::string& file : diff.remove) std::cout << "remove " << file << '\n';
  std::cout.flush();
}

}  // namespace

void add_manifest_command(CLI::App& app, int& status) {
  CLI::App* cmd = app.add_subcommand("manifest", "Compare or store the library manifest in QZ_LIB");
  cmd->require_subcommand(1);
  auto shipped = std::make_shared<std::string>();

  CLI::App* diff = cmd->add_subcommand("diff", "Print the files to copy and to remove");
  diff->add_option("SHIPPED_FILE", *shipped, "The manifest that ships with the app")->required();
  // Read a piece at a time: a large library is compared without holding
  // either manifest whole.
  diff->callback([shipped, &status] {
    run_reporting_errors(status, "", [&] { print_diff(manifest::diff_file(*shipped)); });
  });

  CLI::App* replace = cmd->add_subcommand("replace", "Make the shipped manifest the stored copy");
  replace->add_option("SHIPPED_FILE", *shipped, "The manifest that ships with the app")->required();
  replace->callback([shipped, &status] {
    run_reporting_errors(status, "", [&] { manifest::replace(manifest::make(read_file(*shipped))); });
  });
}

}  // namespace qz::tools
