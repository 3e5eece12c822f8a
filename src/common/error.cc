// The error codes' wire names and the extra fields of an error.

#include "qz/error.h"

#include <array>
#include <utility>

namespace qz {

namespace {

constexpr std::array<std::string_view, 8> kCodeNames = {
    "bad-request", "unknown-operation", "bad-argument", "not-open",
    "not-found",   "bad-state",         "storage",      "internal",
};

}  // namespace

std::string_view error_code_name(ErrorCode code) { return kCodeNames[static_cast<size_t>(code)]; }

void Error::detach() {
  if (state_.use_count() > 1) state_ = std::make_shared<State>(*state_);
}

Error& Error::with(std::string_view name, Value value) & {
  detach();
  state_->fields.set(name, std::move(value));
  return *this;
}

Error&& Error::with(std::string_view name, Value value) && { return std::move(with(name, std::move(value))); }

Error&& Error::recoded(ErrorCode code) && {
  detach();
  state_->code = code;
  return std::move(*this);
}

Error&& Error::reworded(std::string message) && {
  // what() is the base's, fixed at construction: a new error carries the
  // new text and this one's code and fields.
  Error out(state_->code, message);
  out.state_->fields = state_->fields;
  *this = std::move(out);
  return std::move(*this);
}

}  // namespace qz
