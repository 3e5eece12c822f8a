// Value and Record: storage, typed access and key paths.

#include "qz/value.h"

#include <charconv>
#include <cstddef>
#include <cmath>
#include <ostream>

#include "qz/error.h"

namespace qz {
namespace {

// Throws an Error made from a message alone, which has the bad-argument code. It never returns, so
// the accessors can go straight on to std::get after their check.
[[noreturn]] void wrong_kind(std::string_view wanted, const Value& got) {
  throw Error("expected " + std::string(wanted) + ", got " + std::string(got.kind_name()));
}

std::string real_to_text(double d) {
  // NaN and the infinities are answered first, so a NaN reads "nan" whatever its sign.
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
  char buf[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same double,
  // such as "3.5" or "1e+300". That is far below 64 characters, so the result's error code need
  // not be checked.
  auto res = std::to_chars(buf, buf + sizeof buf, d);
  std::string text(buf, res.ptr);
  // A whole real keeps a fraction, so that 3.0 never reads as the integer 3.
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

// Goes through set(), so an absent value is dropped and a repeated name keeps its first place with
// its last value.
Record::Record(std::initializer_list<std::pair<std::string_view, Value>> fields) {
  for (const auto& [name, value] : fields) set(name, value);
}

// Keeps names_ and values_ in step: index i in one belongs to index i in the other. Setting an
// absent value removes the field, a known name keeps its place, and a new one goes to the end. The
// search is linear.
Record& Record::set(std::string_view name, Value value) {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) {
      if (value.is_absent()) {
        names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(i));
        values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        values_[i] = std::move(value);
      }
      return *this;
    }
  }
  if (!value.is_absent()) {
    names_.emplace_back(name);
    values_.push_back(std::move(value));
  }
  return *this;
}

void Record::erase(std::string_view name) { set(name, Value()); }

// The pointer leads into the record's own storage, so it must not be used after a field is added
// or removed.
const Value* Record::find(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return &values_[i];
  return nullptr;
}

Value* Record::find(std::string_view name) {
  return const_cast<Value*>(static_cast<const Record*>(this)->find(name));
}

// Returns a copy. Absent can only mean that the field is missing, since set() never stores an
// absent value.
Value Record::get(std::string_view name) const {
  const Value* v = find(name);
  return v ? *v : Value();
}

// Does not check the index: the caller must keep i below size().
const Value& Record::value_at(size_t i) const { return values_[i]; }

// Order matters: the same fields set in another order make a different record.
bool Record::operator==(const Record& other) const {
  return names_ == other.names_ && values_ == other.values_;
}

bool Value::as_bool() const {
  if (!is_bool()) wrong_kind("boolean", *this);
  return std::get<bool>(v_);
}

// Does not convert: a real throws even when it is whole, such as 3.0.
int64_t Value::as_int() const {
  if (!is_int()) wrong_kind("integer", *this);
  return std::get<int64_t>(v_);
}

// Integers are accepted and widened, so beyond 2^53 the result may be rounded.
double Value::as_real() const {
  if (is_int()) return static_cast<double>(std::get<int64_t>(v_));
  if (!is_real()) wrong_kind("number", *this);
  return std::get<double>(v_);
}

const std::string& Value::as_text() const {
  if (!is_text()) wrong_kind("text", *this);
  return std::get<std::string>(v_);
}

const List& Value::as_list() const {
  if (!is_list()) wrong_kind("list", *this);
  return std::get<List>(v_);
}

List& Value::as_list() {
  if (!is_list()) wrong_kind("list", *this);
  return std::get<List>(v_);
}

const Record& Value::as_record() const {
  if (!is_record()) wrong_kind("record", *this);
  return std::get<Record>(v_);
}

Record& Value::as_record() {
  if (!is_record()) wrong_kind("record", *this);
  return std::get<Record>(v_);
}

// Integers and reals are both "number" here; number_kind_name() tells them apart for messages
// where the difference matters.
std::string_view Value::kind_name() const {
  switch (kind()) {
    case Kind::absent: return "absent";
    case Kind::boolean: return "boolean";
    case Kind::integer:
    case Kind::real: return "number";
    case Kind::text: return "text";
    case Kind::list: return "list";
    case Kind::record: return "record";
  }
  return "absent";
}

std::string_view Value::number_kind_name() const {
  if (is_int()) return "integer";
  if (is_real()) return "floating point";
  return kind_name();
}

// Text for people, not JSON: text is not quoted, so the integer 1 and the text "1" look the same.
// Lists and records call this again for their elements.
std::string Value::to_display() const {
  switch (kind()) {
    case Kind::absent: return "nil";
    case Kind::boolean: return as_bool() ? "true" : "false";
    case Kind::integer: return std::to_string(as_int());
    case Kind::real: return real_to_text(as_real());
    case Kind::text: return as_text();
    case Kind::list: {
      std::string out = "[";
      for (const Value& v : as_list()) out += (out.size() > 1 ? ", " : "") + v.to_display();
      return out + "]";
    }
    case Kind::record: {
      std::string out = "{";
      const Record& r = as_record();
      for (size_t i = 0; i < r.size(); ++i)
        out += (i ? ", " : "") + r.name_at(i) + ": " + r.value_at(i).to_display();
      return out + "}";
    }
  }
  return {};
}

std::ostream& operator<<(std::ostream& out, const Value& value) { return out << value.to_display(); }

// Walks by pointer and copies only the value it ends on. With no keys that is the whole value.
Value key_path(const Value& value, std::span<const Value> keys) {
  const Value* at = &value;
  for (const Value& key : keys) {
    if (at->is_record() && key.is_text()) {
      at = at->as_record().find(key.as_text());
    } else if (at->is_list() && key.is_int()) {
      const List& list = at->as_list();
      int64_t pos = key.as_int();
      // Positions count from 1: in a list of two, 1 and 2 give indexes 0 and 1, while 0 and 3 give
      // nothing.
      at = (pos >= 1 && pos <= static_cast<int64_t>(list.size())) ? &list[static_cast<size_t>(pos - 1)] : nullptr;
    } else {
      at = nullptr;
    }
    // Stops at the first step that leads nowhere, before the next one would follow the null
    // pointer.
    if (at == nullptr) return Value();
  }
  return *at;
}

}  // namespace qz
