// The updates of one move, case by case on both platforms. No database: the
// locations and list sizes are the input.

#include "atrium/move_updates.h"

#include <gtest/gtest.h>

#include <string>

namespace qz::atrium {
namespace {

// A short form of the effects, one per " | ": "updates TAB: U, U" or
// "recreate TAB"; updates as "remove-items S/I+C", "insert-sections I+C",
// "rebind I". The badge batches left for later follow " || ".
std::string brief_update(const Record& u) {
  // The kind is read first because a header rebind has no count field and needs its own form; the
  // other kinds end in index and count.
  const std::string kind = u.get("kind").as_text();
  if (kind == "rebind-section-header") return "rebind " + u.get("index").to_display();
  std::string out = kind + " ";
  // Only item updates carry a section. For section updates the index is the section itself, so
  // "remove-items 3/1+1" takes row 1 of section 3, while "remove-sections 3+1" takes section 3.
  if (u.has("section")) out += u.get("section").to_display() + "/";
  return out + u.get("index").to_display() + "+" + u.get("count").to_display();
}

// Writes the effects in queue order, so a comparison also pins which tab comes first. Fields the
// short form leaves out (layer, animated) are checked here, as otherwise a wrong value would not
// show in the text.
std::string brief(const List& effects) {
  std::string out;
  for (const Value& e : effects) {
    const Record& r = e.as_record();
    if (!out.empty()) out += " | ";
    // A recreation has no list of updates, so it is written and left before the batch is read.
    if (r.get("kind").as_text() == "recreate-sections") {
      out += "recreate " + r.get("tab").to_display();
      EXPECT_EQ(r.get("layer"), Value(1));
      continue;
    }
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_EQ(r.get("kind"), Value("perform-updates"));
    EXPECT_EQ(r.get("layer"), Value(1));
    EXPECT_EQ(r.get("animated"), Value(true));
    out += "updates " + r.get("tab").to_display() + ":";
    const char* sep = " ";
    for (const Value& u : r.find("updates")->as_list()) {
      out += sep + brief_update(u.as_record());
      sep = ", ";
    }
  }
  return out;
}

// Adds the " || " part only when something was left for later, so an expected text without it also
// asserts that no badge batch was postponed.
std::string brief(const MoveUpdates& m) {
  std::string out = brief(m.effects);
  if (!m.later_effects.empty()) out += " || " + brief(m.later_effects);
  return out;
}

// tab, section offset, section index, item index, section length, sections
// of layer 1, puzzle sections.
PuzzleSpot spot(int64_t tab, int64_t offset, int64_t index, int64_t item, int64_t length, int64_t count,
                int64_t puzzle_sections) {
  // Fills the struct by position, and since all its fields are int64_t a swapped pair would still
  // compile. For example, spot(0, 1, 3, 1, 3, 6, 4) is tab 0, its second puzzle section, found at
  // index 3 of 6 sections, row 1 of 3, with 4 puzzle sections in the tab.
  return {tab, offset, index, item, length, count, puzzle_sections};
}

// The one view of the three for which Apple answers with a batch; Android does not look at the
// views.
constexpr TabView shown{true, false};      // selected, no pushed layer
constexpr TabView behind{false, false};    // not selected
// Selected as well, so on Apple only the pushed layer turns the answer into a recreation.
constexpr TabView pushed{true, true};      // selected, had a pushed layer

// One row of the table. Trailing members of the input may be left out: no badges then means that
// no badge section is reloaded.
struct Case {
  const char* what;
  MoveInput in;
  const char* expected;
};

// The puzzles tab of quib: badges 0, perspectives 1, puzzle sections from 2.
// The more tab: about 0, solved/hidden from 1, then languages, promotions.
TEST(MoveUpdatesTest, Cases) {
  // The first two rows differ in platform alone. Tab 1 is not selected, so Apple recreates it,
  // while Android inserts row 0 into a section that then has 5 rows and reloads the 5 - 0 - 1 = 4
  // after it, from row 1 on.
  const auto apple = Platform::apple;
  const auto android = Platform::android;
  // The new spot holds sizes taken after the move. In the Android row that goes into a new
  // section, row 1 of 2 leaves section 4 with nothing behind it to reload, then the section
  // inserted at index 2 of 7 has 7 - 2 - 1 = 4 after it, hence "reload-sections 3+4". A badge
  // reload comes last in a batch, so its index also refers to the list after the move.
  const Case cases[] = {
      {"apple: hide the second of three; the more tab is behind",
       {apple, spot(0, 1, 3, 1, 3, 6, 4), spot(1, 1, 2, 0, 5, 5, 2), {shown, behind}},
       "updates 0: remove-items 3/1+1, rebind 3 | recreate 1"},
      {"android: the same, the hidden section had four",
       {android, spot(0, 1, 3, 1, 3, 6, 4), spot(1, 1, 2, 0, 5, 5, 2), {shown, behind}},
       "updates 0: remove-items 3/1+1, reload-items 3/1+1, rebind 3 | "
       "updates 1: insert-items 2/0+1, reload-items 2/1+4, rebind 2"},
      {"android: the last row of a section reloads nothing after it",
       {android, spot(0, 1, 3, 2, 3, 6, 4), std::nullopt, {shown, behind}},
       "updates 0: remove-items 3/2+1, rebind 3"},
      {"apple: the only puzzle of a section; the headers after it rebind",
       {apple, spot(0, 1, 3, 0, 1, 6, 4), spot(1, 0, 1, 0, 1, 5, 1), {shown, shown}},
       "updates 0: remove-sections 3+1, rebind 3, rebind 4 | updates 1: insert-sections 1+1"},
      {"android: the only puzzle of a section; the sections after it reload",
       {android, spot(0, 1, 3, 0, 1, 6, 4), spot(1, 0, 1, 0, 1, 5, 1), {shown, behind}},
       "updates 0: remove-sections 3+1, reload-sections 3+2 | "
       "updates 1: insert-sections 1+1, reload-sections 2+3"},
      {"android: the last section removed, the first inserted before others",
       {android, spot(0, 3, 5, 0, 1, 6, 4), spot(1, 0, 1, 0, 1, 6, 2), {shown, behind}},
       "updates 0: remove-sections 5+1 | updates 1: insert-sections 1+1, reload-sections 2+4"},
      {"apple: a section inserted before another puzzle section",
       {apple, spot(1, 1, 2, 0, 2, 5, 2), spot(0, 0, 2, 0, 1, 5, 3), {shown, shown}},
       "updates 1: remove-items 2/0+1, rebind 2 | updates 0: insert-sections 2+1, rebind 3, rebind 4"},
      {"apple: a tab behind and a tab with a pushed layer are recreated",
       {apple, spot(0, 1, 3, 1, 3, 6, 4), spot(1, 1, 2, 0, 5, 5, 2), {pushed, behind}},
       "recreate 0 | recreate 1"},
      {"android animates behind and under a pushed layer",
       {android, spot(0, 1, 3, 1, 3, 6, 4), spot(1, 1, 2, 0, 2, 5, 2), {pushed, behind}},
       "updates 0: remove-items 3/1+1, reload-items 3/1+1, rebind 3 | "
       "updates 1: insert-items 2/0+1, reload-items 2/1+1, rebind 2"},
      {"no new location: only the old side",
       {apple, spot(1, 1, 2, 0, 1, 5, 2), std::nullopt, {behind, shown}},
       "updates 1: remove-sections 2+1"},

      // A puzzle that stays on its tab: one batch, old side first.
      {"apple: within one section, a started puzzle cleared",
       {apple, spot(0, 1, 3, 0, 3, 6, 4), spot(0, 1, 3, 2, 3, 6, 4), {shown, behind}},
       "updates 0: remove-items 3/0+1, rebind 3, insert-items 3/2+1, rebind 3"},
      {"android: from one section into a new one before it",
       {android, spot(0, 2, 4, 1, 2, 6, 4), spot(0, 0, 2, 0, 1, 7, 5), {shown, behind}},
       "updates 0: remove-items 4/1+1, rebind 4, insert-sections 2+1, reload-sections 3+4"},
      {"apple: a section removed and another inserted on one tab",
       {apple, spot(0, 0, 2, 0, 1, 5, 3), spot(0, 2, 4, 0, 1, 5, 3), {shown, behind}},
       "updates 0: remove-sections 2+1, rebind 2, rebind 3, insert-sections 4+1"},
      {"apple: one tab recreated once",
       {apple, spot(0, 0, 2, 0, 3, 5, 3), spot(0, 0, 2, 2, 3, 5, 3), {pushed, behind}},
       "recreate 0"},

      // Badges after a clear.
      {"apple: the badges reload joins the puzzles tab's batch",
       {apple, spot(1, 0, 1, 0, 3, 5, 2), spot(0, 0, 2, 0, 4, 5, 3), {shown, behind}, {{0, 0}}},
       "recreate 1 | updates 0: insert-items 2/0+1, rebind 2, reload-sections 0+1"},
      {"apple: a recreated puzzles tab gets the badges batch later",
       {apple, spot(1, 0, 1, 0, 3, 5, 2), spot(0, 0, 2, 0, 4, 5, 3), {behind, shown}, {{0, 0}}},
       "updates 1: remove-items 1/0+1, rebind 1 | recreate 0 || updates 0: reload-sections 0+1"},
      {"android: the cleared puzzle joined no list",
       {android, spot(1, 0, 1, 0, 3, 5, 2), std::nullopt, {behind, shown}, {{0, 0}}},
       "updates 1: remove-items 1/0+1, reload-items 1/0+2, rebind 1 || updates 0: reload-sections 0+1"},
  };
  for (const Case& c : cases) {
    // Names the row for failures raised inside brief(), which does not know which case it is
    // writing.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(brief(move_updates(c.in)), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace qz::atrium
