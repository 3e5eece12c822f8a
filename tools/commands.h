// The subcommands of the qz command, one file each.

#ifndef QZ_TOOLS_COMMANDS_H_
#define QZ_TOOLS_COMMANDS_H_

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <string_view>

#include "qz/error.h"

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
void add_schema_command(CLI::App& app, int& status);

// Runs a subcommand's `action` for its callback: status 0 when it returns,
// 1 after writing `prefix` and the error's whole message (a NUL byte in it
// included) to standard error.
template <typename Action>
void run_reporting_errors(int& status, std::string_view prefix, Action action) {
  try {
    action();
    status = 0;
  } catch (const Error& e) {
    std::cerr << prefix << e.message() << '\n';
    status = 1;
  }
}

// Writes the sample library of `app` ("quib" or "dorv", empty for both) in
// `edition` (of dorv: "mirl", "olst" or "test", empty for all three) into
// `dir`, created when missing, with a home folder and a host session per
// app and edition (see sample_command.cc). Answers the exit status, 1 after
// printing why it failed (also for an app or edition that has no sample).
int write_sample_library(const std::string& dir, const std::string& app = "", const std::string& edition = "");

// `text` as one word of a shell command line: unchanged when it holds only
// characters that no shell treats specially, else in single quotes.
std::string shell_word(const std::string& text);

}  // namespace qz::tools

#endif  // QZ_TOOLS_COMMANDS_H_
