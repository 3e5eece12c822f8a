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

template <>
struct ArgReader<OptionalTime> {
  using Stored = std::reference_wrapper<const Value>;
  static Stored read(Args& a, size_t i, std::string_view name) {
    if (!a.at(i).is_absent()) a.number(i, name);
    return std::cref(a.at(i));
  }
  static OptionalTime pass(const Stored&) { return {}; }
  static std::tuple<const Value&> parts(const Stored& s) { return {s.get()}; }
};

namespace {

using namespace db_sql;

void register_catalog_ops(Registry& r) {
  r.bind("db-sql.puzzle-quib-title", puzzle_quib_title, "db-sql", "puzzle-id");
  r.bind("db-sql.puzzle-title", puzzle_title, "db-sql", "puzzle-id");
  r.bind("db-sql.puzzle-size", puzzle_size, "db-sql", "puzzle-id");
  r.bind("db-sql.puzzle-expert-time", puzzle_expert_time, "db-sql", "puzzle-id");
  r.bind("db-sql.puzzle-artwork", puzzle_artwork, "db-sql", "puzzle-id");
  r.bind("db-sql.puzzle-story", puzzle_story, "db-sql", "puzzle-id");
  r.bind("db-sql.puzzle-details-quote-text", puzzle_details_quote_text, "db-sql", "puzzle-id");
  r.bind("db-sql.puzzle-details-grid-quote", puzzle_details_grid_quote, "db-sql", "puzzle-id");
  r.bind("db-sql.publisher-name", publisher_name, "db-sql", "publisher-id");
  r.bind("db-sql.puzzles-dorv-library", puzzles_dorv_library, "db-sql", "unlimited-key");
  r.bind("db-sql.puzzles-dorv-unlimited", puzzles_dorv_unlimited, "db-sql", "unlimited-key");
  r.bind("db-sql.puzzles-quib-by-difficulty", puzzles_quib_by_difficulty, "db-sql", "language-pattern");
  r.bind("db-sql.puzzles-quib-by-publisher", puzzles_quib_by_publisher, "db-sql", "language-pattern");
  r.bind("db-sql.puzzle-item", puzzle_item, "db-sql", "app", "puzzle-id");
}

void register_state_ops(Registry& r) {
  r.bind("db-sql.puzzle-state-assert-solved", puzzle_state_assert_solved, "db-sql", "puzzle-id");
  r.bind("db-sql.puzzle-state-hints-taken", puzzle_state_hints_taken, "db-sql", "puzzle-id");
  r.bind("db-sql.puzzle-state-time-taken", puzzle_state_time_taken, "db-sql", "puzzle-id");
  r.bind("db-sql.puzzle-state-hints-and-award", puzzle_state_hints_and_award, "db-sql", "puzzle-id");
  r.bind("db-sql.puzzle-state-hints-time-award-and-expert-time", puzzle_state_hints_time_award_and_expert_time,
         "db-sql", "puzzle-id");
  r.bind("db-sql.puzzle-state-exists?", puzzle_state_exists, "db-sql", "puzzle-id");
  r.bind("db-sql.puzzle-state-repeated-story?", puzzle_state_repeated_story, "db-sql", "puzzle-id");
  r.bind("db-sql.puzzle-states-award-count", puzzle_states_award_count, "db-sql", "award");
  r.bind("db-sql.puzzle-state-hidden-state", puzzle_state_hidden_state, "db-sql", "puzzle-id");
  r.bind("db-sql.puzzle-state-clear", puzzle_state_clear, "db-sql", "puzzle-id");
  r.bind("db-sql.puzzle-states-more-puzzles", puzzle_states_more_puzzles, "db-sql");
  r.bind("db-sql.puzzle-state-hide", read_as<&puzzle_state_hide, const DbSql&, int64_t, OptionalTime>, "db-sql",
         "puzzle-id", "time");
  r.bind("db-sql.puzzle-state-unhide-with-time", puzzle_state_unhide_with_time, "db-sql", "puzzle-id", "time-taken");
}

}  // namespace

void register_db_sql_query_ops(Registry& r) {
  register_catalog_ops(r);
  register_state_ops(r);
}

}  // namespace qz::host
