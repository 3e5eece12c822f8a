// The set-up check: the app, the library files, the state folder.
//
// The library's tables and columns come from the SQL that creates them
// (storage/library_schema.h), read once into a memory database; every file
// is opened read-only through SQLite's URI form, so that a missing file is
// never created.

#include "host/setup_check.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "assets/store_links.h"
#include "qz/app_profile.h"
#include "qz/build_settings.h"
#include "qz/db_path.h"
#include "qz/db_sql.h"
#include "qz/env.h"
#include "storage/db_sql_internal.h"
#include "storage/library_schema.h"

namespace qz::setup_check {
namespace {

// These codes are the literals that Checker and detail::check() pass to add(). Nothing in the code
// ties the two together, so a code that is added or renamed there has to be changed here as well.
constexpr ProblemDoc kDocs[] = {
    {"app-not-set", "QZ_APP is not set: the core serves no app and finds no files"},
    {"unknown-app", "QZ_APP names no app the core knows (quib, dorv)"},
    {"unknown-edition", "QZ_APP_VARIANT names no edition of the app (dorv: mirl, olst, test; quib has none)"},
    {"no-edition", "the dorv app without QZ_APP_VARIANT: its files are named for no edition and it has no smart hints"},
    {"library-missing", "a library database (catalog or details) is not where QZ_LIB or QZ_CATALOG says"},
    {"library-unreadable", "a library database cannot be opened or read, or is not a database"},
    {"library-incomplete", "a library database lacks a table or columns that the core's queries read"},
    {"details-secret", "the details database does not open with the build's secret"},
    {"state-folder-missing", "the state folder (QZ_HOME, or QZ_STATE's folder) does not exist; the host creates it"},
    {"state-folder-read-only", "the state folder cannot be written, so the state database cannot be made"},
    {"state-read-only", "the state database exists but cannot be written"},
    {"state-unreadable", "the state database exists but cannot be read, or is not a database"},
    {"unknown-store", "QZ_STORE names a store that the core has no links for (apple, google, amazon)"},
};

// Table name to its column names, in order.
using Tables = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Owns one SQLite handle for a scope. SQLite hands back a handle even when opening fails, except
// when memory runs out, so the destructor closes it whatever rc_ says and message() can still read
// the error from it. Copying is deleted because two owners would close the same handle.
class Connection {
 public:
  // SQLite reads the file's contents only when a statement needs them. A file that is no database
  // can therefore pass ok() here and fail later, in columns_of().
  Connection(const std::string& uri, int flags) { rc_ = sqlite3_open_v2(uri.c_str(), &db_, flags, nullptr); }
  ~Connection() { sqlite3_close(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool ok() const { return rc_ == SQLITE_OK; }
  sqlite3* get() const { return db_; }
  std::string message() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }
  // This is the extended code, which holds the primary code in its low byte; unreadable() masks it
  // with 0xff before comparing.
  int code() const { return db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM; }

 private:
  sqlite3* db_ = nullptr;
  int rc_ = SQLITE_OK;
};

// The column names of `table`, empty when it has none; false when the
// file cannot be read (the connection holds the error).
bool columns_of(sqlite3* db, const std::string& table, std::vector<std::string>& out) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1) ORDER BY cid", -1, &stmt, nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  // The loop ends on any answer but a row, so only SQLITE_DONE means that the whole list was read.
  return rc == SQLITE_DONE;
}

// Runs the SQL in a private memory database and asks that database what was made, so the required
// tables follow the schema without a second list to maintain. SQL that fails gives an empty
// result.
Tables tables_of(std::string_view create_sql) {
  Connection memory(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY);
  Tables out;
  if (!memory.ok() ||
      sqlite3_exec(memory.get(), std::string(create_sql).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    return out;
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(memory.get(), "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY rowid", -1, &stmt,
                     nullptr);
  while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW)
    out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), {}});
  sqlite3_finalize(stmt);
  for (auto& [table, columns] : out) columns_of(memory.get(), table, columns);
  return out;
}

// The tables of the four library databases, read once.
const Tables& required(bool quib, bool catalog) {
  // Built on the first call, whichever library is asked for, and then shared by later calls as
  // constant data.
  static const std::array<Tables, 4> all = {
      tables_of(library_schema::quib_catalog), tables_of(library_schema::quib_details),
      tables_of(library_schema::dorv_catalog), tables_of(library_schema::dorv_details)};
  // The index follows the order of the initializer: the details of dorv are 2 + 1 = 3, the catalog
  // of quib is 0 + 0 = 0.
  return all[(quib ? 0u : 2u) + (catalog ? 0u : 1u)];
}

// Any failure of stat counts as not existing, including a parent folder that may not be searched
// or a link to nothing. On success st is filled, and callers go on to test the file's type with
// it.
bool exists(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

// Collects problems in the order its methods are called. A method returns early once its later
// tests would have nothing to work on, so one cause is not reported several times. The secret is
// held as views, whose text must outlive the object.
class Checker {
 public:
  Checker(std::string_view secret_param, std::string_view secret) : secret_param_(secret_param), secret_(secret) {}

  std::vector<Problem> problems;

  void add(std::string_view code, std::string text, std::optional<std::string> path = std::nullopt) {
    problems.push_back({std::string(code), std::move(text), std::move(path)});
  }

  // Needs p.app_code to be set, since it is dereferenced here; detail::check() returns before this
  // call when it is not.
  void app(const AppProfile& p) {
    if (p.app == AppKind::unknown) {
      add("unknown-app", "QZ_APP names no app that the core knows: \"" + *p.app_code + "\" (quib or dorv)");
      return;
    }
    if (p.is_quib() && p.edition_code)
      add("unknown-edition", "QZ_APP_VARIANT names an edition, \"" + *p.edition_code +
                                 "\", but quib has none; its files are looked for under that name");
    if (p.is_dorv() && p.edition == Edition::none)
      add("no-edition", "QZ_APP_VARIANT is not set: dorv needs its edition (mirl, olst or test)");
    if (p.is_dorv() && p.edition == Edition::other)
      add("unknown-edition",
          "QZ_APP_VARIANT names no edition of dorv: \"" + *p.edition_code + "\" (mirl, olst or test)");
  }

  void store(const AppProfile& p) {
    if (!assets::detail::is_known_store(p.store))
      add("unknown-store", "QZ_STORE names no store that the core has links for: \"" + p.store +
                               "\" (apple, google or amazon)");
  }

  // One library database: there, readable, with every table and column.
  void library(std::string_view what, const std::string& path, const Tables& tables, bool details) {
    std::string name = std::string("the ") + std::string(what) + " database";
    struct stat st;
    if (!exists(path, st)) {
      add("library-missing", name + " is missing: " + path, path);
      return;
    }
    // A folder passes the existence test above, so the type is tested too, before SQLite is asked
    // to open the path.
    if (!S_ISREG(st.st_mode) || ::access(path.c_str(), R_OK) != 0) {
      add("library-unreadable", name + " cannot be read: " + path, path);
      return;
    }
    // Only the details database is opened with the secret; the catalog gets an empty one.
    std::string_view secret = details ? secret_ : std::string_view();
    Connection c(db_sql::read_only_uri(path, secret_param_, secret),
                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (!c.ok()) {
      add("library-unreadable", name + " cannot be opened: " + path + " (" + c.message() + ")", path);
      return;
    }
    for (const auto& [table, wanted] : tables) {
      std::vector<std::string> found;
      // The first query is where SQLite really reads the file, so a wrong secret or a file of
      // another kind shows up here. The other tables would fail in the same way, hence one problem
      // and a return.
      if (!columns_of(c.get(), table, found)) {
        unreadable(name, path, c, details && !secret.empty());
        return;
      }
      // A missing table does not end the check: each one gets its own problem, and the remaining
      // tables are still compared.
      if (found.empty()) {
        add("library-incomplete", name + " lacks the table " + table + ": " + path, path);
        continue;
      }
      std::set<std::string> have(found.begin(), found.end());
      std::string missing;
      // Only wanted columns are looked for, so extra ones in the file are no problem. Missing
      // columns a and b of table t become "t.a, t.b" in a single problem, and the comma in that
      // text then selects the plural "columns".
      for (const std::string& column : wanted)
        if (!have.count(column)) missing += (missing.empty() ? "" : ", ") + table + "." + column;
      if (!missing.empty())
        add("library-incomplete", name + " lacks the column" + (missing.find(',') == std::string::npos ? " " : "s ") +
                                      missing + ": " + path,
            path);
    }
  }

  void unreadable(const std::string& name, const std::string& path, const Connection& c, bool secret) {
    // SQLite answers SQLITE_NOTADB when the header makes no sense, which is also what a wrong
    // secret leads to. Without a secret the same code is reported as an unreadable file.
    if (secret && (c.code() & 0xff) == SQLITE_NOTADB)
      add("details-secret", name + " does not open with the build's secret: " + path, path);
    else
      add("library-unreadable", name + " cannot be read: " + path + " (" + c.message() + ")", path);
  }

  // The state folder and, when it exists, the state database.
  void state(const std::string& path) {
    if (path == ":memory:" || path.empty()) return;
    size_t slash = path.rfind('/');
    // "/a/b.sqlite" gives "/a", "/b.sqlite" gives "/", and a bare "b.sqlite" gives ".", the
    // working directory.
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat st;
    if (!exists(folder, st) || !S_ISDIR(st.st_mode)) {
      add("state-folder-missing",
          "the state folder does not exist: " + folder + "; the host creates it (QZ_HOME) before db.new", folder);
      return;
    }
    // A state database that does not exist yet is sound as long as it can be made, and making a
    // file needs both write and search permission on the folder.
    if (!exists(path, st)) {
      if (::access(folder.c_str(), W_OK | X_OK) != 0)
        add("state-folder-read-only",
            "the state folder cannot be written: " + folder + " (" + std::strerror(errno) + ")", folder);
      return;
    }
    if (!S_ISREG(st.st_mode) || ::access(path.c_str(), R_OK) != 0) {
      add("state-unreadable", "the state database cannot be read: " + path, path);
      return;
    }
    // Neither branch returns, so the file is still read below and a second problem can follow.
    // When file and folder are both read-only, only the file is reported.
    if (::access(path.c_str(), W_OK) != 0) {
      add("state-read-only", "the state database cannot be written: " + path + " (" + std::strerror(errno) + ")", path);
    } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
      // SQLite writes its journal beside the file.
      add("state-folder-read-only",
          "the state folder cannot be written, so no change can be stored: " + folder + " (" + std::strerror(errno) +
              ")",
          folder);
    }
    Connection c(db_sql::read_only_uri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    std::vector<std::string> columns;
    // Asking for columns forces SQLite to read the file. The names found are ignored, so a
    // database without this table, even an empty file, gives no problem.
    if (!c.ok() || !columns_of(c.get(), "puzzle_states", columns))
      add("state-unreadable", "the state database cannot be read: " + path + " (" + c.message() + ")", path);
  }

 private:
  std::string_view secret_param_;
  std::string_view secret_;
};

}  // namespace

std::span<const ProblemDoc> problem_docs() { return kDocs; }

std::vector<Problem> check() {
  return detail::check(build_settings::details_secret_param, build_settings::details_secret);
}

namespace detail {

std::vector<Problem> check(std::string_view secret_param, std::string_view secret) {
  Checker c(secret_param, secret);
  AppProfile p = app_profile();
  // Without an app code app() would have nothing to dereference, so this problem is reported
  // alone.
  if (!p.app_code) {
    c.add("app-not-set", "QZ_APP is not set: the core serves no app and finds no files");
    return c.problems;
  }
  c.app(p);
  c.store(p);
  db_path::Locations at = db_path::make();
  // An unknown app has no schema to compare with, so its library is skipped, but its state folder
  // is still checked.
  if (p.app != AppKind::unknown) {
    c.library("catalog", at.catalog, required(p.is_quib(), true), false);
    c.library("details", at.details, required(p.is_quib(), false), true);
  }
  c.state(at.state);
  return c.problems;
}

}  // namespace detail

}  // namespace qz::setup_check
