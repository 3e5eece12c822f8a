// Host operations of the query layer's catalog and puzzle-state queries:
// db-sql.puzzle-item, db-sql.puzzles-..., db-sql.puzzle-state-..., and the
// single-puzzle readers. The query-layer object arrives as the handle made
// by db-sql.new. A reader of several values answers them as a list (nothing
// when there is no row); a list query answers the list of all its rows.

#include "host/binder.h"
#include "qz/db_sql_catalog.h"
#include "qz/db_sql_states.h"

namespace qz::host {

// A time that may be left out; when given it must be a number, and it is
// passed on as given (an integer stays an integer).
struct OptionalTime {};

// The specialization must be seen before read_as first uses OptionalTime further down, as the
// language requires. The type itself is an empty tag that selects this reader; the argument
// travels as a reference to the caller's Value.
template <>
struct ArgReader<OptionalTime> {
  using Stored = std::reference_wrapper<const Value>;
  // The number call is made for its check alone and its result is dropped, because a converted
  // result would lose the difference between 5 and 5.0. An absent time skips the check and goes on
  // as an absent Value. What is kept is a reference, so the arguments must outlive the call.
  static Stored read(Args& a, size_t i, std::string_view name) {
    if (!a.at(i).is_absent()) a.number(i, name);
    return std::cref(a.at(i));
  }
  // The tag carries no data; the time itself is handed over by parts.
  static OptionalTime pass(const Stored&) { return {}; }
  // Unwraps the reference into a tuple of one, so the bound function receives the original Value,
  // absent or not.
  static std::tuple<const Value&> parts(const Stored& s) { return {s.get()}; }
  static ArgType arg_type() { return {"real", ArgFlag::optional}; }
};

namespace {

using namespace db_sql;

// In each binding the names after the function label its arguments in order, the handle first, so
// they must follow the function's parameter order. In the returns text a question mark stands for
// a possible null.
void register_catalog_ops(Registry& r) {
  // The two question marks differ: the outer one is a puzzle without a row, the inner one a row
  // whose title is null.
  r.bind("db-sql.puzzle-quib-title", puzzle_quib_title, "db-sql", "puzzle-id")
      .doc("title, volume title and position of a quotation puzzle, or null")
      .returns("tuple<text?, text, integer>?");
  // A single value has one place for null, so this type cannot tell a missing row from a row
  // without a value.
  r.bind("db-sql.puzzle-title", puzzle_title, "db-sql", "puzzle-id")
      .doc("the puzzle's title, or null")
      .returns("text?");
  r.bind("db-sql.puzzle-size", puzzle_size, "db-sql", "puzzle-id")
      .doc("the puzzle's size, or null")
      .returns("integer?");
  r.bind("db-sql.puzzle-expert-time", puzzle_expert_time, "db-sql", "puzzle-id")
      .doc("the puzzle's expert time in seconds, or null")
      .returns("real?");
  r.bind("db-sql.puzzle-artwork", puzzle_artwork, "db-sql", "puzzle-id")
      .doc("the puzzle's artwork name, or null")
      .returns("text?");
  r.bind("db-sql.puzzle-story", puzzle_story, "db-sql", "puzzle-id")
      .doc("title, artwork name and story, or null")
      .returns("tuple<text, text, text>?");
  r.bind("db-sql.puzzle-details-quote-text", puzzle_details_quote_text, "db-sql", "puzzle-id")
      .doc("pretty quote and pretty source, or null")
      .returns("tuple<text, text>?");
  // The flag is an integer that may itself be null inside a row that exists.
  r.bind("db-sql.puzzle-details-grid-quote", puzzle_details_grid_quote, "db-sql", "puzzle-id")
      .doc("the brackets flag (1 or 0) and the pretty quote, or null")
      .returns("tuple<integer?, text>?");
  r.bind("db-sql.publisher-name", publisher_name, "db-sql", "publisher-id")
      .doc("a publisher's name, or null")
      .returns("text?");
  // This binding and the next have the same argument names and row type, so only the pairing of
  // name and function keeps the two lists apart. Neither type ends in a question mark: no rows
  // means an empty list.
  r.bind("db-sql.puzzles-dorv-library", puzzles_dorv_library, "db-sql", "unlimited-key")
      .doc("the grid app's library list: rows of level-and-size key and puzzle id")
      .returns("list<tuple<text, integer>>");
  r.bind("db-sql.puzzles-dorv-unlimited", puzzles_dorv_unlimited, "db-sql", "unlimited-key")
      .doc("the grid app's unlimited list: rows of level-and-size key and puzzle id")
      .returns("list<tuple<text, integer>>");
  r.bind("db-sql.puzzles-quib-by-difficulty", puzzles_quib_by_difficulty, "db-sql", "language-pattern")
      .doc("quotation puzzles by difficulty: rows of difficulty and puzzle id")
      .returns("list<tuple<integer, integer>>");
  // Both columns are integers, so the order, publisher first and puzzle second, is all that tells
  // them apart.
  r.bind("db-sql.puzzles-quib-by-publisher", puzzles_quib_by_publisher, "db-sql", "language-pattern")
      .doc("quotation puzzles by publisher: rows of publisher id and puzzle id")
      .returns("list<tuple<integer, integer>>");
  // The fourth value is typed any, so callers must not count on one type there. The blames line
  // ties the failure text to the argument name, which must stay spelled as in the binding.
  r.bind("db-sql.puzzle-item", puzzle_item, "db-sql", "app", "puzzle-id")
      .doc("the nine values of a library item, or null")
      .returns("tuple<integer, text?, text, any, text?, text?, text?, real?, integer?>?")
      .blames("invalid app", "app");
}

void register_state_ops(Registry& r) {
  r.bind("db-sql.puzzle-state-assert-solved", puzzle_state_assert_solved, "db-sql", "puzzle-id")
      .doc("the award of a solved puzzle; fails otherwise");
  r.bind("db-sql.puzzle-state-hints-taken", puzzle_state_hints_taken, "db-sql", "puzzle-id")
      .doc("hints taken, or null without progress")
      .returns("integer?");
  r.bind("db-sql.puzzle-state-time-taken", puzzle_state_time_taken, "db-sql", "puzzle-id")
      .doc("time taken in seconds, or null without progress")
      .returns("real?");
  // A puzzle with two hints taken and no award answers 2 and null; one without progress answers a
  // plain null.
  r.bind("db-sql.puzzle-state-hints-and-award", puzzle_state_hints_and_award, "db-sql", "puzzle-id")
      .doc("hints taken and award, or null without progress")
      .returns("tuple<integer, integer?>?");
  r.bind("db-sql.puzzle-state-hints-time-award-and-expert-time", puzzle_state_hints_time_award_and_expert_time,
         "db-sql", "puzzle-id")
      .doc("hints taken, time taken, award and expert time, or null")
      .returns("tuple<integer, real, integer?, real?>?");
  r.bind("db-sql.puzzle-state-exists?", puzzle_state_exists, "db-sql", "puzzle-id")
      .doc("the puzzle has a progress row");
  r.bind("db-sql.puzzle-state-repeated-story?", puzzle_state_repeated_story, "db-sql", "puzzle-id")
      .doc("the puzzle repeats the story of one played before");
  // Takes an award where its neighbours take a puzzle id.
  r.bind("db-sql.puzzle-states-award-count", puzzle_states_award_count, "db-sql", "award")
      .doc("the number of puzzles that hold the award given: 0, 1 or 2");
  r.bind("db-sql.puzzle-state-hidden-state", puzzle_state_hidden_state, "db-sql", "puzzle-id")
      .doc("the hidden flag (1 or 0) and the time taken, or null without progress")
      .returns("tuple<integer, real>?");
  // Clearing twice is no failure: the second call finds no progress and answers null.
  r.bind("db-sql.puzzle-state-clear", puzzle_state_clear, "db-sql", "puzzle-id")
      .doc("deletes a puzzle's progress; true, or null when it had none");
  r.bind("db-sql.puzzle-states-more-puzzles", puzzle_states_more_puzzles, "db-sql")
      .doc("solved then hidden puzzles: rows of \"solved\" or \"hidden\" and puzzle id")
      .returns("list<tuple<text, integer>>");
  // The types given to read_as choose how each argument is read; OptionalTime brings in the reader
  // above, which lets the third one be left out. A call with just the handle and a puzzle id
  // therefore hides the puzzle as of now.
  r.bind("db-sql.puzzle-state-hide", read_as<&puzzle_state_hide, const DbSql&, int64_t, OptionalTime>, "db-sql",
         "puzzle-id", "time")
      .doc("hides a puzzle, at a time or now")
      .blames("puzzle-state-hide: time", "time");
  // Here the time is a plain argument without the optional reader. After a time of 0 the progress
  // is gone, so puzzle-state-hints-taken answers null for that puzzle.
  r.bind("db-sql.puzzle-state-unhide-with-time", puzzle_state_unhide_with_time, "db-sql", "puzzle-id", "time-taken")
      .doc("unhides a puzzle; a time taken of 0 deletes its progress");
}

}  // namespace

// The one entry point visible outside this source; the two groups share no operation name, so
// neither depends on the other being registered first.
void register_db_sql_query_ops(Registry& r) {
  register_catalog_ops(r);
  register_state_ops(r);
}

}  // namespace qz::host
