// Error: the one exception type that the core raises.
//
// Its message is the system's own text, exactly as hosts see it ("puzzle not
// set", "tab too large: 5", a database failure with SQLite's message and
// code). Nothing inside the core catches it on a caller's behalf.

#ifndef QZ_ERROR_H_
#define QZ_ERROR_H_

#include <memory>
#include <stdexcept>
#include <string>

namespace qz {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message)
      : std::runtime_error(message), message_(std::make_shared<const std::string>(message)) {}

  // The whole message. what() ends at the first NUL byte, and a message
  // that quotes outside input ("unknown operation: ...") may hold one.
  const std::string& message() const { return *message_; }

 private:
  std::shared_ptr<const std::string> message_;  // shared, so copies cannot throw
};

}  // namespace qz

#endif  // QZ_ERROR_H_
