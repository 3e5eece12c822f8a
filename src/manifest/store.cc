// The stored copy of the manifest in the library directory.
//
// Its name comes from the app profile's codes (QZ_APP and QZ_APP_VARIANT),
// its directory from QZ_LIB, both read at each call. diff() reads it a piece at a time (entries.h); a
// file that cannot be opened has no entries, as before the first replace.
//
// Writing never truncates the stored copy in place. The new text goes to a
// fresh file in the same directory (created exclusively, so two writers never
// share one), is written in full and flushed to disk, and only then renamed
// over the stored copy; rename within one directory is atomic, so a crash or
// a full disk leaves either the old copy or the new one, never a torn one.
// Any failure removes the temporary file and throws with the path and the
// system's reason; the old copy is untouched.
//
// A temporary file that could not be removed (its removal failed too, or
// the process died) is removed by a later replace: each replace first
// removes the temporary files of the stored copy's name whose process is
// no longer running, or that are older than an hour, and those that this
// process failed to remove before; a live one of another process is never
// touched.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <string>

#include "common/sync_directory.h"
#include "qz/app_profile.h"
#include "qz/env.h"
#include "qz/error.h"
#include "qz/manifest.h"

namespace qz::manifest {
namespace {

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string required_env(const char* name) {
  std::optional<std::string> value = env::get(name);
  if (!value) throw Error(ErrorCode::kBadState, std::string(name) + " not set");
  return *value;
}

[[noreturn]] void fail(const std::string& doing, const std::string& path, int error) {
  throw Error(ErrorCode::kStorage, "cannot " + doing + " " + path + ": " + std::strerror(error));
}

// How old another process's temporary file must be before it counts as
// abandoned whether or not its process runs.
constexpr time_t kStaleAfterSeconds = 60 * 60;

// The temporary files that this process made and failed to remove; sessions
// on several threads share it.
std::mutex abandoned_mutex;
std::set<std::string> abandoned;

void remove_or_remember(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return;
  std::lock_guard lock(abandoned_mutex);
  abandoned.insert(path);
}

void remove_abandoned() {
  std::lock_guard lock(abandoned_mutex);
  for (auto it = abandoned.begin(); it != abandoned.end();)
    it = ::unlink(it->c_str()) == 0 || errno == ENOENT ? abandoned.erase(it) : std::next(it);
}

// Closes a descriptor and, unless released, removes the file it was made for.
class TempFile {
 public:
  TempFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) remove_or_remember(path_);
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  // Closes the descriptor; returns its errno on failure, else 0.
  int close() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? 0 : errno;
  }
  void release() { path_.clear(); }

 private:
  int fd_;
  std::string path_;
};

// The directory part of `path` ("" or ending in "/") and its file name.
std::pair<std::string, std::string> split(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The prefix of the temporary files made for `base`: ".BASE.tmp-", then the
// process id, a hyphen and a counter.
std::string temp_prefix(const std::string& base) { return "." + base + ".tmp-"; }

// The process id in a temporary file's name after its prefix ("PID-N"), or
// 0 when the rest is not of that form.
pid_t temp_pid(std::string_view rest) {
  size_t hyphen = rest.find('-');
  if (hyphen == 0 || hyphen == std::string_view::npos || hyphen + 1 == rest.size()) return 0;
  for (char c : rest.substr(hyphen + 1))
    if (c < '0' || c > '9') return 0;
  pid_t pid = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + hyphen, pid);
  return ec == std::errc() && end == rest.data() + hyphen && pid > 0 ? pid : 0;
}

bool process_runs(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes the temporary files of `path`'s name that their makers left:
// those whose process is gone, and those older than an hour. Best effort: a
// directory that cannot be read is left as it is.
void remove_stale_temporaries(const std::string& path) {
  remove_abandoned();
  auto [dir, base] = split(path);
  std::string prefix = temp_prefix(base);
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return;
  time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(d)) {
    std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    pid_t pid = temp_pid(name.substr(prefix.size()));
    if (pid == 0) continue;
    std::string temp = dir + std::string(name);
    struct stat s {};
    if (::lstat(temp.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) continue;
    bool old = now - s.st_mtime > kStaleAfterSeconds;
    if (old || (pid != ::getpid() && !process_runs(pid))) ::unlink(temp.c_str());
  }
  ::closedir(d);
}

// A new file beside `path`, named after it, opened for writing only by us.
TempFile create_beside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  auto [dir, base] = split(path);
  for (int attempt = 0;; ++attempt) {
    std::string temp = dir + temp_prefix(base) + std::to_string(::getpid()) + "-" +
                       std::to_string(counter.fetch_add(1));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return TempFile(fd, temp);
    if (errno != EEXIST || attempt == 100) fail("write", path, errno);
  }
}

void write_all(int fd, std::string_view data, const std::string& path) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("write", path, errno);
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

std::string file_name() {
  AppProfile profile = app_profile();
  if (!profile.app_code) throw Error(ErrorCode::kBadState, "QZ_APP not set");
  std::string name = "MANIFEST-" + upper(*profile.app_code);
  if (profile.edition_code) name += "-" + upper(*profile.edition_code);
  return name;
}

std::string file(const Manifest&) { return file_name(); }

std::string stored_path() {
  std::string lib = required_env("QZ_LIB");
  return lib + "/" + file_name();
}

void replace(const Manifest& manifest) {
  std::string path = stored_path();
  remove_stale_temporaries(path);
  TempFile temp = create_beside(path);
  write_all(temp.fd(), manifest.content(), path);
  if (::fsync(temp.fd()) != 0) fail("write", path, errno);
  if (int error = temp.close()) fail("write", path, error);
  if (::rename(temp.path().c_str(), path.c_str()) != 0) fail("write", path, errno);
  temp.release();
  qz::detail::sync_directory_of(path);
}

}  // namespace qz::manifest
