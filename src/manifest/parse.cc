// Parsing a manifest text into its entries.
//
// The text is split at every "\n"; empty lines are skipped. Each other line
// is checked by these rules, in this order, and the first that fails throws:
//
//   1. the line has a space, text before it (the hash) and text after it
//      (the file)                                   "malformed line: LINE"
//   2. the hash is exactly 32 hexadecimal digits    "hash too short: HASH",
//                                                   "hash too long: HASH",
//                                                   "invalid hash: HASH"
//   3. the file stays inside the library directory  "unsafe file: FILE"
//   4. the file sorts strictly after the one above  "incorrectly sorted file:
//                                                    FILE"
//
// The file is everything after the first space, unchanged: further spaces
// and a carriage return before the line feed belong to it. Files compare
// byte by byte as unsigned values, which is how std::string_view compares.

#include <algorithm>

#include "qz/error.h"
#include "qz/manifest.h"

namespace qz::manifest {
namespace {

constexpr size_t kHashLength = 32;

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

void check_hash(std::string_view hash) {
  if (hash.size() < kHashLength) throw Error("hash too short: " + std::string(hash));
  if (hash.size() > kHashLength) throw Error("hash too long: " + std::string(hash));
  if (!std::all_of(hash.begin(), hash.end(), is_hex_digit))
    throw Error("invalid hash: " + std::string(hash));
}

// The host copies and removes files by these names inside the library
// directory; an absolute path or a ".." segment would reach outside it.
bool is_unsafe(std::string_view file) {
  if (file.front() == '/') return true;
  size_t start = 0;
  while (start <= file.size()) {
    size_t end = std::min(file.find('/', start), file.size());
    if (file.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

Entry parse_line(std::string_view line) {
  size_t space = line.find(' ');
  if (space == std::string_view::npos || space == 0 || space + 1 == line.size())
    throw Error("malformed line: " + std::string(line));
  std::string_view hash = line.substr(0, space);
  std::string_view file = line.substr(space + 1);
  check_hash(hash);
  if (is_unsafe(file)) throw Error("unsafe file: " + std::string(file));
  return Entry{std::string(hash), std::string(file)};
}

}  // namespace

std::vector<Entry> parse(std::string_view text) {
  std::vector<Entry> entries;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    Entry entry = parse_line(line);
    if (!entries.empty() && std::string_view(entries.back().file) >= std::string_view(entry.file))
      throw Error("incorrectly sorted file: " + entry.file);
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace qz::manifest
