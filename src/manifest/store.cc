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

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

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

// Closes a descriptor and, unless released, removes the file it was made for.
class TempFile {
 public:
  TempFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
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

// A new file beside `path`, named after it, opened for writing only by us.
TempFile create_beside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0;; ++attempt) {
    std::string temp = dir + "." + base + ".tmp-" + std::to_string(::getpid()) + "-" +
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

// Makes the rename itself durable; a file system that cannot sync a
// directory has already made it as durable as it can.
void sync_directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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
  TempFile temp = create_beside(path);
  write_all(temp.fd(), manifest.content(), path);
  if (::fsync(temp.fd()) != 0) fail("write", path, errno);
  if (int error = temp.close()) fail("write", path, error);
  if (::rename(temp.path().c_str(), path.c_str()) != 0) fail("write", path, errno);
  temp.release();
  sync_directory_of(path);
}

}  // namespace qz::manifest
