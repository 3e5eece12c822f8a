// qz hint (not built yet).

#include "commands.h"

namespace qz::tools {

void add_hint_command(CLI::App&, int&) {}

}  // namespace qz::tools
