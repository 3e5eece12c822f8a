// schema_type: the types of the protocol schema, and their notation.
//
// A Type says what a host may send or receives: a scalar (null, boolean,
// integer, real, number, text, any), a list, a tuple (several values answered
// as one array), a map with integer keys, a record (named, or of no fixed
// shape), an effect, an update record, an item, or a handle of a kind. Any
// type may also allow null.
//
// The record tables and the operations' annotations write types in a short
// notation, which parse_type() reads and notation() writes back:
//
//   integer   text?   list<effect>   map<list<any>>   tuple<text?, text, integer>
//   record    text-record   handle   handle:atrium model   item?
//
// A bare name that is none of the words above names a record; a trailing
// "?" allows null. to_json() gives the schema document's form,
// {"kind": "list", "of": {...}, "nullable": true}.

#ifndef QZ_HOST_SCHEMA_TYPE_H_
#define QZ_HOST_SCHEMA_TYPE_H_

#include <string>
#include <string_view>
#include <vector>

#include "host/json.h"

namespace qz::host {

struct Type {
  enum class Kind { null, boolean, integer, real, number, text, any, list, tuple, map, record, effect, update, item,
                    handle };

  Kind kind = Kind::any;
  std::string name;      // record: the record's name (empty: no fixed shape); handle: its kind
  std::vector<Type> of;  // list, map: the element; tuple: the members
  bool nullable = false;

  static Type of_kind(Kind k) { return Type{k, {}, {}, false}; }
  static Type list_of(Type element) { return Type{Kind::list, {}, {std::move(element)}, false}; }
  static Type record(std::string name = {}) { return Type{Kind::record, std::move(name), {}, false}; }
  static Type handle(std::string kind = {}) { return Type{Kind::handle, std::move(kind), {}, false}; }
  Type or_null() const {
    Type t = *this;
    t.nullable = true;
    return t;
  }

  bool operator==(const Type&) const = default;
};

// The type a notation writes; throws qz::Error (code internal) naming the
// notation when it is malformed, since notations are the code's own.
Type parse_type(std::string_view notation);
std::string notation(const Type& type);

// The kind's name in the schema: "null", "boolean", ..., "handle".
std::string_view kind_name(Type::Kind kind);

Json to_json(const Type& type);
// The type of a schema's JSON form; throws qz::Error (code internal) for a
// form that names no type.
Type type_from_json(const Json& json);

}  // namespace qz::host

#endif  // QZ_HOST_SCHEMA_TYPE_H_
