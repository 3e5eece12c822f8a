// Registry: the dispatch table of the host boundary, and what it tells of
// each operation.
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
//
// Registering answers a Description, on which the registration line goes on
// to say what `qz schema` tells hosts (host/schema.h): a few words of doc,
// a narrower type where the binder sees only a Value, whether a "callback"
// effect may name the operation, which effect kinds it queues, and which
// argument its own errors blame:
//
//   r.bind("atrium.select-tab", given<&select_tab>, "model", "tab")
//       .doc("makes a tab the selected one").callback()
//       .queues({"show-tab", "scroll-to-section"});
//
// A bound operation's arguments and result come from its signature; an
// adapter says them with takes() and returns(). Records that the results
// hold and that no screen model builds are described with record() beside
// the registrations that answer them.

#ifndef QZ_HOST_REGISTRY_H_
#define QZ_HOST_REGISTRY_H_

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/schema_type.h"
#include "host/session.h"
#include "qz/db.h"
#include "qz/error.h"
#include "qz/value.h"
#include "screens/protocol_shape.h"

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

// One argument as the schema describes it: `optional` ones may be null or
// left out, a `rest` one stands for the arguments from its position on.
struct ArgInfo {
  std::string name;
  Type type;
  bool optional = false;
  bool rest = false;
};

enum class ArgFlag { required, optional, rest };

// An argument as an adapter declares it: its name and type notation.
struct ArgDecl {
  std::string_view name;
  std::string_view type;
  ArgFlag flag = ArgFlag::required;
};

// An operation made by the binder, with the arguments and the result that
// its signature gives.
struct Bound {
  Operation operation;
  std::vector<ArgInfo> arguments;
  Type result;

  operator Operation() const { return operation; }  // NOLINT: a Bound serves where an Operation does
};

// What the schema says of one operation.
class Description {
 public:
  // A few words on what it does ("the oldest queued effect, or null").
  Description& doc(std::string_view text);
  // The result's type, for an adapter, or narrower than the signature's
  // (a Value that is always a section record: "section").
  Description& returns(std::string_view type);
  // A bound argument's type, narrower than its parameter's (a tab taken as
  // the value sent, but sent as an integer). Raises for a name that is no
  // argument.
  Description& arg(std::string_view name, std::string_view type);
  // An adapter's arguments, in order.
  Description& takes(std::initializer_list<ArgDecl> arguments);
  // A "callback" effect may name it.
  Description& callback();
  // The effect kinds it may queue on its model's queue.
  Description& queues(std::initializer_list<std::string_view> kinds);
  // The argument at fault in the operation's own errors: an error of code
  // bad-argument or not-found that names no argument and whose text starts
  // with `prefix` gets `argument`'s name and value (Args::blame). For
  // checks made inside the C++ function, past the binder's readers.
  Description& blames(std::string_view prefix, std::string_view argument);
  // Gives `e` the argument that the table above names for its text; `args`
  // are the request's arguments.
  void blame(Error& e, const List& args) const;

  const std::string& doc_text() const { return doc_; }
  bool has_argument(std::string_view name) const;
  // Absent for an adapter that has not said them.
  const std::optional<std::vector<ArgInfo>>& arguments() const { return arguments_; }
  const std::optional<Type>& result() const { return result_; }
  bool is_callback() const { return callback_; }
  const std::vector<std::string>& queued() const { return queues_; }

 private:
  friend class Registry;
  static constexpr size_t kNoArgument = static_cast<size_t>(-1);
  // The position of the argument named `name`, or kNoArgument.
  size_t argument_index(std::string_view name) const;

  std::string name_;
  std::string doc_;
  std::optional<std::vector<ArgInfo>> arguments_;
  std::optional<Type> result_;
  bool callback_ = false;
  std::vector<std::string> queues_;
  std::vector<std::pair<std::string, std::string>> blames_;  // text prefix, argument
};

class Registry {
 public:
  // Adds an operation; a name registered twice is a programming error.
  Description& add(std::string name, Operation operation);
  Description& add(std::string name, Bound bound);
  // Adds `function` as operation `name`, its arguments read by its
  // parameter types under `arg_names` (defined in host/binder.h, which
  // tells how).
  template <typename F, typename... Names>
  Description& bind(std::string name, F function, Names... arg_names);
  const Operation* find(std::string_view name) const;
  const Description* describe(std::string_view name) const;
  Description* describe(std::string_view name);
  // Every registered name, in order.
  std::vector<std::string> names() const;
  // Every registered name, in the order of registration.
  const std::vector<std::string>& registration_order() const { return order_; }

  // Describes a record kind that results hold (the locations record, a
  // band). The shape has static storage.
  void record(protocol::shape::ShapeRef shape);
  const std::vector<protocol::shape::ShapeRef>& records() const { return records_; }

 private:
  struct Entry {
    Operation operation;
    Description description;
  };
  std::map<std::string, Entry, std::less<>> operations_;
  std::vector<std::string> order_;
  std::vector<protocol::shape::ShapeRef> records_;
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
// The atrium model's own argument checks, blamed on their arguments; after
// both atrium families.
void register_atrium_checks(Registry& r);
void register_board_ops(Registry& r);
void register_assets_ops(Registry& r);
void register_manifest_ops(Registry& r);
void register_session_ops(Registry& r);

}  // namespace qz::host

#endif  // QZ_HOST_REGISTRY_H_
