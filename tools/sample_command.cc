// qz sample DIR: writes the sample library into DIR.
//
// The databases are built from the SQL texts under testdata/sample (compiled
// into the command), so no database file is kept in the repository:
//   db-quib-catalog.sqlite, db-quib-details.sqlite            quotation app
//   db-dorv-mirl-catalog.sqlite, db-dorv-mirl-details.sqlite  grid app, mirl
// and, for the main job, one host session per app (session-APP.jsonl) whose
// requests name the state database DIR/home-APP/Database.sqlite.

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "commands.h"
#include "sample_data.h"

namespace qz::tools {
namespace {

namespace fs = std::filesystem;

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

// The session template with every @DIR@ replaced by the library directory.
bool write_session(const fs::path& dir, std::string_view app, std::string_view text) {
  std::string out(text);
  std::string dir_text = dir.string();
  for (size_t at = out.find("@DIR@"); at != std::string::npos; at = out.find("@DIR@", at + dir_text.size()))
    out.replace(at, 5, dir_text);
  std::ofstream file(dir / ("session-" + std::string(app) + ".jsonl"));
  file << out;
  return static_cast<bool>(file);
}

}  // namespace

int write_sample_library(const std::string& dir_text) {
  fs::path dir = fs::absolute(dir_text);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    std::cerr << "qz sample: cannot create " << dir << ": " << ec.message() << "\n";
    return 1;
  }
  bool ok = build_database(dir / "db-quib-catalog.sqlite", {sample::quib_catalog_schema, sample::quib_catalog}) &&
            build_database(dir / "db-quib-details.sqlite", {sample::quib_details_schema, sample::quib_details}) &&
            build_database(dir / "db-dorv-mirl-catalog.sqlite", {sample::dorv_catalog_schema, sample::dorv_catalog}) &&
            build_database(dir / "db-dorv-mirl-details.sqlite", {sample::dorv_details_schema, sample::dorv_details}) &&
            write_session(dir, "quib", sample::session_quib) &&
            write_session(dir, "dorv-mirl", sample::session_dorv_mirl);
  return ok ? 0 : 1;
}

void add_sample_command(CLI::App& app, int& status) {
  CLI::App* cmd = app.add_subcommand("sample", "Write the sample library into DIR");
  auto dir = std::make_shared<std::string>();
  cmd->add_option("DIR", *dir, "Library directory")->required();
  cmd->callback([dir, &status] { status = write_sample_library(*dir); });
}

}  // namespace qz::tools
