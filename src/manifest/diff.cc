// The walk that compares a shipped manifest with the stored copy.
//
// Both entry lists are in strictly ascending byte order of file (parse()
// guarantees it), so one pass from the start of each, always taking the entry
// whose file sorts first, meets every file once: O(shipped + stored) steps,
// and the two result lists come out in ascending order without sorting.

#include "qz/manifest.h"

namespace qz::manifest {

Diff diff(std::span<const Entry> shipped, std::span<const Entry> stored) {
  Diff out;
  size_t n = 0;
  size_t o = 0;
  while (n < shipped.size() || o < stored.size()) {
    if (n == shipped.size()) {
      out.remove.push_back(stored[o++].file);
      continue;
    }
    if (o == stored.size()) {
      out.copy.push_back(shipped[n++].file);
      continue;
    }
    int order = std::string_view(shipped[n].file).compare(stored[o].file);
    if (order == 0) {
      if (shipped[n].hash != stored[o].hash) out.copy.push_back(shipped[n].file);
      ++n;
      ++o;
    } else if (order > 0) {
      out.remove.push_back(stored[o++].file);
    } else {
      out.copy.push_back(shipped[n++].file);
    }
  }
  return out;
}

Diff diff(const Manifest& shipped) {
  std::vector<Entry> stored = parse(read_stored());
  return diff(shipped.parsed_content, stored);
}

}  // namespace qz::manifest
