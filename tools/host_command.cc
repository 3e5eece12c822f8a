// qz host: the host boundary as JSON lines on standard input and output.

#include <iostream>
#include <string>

#include "commands.h"
#include "host/session.h"

namespace qz::tools {

void add_host_command(CLI::App& app, int& status) {
  CLI::App* cmd = app.add_subcommand("host", "Answer JSON requests from stdin, one per line");
  cmd->callback([&status] {
    std::ios::sync_with_stdio(false);
    qz::host::Session session;
    std::string line;
    while (std::getline(std::cin, line)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      std::cout << session.call(line) << '\n' << std::flush;
    }
    status = 0;
  });
}

}  // namespace qz::tools
