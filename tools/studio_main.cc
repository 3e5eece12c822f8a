// qz-studio: the program behind `qz studio`, the apps in a browser, drawn
// by a page that hosts the core.
//
//   qz studio [--port N] [--app quib|dorv] [--edition mirl|olst|test] [--keep DIR]
//
// Prints "studio: http://127.0.0.1:N/" as its first line and serves until
// SIGINT or SIGTERM, which end it with status 0: the child `qz host` is
// stopped and the temporary library folder removed (DIR stays with --keep).
// The signals are taken by a thread of their own (sigwait), so that
// stopping runs as ordinary code and never inside a signal handler.
//
// It is a program of its own, which `qz studio` runs in its place, so that
// the HTTP server's libraries (and the TLS and compression libraries they
// bring) load only here, never in `qz host` and the other subcommands. The
// child sessions are the `qz` beside this program.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>

#include "beside_self.h"
#include "qz/qz.h"
#include "studio/server.h"

namespace {

namespace studio = qz::studio;

struct StudioArgs {
  int port = 0;
  std::string app = "quib";
  std::string edition;
  std::string keep;
};

// The qz command beside this program, which the studio runs as `qz host`.
std::string qz_path() {
  std::string path = qz::tools::beside_self("qz");
  if (path.empty()) throw std::runtime_error("cannot find the qz command (/proc/self/exe)");
  return path;
}

int run(const StudioArgs& args) {
  // Blocked before any thread starts, so every thread inherits the mask
  // and only the waiting thread below takes the signals.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  std::unique_ptr<studio::Studio> server;
  try {
    studio::Options options;
    options.port = args.port;
    options.setup.app = args.app;
    options.setup.edition = args.edition;
    options.keep = args.keep;
    options.qz = qz_path();
    server = std::make_unique<studio::Studio>(std::move(options));
  } catch (const std::exception& e) {
    std::cerr << "qz studio: " << e.what() << "\n";
    return 1;
  }
  std::cout << "studio: http://127.0.0.1:" << server->port() << "/\n"
            << "studio: the sample library is in " << server->folder().string()
            << (server->keeps_folder() ? " (kept)" : " (removed at exit)") << "\n"
            << "studio: Ctrl-C stops it\n"
            << std::flush;

  std::atomic<bool> signalled{false};
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&stop_signals, &signal);
    signalled = true;
    server->stop();
  });
  bool served = server->serve() || signalled;
  // serve() also ends when listening fails; the waiter then still waits
  // for a signal, so send it one.
  if (!signalled) pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  server.reset();
  if (!served) {
    std::cerr << "qz studio: the server could not listen\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"qz studio: serve the apps in a browser, hosted by a page over qz host", "qz studio"};
  app.set_version_flag("--version", qz_version());
  StudioArgs args;
  app.add_option("--port", args.port, "Port on 127.0.0.1 (0, the default, picks a free one)")
      ->check(CLI::Range(0, 65535));
  app.add_option("--app", args.app, "The app: quib or dorv")->check(CLI::IsMember({"quib", "dorv"}));
  app.add_option("--edition", args.edition, "The dorv edition: mirl (the default), olst or test")
      ->check(CLI::IsMember({"mirl", "olst", "test"}));
  app.add_option("--keep", args.keep, "Keep the sample library and state databases in DIR")->type_name("DIR");
  CLI11_PARSE(app, argc, argv);
  if (!args.edition.empty() && args.app != "dorv") {
    std::cerr << "qz studio: --edition is only for --app dorv\n";
    return 2;
  }
  return run(args);
}
