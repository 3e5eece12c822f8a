// Filling a shape: the one place where a record kind's fields are set.

#include "screens/protocol_shape.h"

namespace qz::protocol::shape::detail {

Record fill(const ShapeRef& shape, std::span<Value> values) {
  Record out;
  if (shape.kinded == Kinded::yes) out.set("kind", shape.name);
  for (size_t i = 0; i < shape.fields.size(); ++i) {
    Value& v = values[i];
    // An optional list with nothing in it is left out, not sent as [].
    if (shape.fields[i].optional && v.is_list() && v.as_list().empty()) continue;
    out.set(shape.fields[i].name, std::move(v));
  }
  return out;
}

}  // namespace qz::protocol::shape::detail
