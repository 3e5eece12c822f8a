// Host operations of the puzzle bridge: scaffold.* and scaffold-dorv.*
// (which share every progress operation), and the bridge's own query-layer
// operations db-sql.scaffold-*. The bridge modules take the database object
// (the handle made by db.new) as `db*`; the db-sql ones take the query-layer
// handle. Puzzle records cross as plain records.

#include <array>
#include <cstddef>
#include <string>

#include "host/binder.h"
#include "qz/scaffold.h"
#include "qz/scaffold_dorv.h"

namespace qz::host {
namespace {

using protocol::shape::Field;
using protocol::shape::kOptional;
using protocol::shape::Shape;

// A puzzle record's fields: its own, from the catalog and details, then
// the six progress fields (the defaults when there is none).
template <size_t N>
constexpr std::array<Field, N + 6> with_progress(const std::array<Field, N>& own) {
  // These six land after a record's own fields, in this order: at 11 to 16 in kDorvPuzzle, at 10
  // to 15 in kQuibPuzzle. A change here alters both shapes at once, and a seventh field would also
  // need the two 6s in this function and both Shape sizes raised.
  constexpr std::array<Field, 6> kProgress{{
      {"last-modified-at", "number", "seconds since the epoch; now without progress"},
      {"time-taken", "real", "seconds played"},
      {"hints-taken", "integer", "hints taken"},
      {"details", "text", "the engine's saved progress; absent once solved", kOptional},
      {"award", "integer", "0 solved, 1 no hints, 2 expert; absent until solved", kOptional},
      {"hidden", "boolean", "hidden from the library"},
  }};
  // The braces give every slot a value before the loops assign it; a constexpr function could not
  // leave the array uninitialised before C++20.
  std::array<Field, N + 6> fields{};
  for (size_t i = 0; i < N; ++i) fields[i] = own[i];
  for (size_t i = 0; i < 6; ++i) fields[N + i] = kProgress[i];
  return fields;
}

// 17 is the 11 own fields plus the six of progress. When a field is removed, lower both numbers:
// an initializer list shorter than its std::array still compiles and would leave a blank field
// between the own fields and the progress ones. Two operations answer this shape,
// scaffold-dorv.puzzle and db-sql.scaffold-dorv-puzzle, so a field that one of them leaves out has
// to be kOptional.
constexpr Shape<17> kDorvPuzzle{
    "dorv-puzzle", "a grid deduction puzzle for the engine",
    with_progress(std::array<Field, 11>{{
        {"id", "integer", "the puzzle"},
        {"title", "text", "its title"},
        {"artwork", "text", "artwork name: the platform's (scaffold-dorv.puzzle) or the catalog's (db-sql)"},
        {"story", "text", "its story"},
        {"difficulty", "text", "its size: categories, then items per category (\"34\": three of four)"},
        {"expert-time", "real", "the expert time in seconds", kOptional},
        {"labels", "list<puzzle-label>", "the categories in order: A, B, C, D"},
        {"clues", "list<any>", "the clues, each as stored: a text, a number, or an object's JSON text"},
        {"solution", "list<integer>", "the TRUE cells, 0-based"},
        {"solution-coordinates", "list<text>", "the same cells as A1B3 (scaffold-dorv.puzzle only)", kOptional},
        {"answer", "text", "the worked answer"},
    }})};
// The element type of the labels field above, which refers to it by name as list<puzzle-label>;
// the two spellings have to agree.
constexpr Shape<2> kPuzzleLabel{"puzzle-label", "a category of a grid deduction puzzle",
                                {{{"title", "text", "its title"}, {"subtitles", "list<text>", "its items in order"}}}};
// 16 is ten own fields plus the six of progress. Its difficulty is an integer, while the other
// puzzle shape holds a text under the same field name, so a reader of both cannot treat the field
// alike.
constexpr Shape<16> kQuibPuzzle{
    "quib-puzzle", "a quotation puzzle for the engine",
    with_progress(std::array<Field, 10>{{
        {"id", "integer", "the puzzle"},
        {"difficulty", "integer", "1 to 5"},
        {"expert-time", "real", "the expert time in seconds", kOptional},
        {"ignore-numbers-in-quote", "boolean", "digits in the quote are not entered"},
        {"clues", "list<any>", "the clues, each as stored: a text, a number, or an object's JSON text"},
        {"key-type", "any", "the engine's key type, as stored", kOptional},
        {"pretty-quote", "text", "the quotation"},
        {"pretty-source", "text", "its source"},
        {"solution", "map<list<any>>", "by answer number, the positions of its letters in the quote"},
        {"uses-text-in-round-brackets", "boolean", "bracketed text is part of the grid"},
    }})};

// The progress operations, each over (db*, puzzle id) unless noted.
void register_progress_ops(Registry& r, const std::string& module) {
  using namespace scaffold;
  // Builds the full operation name: module "scaffold-dorv" and op "last-modified" give
  // "scaffold-dorv.last-modified". The module keeps the two runs of this function apart, since
  // Registry::add throws on a name it already holds.
  auto name = [&](const char* op) { return module + "." + op; };
  // A bad-argument or not-found error whose message starts with "update-puzzle: " is pinned on
  // pairs by Description::blame, unless it names an argument already.
  r.bind(name("update-puzzle"), update_puzzle, "db*", "puzzle-id", "pairs")
      .blames("update-puzzle: ", "pairs")
      .doc(
          "stores progress from key and value pairs: last-modified-at, time-taken, hints-taken, details, award, "
          "hidden");
  // The written type replaces whatever result type the binding brought along, and spells out that
  // each element is a pair: puzzle id first, then the time.
  r.bind(name("ids-and-last-modified-for-puzzle-states"), ids_and_last_modified_for_puzzle_states, "db*")
      .doc("every progress row's puzzle id and last modification in whole seconds")
      .returns("list<tuple<integer, integer>>");
  r.bind(name("last-modified"), last_modified, "db*", "puzzle-id")
      .doc("the puzzle's last modification in whole seconds, or null")
      .returns("integer?");
  r.bind(name("delete-puzzle-state"), delete_puzzle_state, "db*", "puzzle-id")
      .doc("removes the puzzle's progress");
  r.bind(name("delete-all-puzzle-states"), delete_all_puzzle_states, "db*")
      .doc("removes all progress");
  // Asks about the catalog, so a puzzle that was never played still counts; the next three
  // operations ask about stored progress.
  r.bind(name("puzzle-exists?"), puzzle_exists, "db*", "puzzle-id")
      .doc("the catalog has the puzzle");
  r.bind(name("puzzle-state-exists?"), puzzle_state_exists, "db*", "puzzle-id")
      .doc("the puzzle has progress");
  // Started and solved split the puzzles that have progress by whether an award is present. Award
  // 0 means solved, so a test of the number's truth would file such a puzzle under started.
  r.bind(name("started-puzzle?"), started_puzzle, "db*", "puzzle-id")
      .doc("the puzzle has progress without an award");
  r.bind(name("solved-puzzle?"), solved_puzzle, "db*", "puzzle-id")
      .doc("the puzzle has an award");
  r.bind(name("zen-enabled?"), zen_enabled, "db*")
      .doc("zen mode is on");
  // Null here corresponds to the expert-time field being absent from a puzzle record, where it is
  // kOptional.
  r.bind(name("expert-time"), expert_time, "db*", "puzzle-id")
      .doc("the puzzle's expert time in seconds, or null")
      .returns("real?");
}

// Binds the query-layer counterparts of the progress operations, plus the record and volume
// lookups. The names are fixed texts, so unlike register_progress_ops it can run just once per
// registry; a second run would throw on the first name.
void register_bridge_queries(Registry& r) {
  using namespace db_sql;
  // The prefix is the start of the error message, not the operation's name, so it reads the same
  // here as in register_progress_ops although this operation is called scaffold-update-puzzle.
  r.bind("db-sql.scaffold-update-puzzle", scaffold_update_puzzle, "db-sql", "puzzle-id", "pairs")
      .blames("update-puzzle: ", "pairs")
      .doc("stores progress from key and value pairs");
  // Same result type as ids-and-last-modified-for-puzzle-states of the bridge modules, but under a
  // differently ordered name.
  r.bind("db-sql.scaffold-puzzle-state-ids-and-last-modified", scaffold_puzzle_state_ids_and_last_modified, "db-sql")
      .doc("every progress row's puzzle id and last modification in whole seconds")
      .returns("list<tuple<integer, integer>>");
  r.bind("db-sql.scaffold-last-modified", scaffold_last_modified, "db-sql", "puzzle-id")
      .doc("the puzzle's last modification in whole seconds, or null")
      .returns("integer?");
  r.bind("db-sql.scaffold-delete-puzzle-state", scaffold_delete_puzzle_state, "db-sql", "puzzle-id")
      .doc("removes the puzzle's progress");
  r.bind("db-sql.scaffold-delete-all-puzzle-states", scaffold_delete_all_puzzle_states, "db-sql")
      .doc("removes all progress");
  r.bind("db-sql.scaffold-puzzle-exists?", scaffold_puzzle_exists, "db-sql", "puzzle-id")
      .doc("the catalog has the puzzle");
  r.bind("db-sql.scaffold-puzzle-state-exists?", scaffold_puzzle_state_exists, "db-sql", "puzzle-id")
      .doc("the puzzle has progress");
  r.bind("db-sql.scaffold-started-puzzle?", scaffold_started_puzzle, "db-sql", "puzzle-id")
      .doc("the puzzle has progress without an award");
  r.bind("db-sql.scaffold-solved-puzzle?", scaffold_solved_puzzle, "db-sql", "puzzle-id")
      .doc("the puzzle has an award");
  // The type name refers to kQuibPuzzle, recorded in register_scaffold_ops. Both failures come
  // down to the id that was passed, so both point at puzzle-id.
  r.bind("db-sql.scaffold-quib-puzzle", scaffold_quib_puzzle, "db-sql", "puzzle-id")
      .doc("the quotation puzzle record")
      .returns("quib-puzzle")
      .blames("puzzle not in catalog", "puzzle-id")
      .blames("puzzle has no details", "puzzle-id");
  // The argument is a puzzle's id and the answer a volume's id, both plain integers, so a mix-up
  // would pass the type check.
  r.bind("db-sql.scaffold-quib-id-for-volume-with-puzzle", scaffold_quib_id_for_volume_with_puzzle, "db-sql",
         "puzzle-id")
      .doc("the id of the volume that holds a puzzle, or null")
      .returns("integer?");
  // Shares its shape with scaffold-dorv.puzzle but differs in two fields: artwork keeps the
  // catalog's name, and solution-coordinates belongs to the other operation.
  r.bind("db-sql.scaffold-dorv-puzzle", scaffold_dorv_puzzle, "db-sql", "puzzle-id")
      .doc("the grid deduction puzzle record, its artwork as the catalog names it")
      .returns("dorv-puzzle")
      .blames("puzzle not in catalog", "puzzle-id")
      .blames("puzzle has no details", "puzzle-id");
}

}  // namespace

void register_scaffold_ops(Registry& r) {
  r.record(kDorvPuzzle);
  r.record(kPuzzleLabel);
  r.record(kQuibPuzzle);
  // Both runs bind the same functions of namespace scaffold, so scaffold.last-modified and
  // scaffold-dorv.last-modified do the same work.
  register_progress_ops(r, "scaffold");
  register_progress_ops(r, "scaffold-dorv");
  // Bound outside register_progress_ops because the two modules answer this from different
  // functions. Neither takes an argument.
  r.bind("scaffold.has-smart-hints?", scaffold::has_smart_hints)
      .doc("the app offers smart hints (never in quib)");
  r.bind("scaffold-dorv.has-smart-hints?", scaffold_dorv::has_smart_hints)
      .doc("the edition offers smart hints (mirl)");
  // Takes the database object like the rest of its module, not the query-layer handle that
  // db-sql.scaffold-dorv-puzzle wants.
  r.bind("scaffold-dorv.puzzle", scaffold_dorv::puzzle, "db*", "puzzle-id")
      .doc("the grid deduction puzzle record, its artwork the platform's name")
      .returns("dorv-puzzle")
      .blames("puzzle not in catalog", "puzzle-id")
      .blames("puzzle has no details", "puzzle-id");
  register_bridge_queries(r);
}

}  // namespace qz::host
