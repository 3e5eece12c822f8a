// A child process spoken to in lines: the studio's `qz host`.
//
// The child is started with its own environment (the core reads its
// configuration only from there), in a process group of its own and with
// no signal blocked, so that a Ctrl-C at the terminal reaches only the studio,
// which then stops the child itself. exchange() writes one line and reads
// one line back; it is not locked, so callers serialize their exchanges.
// Making one ignores SIGPIPE in the whole process, so that writing to a
// child that has ended fails instead of ending the studio.
// An exchange gives up when the flag it is handed turns true, which any
// thread may do, so a hung child never holds up the studio's shutdown.

#ifndef QZ_STUDIO_HOST_PROCESS_H_
#define QZ_STUDIO_HOST_PROCESS_H_

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qz::studio {

class HostProcess {
 public:
  // Starts `argv` (argv[0] a path) with the environment `env`
  // ("NAME=VALUE"). Throws std::runtime_error when it cannot.
  HostProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env);
  // Stops the child as stop() does.
  ~HostProcess();
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  // Sends `line` (without its newline) and answers the child's next line,
  // or nullopt when the child has ended or `give_up` (when given) is true.
  std::optional<std::string> exchange(std::string_view line, const std::atomic<bool>* give_up = nullptr);

  // Closes the child's input (which ends `qz host` with status 0), waits
  // up to `grace` for it to end, then kills it. Answers its exit status,
  // or -1 when it had to be killed or was gone already.
  int stop(std::chrono::milliseconds grace = std::chrono::milliseconds(2000));

  pid_t pid() const { return pid_; }

 private:
  bool write_all(std::string_view text);

  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  std::string pending_;  // read past the last answered line
};

// Runs `argv` with `env` to its end, its output thrown away; answers its
// exit status, or -1 when it could not be run or did not exit.
int run_to_end(const std::vector<std::string>& argv, const std::vector<std::string>& env);

}  // namespace qz::studio

#endif  // QZ_STUDIO_HOST_PROCESS_H_
