// The demo's side of the host boundary: one session of the C ABI, spoken in
// JSON text exactly as a native host speaks it.
//
// Every request goes out as a JSON line and every answer comes back as one;
// the demo never reaches the core any other way. An error answer that the
// road does not ask for ends the road: call() throws RoadError with the
// operation and the core's message, so a change in the core's answers shows
// up as a failed demo rather than as a misleading drawing.

#ifndef QZ_TOOLS_DEMO_HOST_H_
#define QZ_TOOLS_DEMO_HOST_H_

#include <ostream>
#include <stdexcept>
#include <string>

#include "demo_json.h"
#include "qz/qz.h"

namespace qz::demo {

// The road met something it did not expect: an error answer, or a record
// without a field the screen needs.
struct RoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Host {
 public:
  // `raw`, when not null, receives each request ("> ") and answer ("< ").
  explicit Host(std::ostream* raw);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Calls MODULE.OPERATION with the arguments and answers the result; an
  // error answer throws RoadError.
  Json call(const std::string& operation, Json args = Json::array());

  // Calls an operation that the road expects to fail and answers the
  // core's message; an ok answer throws RoadError.
  std::string call_expecting_error(const std::string& operation, Json args);

  // Carries out a "callback" effect on `model`, as every host does:
  // MODULE.FUNCTION with the model first and then the effect's arguments.
  void callback(const std::string& module, const Json& model, const Json& effect);

 private:
  Json send(const std::string& operation, Json args);

  qz_session* session_;
  std::ostream* raw_;
  int next_id_ = 1;
};

// The field of a record that the road needs; throws RoadError naming it
// when the record lacks it.
const Json& field(const Json& record, const char* name);

// A text field, or "" when it is absent.
std::string text_of(const Json& record, const char* name);

}  // namespace qz::demo

#endif  // QZ_TOOLS_DEMO_HOST_H_
