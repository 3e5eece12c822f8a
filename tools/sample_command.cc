// qz sample (not built yet).

#include "commands.h"

namespace qz::tools {

void add_sample_command(CLI::App&, int&) {}

}  // namespace qz::tools
