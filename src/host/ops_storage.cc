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
  static Stored read(Args& a, size_t i, std::string_view name) {
    const Record& record = a.record(i, name);
    try {
      return db_path::from_record(record);
    } catch (Error& e) {
      Args::blame(e, name, a.at(i));
      throw;
    }
  }
  static const Stored& pass(const Stored& s) { return s; }
  static ArgType arg_type() { return {"locations"}; }
};

template <>
struct RecordName<db_path::Locations> {
  static constexpr std::string_view name = "locations";
};

namespace {

constexpr protocol::shape::Shape<3> kLocations{"locations", "where the three databases lie",
                                               {{{"state", "text", "the state database's path"},
                                                 {"catalog", "text", "the catalog database's path"},
                                                 {"details", "text", "the details database's path"}}}};
constexpr protocol::shape::Shape<3> kAwardCodes{
    "award-codes",
    "the award codes of a solved puzzle",
    {{{"solved", "integer", "solved: 0"},
      {"no-hints", "integer", "solved without hints: 1"},
      {"expert", "integer", "solved without hints within the expert time: 2"}}}};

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
  r.record(kLocations);
  r.bind("db-path.new", db_path::make).doc("the database locations from the environment");
  r.bind("db-path.state", db_path::state, "locations").doc("the state path of a locations record");
  r.bind("db-path.catalog", db_path::catalog, "locations").doc("the catalog path of a locations record");
  r.bind("db-path.details", db_path::details, "locations").doc("the details path of a locations record");
  r.bind("db-path.set-aside-state", db_path::set_aside_state, "locations")
      .doc("moves a damaged state file (and its journal) aside and answers its new path, or null without one");
}

void register_db_ops(Registry& r) {
  r.bind("db.new", db::open, "path").doc("opens or creates the database at a path")
      .blames("database path contains a NUL byte", "path");
  r.add("db.step", statement<std::optional<db::Row>>(db::step, db::step))
      .doc("the first row of a statement, or null; one record argument binds by name, others by position")
      .takes({{"db", "handle:database"}, {"sql", "text"}, {"args", "any", ArgFlag::rest}})
      .returns("list<any>?")
      .blames("too many arguments", "args")
      .blames("cannot bind", "args");
  r.add("db.steps", statement<db::Rows>(db::steps, db::steps))
      .doc("every row of a statement")
      .takes({{"db", "handle:database"}, {"sql", "text"}, {"args", "any", ArgFlag::rest}})
      .returns("list<list<any>>")
      .blames("too many arguments", "args")
      .blames("cannot bind", "args");
  // Adapter, an operation that needs the session: it closes its own handle.
  r.add("db.free", [](Args& a) -> Value {
    auto database = a.handle<db::Database>(0, "db");
    std::optional<bool> freed = db::free(*database);
    a.session().close(a.at(0), a.prefix("db"), "db");
    return freed ? Value(*freed) : Value();
  })
      .doc("closes the database and its handle; true, or null when it was closed already")
      .takes({{"db", "handle:database"}})
      .returns("boolean?");
  // Adapter, a check out of argument order: the schema name is checked
  // before the table name.
  r.add("db.dump", [](Args& a) -> Value {
    auto database = a.handle<db::Database>(0, "db");
    std::optional<std::string> name = a.optional_text(2, "db-name");
    std::optional<std::string_view> schema;
    if (name) schema = *name;
    return db::dump(*database, a.text(1, "table-name"), schema);
  })
      .doc("a text listing of a table, or null when it cannot be read")
      .takes({{"db", "handle:database"}, {"table-name", "text"}, {"db-name", "text", ArgFlag::optional}})
      .returns("text?");
  r.bind("db.pristine", [](const db::Database& db) { return db.pristine(); }, "db")
      .doc("true until the first statement has run");
}

void register_db_sql_ops(Registry& r) {
  r.record(kAwardCodes);
  r.bind("db-sql.new", db_sql::open, "db*").doc("the query layer over a database; the first sets the database up");
  r.bind("db-sql.award", [] {
     return protocol::shape::fill(kAwardCodes, db_sql::award::solved, db_sql::award::no_hints, db_sql::award::expert);
   })
      .doc("the award codes")
      .returns("award-codes");
  r.bind("db-sql.settings-get", db_sql::settings_get, "db-sql", "key").doc("a stored setting, or null");
  r.bind("db-sql.settings-set", db_sql::settings_set, "db-sql", "key", "value")
      .doc("stores a setting; null or left out removes it");
}

}  // namespace qz::host
