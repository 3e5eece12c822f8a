// The hint menu: its rows with and without zen mode, the hints line, the
// buttons' records and effects, directly and across the JSON boundary.

#include "qz/hint.h"

#include "screens/testing/screen_test.h"

namespace qz::hint {
namespace {

using testing::Library;
using testing::ScopedEnv;
using testing::answer;
using testing::error_of;
using testing::json;

// The path is copied into a named vector because item() takes a span, which needs storage that
// lasts through the call. An index outside the menu gives an absent value whatever the keys are,
// since item() returns before it looks at them.
Value at(const Model& m, int64_t index, std::initializer_list<Value> keys) {
  std::vector<Value> path(keys);
  return item(m, index, path);
}

class HintTest : public testing::ScreenTest {
 protected:
  // The model is built before this runs, while the library has no volume or puzzle. That works
  // because the hint screen queries the database on each call and keeps only the puzzle id.
  void SetUp() override {
    lib.add_volume({.id = 1});
    lib.add_puzzle({.id = 1});
  }
  // Off is written as an absent value rather than 0, because any stored value counts as on.
  void set_zen(bool on) { db_sql::settings_set(lib.query(), "zen", on ? Value(1) : Value()); }

  // Must stay declared before m: members are initialised in declaration order, and m's initialiser
  // calls lib.db().
  Library lib{"quib"};
  std::shared_ptr<Model> m = make(lib.db(), 1);
};

TEST_F(HintTest, RowsMoveUpInZenMode) {
  // With zen on, index + 1 picks the row, so index 0 gives row 1 and index 2 gives row 3. Index -1
  // would become row 0, the hints line, if item() shifted the index before checking its range.
  struct Case {
    bool zen;
    int64_t index;
    Value text;  // absent: no row
  } cases[] = {
      {false, -1, Value()},
      {false, 0, "No Hints Taken"},
      {false, 1, "Check Progress"},
      {false, 2, "Erase Mistakes"},
      {false, 3, "Reveal"},
      {false, 4, Value()},
      {true, -1, Value()},  // the hidden hints line stays hidden
      {true, 0, "Check Progress"},
      {true, 2, "Reveal"},
      {true, 3, Value()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zen ? "zen " : "") + std::to_string(c.index));
    set_zen(c.zen);
    EXPECT_EQ(count_items(*m), c.zen ? 3 : 4);
    EXPECT_EQ(at(*m, c.index, {"text"}), c.text);
    // An absent text alone could also mean a record without that field, so this checks that the
    // whole record is absent exactly when no row is expected.
    EXPECT_EQ(item(*m, c.index).is_absent(), c.text.is_absent());
  }
  // Any stored value turns zen mode on.
  db_sql::settings_set(lib.query(), "zen", "no");
  EXPECT_EQ(count_items(*m), 3);
}

TEST_F(HintTest, HintsLine) {
  // A missing progress row and a stored 0 share one text. Only 1 takes the singular, and the
  // number is put before the translated words.
  struct Case {
    std::optional<int64_t> hints;  // nullopt: no progress row
    std::optional<std::string> locale;
    const char* expected;
  } cases[] = {
      {std::nullopt, std::nullopt, "No Hints Taken"},
      {0, std::nullopt, "No Hints Taken"},
      {1, std::nullopt, "1 Hint Taken"},
      {5, std::nullopt, "5 Hints Taken"},
      {std::nullopt, "es", "Sin Pistas"},
      {1, "es", "1 Pista Usada"},
      {5, "es", "5 Pistas Usadas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hints.value_or(-1)) + " " + c.locale.value_or("en"));
    ScopedEnv language("QZ_LOCALE", c.locale);
    // Clears the row left by the previous case. Otherwise the Spanish case without a row would
    // still read the 5 hints stored just before it.
    lib.exec(testing::File::state, "DELETE FROM puzzle_states");
    if (c.hints) lib.add_progress({.puzzle_id = 1, .hints_taken = *c.hints});
    EXPECT_EQ(json(item(*m, 0)), std::string(R"({"kind":"label","text":")") + c.expected + R"("})");
  }
}

// The expected JSON is compared whole, so it also fixes the field order and shows that the button
// fields a menu row doesn't use are left out. In each effects list dismiss comes before the
// button's own action.
TEST_F(HintTest, ButtonsAndTheirIcons) {
  EXPECT_EQ(json(item(*m, 1)),
            R"({"kind":"button","text":"Check Progress","icon":{"name":"checkmark.circle.fill","color":3458905},)"
            R"("effects":[{"kind":"dismiss"},{"kind":"check-progress"}]})");
  EXPECT_EQ(json(item(*m, 2)),
            R"({"kind":"button","text":"Erase Mistakes","icon":{"name":"delete.left.fill","color":16726832},)"
            R"("effects":[{"kind":"dismiss"},{"kind":"erase-mistakes"}]})");
  EXPECT_EQ(json(item(*m, 3)),
            R"({"kind":"button","text":"Reveal","icon":{"name":"star.bubble.fill","color":16749824},)"
            R"("effects":[{"kind":"dismiss"},{"kind":"suggest-move"}]})");
  {
    // The icon name is looked up each time item() runs, so the existing model gives the other
    // platform's names while this variable is set, and the earlier ones once the block ends.
    ScopedEnv platform("ANDROID_ROOT", "/system");
    EXPECT_EQ(at(*m, 1, {"icon", "name"}), Value("baseline_check_circle_24"));
    EXPECT_EQ(at(*m, 3, {"icon", "name"}), Value("baseline_try_24"));
  }
  EXPECT_EQ(at(*m, 1, {"icon", "name"}), Value("checkmark.circle.fill"));
  // List positions in a key path count from 1: position 2 is the action that follows dismiss.
  EXPECT_EQ(at(*m, 1, {"effects", 2, "kind"}), Value("check-progress"));
  EXPECT_EQ(at(*m, 1, {"missing", "name"}), Value());
  {
    ScopedEnv language("QZ_LOCALE", "es");
    EXPECT_EQ(at(*m, 3, {"text"}), Value("Revelar"));
    // Set inside the Spanish block, so both variables apply. The text then comes from the button's
    // general term instead of its quib term.
    ScopedEnv app("QZ_APP", "dorv");  // the grid app: "Suggest Move", never translated
    EXPECT_EQ(at(*m, 3, {"text"}), Value("Suggest Move"));
  }
}

TEST_F(HintTest, ButtonsCarryTheirActionsToTheEngine) {
  testing::HostSim host{testing::ModelPort{}};  // the buttons call nothing back
  // Starts at 1 because row 0 is the hints label, which has no effects. With zen off the count is
  // 4, so indexes 1, 2 and 3 are carried out, giving six log entries.
  for (int64_t index = 1; index < count_items(*m); ++index)
    host.carry_out_all(at(*m, index, {"effects"}).as_list());
  EXPECT_EQ(json(host.log()),
            R"([{"kind":"dismiss"},{"kind":"check-progress"},{"kind":"dismiss"},{"kind":"erase-mistakes"},)"
            R"({"kind":"dismiss"},{"kind":"suggest-move"}])");
}

TEST_F(HintTest, HintsLineNeedsAPuzzle) {
  auto unset = make(lib.db());
  // The puzzle id is required only while the hints line is being built. A button row never reaches
  // that check, and zen mode removes the one row that does, so both work on a model without a
  // puzzle.
  EXPECT_EQ(error_of([&] { item(*unset, 0); }), "puzzle not set");
  EXPECT_EQ(at(*unset, 1, {"text"}), Value("Check Progress"));
  set_zen(true);
  EXPECT_EQ(at(*unset, 0, {"text"}), Value("Check Progress"));
}

TEST_F(HintTest, AcrossTheBoundary) {
  lib.add_progress({.puzzle_id = 1, .hints_taken = 2});
  host::Session s;
  s.call_value("db.new", {lib.path(testing::File::state)});
  // The cases share one session and must run in this order. The database holds handle 1, so the
  // first hint.new gets 2; the failed calls use up no handle, so the next one gets 3. Puzzle 3 has
  // no progress row, hence its "No Hints Taken".
  struct Case {
    const char* request;
    const char* response;
  } cases[] = {
      {R"({"call":"hint.new","args":[{"handle":1}]})", R"({"ok":{"handle":2}})"},
      {R"({"call":"hint.item","args":[{"handle":2},0]})", R"({"error":"puzzle not set","code":"bad-state"})"},
      {R"({"call":"hint.set-puzzle","args":[{"handle":2},1]})", R"({"ok":null})"},
      {R"({"call":"hint.count-items","args":[{"handle":2}]})", R"({"ok":4})"},
      {R"({"call":"hint.item","args":[{"handle":2},0]})", R"({"ok":{"kind":"label","text":"2 Hints Taken"}})"},
      {R"({"call":"hint.item","args":[{"handle":2},1,"icon","name"]})", R"({"ok":"checkmark.circle.fill"})"},
      {R"({"call":"hint.item","args":[{"handle":2},4]})", R"({"ok":null})"},
      {R"({"call":"hint.item","args":[{"handle":2}]})", R"({"error":"hint.item: missing argument index","code":"bad-argument","argument":"index"})"},
      {R"({"call":"hint.new","args":[{"handle":1},3]})", R"({"ok":{"handle":3}})"},
      {R"({"call":"hint.item","args":[{"handle":3},0,"text"]})", R"({"ok":"No Hints Taken"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(answer(s, c.request), c.response);
  }
}

}  // namespace
}  // namespace qz::hint
