// qz studio: runs the program qz-studio, which lies beside qz, in this
// process's place (tools/studio_main.cc), with the arguments after
// "studio". The studio is a program of its own so that its HTTP server's
// libraries load only when it runs, never in `qz host`.

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "beside_self.h"
#include "commands.h"

namespace qz::tools {
namespace {

int run_studio(std::vector<std::string> args) {
  std::string program = beside_self("qz-studio");
  std::vector<char*> argv{program.data()};
  for (std::string& w : args) argv.push_back(w.data());
  argv.push_back(nullptr);
  if (!program.empty()) execv(program.c_str(), argv.data());
  std::cerr << "qz studio: cannot run " << (program.empty() ? "qz-studio" : program) << ": "
            << std::strerror(errno) << " (qz-studio is built with the QZ_STUDIO option)\n";
  return 1;
}

}  // namespace

void add_studio_command(CLI::App& app, int& status) {
  CLI::App* cmd = app.add_subcommand("studio", "Serve the apps in a browser, hosted by a page over qz host "
                                               "(qz studio --help for its options)");
  // Every argument after "studio", --help included, is qz-studio's.
  cmd->prefix_command();
  cmd->set_help_flag();
  cmd->callback([cmd, &status] { status = run_studio(cmd->remaining()); });
}

}  // namespace qz::tools
