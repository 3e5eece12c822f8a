// qz host: the host boundary as JSON lines on standard input and output.
// Every line is a request and gets exactly one response line, a blank line
// too ("request is not valid JSON", as the C ABI answers an empty request),
// so a host can pair responses with requests by counting.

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
      std::cout << session.call(line) << '\n' << std::flush;
    }
    status = 0;
  });
}

}  // namespace qz::tools
