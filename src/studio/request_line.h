// Turning the body of a POST /call into the one line that `qz host` reads.
//
// `qz host` reads one request per line, so a body that spans lines (pretty
// printed JSON) must become one line without changing what it says: a line
// break outside a string is white space and becomes a blank; a line break
// inside a string is not valid JSON, and such a body answers as every body
// that is not JSON does. Nothing else of the body is touched, so the core
// sees exactly the numbers, escapes and bytes the client sent.

#ifndef QZ_STUDIO_REQUEST_LINE_H_
#define QZ_STUDIO_REQUEST_LINE_H_

#include <string>
#include <string_view>

namespace qz::studio {

// The body as one request line. A body that cannot be one line of valid
// JSON answers the empty line, which the session answers with its own
// "request is not valid JSON" error.
std::string request_line(std::string_view body);

}  // namespace qz::studio

#endif  // QZ_STUDIO_REQUEST_LINE_H_
