// The badges section: how many badges by award, their values with printf's
// rounding of exact halves, zen mode, and the Spanish titles.

#include "atrium/testing/atrium_test_util.h"
#include "qz/assets.h"

namespace qz::atrium {
namespace {

using testing::json;
using testing::ScopedEnv;

// Fixture for reading the badges section, which is section 0 in layer 1 of tab 0. The tests write
// awards, open the model and read the badges back by key path.
class BadgesTest : public AtriumTest {
 protected:
  // A library whose solved puzzles hold `awards`, one puzzle each.
  void with_awards(std::vector<int64_t> awards) {
    // Starts a new library at each call, so a test can loop over several award lists without their
    // counts adding up.
    library("quib");
    for (size_t i = 0; i < awards.size(); ++i) {
      int64_t id = static_cast<int64_t>(i) + 1;
      lib->add_puzzle({.id = id});
      lib->add_progress({.puzzle_id = id, .details = Value(), .award = awards[i]});
    }
    open();
  }
  // Reads as many values as the section's "items" field announces, then probes one index further,
  // where badge_item answers an absent Value.
  std::vector<std::string> values() {
    std::vector<std::string> out;
    int64_t n = section_at(0, 1, 0, {"items"}).as_int();
    for (int64_t i = 0; i < n; ++i) out.push_back(item_at(0, 1, 0, i, {"value"}).as_text());
    EXPECT_EQ(item_at(0, 1, 0, n), Value()) << "no badge past the last";
    return out;
  }
};

TEST_F(BadgesTest, ValuesByAwards) {
  // Takes the list by value and returns the longer copy, so calls can nest: 23 ones and then 17
  // zeros make 40 puzzles, and 23 / 40 is exactly 57.5%.
  auto repeat = [](std::vector<int64_t> a, int64_t award, size_t n) {
    a.insert(a.end(), n, award);
    return a;
  };
  // Award 2 also counts towards the share without hints. For {0, 0, 1, 2} that share is (1 + 1) /
  // 4 = 50%, and the expert share is 1 / 4 = 25%.
  struct Case {
    std::vector<int64_t> awards;
    std::vector<std::string> values;
  } cases[] = {
      {{}, {}},
      {{0, 0, 0, 0}, {"4"}},
      {{0, 0, 1, 2}, {"4", "50%", "25%"}},
      {{0, 1, 1}, {"3", "67%"}},
      {repeat({1}, 0, 7), {"8", "12%"}},                  // 12.5 goes to the even 12
      {repeat({1, 1, 1}, 0, 5), {"8", "38%"}},            // 37.5 goes to 38
      {repeat(repeat({}, 1, 23), 0, 17), {"40", "58%"}},  // 57.5 exactly: 58
      {{2}, {"1", "100%", "100%"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(json(List(c.awards.begin(), c.awards.end())));
    with_awards(c.awards);
    EXPECT_EQ(values(), c.values);
  }
}

TEST_F(BadgesTest, RecordsAndZen) {
  with_awards({0, 0, 0, 0});
  EXPECT_EQ(json(section_at(0, 1, 0)), R"({"kind":"badges","items":1,"rows":1})");
  EXPECT_EQ(json(item_at(0, 1, 0, 0)),
            R"({"kind":"badge","artwork":")" + assets::artwork_shorthand("rubiks-cube") +
                R"(","value":"4","title":"SOLVED","opacity":1.0,"horizontal":false,"description":"4 Solved, Badge"})");
  set_width(*model, 640);
  EXPECT_EQ(item_at(0, 1, 0, 0, {"horizontal"}), Value(true));
  // The four puzzles above are solved, so this unsolved one gives the puzzles tab a section to
  // find at the end.
  lib->add_puzzle({.id = 99});
  reload(*model);
  // Only the presence of the setting counts, not its value.
  set_setting("zen", 1);
  EXPECT_EQ(section_at(0, 1, 0, {"items"}), Value(0));
  EXPECT_EQ(item_at(0, 1, 0, 0), Value());
  EXPECT_EQ(first_section_index(*model, 0, "puzzles"), 2);  // the section stays
}

TEST_F(BadgesTest, SpanishTitles) {
  with_awards({0, 1, 2});
  // Set after the model was opened: the terms are translated when an item is read.
  ScopedEnv spanish("QZ_LOCALE", "es");
  std::vector<std::string> titles;
  for (int64_t i = 0; i < 3; ++i) titles.push_back(item_at(0, 1, 0, i, {"title"}).as_text());
  EXPECT_EQ(titles, (std::vector<std::string>{"RESUELTOS", "SIN PISTAS", "EXPERTO"}));
  EXPECT_EQ(item_at(0, 1, 0, 0, {"description"}), Value("3 Resueltos, Premio"));
}

}  // namespace
}  // namespace qz::atrium
