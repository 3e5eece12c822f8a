// The more tab: the about section with and without a version, the language
// toggles' states and the values they store, the other games.

#include "atrium/testing/atrium_test_util.h"
#include "qz/assets.h"
#include "qz/build_settings.h"

namespace qz::atrium {
namespace {

using testing::error_of;
using testing::json;
using testing::ScopedEnv;

// Checks the more tab's sections and items as a host would read them, comparing whole records as
// JSON or single fields by key. The language tests share a library with one puzzle per language
// and a helper that condenses both toggles into a string. They set the device language before
// opening the model, then follow each toggle through the stored setting, the toggle states and the
// cached lists. Effects queued for the host are read with drain(), which also empties the queue
// between steps.
class MoreTabTest : public AtriumTest {
 protected:
  // English puzzle 1 and Spanish puzzle 2.
  void two_languages() {
    // Goes first, since the calls below add to the library it sets up.
    library("quib");
    lib->add_volume({.id = 2, .language = "es"});
    lib->add_puzzle({.id = 1, .volume_id = 1});
    lib->add_puzzle({.id = 2, .volume_id = 2});
  }
  // "on/enabled" of both toggles, as "EN SP".
  std::string toggles() {
    std::string out;
    for (int64_t i = 0; i < 2; ++i) {
      // The arguments are tab, layer, section and item; in this app section 1 of the more tab
      // holds the languages.
      Value t = item_at(1, 1, 1, i);
      out += std::string(i ? " " : "") + (t.as_record().get("on").as_bool() ? "on" : "off") + "/" +
             (t.as_record().get("enabled").as_bool() ? "enabled" : "disabled");
    }
    return out;
  }
};

TEST_F(MoreTabTest, AboutSection) {
  library("quib");
  open();
  {
    // Lives only to the end of this block, so the header read after it has no version and no
    // subtitle.
    ScopedEnv version("QZ_APP_VERSION", "2.4");
    EXPECT_EQ(json(section_at(1, 1, 0)),
              R"({"kind":"about","header":{"title":"Quillory","subtitle":"Version 2.4","opacity":1.0},)"
              R"("items":1,"rows":1,"item-width":300})");
  }
  EXPECT_EQ(json(section_at(1, 1, 0, {"header"})), R"({"title":"Quillory","opacity":1.0})");
  // Taken from the palette, so a new shade of teal does not break the expected text.
  const std::string teal = json(Value(assets::color("teal")));
  EXPECT_EQ(json(item_at(1, 1, 0, 0)),
            R"({"kind":"banner","title":"Get Help","subtitle":"Ask a question, or say hello.","opacity":1.0,)"
            R"("background":{"color":)" + teal + R"(,"opacity":0.25},"action":{"title":"CONTACT US","color":)" +
                teal + R"(,"opacity":1.0},"effects":[{"kind":"browse","url":")" +
                std::string(build_settings::support_url) + R"("}]})");
  EXPECT_EQ(error_of([&] { item_at(1, 1, 0, 1); }), "invalid index");
  // Set after open(): the item's texts are looked up when the item is built, so the open model
  // answers in Spanish at once.
  ScopedEnv spanish("QZ_LOCALE", "es");
  EXPECT_EQ(item_at(1, 1, 0, 0, {"action", "title"}), Value("CONTÁCTENOS"));
}

TEST_F(MoreTabTest, LanguageTogglesAndTheirValues) {
  two_languages();
  // Nothing is stored yet, so this device language decides. It is set before open() so that the
  // first list holds puzzle 1 alone.
  ScopedEnv english("QZ_LOCALE", "en");
  open();
  EXPECT_EQ(json(section_at(1, 1, 1)), R"({"kind":"languages","items":2,"rows":2})");
  EXPECT_EQ(toggles(), "on/disabled off/enabled");
  // English is the only language on, so its toggle is disabled and offers nothing to carry out.
  EXPECT_EQ(item_at(1, 1, 1, 0, {"effects"}), Value());
  EXPECT_EQ(item_at(1, 1, 1, 0, {"opacity"}), Value(0.25));
  // The callback comes first, so the setting has changed before either tab rebuilds its sections.
  EXPECT_EQ(json(item_at(1, 1, 1, 1, {"effects"})),
            R"([{"kind":"callback","function":"toggle-language","arguments":[1]},)"
            R"({"kind":"recreate-sections","tab":0,"layer":1},{"kind":"recreate-sections","tab":1,"layer":1}])");
  EXPECT_EQ(cached_list(*model, 0)[0].ids, std::vector<int64_t>{1});

  testing::HostSim h = host();
  // Goes through the toggle's own effects, which tests the callback's name and argument as well as
  // the change itself. The later steps call toggle_language() directly.
  h.carry_out_all(item_at(1, 1, 1, 1, {"effects"}).as_list());  // Spanish on
  EXPECT_EQ(setting("language"), Value("all"));
  EXPECT_EQ(toggles(), "on/enabled on/enabled");
  EXPECT_EQ(cached_list(*model, 0)[0].ids, (std::vector<int64_t>{1, 2}));
  toggle_language(*model, 0);  // English off
  EXPECT_EQ(setting("language"), Value("es"));
  EXPECT_EQ(toggles(), "off/enabled on/disabled");
  EXPECT_EQ(cached_list(*model, 0)[0].ids, std::vector<int64_t>{2});
  toggle_language(*model, 0);  // English on again
  EXPECT_EQ(setting("language"), Value("all"));
  toggle_language(*model, 1);  // Spanish off
  EXPECT_EQ(setting("language"), Value("en"));
  toggle_language(*model, 0);  // a disabled toggle's pair: back to the device
  // A null here means the choice is cleared, not that "en" was stored for the English device.
  EXPECT_EQ(setting("language"), Value());
  // No layer was pushed, so the check after each toggle queued nothing.
  EXPECT_TRUE(drain().empty());
  EXPECT_EQ(error_of([&] { toggle_language(*model, 2); }), "invalid index");
  EXPECT_EQ(error_of([&] { item_at(1, 1, 1, 2); }), "invalid index");
}

// A device language that is neither "en" nor "es" sets no limit, so both toggles are on and both
// puzzles are listed with nothing stored.
TEST_F(MoreTabTest, OtherDeviceLanguageListsEverything) {
  two_languages();
  ScopedEnv french("QZ_LOCALE", "fr");
  open();
  EXPECT_EQ(language(*model), std::nullopt);
  EXPECT_EQ(toggles(), "on/enabled on/enabled");
  EXPECT_EQ(cached_list(*model, 0)[0].ids, (std::vector<int64_t>{1, 2}));
  set_setting("language", "klingon");  // not a choice: the device decides
  EXPECT_EQ(language(*model), std::nullopt);
}

TEST_F(MoreTabTest, ToggleLanguageChecksThePushedSection) {
  two_languages();
  // A Spanish puzzle in a second difficulty, which can move up to offset 0 once difficulty 1 has
  // no puzzles left to list.
  lib->add_puzzle({.id = 3, .volume_id = 2, .difficulty = 2});
  ScopedEnv english("QZ_LOCALE", "en");
  open();
  push_layer(*model, 0, "puzzles", 0);  // difficulty 1: puzzle 1
  // Drops whatever the push queued, so the next drain() shows the toggle's effects alone.
  drain();
  toggle_language(*model, 1);  // all languages: offset 0 is still difficulty 1
  // Puzzle 2 joins the section but its difficulty stays, so the layer is rebuilt rather than
  // popped.
  EXPECT_EQ(drain(), std::vector<std::string>{R"({"kind":"recreate-sections","tab":0,"layer":2})"});
  // Solves both puzzles of difficulty 1. The model takes this in at the reload inside the next
  // toggle, which leaves puzzle 3 as the first one listed.
  for (int64_t id : {1, 2}) lib->add_progress({.puzzle_id = id, .details = Value(), .award = 0});
  toggle_language(*model, 0);  // Spanish only: offset 0 is difficulty 2 now
  // The layer was pushed for difficulty 1 and offset 0 no longer matches it, so the layer closes
  // instead of showing another section.
  EXPECT_EQ(drain(), std::vector<std::string>{R"({"kind":"pop-layer","tab":0})"});
}

TEST_F(MoreTabTest, GridAppsHaveNoLanguages) {
  library("dorv", "olst");
  open();
  EXPECT_EQ(error_of([&] { language(*model); }), "languages not supported");
  EXPECT_EQ(error_of([&] { toggle_language(*model, 0); }), "languages not supported");
  // With no languages section, promotions move up to section 1, right after about.
  EXPECT_EQ(section_at(1, 1, 1, {"kind"}), Value("promotions"));
}

TEST_F(MoreTabTest, OtherGames) {
  library("dorv", "mirl");
  open();
  EXPECT_EQ(json(section_at(1, 1, 1)),
            R"({"kind":"promotions","header":{"title":"Varnolt Games","subtitle":")" +
                std::string(build_settings::slogan) + R"(","opacity":1.0},"background":{"color":)" +
                json(Value(assets::color("orange"))) + R"(,"opacity":0.25},"items":3,"rows":3,"item-width":300})");
  std::vector<assets::OtherGame> games = assets::other_games();
  // Stops the test here on a mismatch, because the loop below indexes three games.
  ASSERT_EQ(games.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Value app = assets::app(games[i].app, games[i].edition);
    Value promo = item_at(1, 1, 1, static_cast<int64_t>(i));
    EXPECT_EQ(promo.as_record().get("title"), app.as_record().get("title"));
    EXPECT_EQ(promo.as_record().get("artwork"), app.as_record().get("artwork"));
    // Key paths count list elements from 1, so this is the first effect, the one that opens the
    // store link.
    EXPECT_EQ(key_path(promo, std::array{Value("effects"), Value(1), Value("url")}),
              app.as_record().get("store-link"));
  }
  // Pins the table's order for this edition, which the loop above cannot do because it reads the
  // same table.
  EXPECT_EQ(item_at(1, 1, 1, 0, {"title"}), Value("Quillory"));
  // The section announces three items, so index 3 is the first one past the end.
  EXPECT_EQ(error_of([&] { item_at(1, 1, 1, 3); }), "invalid index");
}

}  // namespace
}  // namespace qz::atrium
