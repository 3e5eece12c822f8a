// Fuzzes the host boundary: a session answering request lines.
//
// Input: request lines separated by "\n", as `qz host` reads them; a first
// line "#dorv" runs the input as the grid app's mirl edition, anything else
// as the quotation app. Each input gets a fresh session over the sample
// library (built once into a temporary directory), that has already opened
// an in-memory state database as handle 1 and its query layer as handle 2,
// so that requests reach the operations rather than stop at the handles.
//
// Every response must be one JSON object holding "id" and either "ok"
// alone or "error" with a known "code" (and perhaps the error's extra
// fields); anything else, or a crash or sanitizer report, is a finding.
//
// The host can hand the database any SQL and any path. Requests that would
// touch files outside the temporary directory (db.new, and SQL that
// attaches or vacuums into a file) are skipped, and the connection gets a
// step budget and a length limit, so that an expensive query is not taken
// for a hang.
//
// With QZ_FUZZ_WRITE_DICT=FILE set, the binary writes its dictionary (JSON
// pieces and every registered operation name) to FILE and exits.

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "host/json.h"
#include "host/registry.h"
#include "host/session.h"
#include "qz/db.h"
#include "qz/env.h"
#include "qz/error.h"

namespace {

namespace fs = std::filesystem;
using qz::host::Json;

constexpr size_t kMaxLines = 64;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void build_database(const fs::path& path, const std::string& schema, const std::string& rows) {
  sqlite3* conn = nullptr;
  sqlite3_open(path.c_str(), &conn);
  std::string sql = read_file(schema) + read_file(rows);
  if (sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "cannot build %s: %s\n", path.c_str(), sqlite3_errmsg(conn));
    std::abort();
  }
  sqlite3_close(conn);
}

// The sample library of both apps in a fresh directory, which becomes
// QZ_LIB and QZ_HOME; nothing else of the caller's environment reaches the
// core.
void make_library() {
  fs::path dir = fs::temp_directory_path() / ("qz-session-fuzzer-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string data = QZ_TESTDATA;
  for (const char* tag : {"quib", "dorv-mirl"}) {
    std::string kind = std::string(tag).substr(0, 4);
    for (const char* part : {"catalog", "details"}) {
      build_database(dir / ("db-" + std::string(tag) + "-" + part + ".sqlite"),
                     data + "/schema/" + kind + "-" + part + ".sql", data + "/sample/" + kind + "-" + part + ".sql");
    }
  }
  for (const char* name : qz::env::kVariables) unsetenv(name);
  setenv("QZ_LIB", dir.c_str(), 1);
  setenv("QZ_HOME", dir.c_str(), 1);
  setenv("QZ_LOCALE", "en", 1);
  setenv("QZ_APP_VERSION", "1.0", 1);
}

void write_dictionary(const char* path) {
  static const char* const kPieces[] = {
      R"({"call":)", R"("args":[)", R"({"handle":1})", R"({"handle":2})", R"({"handle":3})", R"("id":)",
      "null", "true", "false", "[]", "{}", "],", "1.5", "-1", "9223372036854775807", R"("\u0000")",
      R"("time-taken")", R"("hints-taken")", R"("details")", R"("award")", R"("hidden")",
      R"("last-modified-at")", R"("SELECT 1")", R"("zen")", R"("en")", R"("es")", R"("XXO_")",
  };
  std::ofstream out(path);
  auto put = [&](std::string_view token) {
    out << '"';
    for (char c : token) {
      if (c == '"' || c == '\\') out << '\\';
      out << c;
    }
    out << "\"\n";
  };
  for (const char* piece : kPieces) put(piece);
  for (const std::string& name : qz::host::registry().names()) put("\"" + name + "\"");
  if (!out) std::abort();
}

bool contains_word(std::string text, std::string_view word) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text.find(word) != std::string::npos;
}

bool touches_files(const Json& value) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    return contains_word(text, "attach") || contains_word(text, "vacuum");
  }
  if (value.is_array() || value.is_object())
    for (const Json& v : value)
      if (touches_files(v)) return true;
  return false;
}

// A request that could create or change files outside the directory.
bool skipped(std::string_view line) {
  if (line.find('\0') != std::string_view::npos || qz::host::nested_deeper_than(line, qz::host::kMaxNesting))
    return false;  // refused before anything runs
  Json request = Json::parse(line, nullptr, false);
  if (!request.is_object() || !request.contains("call") || !request["call"].is_string()) return false;
  std::string call = request["call"].get<std::string>();
  if (call == "db.new") return true;
  return call.rfind("db.", 0) == 0 && request.contains("args") && touches_files(request["args"]);
}

int budget_exhausted(void* steps) { return ++*static_cast<int64_t*>(steps) > 200000; }

// True when `code` is the wire name of one of the error codes.
bool is_error_code(const Json& code) {
  if (!code.is_string()) return false;
  for (int c = 0; c <= static_cast<int>(qz::ErrorCode::kInternal); ++c)
    if (code.get_ref<const std::string&>() == qz::error_code_name(static_cast<qz::ErrorCode>(c))) return true;
  return false;
}

// An answer is {"id","ok"} and nothing else; an error is {"id","error",
// "code"} with a text, a known code and any extra fields after them.
bool well_formed(const Json& j) {
  if (!j.is_object() || !j.contains("id")) return false;
  if (j.contains("ok")) return j.size() == 2;
  return j.contains("error") && j["error"].is_string() && j.contains("code") && is_error_code(j["code"]);
}

void check_response(const std::string& response) {
  if (!well_formed(Json::parse(response, nullptr, false))) {
    std::fprintf(stderr, "malformed response: %s\n", response.c_str());
    std::abort();
  }
}

void use_app(bool dorv) {
  setenv("QZ_APP", dorv ? "dorv" : "quib", 1);
  if (dorv) setenv("QZ_APP_VARIANT", "mirl", 1);
  else unsetenv("QZ_APP_VARIANT");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* dict = getenv("QZ_FUZZ_WRITE_DICT")) {
    write_dictionary(dict);
    std::exit(0);
  }
  make_library();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  bool dorv = input.starts_with("#dorv\n");
  use_app(dorv);
  std::remove(("MANIFEST-" + std::string(dorv ? "DORV-MIRL" : "QUIB")).c_str());

  qz::host::Session session;
  session.call(R"({"call":"db.new","args":[":memory:"]})");
  auto db = session.get<qz::db::Database>(qz::Value(qz::Record{{"handle", 1}}), "fuzzer");
  int64_t steps = 0;
  sqlite3_progress_handler(db->connection(), 100, budget_exhausted, &steps);
  sqlite3_limit(db->connection(), SQLITE_LIMIT_LENGTH, 1 << 20);
  db.reset();
  check_response(session.call(R"({"call":"db-sql.new","args":[{"handle":1}]})"));

  size_t start = 0;
  for (size_t lines = 0; start <= input.size() && lines < kMaxLines; ++lines) {
    size_t end = std::min(input.find('\n', start), input.size());
    std::string_view line = input.substr(start, end - start);
    start = end + 1;
    if (line.starts_with('#') || skipped(line)) continue;
    check_response(session.call(line));
  }
  return 0;
}
