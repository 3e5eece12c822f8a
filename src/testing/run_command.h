// Test support: runs a command line through the shell, as a build or
// install script would, and collects its standard output and exit status.

#ifndef QZ_TESTING_RUN_COMMAND_H_
#define QZ_TESTING_RUN_COMMAND_H_

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace qz::testing {

struct RunResult {
  int status;  // the exit status, or -1 when the command did not exit
  std::string out;
};

inline RunResult run(const std::string& command) {
  RunResult r{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
  int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace qz::testing

#endif  // QZ_TESTING_RUN_COMMAND_H_
