// The gameplay screen model, driven as a host drives it: titles, the
// clue-list message, the grid quotation, and the story dialog carried out
// through a simulated host, directly and across the JSON boundary.

#include "qz/gameplay.h"

#include "screens/testing/screen_test.h"

namespace qz::gameplay {
namespace {

using testing::Library;
using testing::ScopedEnv;
using testing::answer;
using testing::error_of;
using testing::json;

using GameplayTest = testing::ScreenTest;

// On Apple platforms the quotation app shows the number even if the puzzle has a title of its own.
// On Android its own title wins, and an empty one counts as none, which leads to the volume title
// and the number. The grid app uses the puzzle's title on both.
TEST_F(GameplayTest, TitleByAppAndPlatform) {
  struct Case {
    const char* app;
    bool android;
    std::optional<std::string> own_title;
    const char* expected;
  } cases[] = {
      {"quib", false, "Own Title", "#7"},
      {"quib", true, std::nullopt, "Volume V, #7"},
      {"quib", true, "", "Volume V, #7"},
      {"quib", true, "Own Title", "Own Title"},
      {"dorv", false, "Grid Title", "Grid Title"},
      {"dorv", true, "Grid Title", "Grid Title"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.app) + (c.android ? " android " : " apple ") + c.own_title.value_or("(none)"));
    Library lib(c.app);
    ScopedEnv platform("ANDROID_ROOT", c.android ? std::optional<std::string>("/system") : std::nullopt);
    lib.add_volume({.id = 1, .title = "Volume V"});
    // The id 5 and the position 7 differ on purpose: the number in "#7" is the position, and a
    // mix-up with the id would show.
    lib.add_puzzle({.id = 5, .position = 7, .title = c.own_title});
    EXPECT_EQ(title(*make(lib.db(), 5)), Value(c.expected));
  }
}

TEST_F(GameplayTest, TitleFailures) {
  Library lib("quib");
  auto m = make(lib.db());
  EXPECT_EQ(error_of([&] { title(*m); }), "puzzle not set");
  // set_puzzle() does not look the id up, so an unknown one is accepted and the title is absent. A
  // model with no puzzle at all throws instead.
  EXPECT_EQ(title(set_puzzle(*m, 99)), Value());  // not in the catalog
  // app_profile() is asked on every call to title(), so changing the variable turns the existing
  // model's app into an unknown one.
  ScopedEnv other("QZ_APP", "yesk");
  EXPECT_EQ(error_of([&] { title(*m); }), "invalid app");
}

// A closing bracket pairs with the nearest open one. In "a (b (c) d" that is the second, so "(c)"
// goes and the first bracket stays; the blanks on both sides of the removed part then count as one
// run, giving "A (B D". With keep_brackets the white space is left as it is too, and only the
// letters change.
TEST(GridTextTest, BracketsBlanksAndCase) {
  struct Case {
    const char* quote;
    bool keep_brackets;
    const char* expected;
  } cases[] = {
      {"Hello (World) there", false, "HELLO THERE"},
      {"Hello (World) there", true, "HELLO (WORLD) THERE"},
      {"a (b (c)) d", false, "A D"},
      {"a (b (c) d", false, "A (B D"},    // the first bracket has no partner
      {"a ) b (c", false, "A ) B (C"},    // neither has
      {"(x)(y) z", false, " Z"},          // ends are not trimmed
      {"one\t\ttwo\r\nthree  ", false, "ONE TWO THREE "},
      {"keep\t\tas is", true, "KEEP\t\tAS IS"},
      {"ni\xc3\xb1o (\xc3\xa9t\xc3\xa9)", false, "NI\xc3\xb1O "},  // accented letters stay small
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quote);
    EXPECT_EQ(grid_text(c.quote, c.keep_brackets), c.expected);
  }
}

// Both puzzles hold the same quote, so the flag alone makes the difference. Puzzle 3 has no
// details row, and the result is absent rather than an empty text.
TEST_F(GameplayTest, GridQuoteReadsTheFlagFromTheDetails) {
  Library lib("quib");
  lib.add_volume({.id = 1});
  lib.add_puzzle({.id = 1});
  lib.add_puzzle({.id = 2});
  lib.add_details({.puzzle_id = 1, .pretty_quote = "Hello (World) there", .uses_text_in_round_brackets = 0});
  lib.add_details({.puzzle_id = 2, .pretty_quote = "Hello (World) there", .uses_text_in_round_brackets = 1});
  auto m = make(lib.db(), 1);
  EXPECT_EQ(grid_quote(*m), Value("HELLO THERE"));
  EXPECT_EQ(grid_quote(set_puzzle(*m, 2)), Value("HELLO (WORLD) THERE"));
  EXPECT_EQ(grid_quote(set_puzzle(*m, 3)), Value());
}

// The steps share one library and depend on their order. Size 44 is below the limit of 45 and must
// not use up the tip; puzzle 2 gets it and stores the setting, where true reads back as 1. After
// that neither another large puzzle nor puzzle 2 itself gets it again.
TEST_F(GameplayTest, ZoomTipIsGivenOnceForTheFirstLargePuzzle) {
  Library lib("dorv", "olst");
  lib.add_volume({.id = 1});
  lib.add_puzzle({.id = 1, .size = 44});
  lib.add_puzzle({.id = 2, .size = 45});
  lib.add_puzzle({.id = 3, .size = 45});
  auto m = make(lib.db());
  struct Step {
    int64_t puzzle;
    Value message;
    Value stored;
  } steps[] = {
      {1, Value(), Value()},
      {2, Value(texts::zoom_tip), Value(1)},
      {3, Value(), Value(1)},
      {2, Value(), Value(1)},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.puzzle);
    EXPECT_EQ(initial_clue_list_message(set_puzzle(*m, s.puzzle)), s.message);
    EXPECT_EQ(db_sql::settings_get(lib.query(), "gameplay-shown-zoom-tip"), s.stored);
  }
}

// Puzzle 2 qualifies for both messages: it shares story 40 with the started puzzle 1 and has size
// 45. In "mirl" the story message returns before the zoom tip is considered, so the setting stays
// absent and the tip is kept for a later puzzle. "olst" skips the story test.
TEST_F(GameplayTest, RepeatedStoryComesFirstInTheSmartHintEdition) {
  struct Case {
    const char* variant;
    Value message;
    Value zoom_tip_stored;
  } cases[] = {
      {"mirl", Value(texts::repeated_story), Value()},
      {"olst", Value(texts::zoom_tip), Value(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    Library lib("dorv", c.variant);
    lib.add_volume({.id = 1});
    lib.add_puzzle({.id = 1, .story_id = 40});
    lib.add_puzzle({.id = 2, .size = 45, .story_id = 40});
    lib.add_progress({.puzzle_id = 1});
    auto m = make(lib.db(), 2);
    EXPECT_EQ(initial_clue_list_message(*m), c.message);
    EXPECT_EQ(db_sql::settings_get(lib.query(), "gameplay-shown-zoom-tip"), c.zoom_tip_stored);
  }
}

// The model has no puzzle, yet nothing is thrown, because the app is tested before the puzzle is
// required.
TEST_F(GameplayTest, QuotationAppHasNoClueListMessage) {
  Library lib("quib");
  EXPECT_EQ(initial_clue_list_message(*make(lib.db())), Value());
}

// The language changes both the title and the file of the quotation app's guide, while the grid
// app stays English under "es". The no-hint dialog has fixed texts, the same in all three cases.
// Neither needs a puzzle.
TEST_F(GameplayTest, GuideButtonAndNoHintDialog) {
  struct Case {
    const char* app;
    std::optional<std::string> variant;
    std::optional<std::string> locale;
    const char* button;
  } cases[] = {
      {"quib", std::nullopt, std::nullopt,
       R"({"title":"Guide","effects":[{"kind":"show-web-view","file":"guide-quib.html"}]})"},
      {"quib", std::nullopt, "es",
       R"({"title":"Guía","effects":[{"kind":"show-web-view","file":"guide-quib-es.html"}]})"},
      {"dorv", "mirl", "es",
       R"({"title":"Guide","effects":[{"kind":"show-web-view","file":"guide-dorv-mirl.html"}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Library lib(c.app, c.variant);
    ScopedEnv language("QZ_LOCALE", c.locale);
    auto m = make(lib.db());
    EXPECT_EQ(json(guide_title_bar_button(*m)), c.button);
    EXPECT_EQ(json(no_board_hint_dialog(*m)),
              R"({"title":"No Grid Pattern Hints Found",)"
              R"("message":"Want to sneak a peek at the worked answer for ideas?",)"
              R"("confirm-button-title":"Show Answer","cancel-button-title":"Cancel"})");
  }
}

// A dorv library with two unstarted puzzles and one started one.
class StoryTest : public GameplayTest {
 protected:
  // SetUp() runs after the members below are built, so the model already has puzzle 1 set before
  // that puzzle is in the catalog. This works because set_puzzle() only stores the id and the
  // databases are read later.
  void SetUp() override {
    lib.add_volume({.id = 1});
    lib.add_puzzle({.id = 1, .title = "Lost Keys", .artwork = "keys-art", .story = "Someone lost the keys."});
    lib.add_puzzle({.id = 2});
    lib.add_puzzle({.id = 3});
    lib.add_progress({.puzzle_id = 3});
  }

  // Carries out on_show() as the host does: the call, then a drain.
  List show(testing::HostSim& sim) {
    // on_show() only queues the "show-story" callback. Draining carries it out, which queues the
    // dialog, and the same drain delivers that too, so an automatic story leaves two log entries.
    // take_log() also empties the log, so each call returns just its own effects.
    on_show(*m);
    sim.drain();
    return sim.take_log();
  }

  // Absent means that the story opens by itself; turning it off stores "hide-on-launch".
  Value story_setting() { return db_sql::settings_get(lib.query(), "gameplay-story"); }

  // The model lives in a session, as in a host; its callbacks are the
  // session's gameplay operations.
  Library lib{"dorv", "mirl"};
  // The order of these members matters: each is initialized from the ones above it, and
  // destruction runs the other way, so the session and the host go before the library they use.
  qz::host::Session session;
  Value handle = session.call_value("gameplay.new", {session.open(lib.db(), "database"), 1});
  std::shared_ptr<Model> m = session.get<Model>(handle, "model");
  testing::HostSim host{testing::session_port(session, "gameplay", handle)};
};

TEST_F(StoryTest, OpensByItselfOnceAndTheSwitchTurnsItOff) {
  List log = show(host);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(json(log[0]), R"({"kind":"callback","function":"show-story"})");
  EXPECT_EQ(json(log[1]),
            R"({"kind":"show-dialog","title":"Lost Keys","artwork":"keys-art","text":"Someone lost the keys.",)"
            R"("button":{"title":"OK"},"switch":{"title":"Show Automatically","on":true,"effects":)"
            R"([{"kind":"callback","function":"set-show-story-on-launch","arguments":[false]}]}})");
  // did_show was set when the callback was queued and stays set until the next set_puzzle().
  EXPECT_EQ(show(host), List{});  // once per opening

  // The user flips the switch: the automatic story is off.
  host.carry_out_all(key_path(log[1], std::vector<Value>{"switch", "effects"}).as_list());
  EXPECT_EQ(story_setting(), Value("hide-on-launch"));
  host.take_log();
  EXPECT_EQ(show(host), List{});
  EXPECT_EQ(show(host), List{});
  // In the two calls above did_show alone would have kept the story back. set_puzzle() clears it,
  // so this is the check that shows the setting at work, and for a different puzzle.
  set_puzzle(*m, 2);
  EXPECT_EQ(show(host), List{});
}

// on_show() returns for a started puzzle before it sets did_show. Setting a puzzle clears the flag
// even if the id is the same, and showing the story does not start the puzzle, so puzzle 2 gets
// its dialog a second time.
TEST_F(StoryTest, StartedPuzzleQueuesNothingUntilAFreshOneIsSet) {
  set_puzzle(*m, 3);
  EXPECT_EQ(show(host), List{});
  EXPECT_EQ(show(host), List{});  // a failed check leaves did-show false
  set_puzzle(*m, 2);
  EXPECT_EQ(show(host).size(), 2u);
  EXPECT_EQ(show(host), List{});
  set_puzzle(*m, 2);  // a new opening of the same puzzle
  EXPECT_EQ(show(host).size(), 2u);
}

// show_story() does not refuse when the automatic story is off; it uses the setting only to fill
// in the switch. Its effect carries the opposite of the current state, so here the switch is off
// and the argument is true.
TEST_F(StoryTest, ShownByHandWhileHiddenTheSwitchTurnsItOn) {
  set_show_story_on_launch(*m, false);
  EXPECT_EQ(show(host), List{});
  host.carry_out(protocol::effect::callback("show-story"));
  List log = host.take_log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(key_path(log[1], std::vector<Value>{"switch", "on"}), Value(false));
  Value flip = key_path(log[1], std::vector<Value>{"switch", "effects"});
  EXPECT_EQ(json(flip), R"([{"kind":"callback","function":"set-show-story-on-launch","arguments":[true]}])");
  host.carry_out_all(flip.as_list());
  EXPECT_EQ(story_setting(), Value());
  // The dialog's effect was fixed when it was made: flipping again repeats it.
  host.carry_out_all(flip.as_list());
  EXPECT_EQ(story_setting(), Value());
}

TEST_F(StoryTest, CallbackArgumentIsRequired) {
  EXPECT_EQ(error_of([&] { host.carry_out(protocol::effect::callback("set-show-story-on-launch")); }),
            "gameplay.set-show-story-on-launch: missing argument show");
  EXPECT_EQ(story_setting(), Value());
  // The grid app's automatic story is on and did_show is false, so on_show() gets as far as
  // requiring the puzzle, and this model has none.
  EXPECT_EQ(error_of([&] { on_show(*make(lib.db())); }), "puzzle not set");
}

// The session and model were made for the grid app; on_show() asks for the app at each call and
// returns before it queues anything. The last check looks at the queue directly, not through the
// host's log.
TEST_F(StoryTest, QuotationAppQueuesNoStory) {
  ScopedEnv app("QZ_APP", "quib");
  EXPECT_EQ(show(host), List{});
  EXPECT_EQ(dequeue_pending_effect(*m), Value());
}

// The same screen across the JSON boundary, as a host process sees it.
TEST_F(StoryTest, AcrossTheBoundary) {
  // A second session with handles of its own, numbered from 1, on the same state file as the
  // fixture. set-puzzle answers with the model's existing handle 2, not a new one.
  host::Session s;
  Value db = s.call_value("db.new", {lib.path(testing::File::state)});
  EXPECT_EQ(s.call(R"({"id":1,"call":"gameplay.new","args":[{"handle":1}]})"), R"({"id":1,"ok":{"handle":2}})");
  EXPECT_EQ(s.call(R"({"id":2,"call":"gameplay.set-puzzle","args":[{"handle":2},1]})"),
            R"({"id":2,"ok":{"handle":2}})");
  EXPECT_EQ(answer(s, R"({"call":"gameplay.puzzle","args":[{"handle":2}]})"), R"({"ok":1})");
  EXPECT_EQ(answer(s, R"({"call":"gameplay.title","args":[{"handle":2}]})"), R"({"ok":"Lost Keys"})");
  EXPECT_EQ(answer(s, R"({"call":"gameplay.set-show-story-on-launch","args":[{"handle":2}]})"),
            R"({"error":"gameplay.set-show-story-on-launch: missing argument show","code":"bad-argument","argument":"show"})");
  EXPECT_EQ(answer(s, R"({"call":"gameplay.title","args":[{"handle":1}]})"),
            R"({"error":"gameplay.title: argument model: handle 1 is a database, not the kind this operation takes","code":"bad-argument","argument":"model","value":{"handle":1}})");

  Value model = Record{{"handle", 2}};
  testing::HostSim sim(testing::session_port(s, "gameplay", model));
  s.call_value("gameplay.on-show", {model});
  sim.drain();
  List log = sim.take_log();
  ASSERT_EQ(log.size(), 2u);
  sim.carry_out_all(key_path(log[1], std::vector<Value>{"switch", "effects"}).as_list());
  // Read through the fixture's library, not through session s: the change has reached the database
  // and is not just held in the model.
  EXPECT_EQ(story_setting(), Value("hide-on-launch"));
  EXPECT_EQ(answer(s, R"({"call":"gameplay.dequeue-pending-effect","args":[{"handle":2}]})"), R"({"ok":null})");
}

}  // namespace
}  // namespace qz::gameplay
