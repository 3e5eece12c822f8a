// The quotation as the player writes it into the grid.
//
// Bracketed asides are not part of the grid unless the puzzle says so: each
// balanced pair of parentheses goes with everything between them, nested
// pairs included, while a bracket without a partner stays as it is. White
// space runs then shrink to one blank (the ends are not trimmed) and the
// letters a to z become capitals; every other byte, UTF-8 sequences of
// accented letters included, is left unchanged. One pass for the brackets,
// one for the rest: linear in the length of the quote.

#include <vector>

#include "qz/gameplay.h"

namespace qz::gameplay {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Marks the bytes inside and on every balanced pair of parentheses. Each
// pair adds one to a running cover count over its span (a difference
// array), so nested pairs cost no more than flat ones.
std::vector<bool> bracketed(std::string_view quote) {
  std::vector<int> cover(quote.size() + 1, 0);
  std::vector<size_t> open;
  for (size_t i = 0; i < quote.size(); ++i) {
    if (quote[i] == '(') {
      open.push_back(i);
    } else if (quote[i] == ')' && !open.empty()) {
      ++cover[open.back()];
      --cover[i + 1];
      open.pop_back();
    }
  }
  std::vector<bool> removed(quote.size(), false);
  int depth = 0;
  for (size_t i = 0; i < quote.size(); ++i) {
    depth += cover[i];
    removed[i] = depth > 0;
  }
  return removed;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string grid_text(std::string_view quote, bool keep_brackets) {
  std::string out;
  out.reserve(quote.size());
  if (keep_brackets) {
    for (char c : quote) out += upper(c);
    return out;
  }
  std::vector<bool> removed = bracketed(quote);
  bool in_blanks = false;
  for (size_t i = 0; i < quote.size(); ++i) {
    if (removed[i]) continue;
    char c = quote[i];
    if (is_blank(c)) {
      if (!in_blanks) out += ' ';
      in_blanks = true;
      continue;
    }
    in_blanks = false;
    out += upper(c);
  }
  return out;
}

}  // namespace qz::gameplay
