// Host operations of db-path, db and the query layer's setup and settings.
//
// db.step and db.steps bind by name when their one statement argument is a
// record, and by position otherwise; db.free closes the handle with the
// database. The rest are bound from their signatures.

#include "host/binder.h"
#include "qz/db.h"
#include "qz/db_path.h"
#include "qz/db_sql.h"

namespace qz::host {

// The locations record, as db-path.new makes it.
template <>
struct ArgReader<db_path::Locations> {
  using Stored = db_path::Locations;
  static Stored read(Args& a, size_t i, std::string_view name) { return db_path::from_record(a.record(i, name)); }
  static const Stored& pass(const Stored& s) { return s; }
};

namespace {

// Adapter, a check across arguments: the number and kind of the statement's
// arguments decide how they bind (one record by name, else by position).
template <typename Result>
Operation statement(Result (*by_position)(db::Database&, std::string_view, const List&),
                    Result (*by_name)(db::Database&, std::string_view, const Record&)) {
  return [by_position, by_name](Args& a) -> Answer {
    auto database = a.handle<db::Database>(0, "db");
    const std::string& sql = a.text(1, "sql");
    if (a.size() == 3 && a.at(2).is_record())
      return bind_detail::to_answer(a.session(), by_name(*database, sql, a.at(2).as_record()));
    std::span<const Value> rest = a.rest(2);
    return bind_detail::to_answer(a.session(), by_position(*database, sql, List(rest.begin(), rest.end())));
  };
}

}  // namespace

void register_db_path_ops(Registry& r) {
  r.bind("db-path.new", db_path::make);
  r.bind("db-path.state", db_path::state, "locations");
  r.bind("db-path.catalog", db_path::catalog, "locations");
  r.bind("db-path.details", db_path::details, "locations");
  r.bind("db-path.set-aside-state", db_path::set_aside_state, "locations");
}

void register_db_ops(Registry& r) {
  r.bind("db.new", db::open, "path");
  r.add("db.step", statement<std::optional<db::Row>>(db::step, db::step));
  r.add("db.steps", statement<db::Rows>(db::steps, db::steps));
  // Adapter, an operation that needs the session: it closes its own handle.
  r.add("db.free", [](Args& a) -> Value {
    auto database = a.handle<db::Database>(0, "db");
    std::optional<bool> freed = db::free(*database);
    a.session().close(a.at(0), a.prefix("db"), "db");
    return freed ? Value(*freed) : Value();
  });
  // Adapter, a check out of argument order: the schema name is checked
  // before the table name.
  r.add("db.dump", [](Args& a) -> Value {
    auto database = a.handle<db::Database>(0, "db");
    std::optional<std::string> name = a.optional_text(2, "db-name");
    std::optional<std::string_view> schema;
    if (name) schema = *name;
    return db::dump(*database, a.text(1, "table-name"), schema);
  });
  r.bind("db.pristine", [](const db::Database& db) { return db.pristine(); }, "db");
}

void register_db_sql_ops(Registry& r) {
  r.bind("db-sql.new", db_sql::open, "db*");
  r.bind("db-sql.award", [] {
    return Record{{"solved", db_sql::award::solved},
                  {"no-hints", db_sql::award::no_hints},
                  {"expert", db_sql::award::expert}};
  });
  r.bind("db-sql.settings-get", db_sql::settings_get, "db-sql", "key");
  r.bind("db-sql.settings-set", db_sql::settings_set, "db-sql", "key", "value");
}

}  // namespace qz::host
