// protocol_detail: the small helpers that the record builders share.
//
// Every builder starts its record from kind() when its kind has one, and
// passes each optional list through nonempty(), so that an optional list
// with nothing in it is left out of the record rather than sent as [].

#ifndef QZ_SCREENS_PROTOCOL_DETAIL_H_
#define QZ_SCREENS_PROTOCOL_DETAIL_H_

#include <string_view>
#include <utility>

#include "qz/value.h"

namespace qz::protocol::detail {

// A record holding only its "kind" field.
inline Record kind(std::string_view name) { return Record{{"kind", name}}; }

// An optional list: absent when empty, so the field is left out.
inline Value nonempty(List list) { return list.empty() ? Value() : Value(std::move(list)); }

}  // namespace qz::protocol::detail

#endif  // QZ_SCREENS_PROTOCOL_DETAIL_H_
