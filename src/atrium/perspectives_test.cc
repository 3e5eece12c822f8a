// Perspectives: defaults, the legacy setting, repairing a value of the other
// app kind, the switch's radio item and the batch that toggling queues.

#include "atrium/testing/atrium_test_util.h"

namespace qz::atrium {
namespace {

using testing::error_of;
using testing::json;
using testing::ScopedEnv;

// Runs the perspective switch on a real model, reading back both the stored settings and the
// queued effects. Each test builds a library, seeds settings or puzzles, and only then calls open,
// since the section counts come from the lists the model holds. Settings are compared as stored
// values and effects as exact JSON, so the order in which toggle_perspective queues them is
// checked too. Draining empties the queue, which keeps setup effects out of a later comparison.
class PerspectivesTest : public AtriumTest {};

// The legacy value wins over the new key: integer 0 with a stored "by-publisher" clears that key
// and gives by-difficulty. Only the integer 1 means by publisher, so the text "1" gives the
// default. In the last row the migration first writes "by-publisher", which the grid app does not
// know, so the same read deletes it and answers "library".
TEST_F(PerspectivesTest, StoredValuesAndTheLegacyKey) {
  struct Case {
    const char* app;
    std::optional<std::string> variant;
    Value legacy;   // "perspective"
    Value stored;   // "atrium-perspective"
    const char* expected;
    Value left;     // "atrium-perspective" afterwards
  } cases[] = {
      {"quib", std::nullopt, Value(), Value(), "by-difficulty", Value()},
      {"quib", std::nullopt, Value(), Value("by-publisher"), "by-publisher", Value("by-publisher")},
      {"quib", std::nullopt, Value(1), Value(), "by-publisher", Value("by-publisher")},
      {"quib", std::nullopt, Value(0), Value("by-publisher"), "by-difficulty", Value()},
      {"quib", std::nullopt, Value("1"), Value(), "by-difficulty", Value()},
      {"quib", std::nullopt, Value(), Value("unlimited"), "by-difficulty", Value()},
      {"dorv", "mirl", Value(), Value(), "library", Value()},
      {"dorv", "mirl", Value(), Value("unlimited"), "unlimited", Value("unlimited")},
      {"dorv", "mirl", Value(), Value("by-publisher"), "library", Value()},
      {"dorv", "test", Value(1), Value(), "library", Value()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.app) + " legacy " + json(c.legacy) + " stored " + json(c.stored));
    library(c.app, c.variant);
    set_setting("perspective", c.legacy);
    set_setting("atrium-perspective", c.stored);
    open();
    // This read has side effects: it migrates the legacy key and deletes an unknown value, so the
    // settings are compared after it.
    EXPECT_EQ(perspective(*model), c.expected);
    EXPECT_EQ(setting("atrium-perspective"), c.left);
    EXPECT_EQ(setting("perspective"), Value());
  }
}

TEST_F(PerspectivesTest, SetPerspective) {
  library("dorv", "mirl");
  open();
  set_perspective(*model, "unlimited");
  EXPECT_EQ(setting("atrium-perspective"), Value("unlimited"));
  set_perspective(*model, "library");
  // The default is kept as an absent key, so choosing it deletes the stored value.
  EXPECT_EQ(setting("atrium-perspective"), Value());
  // Names are checked against the current app kind, so a name valid in the quotation app throws
  // here.
  EXPECT_EQ(error_of([&] { set_perspective(*model, "by-publisher"); }), "invalid perspective: by-publisher");
}

TEST_F(PerspectivesTest, RadioItem) {
  library("quib");
  open();
  EXPECT_EQ(json(section_at(0, 1, 1)), R"({"kind":"perspectives","items":1,"rows":1,"item-width":300})");
  const std::string toggle = R"("effects":[{"kind":"callback","function":"toggle-perspective"}])";
  EXPECT_EQ(json(item_at(0, 1, 1, 0)),
            R"({"kind":"radio","options":[{"title":"By Difficulty","enabled":true,"selected":true,)" + toggle +
                R"(},{"title":"By Publisher","enabled":true,"selected":false,)" + toggle + "}]}");
  // Titles are looked up when the item is built, so the open model answers in Spanish without a
  // reload.
  ScopedEnv spanish("QZ_LOCALE", "es");
  EXPECT_EQ(item_at(0, 1, 1, 0, {"options", 2, "title"}), Value("Por Autor"));
  library("dorv", "mirl");
  open();
  // The path counts from 1, so 2 is the second option. Item index 5 gives the same radio because
  // the builder ignores its indices, and this title stays English under the Spanish locale because
  // it is not translated.
  EXPECT_EQ(item_at(0, 1, 1, 5, {"options", 2, "title"}), Value("Unlimited"));
}

TEST_F(PerspectivesTest, ToggleReplacesThePuzzleSections) {
  library("quib");
  lib->add_publisher({.id = 2});
  lib->add_volume_set({.id = 2, .publisher_id = 2});
  lib->add_volume({.id = 2, .volume_set_id = 2});
  // Odd difficulties go to volume 2 and even ones to volume 1, so four difficulty sections become
  // two publisher sections.
  for (int d = 1; d <= 4; ++d) lib->add_puzzle({.id = d, .volume_id = d % 2 + 1, .difficulty = d});
  open();
  testing::HostSim h = host();
  // Carries out the effects held by the second option, so the toggle runs through its callback as
  // it would in a host.
  h.carry_out_all(item_at(0, 1, 1, 0, {"options", 2, "effects"}).as_list());
  EXPECT_EQ(json(h.take_log()),
            R"([{"kind":"callback","function":"toggle-perspective"},)"
            R"({"kind":"perform-updates","tab":0,"layer":1,"updates":[{"kind":"remove-sections","index":2,"count":4},)"
            R"({"kind":"insert-sections","index":2,"count":2}],"animated":false},)"
            R"({"kind":"reload-title-bar","tab":0,"layer":1}])");
  EXPECT_EQ(perspective(*model), "by-publisher");
  // The two sections before index 2 stay, and two publisher sections follow them.
  EXPECT_EQ(count_sections(*model, 0, 1), 4);
  toggle_perspective(*model);  // back: the key is deleted again
  EXPECT_EQ(setting("atrium-perspective"), Value());
  // The batch and the title bar; with no pushed layer there is no pop.
  EXPECT_EQ(drain().size(), 2u);
}

TEST_F(PerspectivesTest, ToggleWithoutPuzzlesAndWithoutASwitch) {
  library("dorv", "test");
  lib->add_puzzle({.id = 1});
  open();
  toggle_perspective(*model);  // test has no unlimited volume: everything goes
  EXPECT_EQ(drain(), (std::vector<std::string>{
                         R"({"kind":"perform-updates","tab":0,"layer":1,"updates":[{"kind":"remove-sections",)"
                         R"("index":2,"count":1}],"animated":false})",
                         R"({"kind":"reload-title-bar","tab":0,"layer":1})"}));
  library("dorv", "mirl");
  open();
  toggle_perspective(*model);  // neither perspective lists a puzzle
  EXPECT_EQ(drain(), std::vector<std::string>{R"({"kind":"reload-title-bar","tab":0,"layer":1})"});
  library("dorv", "olst");
  open();
  // The missing switch is detected before the setting is touched, so the perspective read next is
  // still the default.
  EXPECT_EQ(error_of([&] { toggle_perspective(*model); }), "no perspective switch in this edition");
  EXPECT_EQ(perspective(*model), "library");
}

// A section pushed under the old perspective is popped after the list
// changed. On Apple a list off screen (covered, or another tab shown) is
// recreated rather than given a batch, since it may not have laid out since
// it last changed; Android always gets the batch.
TEST_F(PerspectivesTest, ToggleDropsAPushedSection) {
  const std::string pop = R"({"kind":"pop-layer","tab":0})";
  const std::string title = R"({"kind":"reload-title-bar","tab":0,"layer":1})";
  const std::string recreate = R"({"kind":"recreate-sections","tab":0,"layer":1})";
  const struct {
    // Null leaves the platform as Apple.
    const char* android_root;
    bool pushed;
    int64_t selected_tab;
    std::vector<std::string> effects;
  } cases[] = {
      {nullptr, true, 0, {recreate, title, pop}},
      {nullptr, false, 1, {recreate, title}},
      {"/system", true, 0,
       {R"({"kind":"perform-updates","tab":0,"layer":1,"updates":[{"kind":"remove-sections","index":2,"count":2},)"
        R"({"kind":"insert-sections","index":2,"count":1}],"animated":false})",
        title, pop}},
      {"/system", false, 1,
       {R"({"kind":"perform-updates","tab":0,"layer":1,"updates":[{"kind":"remove-sections","index":2,"count":2},)"
        R"({"kind":"insert-sections","index":2,"count":1}],"animated":false})",
        title}},
      {nullptr, false, 0,
       {R"({"kind":"perform-updates","tab":0,"layer":1,"updates":[{"kind":"remove-sections","index":2,"count":2},)"
        R"({"kind":"insert-sections","index":2,"count":1}],"animated":false})",
        title}},
  };
  for (const auto& c : cases) {
    // Lives for one iteration, so the Android setting does not leak into the next case.
    std::optional<ScopedEnv> android;
    if (c.android_root) android.emplace("ANDROID_ROOT", c.android_root);
    library("quib");
    lib->add_puzzle({.id = 1, .difficulty = 1});
    lib->add_puzzle({.id = 2, .position = 2, .difficulty = 2});
    open();
    // The equal keys matter: matching by key would keep the layer, while the toggle must pop it
    // regardless.
    if (c.pushed) push_layer(*model, 0, "puzzles", 0);  // difficulty 1, key 1; publisher 1 has key 1 too
    select_tab(*model, c.selected_tab);
    // Drops the effects of opening, pushing and selecting, leaving only those of the toggle.
    drain();
    toggle_perspective(*model);
    EXPECT_EQ(drain(), c.effects) << (c.android_root ? "android" : "apple") << (c.pushed ? ", pushed" : "")
                                  << ", tab " << c.selected_tab << " shown";
    EXPECT_TRUE(model->pushed_layers.empty());
  }
}

}  // namespace
}  // namespace qz::atrium
