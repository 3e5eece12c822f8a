// Test fixtures: a throwaway app install with its catalog, details and state
// databases, for any test that needs the databases or the environment.
//
//   qz::testing::Library lib("quib");          // or ("dorv", "mirl")
//   lib.add_volume({.id = 3, .language = "en"});
//   lib.add_puzzle({.id = 7, .volume_id = 3, .difficulty = 2});
//   lib.add_progress({.puzzle_id = 7, .last_modified_at = 100});
//   auto rows = qz::db_sql::puzzles_quib_by_difficulty(lib.query(), "%").all();
//
// A Library makes a fresh temporary directory holding the catalog and
// details files of its app kind, with the tables of testdata/schema/
// APP-catalog.sql and APP-details.sql and no rows (add what the test needs,
// or call load_sample() for the sample library of testdata/sample/). It
// points the environment at them: QZ_APP, QZ_APP_VARIANT (unset without an
// edition), QZ_LIB and QZ_HOME are the directory; QZ_STATE and QZ_CATALOG
// are unset. Destruction closes the state database it opened, removes the
// directory and restores every variable it touched.
//
// Rows go in through the add_* helpers, whose structs name the columns with
// defaults that suit most tests (designated initializers keep a test to the
// values it is about), or as raw SQL through exec(). Catalog and details
// rows are written through a connection of the fixture's own, so they can be
// added before or after the state database is opened. Progress rows are
// written through the query layer's connection, after its setup, so the
// state table always has the current shape; to test an older shape, exec()
// SQL on File::state before the first db() or query().
//
// One Library at a time per process: it owns the environment.
//
// Link the static library qz_testing (built with the tests) to use it; for
// operations across the host boundary see host_script.h beside this file.

#ifndef QZ_TESTING_FIXTURE_H_
#define QZ_TESTING_FIXTURE_H_

#include <cstdint>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/scoped_env.h"
#include "qz/db.h"
#include "qz/db_sql.h"
#include "qz/value.h"

namespace qz::testing {

// The full path of a file under testdata/.
std::string testdata_path(std::string_view relative);

enum class File { catalog, details, state };

// quib only.
struct Publisher {
  int64_t id;
  std::string name = "Publisher";
};
struct VolumeSet {
  int64_t id;
  int64_t publisher_id = 1;
};

struct Volume {
  int64_t id;
  std::string title = "Volume";              // quib
  std::string artwork = "volume-artwork";    // quib
  std::string language = "en";               // quib
  int64_t volume_set_id = 1;                 // quib
  std::optional<std::string> product = {};   // dorv
};

struct Puzzle {
  int64_t id;
  int64_t volume_id = 1;
  int64_t position = 1;                      // in_volume_position
  std::optional<std::string> title = {};     // dorv: "Puzzle ID" when nullopt
  Value expert_time = {};                    // absent: NULL
  Value difficulty = 1;                      // quib
  int64_t level = 0;                         // dorv
  int64_t size = 34;                         // dorv
  std::string artwork = "puzzle-artwork";    // dorv
  std::string story = "A story.";            // dorv
  std::optional<int64_t> story_id = {};      // dorv: a puzzles_raw row when set
};

// Columns of a details row; each app kind writes its own.
struct Details {
  int64_t puzzle_id;
  // quib
  Value pretty_quote = "Quote";
  Value pretty_source = "Source";
  Value uses_text_in_round_brackets = 0;
  Value ignore_numbers_in_quote = 0;
  Value key_type = "letters";
  // both
  Value clues = "[]";
  Value solution = "[]";
  // dorv: three categories of four items by default.
  Value labels =
      R"([{"title":"A","subtitles":["a1","a2","a3","a4"]},)"
      R"({"title":"B","subtitles":["b1","b2","b3","b4"]},)"
      R"({"title":"C","subtitles":["c1","c2","c3","c4"]}])";
  Value answer_text = "Answer";
};

// A puzzle_states row; the defaults are an unsolved, visible row.
struct Progress {
  int64_t puzzle_id;
  Value last_modified_at = 1000;
  Value time_taken = 10.0;
  Value hints_taken = 0;
  Value details = "[]";
  Value award = {};
  bool hidden = false;
};

class Library {
 public:
  // `app` is "quib" or "dorv"; `variant` the edition ("mirl", "olst",
  // "test"), nullopt for none.
  explicit Library(std::string app, std::optional<std::string> variant = std::nullopt);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  const std::string& app() const { return app_; }
  const std::string& dir() const { return dir_; }
  // The file's full path, as the core computes it from the environment.
  std::string path(File file) const;

  // Runs SQL (several statements allowed) on the file; raises qz::Error
  // with SQLite's message on failure.
  void exec(File file, std::string_view sql);
  // Runs one statement with positional arguments bound.
  void exec(File file, std::string_view sql, const List& args);
  // Runs a file under testdata/ on the file.
  void exec_testdata(File file, std::string_view relative);
  // Loads testdata/catalog/APP-sample.sql and testdata/details/APP-sample.sql.
  void load_sample();

  void add_publisher(const Publisher& p);
  void add_volume_set(const VolumeSet& s);
  void add_volume(const Volume& v);
  void add_puzzle(const Puzzle& p);
  void add_details(const Details& d);
  void add_progress(const Progress& p);

  // The state database, opened on first use without the query layer's
  // setup; the Library keeps it open until it goes.
  std::shared_ptr<db::Database> db();
  // A query-layer object over db() (the first one runs the setup).
  db_sql::DbSql query();
  // The progress row as it is stored: last_modified_at, time_taken,
  // hints_taken, details, award, is_hidden; nullopt without a row.
  std::optional<db::Row> progress_row(int64_t puzzle_id);

 private:
  std::string app_;
  std::string dir_;
  ScopedEnvironment env_;
  std::shared_ptr<db::Database> db_;
};

}  // namespace qz::testing

#endif  // QZ_TESTING_FIXTURE_H_
