// The pending-effects queue and lazily computed records.

#include "qz/protocol.h"

namespace qz::protocol {

Value EffectQueue::dequeue() {
  if (effects_.empty()) return Value();
  // Moved out first, because pop_front destroys the slot it came from.
  Value oldest = std::move(effects_.front());
  effects_.pop_front();
  return oldest;
}

// Adding a name again swaps the computation but keeps the field's first position, so the order of
// fields stays stable.
LazyRecord& LazyRecord::add(std::string name, Compute compute) {
  for (auto& field : fields_) {
    if (field.first == name) {
      field.second = std::move(compute);
      return *this;
    }
  }
  fields_.emplace_back(std::move(name), std::move(compute));
  return *this;
}

Value LazyRecord::read(std::span<const Value> keys) const {
  if (keys.empty()) {
    Record all;
    for (const auto& [name, compute] : fields_) all.set(name, compute());
    return all;
  }
  if (!keys.front().is_text()) return Value();
  // Only the matching field is computed; the remaining keys are followed inside its value.
  for (const auto& [name, compute] : fields_)
    if (name == keys.front().as_text()) return key_path(compute(), keys.subspan(1));
  return Value();
}

}  // namespace qz::protocol
