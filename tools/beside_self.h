// The path of a program that lies beside the running one: qz runs
// qz-studio, and qz-studio runs qz, from the folder they are installed or
// built in together.

#ifndef QZ_TOOLS_BESIDE_SELF_H_
#define QZ_TOOLS_BESIDE_SELF_H_

#include <unistd.h>

#include <climits>
#include <string>
#include <string_view>

namespace qz::tools {

// `name` in the running program's folder, or "" when that folder cannot be
// known (/proc/self/exe unreadable).
inline std::string beside_self(std::string_view name) {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  std::string self(path, static_cast<size_t>(n));
  return self.substr(0, self.rfind('/') + 1) + std::string(name);
}

}  // namespace qz::tools

#endif  // QZ_TOOLS_BESIDE_SELF_H_
