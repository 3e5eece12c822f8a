/*
 * Runs a child process over two pipes, one to its standard input and one from its standard output,
 * and trades single lines with it. The constructor makes the pipes and starts the child;
 * exchange() sends a line through write_all() and reads into pending_ until a whole line is there.
 * stop() closes the input, waits, kills the child if it must, and resets pid_, which marks the
 * process as stopped. run_to_end() starts its child through the same spawn() but uses no pipes and
 * blocks until that child ends.
 */
#include "studio/host_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace qz::studio {
namespace {

constexpr int kPollMs = 100;  // how often a waiting exchange looks at its flag

// A NULL-terminated array of pointers into `strings`, for posix_spawn.
std::vector<char*> c_array(const std::vector<std::string>& strings) {
  // The pointers are good only while `strings` lives unchanged, so a caller keeps its vector until
  // posix_spawn has returned.
  std::vector<char*> out;
  for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

// Spawn attributes: default signal handling and no signal blocked in the
// child, and a process group of its own.
struct Attributes {
  posix_spawnattr_t attr;
  Attributes() {
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    // An ignored signal stays ignored across exec, so without this set the child would inherit the
    // ignored SIGPIPE of the studio.
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setpgroup(&attr, 0);
    // posix_spawn ignores each of the settings above unless its flag is given here.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  }
  ~Attributes() { posix_spawnattr_destroy(&attr); }
};

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            posix_spawn_file_actions_t* actions) {
  if (argv.empty()) throw std::runtime_error("no command to start");
  Attributes attributes;
  std::vector<char*> args = c_array(argv);
  std::vector<char*> envp = c_array(env);
  pid_t pid = -1;
  // argv[0] is taken as a path and PATH is not searched. An error comes back as the return value,
  // which is why strerror gets rc and not errno.
  int rc = posix_spawn(&pid, argv[0].c_str(), actions, &attributes.attr, args.data(), envp.data());
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
  return pid;
}

// Waits up to `grace` for `pid`; answers its exit status, or nullopt.
std::optional<int> wait_for(pid_t pid, std::chrono::milliseconds grace) {
  auto deadline = std::chrono::steady_clock::now() + grace;
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    // A child ended by a signal answers -1, which still means it is gone; only nullopt means it is
    // still running.
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r < 0 && errno != EINTR) return -1;
    // The deadline is looked at after waitpid, so even a grace of 0 checks the child once.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

HostProcess::HostProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  int in[2], out[2];
  // The child reads from `in` and writes to `out`. O_CLOEXEC is set on all four ends, while the
  // copies that dup2 makes at 0 and 1 lack it and so survive the exec.
  if (pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);  // no socket of the server's
  // A child that ends while it is written to must fail the write, not end
  // the studio.
  signal(SIGPIPE, SIG_IGN);
  try {
    pid_ = spawn(argv, env, &actions);
  } catch (...) {
    // No destructor runs for an object whose constructor throws, so all four ends are closed here.
    posix_spawn_file_actions_destroy(&actions);
    for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
    throw;
  }
  posix_spawn_file_actions_destroy(&actions);
  // The child's ends must go: while the studio held out[1] open, read() would never report the end
  // of the child's output.
  close(in[0]);
  close(out[1]);
  to_child_ = in[1];
  from_child_ = out[0];
}

HostProcess::~HostProcess() { stop(); }

bool HostProcess::write_all(std::string_view text) {
  while (!text.empty()) {
    // A pipe may take only part of the text, so the loop carries on with what is left.
    ssize_t n = write(to_child_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::optional<std::string> HostProcess::exchange(std::string_view line, const std::atomic<bool>* give_up) {
  auto gave_up = [give_up] { return give_up != nullptr && give_up->load(); };
  if (to_child_ < 0 || gave_up()) return std::nullopt;
  std::string out(line);
  out += '\n';
  if (!write_all(out)) return std::nullopt;
  for (;;) {
    // pending_ is searched before any read, because one read can bring more than a line: from
    // "a\nb" the answer is "a" and "b" stays for later.
    if (size_t end = pending_.find('\n'); end != std::string::npos) {
      std::string answer = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return answer;
    }
    if (gave_up()) return std::nullopt;
    pollfd p{from_child_, POLLIN, 0};
    // A timeout gives 0 and an interrupted poll gives -1; both go round the loop, where the flag
    // is looked at again.
    int ready = poll(&p, 1, kPollMs);
    if (ready < 0 && errno != EINTR) return std::nullopt;
    if (ready <= 0) continue;
    char buffer[65536];
    ssize_t n = read(from_child_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;  // the child is gone
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

int HostProcess::stop(std::chrono::milliseconds grace) {
  // After a first stop() this returns at once, so the destructor may follow an explicit call.
  if (pid_ < 0) return -1;
  if (to_child_ >= 0) close(to_child_);
  to_child_ = -1;
  std::optional<int> status = wait_for(pid_, grace);
  if (!status) {
    kill(pid_, SIGKILL);
    // This second wait collects the killed child so that no zombie stays; `status` is left empty
    // and the answer is -1.
    wait_for(pid_, std::chrono::milliseconds(2000));
  }
  if (from_child_ >= 0) close(from_child_);
  from_child_ = -1;
  pid_ = -1;
  return status.value_or(-1);
}

int run_to_end(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only standard output is discarded; standard error stays the studio's, so the command's
  // messages still show there.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = -1;
  try {
    pid = spawn(argv, env, &actions);
  } catch (const std::exception&) {
    posix_spawn_file_actions_destroy(&actions);
    return -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qz::studio
