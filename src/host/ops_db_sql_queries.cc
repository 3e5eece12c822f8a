// Host operations of the query layer's catalog and puzzle-state queries:
// db-sql.puzzle-item, db-sql.puzzles-..., db-sql.puzzle-state-..., and the
// single-puzzle readers. The query-layer object arrives as the handle made
// by db-sql.new. A reader of several values answers them as a list (nothing
// when there is no row); a list query answers the list of all its rows.

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "host/registry.h"
#include "qz/db_sql_catalog.h"
#include "qz/db_sql_states.h"

namespace qz::host {
namespace {

using db_sql::DbSql;

Value to_value(Value v) { return v; }
Value to_value(bool b) { return Value(b); }
Value to_value(int64_t i) { return Value(i); }
Value to_value(std::optional<bool> b) { return Value(b); }
Value to_value(std::optional<db::Row> row) { return row ? Value(List(std::move(*row))) : Value(); }
Value to_value(db::Rows rows) {
  List out;
  while (auto row = rows.next()) out.emplace_back(std::move(*row));
  return out;
}

std::shared_ptr<DbSql> query(Args& a) { return a.handle<DbSql>(0, "db-sql"); }

// An operation over (query layer, integer NAME).
template <typename F>
Operation by_integer(std::string_view name, F read) {
  return [name, read](Args& a) -> Value {
    std::shared_ptr<DbSql> q = query(a);
    return to_value(read(*q, a.integer(1, name)));
  };
}

// An operation over (query layer, optional text NAME).
template <typename F>
Operation by_optional_text(std::string_view name, F read) {
  return [name, read](Args& a) -> Value {
    std::shared_ptr<DbSql> q = query(a);
    std::optional<std::string> text = a.optional_text(1, name);
    return to_value(read(*q, text ? std::optional<std::string_view>(*text) : std::nullopt));
  };
}

// A db-sql operation by its name within the module.
struct Reader {
  const char* name;
  Operation op;
};

void add_readers(Registry& r, std::initializer_list<Reader> readers) {
  for (const Reader& reader : readers) r.add(std::string("db-sql.") + reader.name, reader.op);
}

void register_catalog_ops(Registry& r) {
  add_readers(r, {
      {"puzzle-quib-title", by_integer("puzzle-id", db_sql::puzzle_quib_title)},
      {"puzzle-title", by_integer("puzzle-id", db_sql::puzzle_title)},
      {"puzzle-size", by_integer("puzzle-id", db_sql::puzzle_size)},
      {"puzzle-expert-time", by_integer("puzzle-id", db_sql::puzzle_expert_time)},
      {"puzzle-artwork", by_integer("puzzle-id", db_sql::puzzle_artwork)},
      {"puzzle-story", by_integer("puzzle-id", db_sql::puzzle_story)},
      {"puzzle-details-quote-text", by_integer("puzzle-id", db_sql::puzzle_details_quote_text)},
      {"puzzle-details-grid-quote", by_integer("puzzle-id", db_sql::puzzle_details_grid_quote)},
      {"publisher-name", by_integer("publisher-id", db_sql::publisher_name)},
      {"puzzles-dorv-library", by_optional_text("unlimited-key", db_sql::puzzles_dorv_library)},
      {"puzzles-dorv-unlimited", by_optional_text("unlimited-key", db_sql::puzzles_dorv_unlimited)},
  });

  using ListQuery = db::Rows (*)(const DbSql&, std::string_view);
  const std::pair<const char*, ListQuery> quib_lists[] = {
      {"puzzles-quib-by-difficulty", db_sql::puzzles_quib_by_difficulty},
      {"puzzles-quib-by-publisher", db_sql::puzzles_quib_by_publisher},
  };
  for (const auto& entry : quib_lists) {
    ListQuery list = entry.second;
    r.add(std::string("db-sql.") + entry.first, [list](Args& a) -> Value {
      std::shared_ptr<DbSql> q = query(a);
      return to_value(list(*q, a.text(1, "language-pattern")));
    });
  }
  r.add("db-sql.puzzle-item", [](Args& a) -> Value {
    std::shared_ptr<DbSql> q = query(a);
    const std::string& app = a.text(1, "app");
    return to_value(db_sql::puzzle_item(*q, app, a.integer(2, "puzzle-id")));
  });
}

void register_state_ops(Registry& r) {
  add_readers(r, {
      {"puzzle-state-assert-solved", by_integer("puzzle-id", db_sql::puzzle_state_assert_solved)},
      {"puzzle-state-hints-taken", by_integer("puzzle-id", db_sql::puzzle_state_hints_taken)},
      {"puzzle-state-time-taken", by_integer("puzzle-id", db_sql::puzzle_state_time_taken)},
      {"puzzle-state-hints-and-award", by_integer("puzzle-id", db_sql::puzzle_state_hints_and_award)},
      {"puzzle-state-hints-time-award-and-expert-time",
       by_integer("puzzle-id", db_sql::puzzle_state_hints_time_award_and_expert_time)},
      {"puzzle-state-exists?", by_integer("puzzle-id", db_sql::puzzle_state_exists)},
      {"puzzle-state-repeated-story?", by_integer("puzzle-id", db_sql::puzzle_state_repeated_story)},
      {"puzzle-states-award-count", by_integer("award", db_sql::puzzle_states_award_count)},
      {"puzzle-state-hidden-state", by_integer("puzzle-id", db_sql::puzzle_state_hidden_state)},
      {"puzzle-state-clear", by_integer("puzzle-id", db_sql::puzzle_state_clear)},
  });

  r.add("db-sql.puzzle-states-more-puzzles", [](Args& a) -> Value {
    return to_value(db_sql::puzzle_states_more_puzzles(*query(a)));
  });
  r.add("db-sql.puzzle-state-hide", [](Args& a) -> Value {
    std::shared_ptr<DbSql> q = query(a);
    int64_t id = a.integer(1, "puzzle-id");
    if (!a.at(2).is_absent()) a.number(2, "time");
    db_sql::puzzle_state_hide(*q, id, a.at(2));
    return Value();
  });
  r.add("db-sql.puzzle-state-unhide-with-time", [](Args& a) -> Value {
    std::shared_ptr<DbSql> q = query(a);
    int64_t id = a.integer(1, "puzzle-id");
    db_sql::puzzle_state_unhide_with_time(*q, id, a.number(2, "time-taken"));
    return Value();
  });
}

}  // namespace

void register_db_sql_query_ops(Registry& r) {
  register_catalog_ops(r);
  register_state_ops(r);
}

}  // namespace qz::host
