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
//
// A library manifest has some 100,000 lines and a diff parses two of them,
// so the checks read the bytes eight at a time, in 64-bit words (SWAR), and
// nothing is allocated but the vector of entries, which view into the text.

#include <bit>
#include <cstdint>
#include <cstring>

#include "manifest/entries.h"
#include "qz/error.h"
#include "qz/manifest.h"

namespace qz::manifest {
namespace detail {
namespace {

constexpr size_t kHashLength = 32;
constexpr uint64_t kOnes = 0x0101010101010101;
constexpr uint64_t kHighs = 0x8080808080808080;

uint64_t load(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;  // byte i of the text in bits 8i to 8i + 7
}

// The high bit of each byte of `word` (all below 0x80) that is at least `at`.
uint64_t at_least(uint64_t word, unsigned char at) { return (word + kOnes * (0x80 - at)) & kHighs; }

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Eight hexadecimal digits: every byte ASCII and within '0'-'9' or, with
// the lower-case bit set, within 'a'-'f'.
bool hex_word(uint64_t w) {
  if (w & kHighs) return false;
  uint64_t digits = at_least(w, '0') & ~at_least(w, '9' + 1);
  uint64_t folded = w | (kOnes * 0x20);
  uint64_t letters = at_least(folded, 'a') & ~at_least(folded, 'f' + 1);
  return (digits | letters) == kHighs;
}

bool is_hex(std::string_view hash) {
  size_t i = 0;
  for (; i + 8 <= hash.size(); i += 8)
    if (!hex_word(load(hash.data() + i))) return false;
  for (; i < hash.size(); ++i)
    if (!is_hex_digit(hash[i])) return false;
  return true;
}

void check_hash(std::string_view hash) {
  if (hash.size() < kHashLength) throw Error("hash too short: " + std::string(hash));
  if (hash.size() > kHashLength) throw Error("hash too long: " + std::string(hash));
  if (!is_hex(hash)) throw Error("invalid hash: " + std::string(hash));
}

// A control character (U+0000 to U+001F, U+007F) in a file name: a NUL cuts
// the path short when the host hands it to the system, and a carriage return
// left by CRLF line endings names a file that was never shipped.
bool is_control(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7f;
}

// Whether a word holds a byte below 0x20 or equal to 0x7f, by the word test
// for "some byte below n" (exact for n up to 0x80; bytes from 0x80 up, as in
// UTF-8, never count) and the one for "some byte zero" after xor with 0x7f.
bool control_word(uint64_t w) {
  uint64_t below = (w - kOnes * 0x20) & ~w & kHighs;
  uint64_t del = w ^ (kOnes * 0x7f);
  uint64_t deletes = (del - kOnes) & ~del & kHighs;
  return (below | deletes) != 0;
}

bool has_control(std::string_view file) {
  size_t i = 0;
  for (; i + 8 <= file.size(); i += 8)
    if (control_word(load(file.data() + i))) return true;
  for (; i < file.size(); ++i)
    if (is_control(file[i])) return true;
  return false;
}

// A ".." segment: two dots with a slash or an end on each side.
bool has_parent_segment(std::string_view file) {
  for (size_t at = file.find(".."); at != std::string_view::npos; at = file.find("..", at + 1)) {
    bool starts = at == 0 || file[at - 1] == '/';
    bool ends = at + 2 == file.size() || file[at + 2] == '/';
    if (starts && ends) return true;
  }
  return false;
}

// The host copies and removes files by these names inside the library
// directory; an absolute path or a ".." segment would reach outside it, and
// a control character makes the name mean another path than it shows.
bool is_unsafe(std::string_view file) {
  return file.front() == '/' || has_control(file) || has_parent_segment(file);
}

// The file as an error message shows it: control characters written as
// "\r", "\t" or "\xNN", so that a NUL does not cut the message short and a
// carriage return is seen.
std::string shown(std::string_view file) {
  std::string out;
  for (char c : file) {
    unsigned char u = static_cast<unsigned char>(c);
    if (!is_control(c)) {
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

}  // namespace

Entry parse_line(std::string_view line) {
  // Nearly every line has its first space right after 32 hexadecimal digits
  // (which hold no space); any other line takes the general way.
  size_t space = kHashLength;
  if (line.size() <= kHashLength + 1 || line[kHashLength] != ' ' || !is_hex(line.substr(0, kHashLength))) {
    space = line.find(' ');
    if (space == std::string_view::npos || space == 0 || space + 1 == line.size())
      throw Error("malformed line: " + std::string(line));
    check_hash(line.substr(0, space));
  }
  std::string_view file = line.substr(space + 1);
  if (is_unsafe(file)) throw Error("unsafe file: " + shown(file));
  return Entry{line.substr(0, space), file};
}

void check_order(std::string_view previous, std::string_view file) {
  if (previous >= file) throw Error("incorrectly sorted file: " + std::string(file));
}

}  // namespace detail

std::vector<Entry> parse(std::string_view text) {
  // Every entry takes at least 35 bytes (hash, space, one byte of file, line
  // feed), so this is room enough; pages never written are never mapped.
  std::vector<Entry> entries;
  entries.reserve(text.size() / (detail::kHashLength + 3) + 1);
  detail::TextEntries source(text);
  for (Entry e; source.next(e);) entries.push_back(e);
  return entries;
}

}  // namespace qz::manifest
