// The JSON form of values, as the host boundary writes and reads them.
//
// Absent is null (and an absent record field is left out), integers are
// numbers without fraction or exponent, reals always carry a fraction or an
// exponent so that their kind survives a round trip, records are objects with
// their fields in order.

#ifndef QZ_HOST_JSON_H_
#define QZ_HOST_JSON_H_

#include <nlohmann/json.hpp>

#include "qz/value.h"

namespace qz::host {

// Keeps object keys in insertion order, as records keep their fields.
using Json = nlohmann::ordered_json;

Json to_json(const Value& value);
// Throws qz::Error for a number that fits no 64-bit integer and is not real.
Value from_json(const Json& json);

}  // namespace qz::host

#endif  // QZ_HOST_JSON_H_
