/*
 * Walks the body once, tracking whether it is inside a string and just after a backslash, so that
 * only line feeds outside strings become blanks.
 */
#include "studio/request_line.h"

namespace qz::studio {

std::string request_line(std::string_view body) {
  std::string line(body);
  bool in_string = false;
  bool escaped = false;
  for (char& c : line) {
    if (in_string) {
      if (c == '\n' || c == '\r') return "";  // a raw line break: not JSON
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '\n') {
      c = ' ';
    }
  }
  return line;
}

}  // namespace qz::studio
