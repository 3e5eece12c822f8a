// protocol_shape: a record kind written down as data, and the builder that
// fills one.
//
//   inline constexpr Shape<1> kShowTab{"show-tab", "makes a tab the visible one",
//                                      {{{"tab", "integer", "the tab to show"}}}, Kinded::yes};
//   Record r = fill(kShowTab, tab);   // {"kind": "show-tab", "tab": 1}
//
// A Shape names a record kind, says in a few words what it is for and lists
// its fields in the order in which records of the kind hold them: each with
// its name, its type in the protocol's type notation (host/schema_type.h
// reads it: "integer", "text", "list<effect>", "text-record"), a few words
// and whether it may be absent. The same tables serve the builders, which
// take the field names from here and nowhere else, and `qz schema`, which
// describes every record to hosts; so the two cannot drift.
//
// fill() takes one value per field, in field order (a count that differs
// does not compile). A kinded shape's records start with "kind", the
// shape's own name. An absent value leaves its field out; so does an empty
// list given for an optional field. Required lists are kept when empty.
//
// Shapes are constant data with static storage: a ShapeRef views one
// without copying, for tables of shapes of different sizes.

#ifndef QZ_SCREENS_PROTOCOL_SHAPE_H_
#define QZ_SCREENS_PROTOCOL_SHAPE_H_

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

#include "qz/value.h"

namespace qz::protocol::shape {

struct Field {
  std::string_view name;
  std::string_view type;  // type notation
  std::string_view doc;
  bool optional = false;
};

inline constexpr bool kOptional = true;

// Whether the records of a shape carry their kind's name in a "kind" field.
enum class Kinded { no, yes };

template <size_t N>
struct Shape {
  std::string_view name;
  std::string_view doc;
  std::array<Field, N> fields;
  Kinded kinded = Kinded::no;
  // Effects: the record kinds whose `effects` (or a switch's) may hold one,
  // separated by blanks.
  std::string_view carried_by = {};
};

// A view of a shape of any size.
struct ShapeRef {
  std::string_view name;
  std::string_view doc;
  std::span<const Field> fields;
  Kinded kinded = Kinded::no;
  std::string_view carried_by = {};

  template <size_t N>
  constexpr ShapeRef(const Shape<N>& s)  // NOLINT: implicit, for tables
      : name(s.name), doc(s.doc), fields(s.fields), kinded(s.kinded), carried_by(s.carried_by) {}
};

namespace detail {
Record fill(const ShapeRef& shape, std::span<Value> values);
}  // namespace detail

// A record of the shape from one value per field, in field order.
template <size_t N, typename... Values>
Record fill(const Shape<N>& shape, Values&&... values) {
  static_assert(sizeof...(Values) == N, "give one value per field of the shape");
  std::array<Value, N> given{Value(std::forward<Values>(values))...};
  return detail::fill(shape, given);
}

}  // namespace qz::protocol::shape

#endif  // QZ_SCREENS_PROTOCOL_SHAPE_H_
