// Percent-encoding of text put into a URI.
//
// Letters, digits and "-._~" stay as they are (and "/" when the caller keeps
// path separators); every other byte becomes "%" and two capital hex digits.
// The result names exactly the text it came from, whatever the text holds.

#ifndef QZ_COMMON_PERCENT_ENCODE_H_
#define QZ_COMMON_PERCENT_ENCODE_H_

#include <string>
#include <string_view>

namespace qz::detail {

enum class Slash { encode, keep };

std::string percent_encode(std::string_view text, Slash slash = Slash::encode);

}  // namespace qz::detail

#endif  // QZ_COMMON_PERCENT_ENCODE_H_
