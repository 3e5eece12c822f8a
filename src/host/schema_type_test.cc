// The type notation of the record tables and annotations, and its JSON form.

#include "host/schema_type.h"

#include <gtest/gtest.h>

#include "qz/error.h"

namespace qz::host {
namespace {

// Checks the notation in both directions, its JSON form and the refusal of malformed text. Each
// good case goes from notation to Type, then out to text and JSON, and back from JSON to an equal
// Type.
TEST(SchemaType, NotationReadsAndWritesBack) {
  struct Case {
    const char* notation;
    const char* json;
  } cases[] = {
      {"integer", R"({"kind":"integer"})"},
      {"text?", R"({"kind":"text","nullable":true})"},
      {"list<effect>", R"({"kind":"list","of":{"kind":"effect"}})"},
      {"map<list<any>>", R"({"kind":"map","of":{"kind":"list","of":{"kind":"any"}}})"},
      {"tuple<text?, text, integer>?",
       R"({"kind":"tuple","of":[{"kind":"text","nullable":true},{"kind":"text"},{"kind":"integer"}],"nullable":true})"},
      {"record", R"({"kind":"record"})"},
      {"text-record", R"({"kind":"record","record":"text-record"})"},
      {"list<title-bar-item>", R"({"kind":"list","of":{"kind":"record","record":"title-bar-item"}})"},
      {"handle", R"({"kind":"handle"})"},
      {"handle:atrium model", R"({"kind":"handle","handle":"atrium model"})"},
      {"item?", R"({"kind":"item","nullable":true})"},
  };
  for (const Case& c : cases) {
    Type t = parse_type(c.notation);
    // Holds because the cases use the writer's own spacing, one blank after each comma.
    EXPECT_EQ(notation(t), c.notation);
    EXPECT_EQ(to_json(t).dump(), c.json) << c.notation;
    EXPECT_EQ(type_from_json(to_json(t)), t) << c.notation;
  }
}

// "Text" fails because names take lower case only, and "tuple<>" because a tuple needs at least
// one member.
TEST(SchemaType, MalformedNotationsAreTheCodesFault) {
  for (const char* bad : {"", "list", "list<>", "list<text", "tuple<>", "text??", "Text", "map<text> x", "handle:"}) {
    try {
      parse_type(bad);
      // Records the failure without throwing, so the remaining notations still run.
      ADD_FAILURE() << "read: " << bad;
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), ErrorCode::kInternal) << bad;
      EXPECT_EQ(e.message(), std::string("malformed type notation: ") + bad);
    }
  }
}

}  // namespace
}  // namespace qz::host
