// The demo host's session: answers come back as values, an error answer the
// road did not ask for stops it with the operation and the core's message,
// and --raw shows each request beside its answer.

#include "demo_host.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace qz::demo {
namespace {

TEST(DemoHost, AnswersValuesAndStopsTheRoadOnAnUnaskedError) {
  std::ostringstream raw;
  Host host(&raw);
  EXPECT_EQ(host.call("dorv-board.row-letters", {2}), Json::array({"A", "C"}));
  try {
    host.call("dorv-board.row-letters", {5});
    ADD_FAILURE() << "an error answer passed";
  } catch (const RoadError& e) {
    EXPECT_STREQ(e.what(), "dorv-board.row-letters: unsupported groups-per-side: 5");
  }
  EXPECT_EQ(host.call_expecting_error("dorv-board.row-letters", {4}), "unsupported groups-per-side: 4");
  EXPECT_THROW(host.call_expecting_error("dorv-board.row-letters", {3}), RoadError);
  EXPECT_EQ(raw.str().substr(0, raw.str().find('\n', raw.str().find('\n') + 1) + 1),
            "> {\"id\":1,\"call\":\"dorv-board.row-letters\",\"args\":[2]}\n< {\"id\":1,\"ok\":[\"A\",\"C\"]}\n");
}

TEST(DemoHost, FieldNamesWhatARecordLacks) {
  Json record = {{"title", "Bake Sale"}, {"award", nullptr}};
  EXPECT_EQ(field(record, "title"), "Bake Sale");
  EXPECT_THROW(field(record, "award"), RoadError);
  EXPECT_THROW(field(Json::array(), "title"), RoadError);
  EXPECT_EQ(text_of(record, "missing"), "");
}

}  // namespace
}  // namespace qz::demo
