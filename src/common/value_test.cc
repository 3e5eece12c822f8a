// Values, records and key paths.

#include "qz/value.h"

#include <gtest/gtest.h>

#include "qz/error.h"

namespace qz {
namespace {

TEST(Record, AbsentFieldsAreNeverStored) {
  // The absent "b" is dropped while the record is built, which leaves two fields.
  Record r{{"a", 1}, {"b", Value()}, {"c", "x"}};
  EXPECT_EQ(r.size(), 2u);
  EXPECT_FALSE(r.has("b"));
  r.set("a", Value());
  EXPECT_FALSE(r.has("a"));
  // Replaces a text with an integer, as a field is not bound to its first kind. With "a" removed,
  // "c" is now the first field.
  r.set("c", 2).set("d", true);
  EXPECT_EQ(r.name_at(0), "c");  // an existing field keeps its place
  EXPECT_EQ(r.get("c"), Value(2));
  EXPECT_EQ(r.get("missing"), Value());
}

TEST(Value, KindsAndNames) {
  struct Case {
    Value v;
    const char* kind;
    const char* number_kind;
    const char* display;
  } cases[] = {
      {Value(), "absent", "absent", "nil"},
      {true, "boolean", "boolean", "true"},
      {int64_t{-3}, "number", "integer", "-3"},
      {3.5, "number", "floating point", "3.5"},
      {3.0, "number", "floating point", "3.0"},
      {1e300, "number", "floating point", "1e+300"},
      {"tx", "text", "text", "tx"},
      {List{1, "a"}, "list", "list", "[1, a]"},
      {Record{{"k", 1}}, "record", "record", "{k: 1}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(c.v.kind_name(), c.kind);
    EXPECT_EQ(c.v.number_kind_name(), c.number_kind);
    EXPECT_EQ(c.v.to_display(), c.display);
  }
  EXPECT_THROW(Value("x").as_int(), Error);
  EXPECT_FALSE(Value(false).truthy());
  EXPECT_FALSE(Value().truthy());
  // Zero is truthy: of the values tried here, only false and absent are not.
  EXPECT_TRUE(Value(0).truthy());
  // Equality compares the kind before the content, so 1, 1.0 and "1" all differ.
  EXPECT_NE(Value(1), Value(1.0));
  EXPECT_NE(Value(1), Value("1"));
}

// Each path starts at the same item. A step that does not fit, such as an integer key on a record
// or a text key on a text, gives an absent value and does not throw.
TEST(KeyPath, WalksRecordsAndLists) {
  Value item = Record{{"icon", Record{{"name", "star"}}}, {"options", List{"a", Record{{"title", "b"}}}}};
  struct Case {
    List keys;
    Value expected;
  } cases[] = {
      {{}, item},
      {{"icon"}, Record{{"name", "star"}}},
      {{"icon", "name"}, "star"},
      {{"missing", "name"}, Value()},        // through an absent field: nothing
      {{"options", 1}, "a"},                 // lists count from 1
      {{"options", 2, "title"}, "b"},
      {{"options", 0}, Value()},
      {{"options", 3}, Value()},
      {{"icon", "name", "deeper"}, Value()},  // a text has no fields
      {{1}, Value()},
  };
  for (const Case& c : cases) {
    // Shows the path in a failure message, since the cases have no names.
    SCOPED_TRACE(Value(c.keys).to_display());
    EXPECT_EQ(key_path(item, c.keys), c.expected);
  }
}

}  // namespace
}  // namespace qz
