// Flushing the directory of a path.

#include "common/sync_directory.h"

#include <fcntl.h>
#include <unistd.h>

namespace qz::detail {

void sync_directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  // "x.db" gives ".", "/x.db" gives "/" and "/a/x.db" gives "/a". The root needs its own case, as
  // the part before its slash is empty.
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace qz::detail
