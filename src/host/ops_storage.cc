// Host operations of db-path, db and the query layer's setup and settings.

#include "host/registry.h"
#include "qz/db.h"
#include "qz/db_path.h"
#include "qz/db_sql.h"

namespace qz::host {
namespace {

Value row_value(const db::Row& row) { return Value(List(row.begin(), row.end())); }

List statement_arguments(const Args& a, size_t from) {
  std::span<const Value> rest = a.rest(from);
  return List(rest.begin(), rest.end());
}

}  // namespace

void register_db_path_ops(Registry& r) {
  r.add("db-path.new", [](Args&) -> Value { return db_path::to_record(db_path::make()); });
  r.add("db-path.state", [](Args& a) -> Value {
    return db_path::from_record(a.record(0, "locations")).state;
  });
  r.add("db-path.catalog", [](Args& a) -> Value {
    return db_path::from_record(a.record(0, "locations")).catalog;
  });
  r.add("db-path.details", [](Args& a) -> Value {
    return db_path::from_record(a.record(0, "locations")).details;
  });
}

void register_db_ops(Registry& r) {
  r.add("db.new", [](Args& a) -> Value { return a.session().open(db::open(a.text(0, "path")), "database"); });
  r.add("db.step", [](Args& a) -> Value {
    auto database = a.handle<db::Database>(0, "db");
    const std::string& sql = a.text(1, "sql");
    std::optional<db::Row> row;
    if (a.size() == 3 && a.at(2).is_record())
      row = db::step(*database, sql, a.at(2).as_record());
    else
      row = db::step(*database, sql, statement_arguments(a, 2));
    return row ? row_value(*row) : Value();
  });
  r.add("db.steps", [](Args& a) -> Value {
    auto database = a.handle<db::Database>(0, "db");
    const std::string& sql = a.text(1, "sql");
    db::Rows rows = a.size() == 3 && a.at(2).is_record() ? db::steps(*database, sql, a.at(2).as_record())
                                                          : db::steps(*database, sql, statement_arguments(a, 2));
    List out;
    while (auto row = rows.next()) out.push_back(row_value(*row));
    return out;
  });
  r.add("db.free", [](Args& a) -> Value {
    auto database = a.handle<db::Database>(0, "db");
    std::optional<bool> freed = db::free(*database);
    a.session().close(a.at(0), a.prefix("db"));
    return freed ? Value(*freed) : Value();
  });
  r.add("db.dump", [](Args& a) -> Value {
    auto database = a.handle<db::Database>(0, "db");
    std::optional<std::string> name = a.optional_text(2, "db-name");
    std::optional<std::string_view> schema;
    if (name) schema = *name;
    return db::dump(*database, a.text(1, "table-name"), schema);
  });
  r.add("db.pristine", [](Args& a) -> Value { return a.handle<db::Database>(0, "db")->pristine(); });
}

void register_db_sql_ops(Registry& r) {
  r.add("db-sql.new", [](Args& a) -> Value {
    auto database = a.handle<db::Database>(0, "db*");
    return a.session().open(std::make_shared<db_sql::DbSql>(db_sql::open(database)), "query layer");
  });
  r.add("db-sql.award", [](Args&) -> Value {
    return Record{{"solved", db_sql::award::solved},
                  {"no-hints", db_sql::award::no_hints},
                  {"expert", db_sql::award::expert}};
  });
  r.add("db-sql.settings-get", [](Args& a) -> Value {
    return db_sql::settings_get(*a.handle<db_sql::DbSql>(0, "db-sql"), a.text(1, "key"));
  });
  r.add("db-sql.settings-set", [](Args& a) -> Value {
    db_sql::settings_set(*a.handle<db_sql::DbSql>(0, "db-sql"), a.text(1, "key"), a.at(2));
    return Value();
  });
}

}  // namespace qz::host
