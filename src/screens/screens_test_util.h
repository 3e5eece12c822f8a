// Helpers shared by the tests of the screen models: a record as the host
// reads it (compact JSON), a session's answer to one request line without
// its echoed id; and error_of, the text of the error that an action raises.
//
// Header-only; include it from GoogleTest tests only.

#ifndef QZ_SCREENS_SCREENS_TEST_UTIL_H_
#define QZ_SCREENS_SCREENS_TEST_UTIL_H_

#include <string>
#include <string_view>

#include "common/testing/error_of.h"
#include "host/json.h"
#include "host/session.h"
#include "qz/value.h"

namespace qz::testing {

inline std::string json(const Value& v) { return host::to_json(v).dump(); }

inline std::string answer(host::Session& s, std::string_view request) {
  host::Json response = host::Json::parse(s.call(request));
  response.erase("id");
  return response.dump();
}

}  // namespace qz::testing

#endif  // QZ_SCREENS_SCREENS_TEST_UTIL_H_
