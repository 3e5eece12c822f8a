// Request: one request line of the host boundary, taken apart.
//
// A request is {"id": ANY, "call": "MODULE.OPERATION", "args": [ARG, ...]};
// `id` is optional and echoed back as given, `args` may be left out or null
// when there are none. parse_request() checks the line's form only: whether
// the operation exists and its arguments fit is the registry's business.

#ifndef QZ_HOST_REQUEST_H_
#define QZ_HOST_REQUEST_H_

#include <string>
#include <string_view>

#include "host/json.h"
#include "qz/value.h"

namespace qz::host {

struct Request {
  std::string operation;
  List args;
};

// The request's operation and arguments. A line that is no request at all
// raises qz::Error with the code bad-request: "request is not valid JSON"
// (a NUL byte included), "request nests deeper than 128 levels", "request
// is not a JSON object", "request has no call", "OP: args is not a list",
// "integer out of range: N" (an argument that fits no 64-bit integer).
// `id` is set as soon as the line shows one, so that the error response can
// echo it; it stays null before.
Request parse_request(std::string_view request_json, Json& id);

}  // namespace qz::host

#endif  // QZ_HOST_REQUEST_H_
