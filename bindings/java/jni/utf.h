// Text between Java's UTF-16 strings and the core's UTF-8.
//
// JNI's own string functions speak modified UTF-8 (a character beyond the
// Basic Multilingual Plane as two three-byte surrogates, NUL as two bytes),
// which the core would take for garbled text. These convert by the standard:
// a surrogate pair becomes one four-byte character, and what has no form in
// the other encoding is replaced as Java's own StandardCharsets.UTF_8 would
// replace it: a lone surrogate becomes "?", and a malformed UTF-8 sequence
// U+FFFD.

#ifndef QZ_BINDINGS_JAVA_JNI_UTF_H_
#define QZ_BINDINGS_JAVA_JNI_UTF_H_

#include <string>
#include <string_view>

namespace qz::jni {

std::string utf16_to_utf8(std::u16string_view text);
std::u16string utf8_to_utf16(std::string_view text);

}  // namespace qz::jni

#endif  // QZ_BINDINGS_JAVA_JNI_UTF_H_
