// measure RUNS [--stdin FILE] -- COMMAND [ARG...]: runs a command RUNS times
// and prints the least CPU time (user plus system, milliseconds) and the
// least peak resident memory (KiB) among the runs, as "CPU_MS PEAK_KIB".
//
// The command's standard output goes to /dev/null, its standard input comes
// from FILE (or /dev/null). The least of several runs is the figure least
// disturbed by other work on a shared machine. Exits 1 when a run fails.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage() {
  std::fprintf(stderr, "usage: measure RUNS [--stdin FILE] -- COMMAND [ARG...]\n");
  return 1;
}

// One run: its CPU time in milliseconds and peak memory in KiB, or false.
bool run_once(char** command, const char* input, double& cpu_ms, long& peak_kib) {
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    int in = open(input, O_RDONLY);
    int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(127);
    execvp(command[0], command);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
  };
  cpu_ms = ms(usage.ru_utime) + ms(usage.ru_stime);
  peak_kib = usage.ru_maxrss;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  int runs = std::atoi(argv[1]);
  const char* input = "/dev/null";
  int at = 2;
  if (std::strcmp(argv[at], "--stdin") == 0 && at + 1 < argc) {
    input = argv[at + 1];
    at += 2;
  }
  if (runs < 1 || at >= argc || std::strcmp(argv[at], "--") != 0 || at + 1 >= argc) return usage();
  double best_ms = 0;
  long best_kib = 0;
  for (int i = 0; i < runs; ++i) {
    double ms = 0;
    long kib = 0;
    if (!run_once(argv + at + 1, input, ms, kib)) {
      std::fprintf(stderr, "measure: %s failed\n", argv[at + 1]);
      return 1;
    }
    if (i == 0 || ms < best_ms) best_ms = ms;
    if (i == 0 || kib < best_kib) best_kib = kib;
  }
  std::printf("%.2f %ld\n", best_ms, best_kib);
  return 0;
}
