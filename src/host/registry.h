// Registry: the dispatch table of the host boundary.
//
// Every operation that hosts can reach is registered here under the system's
// own name, "MODULE.OPERATION" written exactly ("db-sql.settings-get",
// "scaffold.puzzle-exists?", "dorv-board.index->row-column"). Each module's
// operations are added by one register_*_ops function in its ops_*.cc file;
// register_all_ops (modules.cc) calls them all.
//
// Most operations are registered with Registry::bind from the C++ function's
// signature, one line each (host/binder.h tells how). The rest are adapters:
// an Operation receives its arguments as Args, whose accessors raise the
// boundary's errors for missing or malformed arguments, and returns an
// Answer: one Value (absent for "returns nothing", a List for several
// results), or the rows of an iterator. The accessors' errors have the code
// bad-argument and name the argument in their fields.

#ifndef QZ_HOST_REGISTRY_H_
#define QZ_HOST_REGISTRY_H_

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/session.h"
#include "qz/db.h"
#include "qz/error.h"
#include "qz/value.h"

namespace qz::host {

class Args {
 public:
  Args(Session& session, std::string_view operation, const List& values)
      : session_(session), operation_(operation), values_(values) {}

  Session& session() const { return session_; }
  std::string_view operation() const { return operation_; }
  size_t size() const { return values_.size(); }

  // The argument at position i, absent when not given.
  const Value& at(size_t i) const;
  // The arguments from position i on (empty when there are none).
  std::span<const Value> rest(size_t i) const;

  // The argument at position i; an absent one raises
  // "OPERATION: missing argument NAME".
  const Value& required(size_t i, std::string_view name) const;
  // Typed forms of required(): a value of another kind raises
  // "OPERATION: argument NAME must be KIND, got KIND".
  int64_t integer(size_t i, std::string_view name) const;
  double number(size_t i, std::string_view name) const;
  const std::string& text(size_t i, std::string_view name) const;
  bool boolean(size_t i, std::string_view name) const;
  const List& list(size_t i, std::string_view name) const;
  const Record& record(size_t i, std::string_view name) const;
  // Optional typed forms: absent gives nullopt, another kind raises.
  std::optional<int64_t> optional_integer(size_t i, std::string_view name) const;
  std::optional<std::string> optional_text(size_t i, std::string_view name) const;

  // The object behind the handle at position i.
  template <typename T>
  std::shared_ptr<T> handle(size_t i, std::string_view name) const {
    return session_.get<T>(required(i, name), prefix(name), name);
  }

  // "OPERATION: argument NAME", the prefix of argument errors.
  std::string prefix(std::string_view name) const;
  // Gives an error raised over one argument the fields that name it: its
  // "argument" name and its "value" as sent (as_sent(), session.h).
  static void blame(Error& e, std::string_view name, const Value& value);

 private:
  [[noreturn]] void wrong_kind(std::string_view name, std::string_view wanted, const Value& got) const;

  Session& session_;
  std::string_view operation_;
  const List& values_;
};

// What an operation answers: one value, or the rows of a statement not read
// yet (db.steps, the library lists). The session writes rows into the
// response text one at a time as it reads them, so a long list never exists
// as values; in-process callers get them as a list of row lists.
class Answer {
 public:
  // Implicit, so that an operation returns a Value or db::Rows as it is.
  Answer(Value value) : value_(std::move(value)) {}
  Answer(db::Rows rows) : rows_(std::move(rows)) {}

  // The rows still to be read, or nullptr for a plain value.
  db::Rows* rows() { return rows_ ? &*rows_ : nullptr; }
  // The value, rows read into a list of row lists first.
  Value take_value();

 private:
  Value value_;
  std::optional<db::Rows> rows_;
};

using Operation = std::function<Answer(Args&)>;

class Registry {
 public:
  // Adds an operation; a name registered twice is a programming error.
  void add(std::string name, Operation operation);
  // Adds `function` as operation `name`, its arguments read by its
  // parameter types under `arg_names` (defined in host/binder.h, which
  // tells how).
  template <typename F, typename... Names>
  void bind(std::string name, F function, Names... arg_names);
  const Operation* find(std::string_view name) const;
  // Every registered name, in order.
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Operation, std::less<>> operations_;
};

// The one registry with every module's operations.
const Registry& registry();

// One per module family; each lives in its ops_*.cc.
void register_db_path_ops(Registry& r);
void register_db_ops(Registry& r);
void register_db_sql_ops(Registry& r);
void register_db_sql_query_ops(Registry& r);
void register_scaffold_ops(Registry& r);
void register_screen_ops(Registry& r);
void register_atrium_ops(Registry& r);
void register_atrium_moves_ops(Registry& r);
void register_board_ops(Registry& r);
void register_assets_ops(Registry& r);
void register_manifest_ops(Registry& r);
void register_session_ops(Registry& r);

}  // namespace qz::host

#endif  // QZ_HOST_REGISTRY_H_
