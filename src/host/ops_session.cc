// Host operations of the boundary's own module, session.

#include "host/registry.h"
#include "qz/qz.h"

namespace qz::host {

void register_session_ops(Registry& r) {
  r.add("session.version", [](Args&) -> Value { return std::string(qz_version()); });
}

}  // namespace qz::host
