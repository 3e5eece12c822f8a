// The congratulations screen: durations, cheers, the result rows for every
// award with and without an expert time, the buttons by how the screen was
// presented, and the zen switch carried out as a host does.

#include "qz/congrats.h"

#include "qz/clock.h"
#include "screens/testing/screen_test.h"

namespace qz::congrats {
namespace {

using testing::Library;
using testing::ScopedEnv;
using testing::answer;
using testing::error_of;
using testing::json;

// With no keys the whole row record comes back; with keys, item() follows them into the row, so
// "text", "description" reads a single string. The row is built anew on each call, which lets a
// test change a setting, the seed or the puzzle and see the effect in the next at().
Value at(const Model& m, int64_t section, int64_t row, std::initializer_list<Value> keys = {}) {
  std::vector<Value> path(keys);
  return item(m, section, row, path);
}

// Fractions are cut off, not rounded: 59.9 gives 00:59 and 86399.9 is still 23:59:59. Hours appear
// from 3600 on, so 3725 = 3600 + 2 * 60 + 5 reads 01:02:05. From 86400 on the text stays at
// 23:59:59+. 1e300 is too large for an int64_t, so the cap has to be applied to the double before
// any conversion to whole seconds.
TEST(DurationTextTest, MinutesHoursAndTheCap) {
  struct Case {
    double seconds;
    const char* expected;
  } cases[] = {
      {0, "00:00"},        {59.9, "00:59"},       {75, "01:15"},          {3599.5, "59:59"},
      {3600, "01:00:00"},  {3725, "01:02:05"},    {86399.9, "23:59:59"},  {86400, "23:59:59+"},
      {25 * 3600, "23:59:59+"}, {1e300, "23:59:59+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(duration_text(c.seconds), c.expected);
  }
}

// The seeds 16, 1767225600 and -8 are multiples of 8 and share one text. A C++ remainder takes the
// sign of the dividend: -8 still leaves 0 and gets a cheer, while -3 leaves a negative remainder,
// for which there is no text and the result is nullopt.
TEST(CheerTest, RemainderOfTheSeed) {
  struct Case {
    int64_t seed;
    std::optional<std::string> expected;
  } cases[] = {
      {16, "That's the way!"}, {13, "Good going!"}, {7, "Bravo!"}, {1767225600, "That's the way!"},
      {-8, "That's the way!"}, {-3, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    EXPECT_EQ(cheer(c.seed), c.expected);
  }
}

// Tests call library() first and solved() after it, since solved() writes through lib. Calling
// library() again starts over with an empty catalog, so a table of cases can reuse puzzle id 1
// under another app or award.
class CongratsTest : public testing::ScreenTest {
 protected:
  // A solved puzzle `id` in a fresh library of `app`.
  void solved(int64_t id, Value expert_time, Value time_taken, int64_t hints, int64_t award) {
    lib->add_puzzle({.id = id, .expert_time = std::move(expert_time), .artwork = "grid-art"});
    // The progress record with an award is what makes the puzzle count as solved. Award 0 is an
    // award too: set_puzzle() takes such a puzzle and refuses one whose award is absent.
    lib->add_progress({.puzzle_id = id, .time_taken = std::move(time_taken), .hints_taken = hints,
                       .details = Value(), .award = award});
  }
  void library(const char* app, std::optional<std::string> variant = std::nullopt) {
    // The old library is destroyed before the next is built. With the assignment alone the two
    // would overlap: the new constructor would run first and the old destructor after it.
    lib.reset();
    lib = std::make_unique<Library>(app, variant);
    lib->add_volume({.id = 1});
  }

  // Null until library() has run, so a test that forgets that call dereferences a null pointer in
  // solved() or lib->db().
  std::unique_ptr<Library> lib;
};

// Without an expert time the row is a plain "result" with the bulb; with one it is a
// "compound-result" that adds the pennant and the difference. Award 1 lights the bulb, award 2
// both pictures, award 0 neither, and then the artwork has no description. The lit pennant lies in
// front of the bulb, the gray one behind it. Differences lose their fraction but show at least one
// second: 250.7 - 100 = 150.7 gives 02:30, 100.5 - 40 = 60.5 gives 01:00, while 0 and 0.5 both
// give 00:01.
TEST_F(CongratsTest, HintsRowByAwardAndExpertTime) {
  const std::string bulb = "lightbulb-idea-work-ideas-bulb-light-up-down-turn-on-off-MODIFIED";
  const std::string pennant = "pennant-star-2-rewards-flag-star-pennant-MODIFIED";
  struct Case {
    Value expert_time;
    double time_taken;
    int64_t hints;
    int64_t award;
    const char* expected;
  } cases[] = {
      {Value(), 80, 0, 1,
       R"({"kind":"result","artwork":{"name":"BULB","description":"No Hints, Badge, Earned","gray-scale":false},)"
       R"("text":{"head":"0","tail":"Hints Taken","description":"0 Hints Taken"},"separator":false,"hidden":false})"},
      {Value(), 80, 1, 0,
       R"({"kind":"result","artwork":{"name":"BULB","gray-scale":true},)"
       R"("text":{"head":"1","tail":"Hint Taken","description":"1 Hint Taken"},"separator":false,"hidden":false})"},
      {100, 100, 0, 2,
       R"({"kind":"compound-result","text":{"top":{"head":"0","tail":"Hints Taken","description":"0 Hints Taken"},)"
       R"("bottom":{"head":"00:01","tail":"Faster than Expert","description":"00:01 Faster than Expert"}},)"
       R"("artwork":{"back":{"name":"BULB","gray-scale":false},"front":{"name":"PENNANT","gray-scale":false},)"
       R"("description":"Expert, No Hints, Badges, Earned"},"separator":false,"hidden":false})"},
      {100, 100.5, 0, 1,
       R"({"kind":"compound-result","text":{"top":{"head":"0","tail":"Hints Taken","description":"0 Hints Taken"},)"
       R"("bottom":{"head":"00:01","tail":"Slower than Expert","description":"00:01 Slower than Expert"}},)"
       R"("artwork":{"back":{"name":"PENNANT","gray-scale":true},"front":{"name":"BULB","gray-scale":false},)"
       R"("description":"No Hints, Badge, Earned"},"separator":false,"hidden":false})"},
      {100, 250.7, 3, 0,
       R"({"kind":"compound-result","text":{"top":{"head":"3","tail":"Hints Taken","description":"3 Hints Taken"},)"
       R"("bottom":{"head":"02:30","tail":"Slower than Expert","description":"02:30 Slower than Expert"}},)"
       R"("artwork":{"back":{"name":"PENNANT","gray-scale":true},"front":{"name":"BULB","gray-scale":true}},)"
       R"("separator":false,"hidden":false})"},
      {100.5, 40, 0, 2,
       R"({"kind":"compound-result","text":{"top":{"head":"0","tail":"Hints Taken","description":"0 Hints Taken"},)"
       R"("bottom":{"head":"01:00","tail":"Faster than Expert","description":"01:00 Faster than Expert"}},)"
       R"("artwork":{"back":{"name":"BULB","gray-scale":false},"front":{"name":"PENNANT","gray-scale":false},)"
       R"("description":"Expert, No Hints, Badges, Earned"},"separator":false,"hidden":false})"},
  };
  for (const Case& c : cases) {
    std::string expected = c.expected;
    // BULB and PENNANT in the expected texts stand for the long asset names. The search starts
    // from the front after each replacement and ends only because neither asset name contains its
    // own placeholder in capitals; an asset name that did would make this loop endless.
    for (auto [name, asset] : {std::pair{"BULB", bulb}, std::pair{"PENNANT", pennant}})
      for (size_t at = expected.find(name); at != std::string::npos; at = expected.find(name))
        expected.replace(at, std::string_view(name).size(), asset);
    SCOPED_TRACE(expected);
    // Each case needs a fresh library because solved() adds the same puzzle id 1 every time.
    library("quib");
    solved(1, c.expert_time, c.time_taken, c.hints, c.award);
    EXPECT_EQ(json(at(*make(lib->db(), 1), 1, 2)), expected);
  }
}

TEST_F(CongratsTest, PictureRowAndSolvingTime) {
  library("dorv", "mirl");
  solved(1, Value(), 59.9, 0, 0);
  clock::FixedClock now(13);
  auto m = make(lib->db(), 1);
  EXPECT_EQ(json(at(*m, 0, 1)), R"({"kind":"flexible-artwork","asset":"grid-art","title":"Good going!"})");
  // A seed set by hand replaces the one that make() took from the clock (13, "Good going!"). With
  // -3 there is no cheer, and the row then leaves the title out instead of carrying an empty one.
  random_seed(*m, -3);
  EXPECT_EQ(json(at(*m, 0, 1)), R"({"kind":"flexible-artwork","asset":"grid-art"})");
  {
    // The platform is read when the row is built, so the same model changes its asset name from
    // "grid-art" to "artwork_grid_art" while this variable is set. The inner block limits that to
    // a single check.
    ScopedEnv platform("ANDROID_ROOT", "/system");
    EXPECT_EQ(at(*m, 0, 1, {"asset"}), Value("artwork_grid_art"));
  }
  // The award here is 0 and the picture is still in color with its "Earned" description: this
  // badge is for solving, whatever the hints or the expert time. 59.9 seconds read 00:59, cut off
  // as in duration_text().
  EXPECT_EQ(json(at(*m, 1, 1)),
            R"({"kind":"result","artwork":{"name":"programming-module-coding-programming-rubik-cube-algorithm-)"
            R"(puzzle-challenge-problem-solving-MODIFIED","description":"Solved, Badge, Earned","gray-scale":false},)"
            R"("text":{"head":"00:59","tail":"Solving Time","description":"00:59 Solving Time"},)"
            R"("separator":true,"hidden":false})");

  // The quotation app fills the same position with a "flexible-quote" row taken from the puzzle's
  // details, so the puzzle needs a details record here, which the artwork row above did not.
  library("quib");
  solved(2, Value(), 10, 0, 0);
  lib->add_details({.puzzle_id = 2, .pretty_quote = "To be.", .pretty_source = "Someone"});
  EXPECT_EQ(json(at(*make(lib->db(), 2), 0, 1)),
            R"({"kind":"flexible-quote","color":{"foreground":{"fill":16777215,"shadow":0},)"
            R"("background":{"from":31487,"to":3458905}},"text":"To be.","source":"Someone"})");
}

// Every term of the screen, read where the host reads it: translated in the
// quotation app, English in the grid app whatever the language.
TEST_F(CongratsTest, TextsByAppAndLanguage) {
  struct Case {
    const char* app;
    std::optional<std::string> variant;
    std::optional<std::string> locale;
    const char* expected;
  } cases[] = {
      {"quib", std::nullopt, "es",
       "Mostrar Insignias|Resuelto, Insignia, Obtenido|00:50 Tiempo de Resolución|0 Pistas Usadas|"
       "00:50 Más Rápido que Experto|Experto, Sin Pistas, Insignias, Obtenidas|Mostrar Damero|"
       "Jugar Siguiente|Sin Pistas, Insignia, Ganada|Cerrar"},
      {"quib", std::nullopt, std::nullopt,
       "Show Badges|Solved, Badge, Earned|00:50 Solving Time|0 Hints Taken|00:50 Faster than Expert|"
       "Expert, No Hints, Badges, Earned|Show Puzzle|Play Next|No Hints, Badge, Earned|Close"},
      {"dorv", "mirl", "es",
       "Show Badges|Solved, Badge, Earned|00:50 Solving Time|0 Hints Taken|00:50 Faster than Expert|"
       "Expert, No Hints, Badges, Earned|Show Puzzle|Play Next|No Hints, Badge, Earned|Close"},
  };
  // Each expected string is the texts in the order of the read() calls below, joined by "|": eight
  // from puzzle 1, then two from puzzle 2. A new read() therefore needs a new part at the same
  // place in all three strings.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.app) + " " + c.locale.value_or("-"));
    library(c.app, c.variant);
    ScopedEnv language("QZ_LOCALE", c.locale);
    solved(1, 100, 50, 0, 2);
    // Puzzle 2 has award 1 and no expert time, which brings up a text that puzzle 1 cannot show:
    // the description of the bulb alone. In such a plain result it also sits directly under
    // "artwork", as in the compound row.
    solved(2, Value(), 50, 0, 1);
    auto m = make(lib->db(), 1);
    std::string texts;
    // The lambda goes through m at each call, so the reads that follow set_puzzle() below show
    // puzzle 2 without a new model. to_display() turns the value into text for joining.
    auto read = [&](int64_t section, int64_t row, std::initializer_list<Value> keys) {
      texts += (texts.empty() ? "" : "|") + at(*m, section, row, keys).to_display();
    };
    read(0, 0, {"title"});
    read(1, 1, {"artwork", "description"});
    read(1, 1, {"text", "description"});
    read(1, 2, {"text", "top", "description"});
    read(1, 2, {"text", "bottom", "description"});
    read(1, 2, {"artwork", "description"});
    read(1, 4, {"title"});
    read(1, 5, {"title"});
    // The marker changes the primary button from "Play Next" to "Close", so one run covers both of
    // its titles.
    set_puzzle(*m, 2, "presented-from-atrium");
    read(1, 2, {"artwork", "description"});
    read(1, 5, {"title"});
    EXPECT_EQ(texts, c.expected);
  }
}

// Only the exact text "presented-from-atrium" changes the buttons; "something else" gives the same
// result as no marker. With it, the secondary button must open the gameplay screen itself after
// dismissing, and the primary one only closes. The grid app has no secondary button in that case,
// but a "zero-space" row keeps its position, so the primary button stays at row 5.
TEST_F(CongratsTest, ButtonsByHowTheScreenWasPresented) {
  struct Case {
    const char* app;
    Value marker;
    const char* secondary;
    const char* primary;
  } cases[] = {
      {"quib", Value(),
       R"({"kind":"button","title":"Show Puzzle","color":{"foreground":16777215,"background":3321318},)"
       R"("effects":[{"kind":"dismiss"}]})",
       R"({"kind":"button","title":"Play Next","color":{"foreground":16777215,"background":3458905},)"
       R"("effects":[{"kind":"dismiss"},{"kind":"play-next-puzzle"}]})"},
      {"quib", "presented-from-atrium",
       R"({"kind":"button","title":"Show Puzzle","color":{"foreground":16777215,"background":51134},)"
       R"("effects":[{"kind":"dismiss"},{"kind":"show-gameplay","puzzle-id":1}]})",
       R"({"kind":"button","title":"Close","color":{"foreground":16777215,"background":3321318},)"
       R"("effects":[{"kind":"dismiss"}]})"},
      {"quib", "something else",
       R"({"kind":"button","title":"Show Puzzle","color":{"foreground":16777215,"background":3321318},)"
       R"("effects":[{"kind":"dismiss"}]})",
       R"({"kind":"button","title":"Play Next","color":{"foreground":16777215,"background":3458905},)"
       R"("effects":[{"kind":"dismiss"},{"kind":"play-next-puzzle"}]})"},
      {"dorv", "presented-from-atrium", R"({"kind":"zero-space"})",
       R"({"kind":"button","title":"Close","color":{"foreground":16777215,"background":3321318},)"
       R"("effects":[{"kind":"dismiss"}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.app) + " " + c.marker.to_display());
    library(c.app, std::string(c.app) == "dorv" ? std::optional<std::string>("olst") : std::nullopt);
    solved(1, Value(), 10, 0, 0);
    auto m = make(lib->db(), 1, c.marker);
    EXPECT_EQ(json(at(*m, 1, 4)), c.secondary);
    EXPECT_EQ(json(at(*m, 1, 5)), c.primary);
    EXPECT_EQ(json(at(*m, 1, 0)), R"({"kind":"flexible-space"})");
    EXPECT_EQ(json(at(*m, 1, 3)), R"({"kind":"flexible-space"})");
  }
}

TEST_F(CongratsTest, SwitchTogglesZenAndTheHiddenRows) {
  library("dorv", "mirl");
  solved(1, 100, 90, 0, 2);
  // The switch's effects name a function, not a pointer, so the model is made inside a session
  // where the simulated host can call it by handle. The pointer m leads to that same model, and
  // the rows can be read directly between the host's steps.
  host::Session session;
  Value handle = session.call_value("congrats.new", {session.open(lib->db(), "database"), 1});
  auto m = session.get<Model>(handle, "model");
  testing::HostSim host(testing::session_port(session, "congrats", handle));
  // The callback comes before the updates, so the setting has already changed when the host flips
  // the rows. The list is the same in both directions, because "toggle-item-hidden" flips a state
  // and does not set one. Items 1 and 2 are the solving time and the hints.
  const char* effects =
      R"([{"kind":"callback","function":"toggle-zen"},{"kind":"perform-updates","updates":)"
      R"([{"kind":"toggle-item-hidden","section":1,"item":1},{"kind":"toggle-item-hidden","section":1,"item":2}]}])";
  // Four flips go through both directions twice, so each change also starts from a state that the
  // switch itself has left behind. The switch's "on" is the opposite of zen: it is true while the
  // badges are visible.
  for (bool zen_after : {true, false, true, false}) {
    SCOPED_TRACE(zen_after);
    Value toggle = at(*m, 0, 0);
    EXPECT_EQ(key_path(toggle, std::vector<Value>{"on"}), Value(zen_after));  // zen is off before the flip
    EXPECT_EQ(json(key_path(toggle, std::vector<Value>{"effects"})), effects);
    host.carry_out_all(key_path(toggle, std::vector<Value>{"effects"}).as_list());
    // Zen on is stored as 1; zen off removes the setting, so an absent value and not 0 is what
    // comes back.
    EXPECT_EQ(db_sql::settings_get(lib->query(), "zen"), zen_after ? Value(1) : Value());
    EXPECT_EQ(at(*m, 1, 1, {"hidden"}), Value(zen_after));
    EXPECT_EQ(at(*m, 1, 2, {"hidden"}), Value(zen_after));
    EXPECT_EQ(at(*m, 0, 0, {"on"}), Value(!zen_after));
  }
  EXPECT_EQ(at(*m, 0, 0, {"separator"}), Value(true));  // dorv draws a line under the switch
  // A stored value other than 1 still means zen; the switch removes it.
  db_sql::settings_set(lib->query(), "zen", "yes");
  EXPECT_EQ(at(*m, 0, 0, {"on"}), Value(false));
  // From the stored "yes" a toggle must lead to off. Had it compared with 1 only, it would have
  // taken zen for off and written 1.
  toggle_zen(*m);
  EXPECT_EQ(db_sql::settings_get(lib->query(), "zen"), Value());
}

TEST_F(CongratsTest, SetPuzzleNeedsASolvedPuzzle) {
  library("quib");
  solved(1, 100, 10, 0, 0);
  // The two ways of being unsolved: puzzle 2 has no progress at all ("no state"), puzzle 3 has
  // progress without an award ("no award").
  lib->add_puzzle({.id = 2});
  lib->add_puzzle({.id = 3});
  lib->add_progress({.puzzle_id = 3});
  auto m = make(lib->db());
  EXPECT_FALSE(puzzle_set(*m));
  EXPECT_EQ(error_of([&] { at(*m, 0, 1); }), "puzzle not set");
  EXPECT_EQ(error_of([&] { at(*m, 1, 2); }), "puzzle not set");
  // The switch row works without a puzzle, as it depends on the zen setting alone, while the
  // picture and hints rows report the missing puzzle.
  EXPECT_EQ(at(*m, 0, 0, {"kind"}), Value("toggle"));
  set_puzzle(*m, 1, "presented-from-atrium");
  // Neither failing call passes a marker. Had one of them changed the model before throwing, the
  // presentation would be lost and the primary button below would read "Play Next" instead of
  // "Close".
  EXPECT_EQ(error_of([&] { set_puzzle(*m, 2); }), "puzzle not solved: 2 (no state)");
  EXPECT_EQ(error_of([&] { set_puzzle(*m, 3); }), "puzzle not solved: 3 (no award)");
  EXPECT_EQ(error_of([&] { make(lib->db(), 3); }), "puzzle not solved: 3 (no award)");
  // The failed calls kept the puzzle, its expert time and the presentation.
  EXPECT_EQ(m->state.puzzle_id, 1);
  EXPECT_EQ(at(*m, 1, 2, {"kind"}), Value("compound-result"));
  EXPECT_EQ(at(*m, 1, 5, {"title"}), Value("Close"));
}

// The layout is fixed and can be asked for before a puzzle is set: two rows, then six. The bad
// positions are one past the end and -1; they are reported as range errors, not as "puzzle not
// set".
TEST_F(CongratsTest, SectionsAndPositions) {
  library("quib");
  auto m = make(lib->db());
  EXPECT_EQ(count_sections(*m), 2);
  EXPECT_EQ(json(section(*m, 0)), R"({"items":2})");
  EXPECT_EQ(json(section(*m, 1)), R"({"items":6})");
  struct Case {
    int64_t section;
    int64_t row;
    const char* error;
  } cases[] = {
      {2, 0, "section out of range: 2"}, {-1, 0, "section out of range: -1"},
      {0, 2, "row out of range: 2"},     {1, 6, "row out of range: 6"},
      {1, -1, "row out of range: -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(error_of([&] { at(*m, c.section, c.row); }), c.error);
  }
  EXPECT_EQ(error_of([&] { section(*m, 2); }), "section out of range: 2");
}

TEST_F(CongratsTest, SeedStaysAcrossPuzzles) {
  library("dorv", "mirl");
  solved(1, Value(), 10, 0, 0);
  solved(2, Value(), 10, 0, 0);
  // The clock has to be fixed before make(), which takes the seed from it. Moving it to 1005
  // before set_puzzle() would expose a seed that is taken again for each puzzle.
  clock::FixedClock now(1000);
  auto m = make(lib->db(), 1);
  EXPECT_EQ(random_seed(*m), 1000);
  Value first = at(*m, 0, 1, {"title"});
  now.set(1005);
  set_puzzle(*m, 2);
  EXPECT_EQ(random_seed(*m), 1000);
  EXPECT_EQ(at(*m, 0, 1, {"title"}), first);
}

// The requests run in order on one session and build on each other: the database is handle 1, the
// models are 2 and 3. Rows count from 0 but list positions in a key path from 1, so "effects", 2
// is the "show-gameplay" effect after "dismiss". The head 00:30 is 130 - 100 seconds. Model 3 is
// made without the marker and so offers "Play Next", although model 2 shows the same puzzle.
TEST_F(CongratsTest, AcrossTheBoundary) {
  library("quib");
  solved(1, 100, 130, 0, 1);
  host::Session s;
  s.call_value("db.new", {lib->path(testing::File::state)});
  struct Case {
    const char* request;
    const char* response;
  } cases[] = {
      {R"({"call":"congrats.new","args":[{"handle":1}]})", R"({"ok":{"handle":2}})"},
      {R"({"call":"congrats.puzzle-set?","args":[{"handle":2}]})", R"({"ok":false})"},
      {R"({"call":"congrats.set-puzzle","args":[{"handle":2},9]})", R"x({"error":"puzzle not solved: 9 (no state)","code":"bad-state"})x"},
      {R"({"call":"congrats.set-puzzle","args":[{"handle":2},1,"presented-from-atrium"]})", R"({"ok":null})"},
      {R"({"call":"congrats.puzzle-set?","args":[{"handle":2}]})", R"({"ok":true})"},
      {R"({"call":"congrats.random-seed","args":[{"handle":2},13]})", R"({"ok":null})"},
      {R"({"call":"congrats.random-seed","args":[{"handle":2}]})", R"({"ok":13})"},
      {R"({"call":"congrats.count-sections","args":[{"handle":2}]})", R"({"ok":2})"},
      {R"({"call":"congrats.section","args":[{"handle":2},1]})", R"({"ok":{"items":6}})"},
      {R"({"call":"congrats.item","args":[{"handle":2},1,2,"text","bottom","head"]})", R"({"ok":"00:30"})"},
      {R"({"call":"congrats.item","args":[{"handle":2},1,4,"effects",2,"puzzle-id"]})", R"({"ok":1})"},
      {R"({"call":"congrats.item","args":[{"handle":2},1,9]})", R"({"error":"row out of range: 9","code":"bad-argument","argument":"row","value":9})"},
      {R"({"call":"congrats.toggle-zen","args":[{"handle":2}]})", R"({"ok":null})"},
      {R"({"call":"congrats.item","args":[{"handle":2},1,1,"hidden"]})", R"({"ok":true})"},
      {R"({"call":"congrats.new","args":[{"handle":1},1]})", R"({"ok":{"handle":3}})"},
      {R"({"call":"congrats.item","args":[{"handle":3},1,5,"title"]})", R"({"ok":"Play Next"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(answer(s, c.request), c.response);
  }
  // The switch's callback, carried out through the session.
  Value model = Record{{"handle", 2}};
  testing::HostSim sim(testing::session_port(s, "congrats", model));
  // Zen was turned on by the direct call in the table, so carrying out the switch once turns it
  // off again and the row is no longer hidden.
  sim.carry_out_all(s.call_value("congrats.item", {model, 0, 0, "effects"}).as_list());
  EXPECT_EQ(answer(s, R"({"call":"congrats.item","args":[{"handle":2},1,1,"hidden"]})"), R"({"ok":false})");
}

}  // namespace
}  // namespace qz::congrats
