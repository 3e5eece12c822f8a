// Environment readings, made afresh at every call.

#include "qz/env.h"

#include <cstdlib>
#include <string>

namespace qz::env {

std::optional<std::string> get(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

bool has(const char* name) { return std::getenv(name) != nullptr; }

std::string app() { return get("QZ_APP").value_or(""); }

std::optional<std::string> app_variant() { return get("QZ_APP_VARIANT"); }

std::string app_tag() {
  std::string tag = app();
  if (auto variant = app_variant()) tag += "-" + *variant;
  return tag;
}

std::optional<std::string> locale() { return get("QZ_LOCALE"); }

bool is_android() { return has("ANDROID_ROOT"); }

std::string store() {
  if (auto s = get("QZ_STORE")) return *s;
  return is_android() ? "google" : "apple";
}

std::optional<std::string> app_version() { return get("QZ_APP_VERSION"); }

double review_threshold() {
  auto text = get("QZ_REVIEW_THRESHOLD");
  if (!text || text->empty()) return 10;
  const char* begin = text->c_str();
  char* end = nullptr;
  double d = std::strtod(begin, &end);
  // The whole text must be the number (blanks around it allowed).
  while (end != nullptr && (*end == ' ' || *end == '\t')) ++end;
  if (end == begin || *end != '\0' || d != d) return 10;
  return d;
}

}  // namespace qz::env
