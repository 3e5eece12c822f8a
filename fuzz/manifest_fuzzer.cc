// Fuzzes the manifest parser and diff against a plain re-statement of the
// parse rules.
//
// Input: a shipped manifest text, then optionally a line "---" and a stored
// manifest text. Each text is parsed by manifest::parse() and by the
// reference below; the two must agree on the entries, or on the error text.
// When both parse, diff() must equal the reference diff (a map from file to
// hash), and a manifest object must survive its record form.
//
// A file name that is absolute, has a ".." segment or holds a control
// character (below 0x20, or DEL) is "unsafe file: "; where it holds a
// control character only that prefix is compared, since the parser shows
// those bytes escaped.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qz/error.h"
#include "qz/manifest.h"

namespace {

using qz::manifest::Entry;

struct Outcome {
  std::vector<Entry> entries;
  std::optional<std::string> error;
  bool control_refusal = false;  // the error is "unsafe file" for a control character
};

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool has_dotdot_segment(std::string_view file) {
  size_t start = 0;
  while (true) {
    size_t slash = file.find('/', start);
    std::string_view segment = file.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (segment == "..") return true;
    if (slash == std::string_view::npos) return false;
    start = slash + 1;
  }
}

bool has_control(std::string_view file) {
  for (unsigned char c : file)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

// The parse rules written out plainly. Entries view into `text`, as the
// parser's do.
Outcome reference_parse(std::string_view text) {
  Outcome out;
  auto fail = [&](std::string message) {
    out.error = std::move(message);
    return out;
  };
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    size_t space = line.find(' ');
    if (space == std::string_view::npos || space == 0 || space + 1 == line.size())
      return fail("malformed line: " + std::string(line));
    std::string_view hash = line.substr(0, space);
    std::string_view file = line.substr(space + 1);
    if (hash.size() < 32) return fail("hash too short: " + std::string(hash));
    if (hash.size() > 32) return fail("hash too long: " + std::string(hash));
    for (char c : hash)
      if (!is_hex(c)) return fail("invalid hash: " + std::string(hash));
    if (file[0] == '/' || has_dotdot_segment(file) || has_control(file)) {
      out.control_refusal = has_control(file);  // the message shows those bytes escaped
      return fail("unsafe file: " + std::string(out.control_refusal ? "" : file));
    }
    if (!out.entries.empty() && out.entries.back().file >= file)
      return fail("incorrectly sorted file: " + std::string(file));
    out.entries.push_back({hash, file});
  }
  return out;
}

Outcome actual_parse(std::string_view text) {
  Outcome out;
  try {
    out.entries = qz::manifest::parse(text);
  } catch (const qz::Error& e) {
    out.error = e.message();
  }
  return out;
}

bool same(const Outcome& reference, const Outcome& actual) {
  if (reference.error.has_value() != actual.error.has_value()) return false;
  if (!reference.error) return reference.entries == actual.entries;
  if (reference.control_refusal) return actual.error->rfind("unsafe file: ", 0) == 0;
  return *reference.error == *actual.error;
}

[[noreturn]] void finding(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s on: %.*s\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

Outcome check_parse(std::string_view text) {
  Outcome actual = actual_parse(text);
  if (!same(reference_parse(text), actual)) finding("parse disagrees with the rules", text);
  return actual;
}

void check_diff(const std::vector<Entry>& shipped, const std::vector<Entry>& stored) {
  std::map<std::string, std::string> old;
  for (const Entry& e : stored) old[std::string(e.file)] = std::string(e.hash);
  qz::manifest::Diff expected;
  for (const Entry& e : shipped) {
    auto it = old.find(std::string(e.file));
    if (it == old.end() || it->second != e.hash) expected.copy.emplace_back(e.file);
    if (it != old.end()) old.erase(it);
  }
  for (const auto& [file, hash] : old) expected.remove.push_back(file);
  if (qz::manifest::diff(shipped, stored) != expected) finding("diff disagrees", "");
}

void check_record(std::string_view text) {
  qz::manifest::Manifest m = qz::manifest::make(std::string(text));
  qz::manifest::Manifest back = qz::manifest::from_record(qz::manifest::to_record(m), "fuzzer");
  auto entries = [](const qz::manifest::Manifest& x) {
    return std::vector<Entry>(x.parsed_content().begin(), x.parsed_content().end());
  };
  if (back.content() != m.content() || entries(back) != entries(m)) finding("record round trip", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find("\n---\n");
  std::string_view shipped = input.substr(0, split);
  std::string_view stored = split == std::string_view::npos ? std::string_view() : input.substr(split + 5);

  Outcome a = check_parse(shipped);
  Outcome b = check_parse(stored);
  if (!a.error) check_record(shipped);
  if (!a.error && !b.error) {
    check_diff(a.entries, b.entries);
    check_diff(b.entries, a.entries);
  }
  return 0;
}
