// errors: every error code a host can meet, as `qz schema` and the guide
// describe it.
//
// An error answer is {"id": ..., "error": TEXT, "code": CODE, ...}: the
// core's text exactly as raised, its code, and the extra fields that the
// error carries (the argument at fault and its value, SQLite's result code
// and the file concerned, a detail a host can act on). Hosts branch on the
// code, never on the text.
//
// For each code the table says what it means, what a host does about it,
// which extra fields it may carry and the texts that raise it, written with
// their variable parts in capitals ("tab too large: N"). The texts are the
// ones the core raises; error_texts_test.cc checks the table against the
// raise sites of the source tree.

#ifndef QZ_HOST_ERRORS_H_
#define QZ_HOST_ERRORS_H_

#include <span>
#include <string_view>

#include "qz/error.h"
#include "screens/protocol_shape.h"

namespace qz::host {

struct ErrorDoc {
  ErrorCode code;
  std::string_view doc;
  std::string_view host;    // what a host does about it
  std::string_view fields;  // the extra fields it may carry, separated by blanks
  std::span<const std::string_view> texts;
};

// Every code, in the order of ErrorCode.
std::span<const ErrorDoc> error_docs();

// The extra fields an error may carry, each optional.
extern const protocol::shape::Shape<5> kErrorFields;

}  // namespace qz::host

#endif  // QZ_HOST_ERRORS_H_
