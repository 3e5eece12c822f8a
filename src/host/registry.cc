// Argument checks and the dispatch table.

#include "host/registry.h"

#include <algorithm>

#include "qz/error.h"

namespace qz::host {
namespace {
// Stands in for an argument that was not sent. It has static lifetime because Args::at returns it
// by reference.
const Value kAbsent;
}

// Any index is allowed: with two arguments, at(5) gives kAbsent, so callers test is_absent instead
// of the size.
const Value& Args::at(size_t i) const { return i < values_.size() ? values_[i] : kAbsent; }

// The check matters because subspan past the end is undefined. With five arguments rest(2) views
// the last three; with two it is empty. The span points into values_ and must not outlive this
// object.
std::span<const Value> Args::rest(size_t i) const {
  if (i >= values_.size()) return {};
  return std::span<const Value>(values_).subspan(i);
}

// For example "gameplay.set-puzzle: argument puzzle-id".
std::string Args::prefix(std::string_view name) const {
  return std::string(operation_) + ": argument " + std::string(name);
}

// Changes the caller's error in place. The "argument" field doubles as a mark: Description::blame
// leaves an error alone once it is there.
void Args::blame(Error& e, std::string_view name, const Value& value) {
  e.with("argument", std::string(name)).with("value", as_sent(value));
}

// Does not return. The typed readers below rely on that, as they convert the value right after
// calling it.
void Args::wrong_kind(std::string_view name, std::string_view wanted, const Value& got) const {
  // A number is named by its number kind, so that a real sent for an integer is not reported
  // merely as a number.
  Error e(ErrorCode::kBadArgument, prefix(name) + " must be " + std::string(wanted) + ", got " +
                                       std::string(got.is_number() ? got.number_kind_name() : got.kind_name()));
  blame(e, name, got);
  throw e;
}

// The error carries the argument's name but no "value" field, since nothing usable was sent.
const Value& Args::required(size_t i, std::string_view name) const {
  const Value& v = at(i);
  if (v.is_absent()) {
    throw Error(ErrorCode::kBadArgument, std::string(operation_) + ": missing argument " + std::string(name))
        .with("argument", std::string(name));
  }
  return v;
}

int64_t Args::integer(size_t i, std::string_view name) const {
  const Value& v = required(i, name);
  if (!v.is_int()) wrong_kind(name, "integer", v);
  return v.as_int();
}

// Integers are accepted too; as a double, one beyond 2^53 may lose its last digits.
double Args::number(size_t i, std::string_view name) const {
  const Value& v = required(i, name);
  if (!v.is_number()) wrong_kind(name, "number", v);
  return v.as_real();
}

// Refers to the stored argument without copying, so the result is valid only as long as that
// argument.
const std::string& Args::text(size_t i, std::string_view name) const {
  const Value& v = required(i, name);
  if (!v.is_text()) wrong_kind(name, "text", v);
  return v.as_text();
}

bool Args::boolean(size_t i, std::string_view name) const {
  const Value& v = required(i, name);
  if (!v.is_bool()) wrong_kind(name, "boolean", v);
  return v.as_bool();
}

const List& Args::list(size_t i, std::string_view name) const {
  const Value& v = required(i, name);
  if (!v.is_list()) wrong_kind(name, "list", v);
  return v.as_list();
}

const Record& Args::record(size_t i, std::string_view name) const {
  const Value& v = required(i, name);
  if (!v.is_record()) wrong_kind(name, "record", v);
  return v.as_record();
}

// Absence alone gives nullopt; a value of the wrong kind still throws, as for a required argument.
std::optional<int64_t> Args::optional_integer(size_t i, std::string_view name) const {
  if (at(i).is_absent()) return std::nullopt;
  return integer(i, name);
}

// Returns a copy, so a string_view made from the result needs that result kept in a variable, as
// db.dump does.
std::optional<std::string> Args::optional_text(size_t i, std::string_view name) const {
  if (at(i).is_absent()) return std::nullopt;
  return text(i, name);
}

// To be called once: it moves the plain value out, or reads the rows to their end into one list
// held in memory.
Value Answer::take_value() {
  if (!rows_) return std::move(value_);
  List rows;
  while (auto row = rows_->next()) rows.emplace_back(std::move(*row));
  rows_.reset();
  return rows;
}

Description& Description::doc(std::string_view text) {
  doc_ = text;
  return *this;
}

Description& Description::returns(std::string_view type) {
  result_ = parse_type(type);
  return *this;
}

// Changes the type alone; the argument's optional and rest flags stay as they were.
Description& Description::arg(std::string_view name, std::string_view type) {
  size_t i = argument_index(name);
  if (i == kNoArgument) throw Error(ErrorCode::kInternal, name_ + " has no argument " + std::string(name));
  (*arguments_)[i].type = parse_type(type);
  return *this;
}

// Replaces the whole argument list. For an operation added as a bare function there is no list
// before this call, so arg and blames must come after it or they throw.
Description& Description::takes(std::initializer_list<ArgDecl> arguments) {
  std::vector<ArgInfo> out;
  for (const ArgDecl& d : arguments)
    out.push_back({std::string(d.name), parse_type(d.type), d.flag == ArgFlag::optional, d.flag == ArgFlag::rest});
  arguments_ = std::move(out);
  return *this;
}

Description& Description::callback() {
  callback_ = true;
  return *this;
}

// A second call replaces the kinds of the first instead of adding to them.
Description& Description::queues(std::initializer_list<std::string_view> kinds) {
  queues_.assign(kinds.begin(), kinds.end());
  return *this;
}

// Gives kNoArgument both for an unknown name and while no arguments are declared.
size_t Description::argument_index(std::string_view name) const {
  if (arguments_)
    for (size_t i = 0; i < arguments_->size(); ++i)
      if ((*arguments_)[i].name == name) return i;
  return kNoArgument;
}

bool Description::has_argument(std::string_view name) const { return argument_index(name) != kNoArgument; }

// Checks the argument's name at registration, not when an error first occurs. Pairs are tried in
// the order added, so a longer prefix must precede a shorter one that it begins with.
Description& Description::blames(std::string_view prefix, std::string_view argument) {
  if (!has_argument(argument)) throw Error(ErrorCode::kInternal, name_ + " has no argument " + std::string(argument));
  blames_.emplace_back(prefix, argument);
  return *this;
}

void Description::blame(Error& e, const List& args) const {
  // Other codes are not put down to an argument, even if their message matches a prefix.
  if (e.code() != ErrorCode::kBadArgument && e.code() != ErrorCode::kNotFound) return;
  if (e.fields().has("argument")) return;
  for (const auto& [prefix, argument] : blames_) {
    // Compares the start of the message; one shorter than the prefix does not match.
    if (e.message().compare(0, prefix.size(), prefix) != 0) continue;
    // For db.step called with db, sql, 1 and 2, "args" is argument 2 and the value reported is the
    // list of 1 and 2. With fewer arguments than that, std::min holds the start at the end and the
    // list is empty.
    size_t i = argument_index(argument);
    if (i == kNoArgument) continue;
    // A rest argument stands for every argument from its place on.
    Value sent = (*arguments_)[i].rest
                     ? Value(List(args.begin() + static_cast<std::ptrdiff_t>(std::min(i, args.size())), args.end()))
                     : (i < args.size() ? args[i] : Value());
    Args::blame(e, argument, sent);
    return;
  }
}

// The returned description is what the chained doc, takes and returns calls fill in.
Description& Registry::add(std::string name, Operation operation) {
  auto [it, inserted] = operations_.emplace(std::move(name), Entry{std::move(operation), {}});
  // Uses the key in the table because name has been moved from by now.
  if (!inserted) throw Error(ErrorCode::kInternal, "operation registered twice: " + it->first);
  it->second.description.name_ = it->first;
  order_.push_back(it->first);
  return it->second.description;
}

// Starts from the arguments and result that the binding supplies; later arg and returns calls
// override them.
Description& Registry::add(std::string name, Bound bound) {
  Description& d = add(std::move(name), std::move(bound.operation));
  d.arguments_ = std::move(bound.arguments);
  d.result_ = std::move(bound.result);
  return d;
}

// An unknown name gives nullptr, which the caller has to test before calling through it.
const Operation* Registry::find(std::string_view name) const {
  auto it = operations_.find(name);
  return it == operations_.end() ? nullptr : &it->second.operation;
}

const Description* Registry::describe(std::string_view name) const {
  auto it = operations_.find(name);
  return it == operations_.end() ? nullptr : &it->second.description;
}

Description* Registry::describe(std::string_view name) {
  auto it = operations_.find(name);
  return it == operations_.end() ? nullptr : &it->second.description;
}

// Follows the order of operations_, not the order of registration, which order_ keeps.
std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, entry] : operations_) out.push_back(name);
  return out;
}

void Registry::record(protocol::shape::ShapeRef shape) { records_.push_back(shape); }

}  // namespace qz::host
