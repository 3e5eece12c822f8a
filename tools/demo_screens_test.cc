// The demo's dialog text wrapping: lines of at most the width in code
// points (so a line of accented letters is as wide as one without), broken
// at blanks, and a word longer than a line broken into pieces.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_out.h"
#include "demo_screens.h"

namespace qz::demo {
namespace {

using Lines = std::vector<std::string>;

TEST(DemoWrap, BreaksAtBlanksByCodePointsAndCutsLongWords) {
  struct Case {
    std::string text;
    size_t width;
    Lines want;
  } cases[] = {
      {"", 10, {}},
      {"  ", 10, {}},
      {"one two three", 7, {"one two", "three"}},
      {"one  two\nthree", 13, {"one two three"}},
      // Two-byte letters count once: "Qué día más" is 11 code points.
      {"Qué día más bonito", 11, {"Qué día más", "bonito"}},
      {"año ñandú", 9, {"año ñandú"}},
      // Longer than a line: pieces of the width, the rest goes on.
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"to abcdefgh end", 4, {"to", "abcd", "efgh", "end"}},
      {"ñññññññ x", 3, {"ñññ", "ñññ", "ñ x"}},
      {"abcd", 4, {"abcd"}},
      // A width of 0 wraps as 1.
      {"ab", 0, {"a", "b"}},
  };
  for (const Case& c : cases) {
    Lines got = wrap(c.text, c.width);
    EXPECT_EQ(got, c.want) << "\"" << c.text << "\" in " << c.width;
    for (const std::string& line : got) EXPECT_LE(width_of(line), std::max<size_t>(c.width, 1)) << line;
  }
}

}  // namespace
}  // namespace qz::demo
