// Temporary app installs for tests.
//
// Catalog and details files are written through short-lived connections of
// the fixture's own (sqlite3 directly), so the code under test never writes
// them; the core attaches them read-only. Progress rows go through the
// state database that the fixture opened with the core, after the query
// layer's setup.

#include "testing/fixture.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "qz/db_path.h"
#include "qz/error.h"

namespace qz::testing {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One connection to a file for the length of one call.
class Connection {
 public:
  // Opening creates the file when it does not exist, so the first schema script run on a path also
  // makes its database.
  explicit Connection(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
      fail("open " + path);
    // Waits up to two seconds for a lock held by another connection, such as the core's, before
    // giving up.
    sqlite3_busy_timeout(db_, 2000);
    exec("PRAGMA synchronous = OFF");  // test files need no durability
  }
  ~Connection() { sqlite3_close(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs any number of statements in one text, as the schema and sample scripts need. sqlite3_exec
  // wants a terminating null, which a string_view does not promise, hence the copy.
  void exec(std::string_view sql) {
    std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(text);
  }

  // Runs a single statement: prepare compiles only the first one in the text. Rows that it returns
  // are not read.
  void exec(std::string_view sql, const List& args) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
      fail(std::string(sql));
    // SQLite counts parameters from 1, so args[0] is bound to ?1.
    for (size_t i = 0; i < args.size(); ++i) bind(stmt, static_cast<int>(i + 1), args[i]);
    int rc = sqlite3_step(stmt);
    // Finalized before the result is looked at, so that the statement is released on failure too;
    // an unfinalized one would keep sqlite3_close from closing the connection.
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) fail(std::string(sql));
  }

 private:
  static void bind(sqlite3_stmt* stmt, int i, const Value& v) {
    switch (v.kind()) {
      case Value::Kind::absent: sqlite3_bind_null(stmt, i); break;
      case Value::Kind::boolean: sqlite3_bind_int64(stmt, i, v.as_bool() ? 1 : 0); break;
      case Value::Kind::integer: sqlite3_bind_int64(stmt, i, v.as_int()); break;
      case Value::Kind::real: sqlite3_bind_double(stmt, i, v.as_real()); break;
      case Value::Kind::text: {
        const std::string& t = v.as_text();
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on how
        // long the Value lives.
        sqlite3_bind_text(stmt, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
      }
      default: throw Error("fixture: cannot bind a " + std::string(v.kind_name()));
    }
  }

  [[noreturn]] void fail(const std::string& what) {
    // SQLite leaves the handle null only when it has no memory for it, and then there is no
    // connection to ask for a message.
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    throw Error("fixture: " + message + " in: " + what);
  }

  sqlite3* db_ = nullptr;
};

Value optional_text(const std::optional<std::string>& s) { return s ? Value(*s) : Value(); }

}  // namespace

std::string testdata_path(std::string_view relative) { return std::string(QZ_TESTDATA) + "/" + std::string(relative); }

Library::Library(std::string app, std::optional<std::string> variant) : app_(std::move(app)) {
  std::string pattern = (std::filesystem::temp_directory_path() / "qz-library-XXXXXX").string();
  // mkdtemp replaces the six X in place, so it needs a writable buffer, and the pattern holds the
  // real directory name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw Error("fixture: cannot make a directory from " + pattern);
  dir_ = pattern;
  // The environment must be set before the schema scripts run: exec_testdata() finds its target
  // through path(), which asks the core for its locations.
  env_.set("QZ_APP", app_);
  env_.set("QZ_APP_VARIANT", variant);
  env_.set("QZ_LIB", dir_);
  env_.set("QZ_HOME", dir_);
  env_.set("QZ_STATE", std::nullopt);
  env_.set("QZ_CATALOG", std::nullopt);
  // The script is chosen by app alone, so every variant of an app starts from the same schema.
  exec_testdata(File::catalog, "schema/" + app_ + "-catalog.sql");
  exec_testdata(File::details, "schema/" + app_ + "-details.sql");
}

Library::~Library() {
  // The database is closed before its directory is removed. The error_code form of remove_all
  // keeps a failed removal from throwing out of the destructor.
  if (db_) db::free(*db_);
  db_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::string Library::path(File file) const {
  // Asked anew on each call instead of being stored, so the fixture writes where the core would
  // look at that moment.
  db_path::Locations where = db_path::make();
  switch (file) {
    case File::catalog: return where.catalog;
    case File::details: return where.details;
    case File::state: return where.state;
  }
  return where.state;
}

// The connection lasts until the end of the statement, so no lock is left behind between calls.
void Library::exec(File file, std::string_view sql) { Connection(path(file)).exec(sql); }

void Library::exec(File file, std::string_view sql, const List& args) { Connection(path(file)).exec(sql, args); }

void Library::exec_testdata(File file, std::string_view relative) {
  exec(file, read_file(testdata_path(relative)));
}

void Library::load_sample() {
  exec_testdata(File::catalog, "sample/" + app_ + "-catalog.sql");
  exec_testdata(File::details, "sample/" + app_ + "-details.sql");
}

void Library::add_publisher(const Publisher& p) {
  exec(File::catalog, "INSERT INTO publishers (publisher_id, name) VALUES (?1, ?2)", {p.id, p.name});
}

void Library::add_volume_set(const VolumeSet& s) {
  exec(File::catalog, "INSERT INTO volume_sets (volume_set_id, publisher_id) VALUES (?1, ?2)",
       {s.id, s.publisher_id});
}

void Library::add_volume(const Volume& v) {
  // The two apps have different columns, so fields that the current app's table lacks are silently
  // ignored.
  if (app_ == "quib") {
    exec(File::catalog,
         "INSERT INTO volumes (volume_id, title, artwork, language, volume_set_id) VALUES (?1, ?2, ?3, ?4, ?5)",
         {v.id, v.title, v.artwork, v.language, v.volume_set_id});
  } else {
    exec(File::catalog, "INSERT INTO volumes (volume_id, product) VALUES (?1, ?2)",
         {v.id, optional_text(v.product)});
  }
}

void Library::add_puzzle(const Puzzle& p) {
  if (app_ == "quib") {
    exec(File::catalog,
         "INSERT INTO puzzles (puzzle_id, volume_id, in_volume_position, title, expert_time, difficulty) "
         "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
         {p.id, p.volume_id, p.position, optional_text(p.title), p.expert_time, p.difficulty});
    return;
  }
  // A missing title becomes a text here, "Puzzle 7" for id 7, whereas quib stores NULL.
  exec(File::catalog,
       "INSERT INTO puzzles (puzzle_id, volume_id, in_volume_position, title, expert_time, level, size, "
       "artwork, story) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
       {p.id, p.volume_id, p.position, p.title.value_or("Puzzle " + std::to_string(p.id)), p.expert_time,
        p.level, p.size, p.artwork, p.story});
  // The story id goes to a table of its own, and without one no row is written there.
  if (p.story_id)
    exec(File::catalog, "INSERT INTO puzzles_raw (puzzle_id, story_id) VALUES (?1, ?2)", {p.id, *p.story_id});
}

void Library::add_details(const Details& d) {
  if (app_ == "quib") {
    exec(File::details,
         "INSERT INTO puzzle_details (puzzle_id, pretty_quote, pretty_source, uses_text_in_round_brackets, "
         "ignore_numbers_in_quote, clues, key_type, solution) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
         {d.puzzle_id, d.pretty_quote, d.pretty_source, d.uses_text_in_round_brackets, d.ignore_numbers_in_quote,
          d.clues, d.key_type, d.solution});
    return;
  }
  exec(File::details,
       "INSERT INTO puzzle_details (puzzle_id, clues, solution, labels, answer_text) VALUES (?1, ?2, ?3, ?4, ?5)",
       {d.puzzle_id, d.clues, d.solution, d.labels, d.answer_text});
}

void Library::add_progress(const Progress& p) {
  // query() opens the query layer over the shared connection first, so that its setup has run
  // before the row is inserted. The table is named with main because the catalog and details are
  // attached to the same connection.
  db::step(*query().db,
           "INSERT INTO main.puzzle_states "
           "(puzzle_id, last_modified_at, time_taken, hints_taken, details, award, is_hidden) "
           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
           {p.puzzle_id, p.last_modified_at, p.time_taken, p.hints_taken, p.details, p.award, p.hidden ? 1 : 0});
}

std::shared_ptr<db::Database> Library::db() {
  // Opened on first use and then shared, so the test and the fixture see the same connection. The
  // file is settled by the environment at that first call.
  if (!db_) {
    db_ = db::open(path(File::state));
    // Straight on the connection, so that the database stays pristine.
    sqlite3_exec(db_->connection(), "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
  }
  return db_;
}

db_sql::DbSql Library::query() { return db_sql::open(db()); }

std::optional<db::Row> Library::progress_row(int64_t puzzle_id) {
  // The columns come back in the order listed here, which is the order a test has to index them
  // by.
  return db::step(*query().db,
                  "SELECT last_modified_at, time_taken, hints_taken, details, award, is_hidden "
                  "FROM main.puzzle_states WHERE puzzle_id = ?1",
                  {puzzle_id});
}

}  // namespace qz::testing
