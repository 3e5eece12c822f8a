// qz sample DIR [--app quib|dorv] [--edition mirl|olst|test]: writes the
// sample library into DIR.
//
// The databases are built from the SQL texts under testdata/sample (compiled
// into the command), so no database file is kept in the repository. For each
// app and edition, with TAG its app tag (quib, dorv-mirl, dorv-olst,
// dorv-test), it writes
//   db-TAG-catalog.sqlite, db-TAG-details.sqlite   the library (QZ_LIB=DIR)
//   home-TAG/                                      the state folder (QZ_HOME)
//   session-TAG.jsonl                              a host session for qz host
// and prints the environment a host sets for it, one line per app and
// edition. The three editions of dorv share one catalog; a session's
// requests name the state database in its home folder. A home folder that
// exists is kept as it is, with its state.

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "sample_data.h"

namespace qz::tools {
namespace {

namespace fs = std::filesystem;

// One app and edition of the sample library: its SQL and session template.
struct SampleApp {
  std::string_view app;
  std::string_view edition;  // empty for none
  std::string_view catalog_schema, catalog, details_schema, details;
  std::string_view session;  // @HOME@ stands for the home folder

  std::string tag() const { return std::string(app) + (edition.empty() ? "" : "-" + std::string(edition)); }
};

const SampleApp kSampleApps[] = {
    {"quib", "", sample::quib_catalog_schema, sample::quib_catalog, sample::quib_details_schema,
     sample::quib_details, sample::session_quib},
    {"dorv", "mirl", sample::dorv_catalog_schema, sample::dorv_catalog, sample::dorv_details_schema,
     sample::dorv_details, sample::session_dorv_mirl},
    {"dorv", "olst", sample::dorv_catalog_schema, sample::dorv_catalog, sample::dorv_details_schema,
     sample::dorv_details, sample::session_dorv},
    {"dorv", "test", sample::dorv_catalog_schema, sample::dorv_catalog, sample::dorv_details_schema,
     sample::dorv_details, sample::session_dorv},
};

// Creates `path` afresh and runs the SQL texts in it; false after printing
// the error.
bool build_database(const fs::path& path, std::initializer_list<std::string_view> scripts) {
  fs::remove(path);
  sqlite3* conn = nullptr;
  if (sqlite3_open(path.c_str(), &conn) != SQLITE_OK) {
    std::cerr << "qz sample: cannot create " << path << ": " << sqlite3_errmsg(conn) << "\n";
    sqlite3_close(conn);
    return false;
  }
  bool ok = sqlite3_exec(conn, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (std::string_view script : scripts) {
    if (!ok) break;
    char* message = nullptr;
    if (sqlite3_exec(conn, std::string(script).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      std::cerr << "qz sample: " << path.filename() << ": " << (message ? message : "error") << "\n";
      sqlite3_free(message);
      ok = false;
    }
  }
  ok = ok && sqlite3_exec(conn, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(conn);
  return ok;
}

// The session template with every @HOME@ replaced by the home folder,
// escaped as the inside of a JSON string (the template puts it in one).
bool write_session(const fs::path& file, std::string_view text, const fs::path& home) {
  std::string out(text);
  std::string quoted = nlohmann::json(home.string()).dump();
  std::string inside = quoted.substr(1, quoted.size() - 2);
  for (size_t at = out.find("@HOME@"); at != std::string::npos; at = out.find("@HOME@", at + inside.size()))
    out.replace(at, 6, inside);
  std::ofstream stream(file);
  stream << out;
  return static_cast<bool>(stream.flush());
}

// The state folder of one app and edition in the library directory.
fs::path home_of(const fs::path& dir, const SampleApp& sample) { return dir / ("home-" + sample.tag()); }

bool write_app(const fs::path& dir, const SampleApp& sample) {
  std::string tag = sample.tag();
  fs::path home = home_of(dir, sample);
  std::error_code ec;
  fs::create_directories(home, ec);
  if (ec) {
    std::cerr << "qz sample: cannot create " << home << ": " << ec.message() << "\n";
    return false;
  }
  return build_database(dir / ("db-" + tag + "-catalog.sqlite"), {sample.catalog_schema, sample.catalog}) &&
         build_database(dir / ("db-" + tag + "-details.sqlite"), {sample.details_schema, sample.details}) &&
         write_session(dir / ("session-" + tag + ".jsonl"), sample.session, home);
}

struct SampleOptions {
  std::string dir;
  std::string app;      // empty: every app
  std::string edition;  // empty: every edition of the app
};

bool chosen(const SampleApp& sample, const std::string& app, const std::string& edition) {
  return (app.empty() || app == sample.app) && (edition.empty() || edition == sample.edition);
}

// DIR as the core takes QZ_LIB: absolute, without a trailing slash.
fs::path library_dir(const std::string& dir) {
  fs::path path = fs::absolute(dir).lexically_normal();
  return path.has_filename() ? path : path.parent_path();
}

// The line of environment variables a host sets for one app and edition.
std::string environment_line(const fs::path& dir, const SampleApp& sample) {
  std::string line = "QZ_APP=" + std::string(sample.app);
  if (!sample.edition.empty()) line += " QZ_APP_VARIANT=" + std::string(sample.edition);
  return line + " QZ_LIB=" + shell_word(dir.string()) + " QZ_HOME=" + shell_word(home_of(dir, sample).string());
}

int run(const SampleOptions& options) {
  if (int status = write_sample_library(options.dir, options.app, options.edition); status != 0) return status;
  fs::path dir = library_dir(options.dir);
  for (const SampleApp& sample : kSampleApps)
    if (chosen(sample, options.app, options.edition)) std::cout << environment_line(dir, sample) << '\n';
  return 0;
}

}  // namespace

int write_sample_library(const std::string& dir_text, const std::string& app, const std::string& edition) {
  if (!edition.empty() && app != "dorv") {
    std::cerr << "qz sample: --edition is only for --app dorv\n";
    return 1;
  }
  size_t count = 0;
  for (const SampleApp& sample : kSampleApps) count += chosen(sample, app, edition);
  if (count == 0) {
    std::cerr << "qz sample: no sample library for " << app << (edition.empty() ? "" : " " + edition) << "\n";
    return 1;
  }
  fs::path dir = library_dir(dir_text);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    std::cerr << "qz sample: cannot create " << dir << ": " << ec.message() << "\n";
    return 1;
  }
  for (const SampleApp& sample : kSampleApps)
    if (chosen(sample, app, edition) && !write_app(dir, sample)) return 1;
  return 0;
}

std::string shell_word(const std::string& text) {
  constexpr std::string_view kPlain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./:+,@%=";
  if (!text.empty() && text.find_first_not_of(kPlain) == std::string::npos) return text;
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

void add_sample_command(CLI::App& app, int& status) {
  CLI::App* cmd = app.add_subcommand(
      "sample", "Write the sample library into DIR and print the environment a host sets for each app");
  auto options = std::make_shared<SampleOptions>();
  cmd->add_option("DIR", options->dir, "Library directory")->required();
  cmd->add_option("--app", options->app, "One app only")->check(CLI::IsMember({"quib", "dorv"}));
  cmd->add_option("--edition", options->edition, "One edition of dorv only")
      ->check(CLI::IsMember({"mirl", "olst", "test"}));
  cmd->callback([options, &status] { status = run(*options); });
}

}  // namespace qz::tools
