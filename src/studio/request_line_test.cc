#include "studio/request_line.h"

#include <gtest/gtest.h>

namespace qz::studio {
namespace {

TEST(RequestLine, KeepsWhatTheBodySaysOnOneLine) {
  struct Case {
    const char* body;
    const char* line;
  } cases[] = {
      {R"({"call":"session.version"})", R"({"call":"session.version"})"},
      {"{\n  \"call\": \"session.version\"\n}", "{   \"call\": \"session.version\" }"},
      {"{\r\n\"call\":\"x\"}", "{\r \"call\":\"x\"}"},
      // Escaped quotes and backslashes do not end the string early.
      {"{\"a\":\"q\\\"\n\"}", ""},
      {"{\"a\":\"back\\\\\"\n}", "{\"a\":\"back\\\\\" }"},
      {"{\"a\":\"\\n\"}", "{\"a\":\"\\n\"}"},
      // A raw line break inside a string is not JSON.
      {"{\"call\":\"a\nb\"}", ""},
      {"{\"call\":\"a\rb\"}", ""},
      // Numbers are not rewritten: the core judges 1e400 and 2^64 itself.
      {"[1e400, 18446744073709551616]", "[1e400, 18446744073709551616]"},
      {"", ""},
      {"not json", "not json"},
  };
  for (const Case& c : cases) EXPECT_EQ(request_line(c.body), c.line) << "body: " << c.body;
}

}  // namespace
}  // namespace qz::studio
