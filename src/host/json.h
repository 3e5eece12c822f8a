// The JSON form of values, as the host boundary writes and reads them.
//
// Absent is null (and an absent record field is left out), integers are
// numbers without fraction or exponent, reals always carry a fraction or an
// exponent so that their kind survives a round trip, records are objects with
// their fields in order.

#ifndef QZ_HOST_JSON_H_
#define QZ_HOST_JSON_H_

#include <nlohmann/json.hpp>

#include <string_view>

#include "qz/value.h"

namespace qz::host {

// Keeps object keys in insertion order, as records keep their fields.
using Json = nlohmann::ordered_json;

// The deepest nesting of arrays and objects that a request may have. The
// JSON library and from_json() recurse once per level, so deeper input
// could run a host thread's stack out; a phone's worker thread may have
// no more than 512 KB.
inline constexpr size_t kMaxNesting = 128;

// True when the JSON text nests arrays and objects deeper than `limit`.
// Reads the text once, without recursion and without parsing it; brackets
// inside strings do not count. Meant to run before the text is parsed.
bool nested_deeper_than(std::string_view text, size_t limit);

Json to_json(const Value& value);
// Appends the JSON text of `value` to `out`: exactly the text of
// to_json(value) dumped compactly with invalid UTF-8 replaced (dump_text),
// written without building the JSON tree.
void write_json(const Value& value, std::string& out);
// The compact text of a JSON value; invalid UTF-8 in a text is replaced
// rather than thrown.
std::string dump_text(const Json& json);
// Throws qz::Error (code bad-request) for a number that fits no 64-bit
// integer and is not real.
Value from_json(const Json& json);

}  // namespace qz::host

#endif  // QZ_HOST_JSON_H_
