// qz: the core's command for hosts, testers and build scripts.
//
//   qz host                     JSON requests on stdin, responses on stdout
//   qz hint TITLES SUBTITLES CELLS
//   qz manifest diff|replace SHIPPED_FILE
//   qz sample DIR [--app A] [--edition E]
//                               writes a small sample library, a home folder
//                               and a host session per app and edition, and
//                               prints the environment line of each
//   qz demo [--app A] [--keep DIR] [--raw]
//                               a terminal host that walks each app's screens
//   qz studio [--port N] [--app A] [--edition E] [--keep DIR]
//                               the apps in a browser, hosted by a page
//   qz schema [--guide]         the protocol described by the code, as
//                               docs/protocol.json keeps it
//   qz --version                the core's version, as qz_version() gives it

#include <CLI/CLI.hpp>

#include "commands.h"
#include "qz/qz.h"

int main(int argc, char** argv) {
  CLI::App app{"qz: the puzzle-app core for hosts, testers and build scripts"};
  app.set_version_flag("--version", qz_version());
  app.require_subcommand(1);
  int status = 0;
  qz::tools::add_host_command(app, status);
  qz::tools::add_hint_command(app, status);
  qz::tools::add_manifest_command(app, status);
  qz::tools::add_sample_command(app, status);
  qz::tools::add_demo_command(app, status);
#ifdef QZ_STUDIO
  qz::tools::add_studio_command(app, status);
#endif
  qz::tools::add_schema_command(app, status);
  CLI11_PARSE(app, argc, argv);
  return status;
}
