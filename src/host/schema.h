// schema: the protocol described by the code, as one JSON document.
//
// protocol_schema() builds the document that `qz schema` prints and that
// docs/protocol.json keeps: every registered operation with its arguments,
// result, doc, whether a "callback" effect may name it and which effects it
// queues; every record, effect and update kind with its fields; every
// callback; every error code with its fields and texts; and the problems
// session.check reports. It is made from the registry's descriptions
// (host/registry.h), the record shapes (screens/protocol_shapes.h and the
// records the ops files describe) and the error table (host/errors.h),
// never written by hand.
//
// The document's form:
//
//   {"protocol": 1, "version": "0.1.0",
//    "operations": [{"call", "module", "name", "doc", "arguments", "result", "callback", "queues"}, ...],
//    "records": {NAME: {"doc", "fields"}}, "effects": {KIND: {"doc", "fields", "queued-by", "carried-by"}},
//    "updates": {KIND: {"doc", "fields"}}, "callbacks": [CALL, ...],
//    "errors": [{"code", "doc", "host", "fields", "texts"}], "problems": [{"code", "doc"}]}
//
// A FIELD is {"name", "type", "optional", "doc"}, with "value" for the fixed
// "kind" of a kinded record; a TYPE is host/schema_type.h's JSON form.
// Operations come in the order of registration, records, effects and
// updates in the order of their tables, so the text is the same from run to
// run.

#ifndef QZ_HOST_SCHEMA_H_
#define QZ_HOST_SCHEMA_H_

#include <string>

#include "host/json.h"

namespace qz::host {

// The version of the document's own form.
inline constexpr int kProtocolSchemaVersion = 1;

Json protocol_schema();
// The document as `qz schema` prints it: indented by two, a newline at the
// end.
std::string protocol_schema_text();

}  // namespace qz::host

#endif  // QZ_HOST_SCHEMA_H_
