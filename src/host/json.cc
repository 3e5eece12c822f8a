// Value <-> JSON.

#include "host/json.h"

#include <charconv>
#include <cmath>

#include "qz/error.h"

namespace qz::host {

// Carries Value trees to JSON and back. Outward there are two routes: to_json() builds a library
// tree, while write_json() appends text straight to the caller's string and hands reals and
// unusual texts to dump_text(), so both routes agree. Inward, from_json() rebuilds a Value from a
// parsed tree. Both directions recurse once per nesting level, so the depth scan here works on raw
// text with just a counter and a string flag.
bool nested_deeper_than(std::string_view text, size_t limit) {
  size_t depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;  // the escaped character cannot end the string
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // A depth equal to the limit passes: with limit 2, "[[]]" is accepted and the third bracket
      // of "[[[" returns true.
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The guard above keeps a stray closer from wrapping the unsigned depth. Bracket kinds are
      // not matched against each other; malformed text is left to the parser.
      --depth;
    }
  }
  return false;
}

Json to_json(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::absent: return nullptr;
    case Value::Kind::boolean: return value.as_bool();
    case Value::Kind::integer: return value.as_int();
    case Value::Kind::real: {
      double d = value.as_real();
      // JSON has no NaN or infinity; they cross as null.
      if (!std::isfinite(d)) return nullptr;
      return d;
    }
    case Value::Kind::text: return value.as_text();
    case Value::Kind::list: {
      Json out = Json::array();
      for (const Value& v : value.as_list()) out.push_back(to_json(v));
      return out;
    }
    case Value::Kind::record: {
      Json out = Json::object();
      const Record& r = value.as_record();
      for (size_t i = 0; i < r.size(); ++i) out[r.name_at(i)] = to_json(r.value_at(i));
      return out;
    }
  }
  return nullptr;
}

std::string dump_text(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

namespace {

// A text that the JSON text holds as it is: printable ASCII without '"' and
// '\\'. Any other text (escapes, UTF-8 to check) goes through the library.
bool is_plain(const std::string& text) {
  // Bytes from 0x80 up fail either way: they are negative where char is signed and above 0x7e
  // where it is not.
  for (char c : text)
    if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
  return true;
}

void write_text(const std::string& text, std::string& out) {
  if (!is_plain(text)) {
    out += dump_text(Json(text));
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

}  // namespace

void write_json(const Value& value, std::string& out) {
  switch (value.kind()) {
    case Value::Kind::absent: out += "null"; return;
    case Value::Kind::boolean: out += value.as_bool() ? "true" : "false"; return;
    case Value::Kind::integer: {
      // The longest int64_t, -9223372036854775808, takes 20 characters, so to_chars cannot run out
      // of room.
      char digits[24];
      auto end = std::to_chars(digits, digits + sizeof digits, value.as_int()).ptr;
      out.append(digits, end);
      return;
    }
    // Going through to_json() turns NaN and infinity into null; 2.0 is written "2.0", not "2".
    case Value::Kind::real: out += dump_text(to_json(value)); return;
    case Value::Kind::text: write_text(value.as_text(), out); return;
    case Value::Kind::list: {
      out += '[';
      const List& list = value.as_list();
      for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += ',';
        write_json(list[i], out);
      }
      out += ']';
      return;
    }
    case Value::Kind::record: {
      out += '{';
      const Record& r = value.as_record();
      for (size_t i = 0; i < r.size(); ++i) {
        if (i > 0) out += ',';
        write_text(r.name_at(i), out);
        out += ':';
        write_json(r.value_at(i), out);
      }
      out += '}';
      return;
    }
  }
}

Value from_json(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null: return Value();
    case Json::value_t::boolean: return Value(json.get<bool>());
    case Json::value_t::number_integer: return Value(json.get<int64_t>());
    case Json::value_t::number_unsigned: {
      uint64_t u = json.get<uint64_t>();
      // The parser stores non-negative integers as unsigned, so even 7 arrives here. Checked
      // before the cast: 9223372036854775807 passes, 9223372036854775808 throws.
      if (u > static_cast<uint64_t>(INT64_MAX))
        throw Error(ErrorCode::kBadRequest, "integer out of range: " + json.dump());
      return Value(static_cast<int64_t>(u));
    }
    case Json::value_t::number_float: return Value(json.get<double>());
    case Json::value_t::string: return Value(json.get<std::string>());
    case Json::value_t::array: {
      List out;
      out.reserve(json.size());
      for (const Json& j : json) out.push_back(from_json(j));
      return Value(std::move(out));
    }
    case Json::value_t::object: {
      Record r;
      for (const auto& [key, j] : json.items()) r.set(key, from_json(j));
      return Value(std::move(r));
    }
    default: throw Error(ErrorCode::kInternal, "unsupported JSON value: " + json.dump());
  }
}

}  // namespace qz::host
