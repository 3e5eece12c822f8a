// Value: the one type of data that crosses from the core to a host.
//
// A Value is absent, a boolean, a 64-bit integer, a real, a UTF-8 text, a
// list of values, or a record of named fields in insertion order. Records
// never store an absent field: setting a field to absent removes it, so a
// record's size is the number of fields that have a value.
//
// Values are plain data with value semantics: copying one copies the whole
// tree. Accessors of the wrong kind throw qz::Error with a message that names
// the kind found ("expected integer, got text"), never crash.

#ifndef QZ_VALUE_H_
#define QZ_VALUE_H_

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace qz {

class Value;
using List = std::vector<Value>;

// Record: named fields in the order in which they were first set.
class Record {
 public:
  Record() = default;
  // Builds a record from name/value pairs; absent values are skipped.
  Record(std::initializer_list<std::pair<std::string_view, Value>> fields);

  // Sets a field; an absent value removes the field. A field that exists
  // keeps its position.
  Record& set(std::string_view name, Value value);
  void erase(std::string_view name);

  // The field's value, or nullptr when the record lacks it.
  const Value* find(std::string_view name) const;
  Value* find(std::string_view name);
  bool has(std::string_view name) const { return find(name) != nullptr; }
  // The field's value, or absent.
  Value get(std::string_view name) const;

  size_t size() const { return names_.size(); }
  bool empty() const { return names_.empty(); }
  const std::string& name_at(size_t i) const { return names_[i]; }
  const Value& value_at(size_t i) const;

  bool operator==(const Record& other) const;

 private:
  std::vector<std::string> names_;
  std::vector<Value> values_;
};

class Value {
 public:
  enum class Kind { absent, boolean, integer, real, text, list, record };

  Value() = default;
  Value(std::nullopt_t) {}
  Value(bool b) : v_(b) {}
  template <typename T,
            std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                 !std::is_same_v<T, char>,
                             int> = 0>
  Value(T i) : v_(static_cast<int64_t>(i)) {}
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(List l) : v_(std::move(l)) {}
  Value(Record r) : v_(std::move(r)) {}
  template <typename T>
  Value(std::optional<T> o) {
    if (o) *this = Value(std::move(*o));
  }

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool is_absent() const { return kind() == Kind::absent; }
  bool is_bool() const { return kind() == Kind::boolean; }
  bool is_int() const { return kind() == Kind::integer; }
  bool is_real() const { return kind() == Kind::real; }
  bool is_number() const { return is_int() || is_real(); }
  bool is_text() const { return kind() == Kind::text; }
  bool is_list() const { return kind() == Kind::list; }
  bool is_record() const { return kind() == Kind::record; }
  explicit operator bool() const = delete;

  // Typed access; throws qz::Error when the kind differs.
  bool as_bool() const;
  int64_t as_int() const;
  double as_real() const;  // an integer converts
  const std::string& as_text() const;
  const List& as_list() const;
  List& as_list();
  const Record& as_record() const;
  Record& as_record();

  // The host's reading of a flag: absent and false are false, anything else
  // true.
  bool truthy() const { return !is_absent() && !(is_bool() && !as_bool()); }

  bool operator==(const Value& other) const { return v_ == other.v_; }

  // "absent", "boolean", "number", "text", "list", "record".
  std::string_view kind_name() const;
  // "integer" or "floating point" for numbers, else kind_name().
  std::string_view number_kind_name() const;

  // A short rendering for error messages: texts as they are, integers in
  // decimal, reals in shortest round-trip form, others as compact JSON.
  std::string to_display() const;

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, List, Record> v_;
};

// Writes to_display(): lets streams and test failure messages show values.
std::ostream& operator<<(std::ostream& out, const Value& value);

// Walks a key path: each text key selects a record field, each integer key
// selects a list element counted from 1. Any step that finds nothing (a
// missing field, a position out of range, a key of the wrong kind for the
// value it meets) gives absent. No keys give the value itself.
Value key_path(const Value& value, std::span<const Value> keys);

}  // namespace qz

#endif  // QZ_VALUE_H_
