// qz manifest (not built yet).

#include "commands.h"

namespace qz::tools {

void add_manifest_command(CLI::App&, int&) {}

}  // namespace qz::tools
