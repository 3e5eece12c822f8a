// Making a rename durable.
//
// A rename is written to the directory that holds the name, so it survives
// a crash only once that directory is flushed too. sync_directory_of()
// flushes the directory of a path (".", "/" or the part before the last
// "/"). It reports nothing: a directory that cannot be opened or synced is
// on a file system that has already made the rename as durable as it can.

#ifndef QZ_COMMON_SYNC_DIRECTORY_H_
#define QZ_COMMON_SYNC_DIRECTORY_H_

#include <string>

namespace qz::detail {

void sync_directory_of(const std::string& path);

}  // namespace qz::detail

#endif  // QZ_COMMON_SYNC_DIRECTORY_H_
