// The JSON text of values: write_json() writes exactly what the JSON library
// dumps for to_json() of the same value, and a list of rows fails whole when
// a row fails.

#include "host/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "host/session.h"

namespace qz::host {
namespace {

TEST(Json, WritesWhatTheLibraryDumps) {
  const double inf = std::numeric_limits<double>::infinity();
  const Value cases[] = {
      Value(),
      Value(true),
      Value(false),
      Value(0),
      Value(-1),
      Value(std::numeric_limits<int64_t>::max()),
      Value(std::numeric_limits<int64_t>::min()),
      Value(2.0),
      Value(-0.0),
      Value(0.1),
      Value(1e300),
      Value(5e-324),
      Value(123456789.125),
      Value(inf),
      Value(-inf),
      Value(std::nan("")),
      Value(""),
      Value("plain text ~"),
      Value("quote \" and backslash \\"),
      Value("line\nfeed\ttab\r\x01\x1f\x7f"),
      Value(std::string("nul\0byte", 8)),
      Value("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"),
      Value("bad \xff utf-8 \xc3"),
      Value("/slash/"),
      Value(List{}),
      Value(List{1, "a", List{}, List{Value(), 2.5}}),
      Value(Record{}),
      Value(Record{{"puzzle-id", 7}, {"t\xc3\xa9xt \"q\"", "v"}, {"nested", Record{{"a", List{true}}}}}),
  };
  for (const Value& v : cases) {
    SCOPED_TRACE(dump_text(to_json(v)));
    std::string written = "prefix";
    write_json(v, written);
    EXPECT_EQ(written, "prefix" + dump_text(to_json(v)));
  }
}

// The request's id comes back as the library writes it, whatever it is.
TEST(Json, IdsComeBackAsGiven) {
  Session s;
  const char* ids[] = {"0", "7", "-7", "18446744073709551615", "-9223372036854775808", "2.5", "1e3", "null",
                       "true", "\"x\"", "\"q\\\"\\u00e9\"", "[1,{\"a\":null}]", "{}"};
  for (const char* id : ids) {
    SCOPED_TRACE(id);
    const std::string request = std::string(R"({"id":)") + id + R"(,"call":"dorv-board.groups-per-side","args":[4]})";
    EXPECT_EQ(s.call(request), R"({"id":)" + dump_text(Json::parse(id)) + R"(,"ok":3})");
  }
}

// A statement that fails on its third row: the response is the error alone,
// never the rows before it.
TEST(Json, RowsThatFailMidwayAnswerTheError) {
  Session s;
  EXPECT_EQ(s.call(R"({"call":"db.new","args":[":memory:"]})"), R"({"id":null,"ok":{"handle":1}})");
  const std::string request =
      R"({"id":3,"call":"db.steps","args":[{"handle":1},)"
      R"j("SELECT CASE WHEN value < 3 THEN value ELSE abs(-9223372036854775807 - 1) END FROM json_each('[1,2,3]')"]})j";
  EXPECT_EQ(s.call(request), R"({"id":3,"error":"integer overflow [SQLite 1]","code":"storage","sqlite":1})");
  // The statement was reset: it runs again from its first row.
  EXPECT_EQ(s.call(request), R"({"id":3,"error":"integer overflow [SQLite 1]","code":"storage","sqlite":1})");
  EXPECT_EQ(s.call_value("db.steps", {s.call_value("db.new", {":memory:"}), "SELECT 1 UNION ALL SELECT 2"}),
            Value(List{List{1}, List{2}}));
}

}  // namespace
}  // namespace qz::host
