// Helpers shared by the tests of the screen models: a record as the host
// reads it (compact JSON), a session's answer to one request line without
// its echoed id, and the text of the error that an action raises.
//
// Header-only; include it from GoogleTest tests only.

#ifndef QZ_SCREENS_SCREENS_TEST_UTIL_H_
#define QZ_SCREENS_SCREENS_TEST_UTIL_H_

#include <functional>
#include <string>
#include <string_view>

#include "host/json.h"
#include "host/session.h"
#include "qz/error.h"
#include "qz/value.h"

namespace qz::testing {

inline std::string json(const Value& v) { return host::to_json(v).dump(); }

inline std::string answer(host::Session& s, std::string_view request) {
  host::Json response = host::Json::parse(s.call(request));
  response.erase("id");
  return response.dump();
}

// The message of the qz::Error that `f` raises, or "no error".
inline std::string error_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace qz::testing

#endif  // QZ_SCREENS_SCREENS_TEST_UTIL_H_
