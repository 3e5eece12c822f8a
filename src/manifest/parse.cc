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
//      and holds no control character               (control characters
//                                                    shown as \r, \t, \xNN)
//   4. the file sorts strictly after the one above  "incorrectly sorted file:
//                                                    FILE"
//
// The file is everything after the first space, unchanged: further spaces
// belong to it, and so would a carriage return before the line feed, which
// rule 3 refuses (a CRLF text fails instead of naming files ending in "\r"). Files compare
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

// A control character (U+0000 to U+001F, U+007F) in a file name: a NUL cuts
// the path short when the host hands it to the system, and a carriage return
// left by CRLF line endings names a file that was never shipped.
bool has_control(std::string_view file) {
  return std::any_of(file.begin(), file.end(), [](char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
}

// The host copies and removes files by these names inside the library
// directory; an absolute path or a ".." segment would reach outside it, and
// a control character makes the name mean another path than it shows.
bool is_unsafe(std::string_view file) {
  if (file.front() == '/' || has_control(file)) return true;
  size_t start = 0;
  while (start <= file.size()) {
    size_t end = std::min(file.find('/', start), file.size());
    if (file.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

// The file as an error message shows it: control characters written as
// "\r", "\t" or "\xNN", so that a NUL does not cut the message short and a
// carriage return is seen.
std::string shown(std::string_view file) {
  std::string out;
  for (char c : file) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7f) {
      out += c;
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      const char digits[] = "0123456789abcdef";
      out += "\\x";
      out += digits[u >> 4];
      out += digits[u & 15];
    }
  }
  return out;
}

Entry parse_line(std::string_view line) {
  size_t space = line.find(' ');
  if (space == std::string_view::npos || space == 0 || space + 1 == line.size())
    throw Error("malformed line: " + std::string(line));
  std::string_view hash = line.substr(0, space);
  std::string_view file = line.substr(space + 1);
  check_hash(hash);
  if (is_unsafe(file)) throw Error("unsafe file: " + shown(file));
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
