// Host operations of this module family (none registered yet).

#include "host/registry.h"

namespace qz::host {

void register_board_ops(Registry&) {}

}  // namespace qz::host
