// Error: the one exception type that the core raises.
//
// Its message is the system's own text, exactly as hosts see it ("puzzle not
// set", "tab too large: 5", a database failure with SQLite's message and
// code). Nothing inside the core catches it on a caller's behalf.
//
// Besides the text, an error has a code that says what kind of failure it
// is, so that a host can branch on it without reading the words, and a
// record of extra fields that travel with it to the host (the SQLite result
// code, the file concerned, the argument at fault):
//
//   throw Error(ErrorCode::kNotFound, "puzzle not in catalog: 7");
//   throw Error(ErrorCode::kStorage, message).with("sqlite", 8).with("path", path);
//
// An error made from a message alone has the code kBadArgument, the kind of
// most checks in the core (a tab, an index, a value of the wrong form).

#ifndef QZ_ERROR_H_
#define QZ_ERROR_H_

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "qz/value.h"

namespace qz {

enum class ErrorCode {
  kBadRequest,        // not JSON, nested too deep, no call, args not a list
  kUnknownOperation,  // no such module or operation
  kBadArgument,       // missing, of the wrong kind, out of range, not a handle of its kind
  kNotOpen,           // a released or never-opened handle, a closed database
  kNotFound,          // a puzzle that the catalog lacks
  kBadState,          // an operation that the model's state does not allow
  kStorage,           // SQLite or the file system failed
  kInternal,          // out of memory, no session
};

// The code's name on the wire: "bad-request", "unknown-operation", ...
std::string_view error_code_name(ErrorCode code);

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : Error(ErrorCode::kBadArgument, message) {}
  Error(ErrorCode code, const std::string& message)
      : std::runtime_error(message), state_(std::make_shared<State>(State{code, message, {}})) {}

  // The whole message. what() ends at the first NUL byte, and a message
  // that quotes outside input ("unknown operation: ...") may hold one.
  const std::string& message() const { return state_->message; }
  ErrorCode code() const { return state_->code; }
  // Extra fields for the host, in the order they were added: "sqlite",
  // "path", "argument", "value", "detail". Never holds "error" or "code".
  const Record& fields() const { return state_->fields; }

  // Adds (or replaces) one extra field; an absent value removes it.
  Error&& with(std::string_view name, Value value) &&;
  Error& with(std::string_view name, Value value) &;
  // The same error with another code.
  Error&& recoded(ErrorCode code) &&;
  // The same error, code and fields, with another message (one that hides
  // what the first must not show).
  Error&& reworded(std::string message) &&;

 private:
  struct State {
    ErrorCode code;
    std::string message;
    Record fields;
  };
  void detach();  // gives this error its own copy of the shared state

  std::shared_ptr<State> state_;  // shared, so copies cannot throw
};

}  // namespace qz

#endif  // QZ_ERROR_H_
