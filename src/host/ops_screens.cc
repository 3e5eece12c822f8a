// Host operations of this module family (none registered yet).

#include "host/registry.h"

namespace qz::host {

void register_screen_ops(Registry&) {}

}  // namespace qz::host
