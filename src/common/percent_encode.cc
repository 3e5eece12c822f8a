// Percent-encoding.

#include "common/percent_encode.h"

namespace qz::detail {
namespace {

// The ranges are spelled out so that the answer does not depend on the locale, as isalnum() would.
bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string percent_encode(std::string_view text, Slash slash) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char byte : text) {
    // A plain char may be signed, and a byte above 127 would then give a negative index into kHex.
    // As unsigned, 0xC3 gives "%C3".
    auto c = static_cast<unsigned char>(byte);
    if (is_unreserved(c) || (slash == Slash::keep && c == '/')) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace qz::detail
