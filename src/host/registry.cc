// Argument checks and the dispatch table.

#include "host/registry.h"

#include "qz/error.h"

namespace qz::host {
namespace {
const Value kAbsent;
}

const Value& Args::at(size_t i) const { return i < values_.size() ? values_[i] : kAbsent; }

std::span<const Value> Args::rest(size_t i) const {
  if (i >= values_.size()) return {};
  return std::span<const Value>(values_).subspan(i);
}

std::string Args::prefix(std::string_view name) const {
  return std::string(operation_) + ": argument " + std::string(name);
}

void Args::blame(Error& e, std::string_view name, const Value& value) {
  e.with("argument", std::string(name)).with("value", as_sent(value));
}

void Args::wrong_kind(std::string_view name, std::string_view wanted, const Value& got) const {
  Error e(ErrorCode::kBadArgument, prefix(name) + " must be " + std::string(wanted) + ", got " +
                                       std::string(got.is_number() ? got.number_kind_name() : got.kind_name()));
  blame(e, name, got);
  throw e;
}

const Value& Args::required(size_t i, std::string_view name) const {
  const Value& v = at(i);
  if (v.is_absent()) {
    throw Error(ErrorCode::kBadArgument, std::string(operation_) + ": missing argument " + std::string(name))
        .with("argument", std::string(name));
  }
  return v;
}

int64_t Args::integer(size_t i, std::string_view name) const {
  const Value& v = required(i, name);
  if (!v.is_int()) wrong_kind(name, "integer", v);
  return v.as_int();
}

double Args::number(size_t i, std::string_view name) const {
  const Value& v = required(i, name);
  if (!v.is_number()) wrong_kind(name, "number", v);
  return v.as_real();
}

const std::string& Args::text(size_t i, std::string_view name) const {
  const Value& v = required(i, name);
  if (!v.is_text()) wrong_kind(name, "text", v);
  return v.as_text();
}

bool Args::boolean(size_t i, std::string_view name) const {
  const Value& v = required(i, name);
  if (!v.is_bool()) wrong_kind(name, "boolean", v);
  return v.as_bool();
}

const List& Args::list(size_t i, std::string_view name) const {
  const Value& v = required(i, name);
  if (!v.is_list()) wrong_kind(name, "list", v);
  return v.as_list();
}

const Record& Args::record(size_t i, std::string_view name) const {
  const Value& v = required(i, name);
  if (!v.is_record()) wrong_kind(name, "record", v);
  return v.as_record();
}

std::optional<int64_t> Args::optional_integer(size_t i, std::string_view name) const {
  if (at(i).is_absent()) return std::nullopt;
  return integer(i, name);
}

std::optional<std::string> Args::optional_text(size_t i, std::string_view name) const {
  if (at(i).is_absent()) return std::nullopt;
  return text(i, name);
}

Value Answer::take_value() {
  if (!rows_) return std::move(value_);
  List rows;
  while (auto row = rows_->next()) rows.emplace_back(std::move(*row));
  rows_.reset();
  return rows;
}

void Registry::add(std::string name, Operation operation) {
  auto [it, inserted] = operations_.emplace(std::move(name), std::move(operation));
  if (!inserted) throw Error(ErrorCode::kInternal, "operation registered twice: " + it->first);
}

const Operation* Registry::find(std::string_view name) const {
  auto it = operations_.find(name);
  return it == operations_.end() ? nullptr : &it->second;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, op] : operations_) out.push_back(name);
  return out;
}

}  // namespace qz::host
