// The subcommands of the qz command, one file each.

#ifndef QZ_TOOLS_COMMANDS_H_
#define QZ_TOOLS_COMMANDS_H_

#include <CLI/CLI.hpp>

#include <string>

namespace qz::tools {

// Each adds its subcommand to the app; the callback runs it and sets the
// process exit status through `status`.
void add_host_command(CLI::App& app, int& status);
void add_hint_command(CLI::App& app, int& status);
void add_manifest_command(CLI::App& app, int& status);
void add_sample_command(CLI::App& app, int& status);
void add_demo_command(CLI::App& app, int& status);
#ifdef QZ_STUDIO
void add_studio_command(CLI::App& app, int& status);
#endif

// Writes the sample library into `dir` (created when missing); answers the
// exit status, 1 after printing why it failed.
int write_sample_library(const std::string& dir);

}  // namespace qz::tools

#endif  // QZ_TOOLS_COMMANDS_H_
