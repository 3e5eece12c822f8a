// db-path.set-aside-state: the state file moved aside, kept for recovery,
// so that the next db.new starts a new state.
//
// The file's companions (its rollback journal, and a write-ahead log with
// its index, should another program have left it in that mode) move first
// and keep their suffixes on the new name, so that SQLite, opening the
// damaged copy, finds its journal as before; a journal left behind would be
// played into the new state file. Nothing is overwritten: a name already
// taken gets a counter. Any failure moves back what had moved.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/sync_directory.h"
#include "qz/clock.h"
#include "qz/db_path.h"
#include "qz/error.h"
#include "storage/db_internal.h"

namespace qz::db_path {
namespace {

constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

bool exists(const std::string& path) {
  struct stat s {};
  return ::lstat(path.c_str(), &s) == 0;
}

[[noreturn]] void fail(const std::string& path, int error) {
  throw Error(ErrorCode::kStorage, "cannot set aside " + path + ": " + std::strerror(error))
      .with("path", Value(path));
}

// PATH.damaged-TIME, or PATH.damaged-TIME-N when that or a companion of it is taken.
std::string free_name(const std::string& path) {
  std::string base = path + ".damaged-" + std::to_string(clock::now_seconds());
  for (int n = 1;; ++n) {
    std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    bool taken = exists(name);
    for (const char* suffix : kCompanions) taken = taken || exists(name + suffix);
    if (!taken) return name;
  }
}

}  // namespace

std::optional<std::string> set_aside_state(const Locations& l) {
  const std::string& path = l.state;
  if (path.find('\0') != std::string::npos) throw Error("database path contains a NUL byte");
  struct stat s {};
  if (::stat(path.c_str(), &s) != 0) {
    if (errno == ENOENT) return std::nullopt;
    fail(path, errno);
  }
  if (!S_ISREG(s.st_mode)) fail(path, S_ISDIR(s.st_mode) ? EISDIR : EINVAL);
  if (db::detail::is_file_open(db::detail::FileId{s.st_dev, s.st_ino}))
    throw Error(ErrorCode::kBadState, "state file is open: " + path).with("path", Value(path));

  std::string aside = free_name(path);
  std::vector<std::pair<std::string, std::string>> moved;
  auto move_back = [&moved] {
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) ::rename(it->second.c_str(), it->first.c_str());
  };
  for (const char* suffix : kCompanions) {
    std::string from = path + suffix;
    if (!exists(from)) continue;
    if (::rename(from.c_str(), (aside + suffix).c_str()) != 0) {
      int error = errno;
      move_back();
      fail(path, error);
    }
    moved.emplace_back(from, aside + suffix);
  }
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    int error = errno;
    move_back();
    fail(path, error);
  }
  qz::detail::sync_directory_of(path);
  return aside;
}

}  // namespace qz::db_path
