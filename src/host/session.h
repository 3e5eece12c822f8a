// Session: one host's conversation with the core.
//
// A session owns the objects that cross the boundary as handles
// ({"handle": N}): database objects, query-layer objects and screen models.
// Handle numbers count up from 1 and are never reused within a session, so a
// stale handle can never reach another object. Closing a handle (db.free,
// session.free) drops the session's reference; objects that others still
// hold (a model holds its database) stay alive until the last holder lets go.
//
// call() takes one JSON request and always answers one JSON response; no
// input makes it throw or abort.

#ifndef QZ_HOST_SESSION_H_
#define QZ_HOST_SESSION_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "qz/value.h"

namespace qz::host {

class Answer;

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Answers one request line with one response line (no newline).
  std::string call(std::string_view request_json);
  // The same on parsed values: returns the result or throws qz::Error.
  Value call_value(std::string_view operation, const List& args);

  // Registers an object and returns its handle value {"handle": N}. `kind`
  // names the object in error messages ("database", "gameplay model").
  template <typename T>
  Value open(std::shared_ptr<T> object, std::string kind) {
    return open_erased(std::shared_ptr<void>(object), std::type_index(typeid(T)), std::move(kind));
  }

  // The object behind a handle value, or a qz::Error that says why not:
  // not a handle, or of another kind (code bad-argument), not open (code
  // not-open). `what` prefixes the message ("db-sql.new: argument db*");
  // `argument`, when given, names the argument in the error's fields, with
  // the value as sent.
  template <typename T>
  std::shared_ptr<T> get(const Value& handle, std::string_view what, std::string_view argument = {}) {
    return std::static_pointer_cast<T>(get_erased(handle, std::type_index(typeid(T)), what, argument));
  }

  // Closes a handle; later uses answer errors. Closing twice is an error,
  // raised as get() raises it.
  void close(const Value& handle, std::string_view what, std::string_view argument = {});

  // The kind of the open handle that `value` is ({"handle": N}), or nullptr
  // when it is none: for bindings that give each kind a type of its own.
  const std::string* handle_kind(const Value& value) const;

  size_t open_handles() const { return handles_.size(); }

 private:
  struct Entry {
    std::shared_ptr<void> object;
    std::type_index type;
    std::string kind;
  };

  // The operation's answer, or a qz::Error for an unknown operation (code
  // unknown-operation).
  Answer answer(std::string_view operation, const List& args);
  Value open_erased(std::shared_ptr<void> object, std::type_index type, std::string kind);
  std::shared_ptr<void> get_erased(const Value& handle, std::type_index type, std::string_view what,
                                   std::string_view argument);
  Entry& entry(const Value& handle, std::string_view what, std::string_view argument);

  std::map<int64_t, Entry> handles_;
  int64_t next_handle_ = 1;
};

// An argument's value as an error's "value" field shows it: as sent, but a
// text longer than 200 characters (code points) cut to its first 200.
Value as_sent(const Value& value);

}  // namespace qz::host

#endif  // QZ_HOST_SESSION_H_
