// The walk that compares a shipped manifest with the stored copy.
//
// Both entry lists are in strictly ascending byte order of file (the parsing
// rules guarantee it), so one pass from the start of each, always taking the
// entry whose file sorts first, meets every file once: O(shipped + stored)
// steps, and the two result lists come out in ascending order without
// sorting. The stored copy is read a piece at a time while walking
// (entries.h); only the files that the result names are copied out.

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "manifest/entries.h"
#include "qz/error.h"
#include "qz/manifest.h"

namespace qz::manifest {
namespace {

// The walk of `shipped` against the stored copy; one that cannot be opened
// (there is none before the first replace()) has no entries. A failure of
// the shipped side comes first, as when it is parsed whole before the stored
// copy is read: a failure of the stored copy waits until the walk has read
// the shipped side to its end.
template <typename Shipped>
Diff against_stored(Shipped& shipped) {
  std::string path = stored_path();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    detail::ListedEntries none({});
    return detail::walk(shipped, none);
  }
  detail::FileEntries file(fd, std::move(path));
  detail::DeferredFailure<detail::FileEntries> stored(file);
  Diff out = detail::walk(shipped, stored);
  stored.rethrow();
  return out;
}

}  // namespace

Diff diff(std::span<const Entry> shipped, std::span<const Entry> stored) {
  detail::ListedEntries n(shipped), o(stored);
  return detail::walk(n, o);
}

Diff diff(const Manifest& shipped) {
  detail::ListedEntries n(shipped.parsed_content());
  return against_stored(n);
}

Diff diff_file(const std::string& shipped_path) {
  int fd = ::open(shipped_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Error(ErrorCode::kStorage, "cannot read " + shipped_path + ": " + std::strerror(errno));
  detail::FileEntries shipped(fd, shipped_path);
  return against_stored(shipped);
}

}  // namespace qz::manifest
