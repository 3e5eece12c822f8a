#include <gtest/gtest.h>

#include "manifest/testing/library_test.h"
#include "qz/error.h"
#include "qz/manifest.h"

namespace qz::manifest {
namespace {


// Renders entries as "hash file|hash file|..." for readable comparisons.
std::string show(std::span<const Entry> entries) {
  std::string out;
  for (const Entry& e : entries) out += (out.empty() ? "" : "|") + std::string(e.hash) + " " + std::string(e.file);
  return out;
}

TEST(ParseTest, AcceptsWellFormedTexts) {
  struct Case {
    std::string text;
    std::vector<Entry> want;
  } cases[] = {
      {"", {}},
      {"\n\n", {}},
      {kA + " a", {{kA, "a"}}},  // no line feed after the last entry
      {"\n" + kA + " a\n\n\n" + kB + " b\n\n", {{kA, "a"}, {kB, "b"}}},
      // Everything after the first space is the file, spaces too.
      {kA + " my  file.txt \n", {{kA, "my  file.txt "}}},
      {kAUpper + " a\n", {{kAUpper, "a"}}},
      // Capitals sort before small letters; a prefix sorts first.
      {kA + " Zeta\n" + kA + " alpha\n" + kA + " alpha beta\n",
       {{kA, "Zeta"}, {kA, "alpha"}, {kA, "alpha beta"}}},
      // Bytes compare unsigned: UTF-8 after ASCII.
      {kA + " z\n" + kA + " \xc3\xa9t\xc3\xa9\n", {{kA, "z"}, {kA, "\xc3\xa9t\xc3\xa9"}}},
      // Dots that do not climb out of the directory.
      {kA + " ... \n" + kA + " ./x\n" + kA + " a..b/c..\n" + kA + " d/.hidden\n",
       {{kA, "... "}, {kA, "./x"}, {kA, "a..b/c.."}, {kA, "d/.hidden"}}},
      // Bytes from 0x80 up are no control characters.
      {kA + " \x80\xff\n", {{kA, "\x80\xff"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      EXPECT_EQ(show(parse(c.text)), show(c.want));
    } catch (const Error& e) {
      ADD_FAILURE() << "unexpected error: " << e.what();
    }
  }
}

TEST(ParseTest, FirstBrokenRuleStops) {
  const std::string short_hash = kA.substr(0, 31);
  const std::string long_hash = kA + "0";
  const std::string bad_hash = kA.substr(0, 31) + "g";
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"nospace\n", "malformed line: nospace"},
      {kA + " \n", "malformed line: " + kA + " "},
      {kA + "\n", "malformed line: " + kA},
      {" " + kA + " a\n", "malformed line:  " + kA + " a"},
      // A blank line of a CRLF text is not empty: it holds a carriage return.
      {kA + " a\n\r\n", "malformed line: \r"},
      {kA + " a\n" + short_hash + " b\n", "hash too short: " + short_hash},
      {long_hash + " a\n", "hash too long: " + long_hash},
      {bad_hash + " a\n", "invalid hash: " + bad_hash},
      {"g a\n", "hash too short: g"},  // length is checked before digits
      {kA + " b\n" + kA + " b\n", "incorrectly sorted file: b"},
      {kA + " b\n" + kA + " a\n" + kA + " c\n", "incorrectly sorted file: a"},
      {kA + " alpha\n" + kA + " Zeta\n", "incorrectly sorted file: Zeta"},
      {kA + " \xc3\xa9\n" + kA + " z\n", "incorrectly sorted file: z"},
      {kA + " ab\n" + kA + " a\n", "incorrectly sorted file: a"},
      // The hash rule comes before the order rule on the same line.
      {kA + " b\n" + short_hash + " a\n", "hash too short: " + short_hash},
      // Files that would reach outside the library directory.
      {kA + " /etc/passwd\n", "unsafe file: /etc/passwd"},
      {kA + " ..\n", "unsafe file: .."},
      {kA + " ../up\n", "unsafe file: ../up"},
      {kA + " a/../../b\n", "unsafe file: a/../../b"},
      {kA + " a/..\n", "unsafe file: a/.."},
      {kA + " b\n" + kA + " /a\n", "unsafe file: /a"},
      // Control characters: a CRLF text fails at its first entry, and a NUL
      // or another control byte anywhere in a name is refused.
      {kA + " a\r\n" + kB + " b\r\n", "unsafe file: a\\r"},
      {kA + " a\n" + kA + " b\r\n", "unsafe file: b\\r"},
      {kA + " ..\r\n", "unsafe file: ..\\r"},
      {kA + " a" + std::string(1, '\0') + "b\n", "unsafe file: a\\x00b"},
      {kA + " \x01" "a\n", "unsafe file: \\x01a"},
      {kA + " tab\there\n", "unsafe file: tab\\there"},
      {kA + " a\x1f\n", "unsafe file: a\\x1f"},
      {kA + " a\x7f\n", "unsafe file: a\\x7f"},
      // The order rule comes after it: an unsorted unsafe file is unsafe.
      {kA + " b\n" + kA + " a\r\n", "unsafe file: a\\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse(c.text);
      ADD_FAILURE() << "no error, wanted: " << c.error;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

// The hash and file checks read eight bytes at a time; every byte value, at
// each place within a word and in the bytes after the last whole word, must
// be judged as the rules say.
TEST(ParseTest, EveryByteValueAtEveryPlace) {
  auto hex = [](int b) { return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'f') || (b >= 'A' && b <= 'F'); };
  auto control = [](int b) { return b < 0x20 || b == 0x7f; };
  for (int b = 0; b < 256; ++b) {
    if (b == '\n' || b == ' ') continue;  // they end the line or the hash
    const char c = static_cast<char>(b);
    for (size_t at = 0; at < 32; ++at) {
      std::string hash = kA;
      hash[at] = c;
      SCOPED_TRACE("byte " + std::to_string(b) + " at " + std::to_string(at) + " of the hash");
      std::string error;
      const std::string text = hash + " a\n";
      try {
        parse(text);
      } catch (const Error& e) {
        error = e.what();
      }
      // (A NUL cuts the message short, so only its start is compared.)
      EXPECT_EQ(error.substr(0, 14), hex(b) ? "" : "invalid hash: ");
    }
    // Files of 1 to 19 bytes with the byte at each place but the first (a
    // leading '/' is refused for another reason).
    for (size_t size = 2; size < 20; ++size) {
      for (size_t at = 1; at < size; ++at) {
        std::string file(size, 'x');
        file[at] = c;
        SCOPED_TRACE("byte " + std::to_string(b) + " at " + std::to_string(at) + " of a file of " +
                     std::to_string(size));
        bool refused = false;
        const std::string text = kA + " " + file + "\n";
        try {
          parse(text);
        } catch (const Error& e) {
          refused = std::string(e.what()).rfind("unsafe file: ", 0) == 0;
        }
        EXPECT_EQ(refused, control(b));
      }
    }
  }
}

TEST(ParseTest, MakeKeepsTextUnchanged) {
  const std::string text = "\n" + kB + " b c \n\n" + kA + " d";
  Manifest m = make(text);
  EXPECT_EQ(m.content(), text);
  EXPECT_EQ(show(m.parsed_content()), show(std::vector<Entry>{{kB, "b c "}, {kA, "d"}}));
}

// The entries view into the object's own text, through copies and moves,
// also of a text short enough to live inside the string object.
TEST(ParseTest, EntriesFollowTheirManifest) {
  const std::string text = kA + " a\n" + kB + " b\n";
  auto views_own_text = [](const Manifest& m) {
    for (const Entry& e : m.parsed_content()) {
      const char* begin = m.content().data();
      const char* end = begin + m.content().size();
      if (e.hash.data() < begin || e.file.data() + e.file.size() > end) return false;
    }
    return true;
  };
  Manifest original = make(text);
  Manifest copy = original;
  Manifest moved = std::move(copy);
  Manifest assigned = make("");
  assigned = moved;
  Manifest move_assigned = make("\n");
  move_assigned = std::move(assigned);
  for (const Manifest* m : {&original, &moved, &move_assigned}) {
    EXPECT_TRUE(views_own_text(*m));
    EXPECT_EQ(show(m->parsed_content()), show(std::vector<Entry>{{kA, "a"}, {kB, "b"}}));
  }
  Manifest small = make("\n\n");
  Manifest small_moved = std::move(small);
  EXPECT_EQ(small_moved.content(), "\n\n");
  EXPECT_TRUE(small_moved.parsed_content().empty());
}

}  // namespace
}  // namespace qz::manifest
