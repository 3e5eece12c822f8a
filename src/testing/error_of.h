// Test support: the qz::Error that a call raises, or its message.

#ifndef QZ_TESTING_ERROR_OF_H_
#define QZ_TESTING_ERROR_OF_H_

#include <functional>
#include <optional>
#include <string>

#include "qz/error.h"

namespace qz::testing {

// The message of the qz::Error that `f` raises, or "no error".
inline std::string error_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

// The qz::Error that `f` raises (its code and fields too), or nothing.
inline std::optional<Error> caught(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e;
  }
  return std::nullopt;
}

}  // namespace qz::testing

#endif  // QZ_TESTING_ERROR_OF_H_
