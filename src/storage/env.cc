// Environment readings, made afresh at every call.

#include "qz/env.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace qz::env {

std::optional<std::string> get(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

bool has(const char* name) { return std::getenv(name) != nullptr; }

std::optional<std::string> app_variant() { return get("QZ_APP_VARIANT"); }

std::string app_tag() {
  std::string tag = get("QZ_APP").value_or("");
  if (auto variant = app_variant()) tag += "-" + *variant;
  return tag;
}

std::optional<std::string> locale() { return get("QZ_LOCALE"); }

std::optional<std::string> app_version() { return get("QZ_APP_VERSION"); }

double review_threshold() {
  constexpr double kDefault = 10;
  auto text = get("QZ_REVIEW_THRESHOLD");
  if (!text) return kDefault;
  // A decimal number, blanks around it allowed: digits with an optional
  // sign, point and exponent. Hexadecimal, "inf" and "nan", which strtod
  // would also take, are not; from_chars does not follow the C locale.
  std::string_view t = *text;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  if (t.starts_with('+')) t.remove_prefix(1);
  if (t.empty() || t.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return kDefault;
  double d = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(d)) return kDefault;
  return d;
}

}  // namespace qz::env
