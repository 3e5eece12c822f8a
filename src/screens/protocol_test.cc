// Tests of the host protocol's records, the effects queue and lazy records.

#include "qz/protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/json.h"
#include "qz/error.h"

namespace qz::protocol {
namespace {

// Turns a record into the text a host would get, so that the tests compare what is sent and not
// how it is stored.
std::string json_of(const Value& v) { return host::to_json(v).dump(); }
// The expected JSON is parsed and written again, which removes the line breaks and indents of the
// raw strings below. Both sides then come from the same dump and can be compared as text.
std::string normal(const char* json) { return host::Json::parse(json).dump(); }

// One row of the table below: a label for failure messages, the record as built, and the JSON it
// must equal.
struct BuilderCase {
  const char* what;
  Value built;
  const char* expected;  // JSON, fields in order; reals written with a fraction
};

// A puzzle with nearly all its optional parts filled. The volume, publisher and status are left
// unset, so the expected JSON also shows that unset fields stay out between filled ones.
Record full_puzzle() {
  item::Puzzle p;
  p.puzzle_id = 5;
  p.title = "T";
  p.description = "d";
  p.opacity = 0.25;
  p.artwork.asset = "a";
  p.artwork.secondary_asset = "b";
  p.artwork.opacity = 0.25;
  // The spoken form and the colour are given as no value, in two ways: an empty optional and an
  // absent Value. Both must vanish, leaving {"text":"Hard"}.
  p.difficulty = item::Difficulty{"Hard", std::nullopt, Value()};
  p.story = "s";
  // False is a value and not an absence, so "selected":false must appear in the result. This
  // guards against a builder that drops a field because it is false.
  p.selected = false;
  p.result = "r";
  p.effects = List{effect::show_gameplay(5)};
  return item::puzzle(std::move(p));
}

// Every builder whose fields are optional or fixed by the builder, with and
// without the optional parts: absent parts must leave their fields out, and
// empty optional lists must not appear as [].
TEST(ProtocolTest, BuildersMakeExactlyTheListedFields) {
  // The builders run while this array is being set up. One that throws therefore ends the test
  // before the first comparison, with no label in the message. Numbers matter in the expected
  // text: an opacity is written 1.0 because it is a real, but an item-width of 600 stays 600.
  const BuilderCase cases[] = {
      {"callback without arguments", effect::callback("show-story"),
       R"({"kind":"callback","function":"show-story"})"},
      {"callback with arguments", effect::callback("select-tab", List{1}),
       R"({"kind":"callback","function":"select-tab","arguments":[1]})"},
      {"show-dialog", effect::show_dialog("T", "art", "story", "OK", {"Show Automatically", true, List{effect::callback("set-show-story-on-launch", List{false})}}),
       R"({"kind":"show-dialog","title":"T","artwork":"art","text":"story","button":{"title":"OK"},
           "switch":{"title":"Show Automatically","on":true,"effects":[{"kind":"callback",
           "function":"set-show-story-on-launch","arguments":[false]}]}})"},
      {"perform-updates on a library list", effect::perform_updates(0, 2, List{update::reload_items(1, 2, 3)}, true),
       R"({"kind":"perform-updates","tab":0,"layer":2,
           "updates":[{"kind":"reload-items","section":1,"index":2,"count":3}],"animated":true})"},
      {"perform-updates without animated", effect::perform_updates(1, 1, List{}),
       R"({"kind":"perform-updates","tab":1,"layer":1,"updates":[]})"},
      {"perform-updates of the congratulations list", effect::perform_updates(List{update::toggle_item_hidden(1, 0)}),
       R"({"kind":"perform-updates","updates":[{"kind":"toggle-item-hidden","section":1,"item":0}]})"},
      {"reload-title-bar without title", effect::reload_title_bar(0, 1),
       R"({"kind":"reload-title-bar","tab":0,"layer":1})"},
      {"reload-title-bar with title", effect::reload_title_bar(0, 2, "Hard"),
       R"({"kind":"reload-title-bar","tab":0,"layer":2,"title":"Hard"})"},
      {"push-layer is always layer 2", effect::push_layer(1, "Solved"),
       R"({"kind":"push-layer","tab":1,"layer":2,"title":"Solved"})"},
      {"browse without fallback", effect::browse("itms-apps://x"), R"({"kind":"browse","url":"itms-apps://x"})"},
      {"browse with fallback", effect::browse("market://x", "https://y"),
       R"({"kind":"browse","url":"market://x","fallback-url":"https://y"})"},
      {"scroll-to-section", effect::scroll_to_section(0, 1, 4),
       R"({"kind":"scroll-to-section","tab":0,"layer":1,"index":4})"},
      {"sync-cleared-puzzle", effect::sync_cleared_puzzle(7), R"({"kind":"sync-cleared-puzzle","id":7})"},
      {"show-gameplay", effect::show_gameplay(12), R"({"kind":"show-gameplay","puzzle-id":12})"},
      {"remove-sections", update::remove_sections(2, 1), R"({"kind":"remove-sections","index":2,"count":1})"},
      {"rebind-section-header", update::rebind_section_header(3), R"({"kind":"rebind-section-header","index":3})"},
      {"text record", text_record("3", "Hints Taken"),
       R"({"head":"3","tail":"Hints Taken","description":"3 Hints Taken"})"},
      {"minimal puzzle item",
       item::puzzle({.puzzle_id = 5, .title = "Puzzle #5", .description = "d", .artwork = {.asset = "a"}}),
       R"({"kind":"puzzle","puzzle-id":5,"title":"Puzzle #5","description":"d","opacity":1.0,
           "artwork":{"asset":"a","opacity":1.0}})"},
      {"full puzzle item", full_puzzle(),
       R"({"kind":"puzzle","puzzle-id":5,"title":"T","description":"d","opacity":0.25,
           "artwork":{"asset":"a","secondary-asset":"b","opacity":0.25},"difficulty":{"text":"Hard"},
           "story":"s","selected":false,"result":"r","effects":[{"kind":"show-gameplay","puzzle-id":5}]})"},
      {"library toggle", item::toggle({.title = "English Puzzles", .on = true, .enabled = false, .opacity = 0.25}),
       R"({"kind":"toggle","title":"English Puzzles","on":true,"enabled":false,"opacity":0.25})"},
      {"congratulations toggle", item::toggle({.title = "Show Badges", .on = false, .effects = List{effect::callback("toggle-zen")}, .separator = true}),
       R"({"kind":"toggle","title":"Show Badges","on":false,
           "effects":[{"kind":"callback","function":"toggle-zen"}],"separator":true})"},
      {"hint menu button", item::menu_button("Reveal", "star.bubble.fill", 31487, List{effect::dismiss(), effect::suggest_move()}),
       R"({"kind":"button","text":"Reveal","icon":{"name":"star.bubble.fill","color":31487},
           "effects":[{"kind":"dismiss"},{"kind":"suggest-move"}]})"},
      {"button without effects keeps an empty list", item::button("Close", 0, 16777215, List{}),
       R"({"kind":"button","title":"Close","color":{"foreground":0,"background":16777215},"effects":[]})"},
      {"flexible-artwork without title", item::flexible_artwork("art"), R"({"kind":"flexible-artwork","asset":"art"})"},
      {"compound-result",
       item::compound_result({.top = text_record("1", "Hint Taken"), .bottom = text_record("2:00", "Faster than Expert"),
                              .back = {"bulb", true}, .front = {"star", false}, .separator = true}),
       R"({"kind":"compound-result","text":{"top":{"head":"1","tail":"Hint Taken","description":"1 Hint Taken"},
           "bottom":{"head":"2:00","tail":"Faster than Expert","description":"2:00 Faster than Expert"}},
           "artwork":{"back":{"name":"bulb","gray-scale":true},"front":{"name":"star","gray-scale":false}},
           "separator":true,"hidden":false})"},
      {"theme row without effects", item::theme_row("Dark", true), R"({"title":"Dark","selected":true})"},
      {"section with header and tint",
       section::make({.kind = "promotions", .items = 3, .rows = 3, .item_width = 600,
                      .header = section::header({.title = "Games", .opacity = 1.0}),
                      .background = tint(16749824, 0.25)}),
       R"({"kind":"promotions","items":3,"rows":3,"item-width":600,"header":{"title":"Games","opacity":1.0},
           "background":{"color":16749824,"opacity":0.25}})"},
      {"bare section", section::make({.kind = "badges", .items = 0, .rows = 1}),
       R"({"kind":"badges","items":0,"rows":1})"},
      {"tab", tab("More", "ellipsis.circle.fill", 1),
       R"({"title":"More","icon":"ellipsis.circle.fill",
           "effects":[{"kind":"callback","function":"select-tab","arguments":[1]}]})"},
      {"title-bar item",
       title_bar::item({.title = "Hide", .show_title = true, .enabled = false, .prominent = false,
                        .description = "Hide 0", .color = 16726832}),
       R"({"title":"Hide","show-title":true,"enabled":false,"prominent":false,"description":"Hide 0",
           "color":16726832})"},
      {"title-bar button", title_bar::button("Guide", List{effect::show_web_view("guide-quib.html")}),
       R"({"title":"Guide","effects":[{"kind":"show-web-view","file":"guide-quib.html"}]})"},
      {"confirmation dialog", confirmation_dialog("T", "M", "Show Answer", "Cancel"),
       R"({"title":"T","message":"M","confirm-button-title":"Show Answer","cancel-button-title":"Cancel"})"},
  };
  // The trace adds the row's label to a failure. EXPECT_EQ does not stop the loop, so one run
  // reports every row that differs.
  for (const BuilderCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(json_of(c.built), normal(c.expected));
  }
}

// Enqueues again between two dequeues, because effects can arrive while a host is still taking out
// earlier ones; the late one must still come last.
TEST(EffectQueueTest, FirstInFirstOutAndAbsentWhenEmpty) {
  EffectQueue queue;
  // An empty queue answers with an absent value and does not throw, so a host can call dequeue
  // until it gets one.
  EXPECT_TRUE(queue.dequeue().is_absent());
  queue.enqueue(effect::show_tab(1));
  queue.enqueue(effect::request_app_review());
  // The expected record is built anew, so this compares contents and not identity.
  EXPECT_EQ(queue.dequeue(), Value(effect::show_tab(1)));
  queue.enqueue(effect::set_tab_bar_hidden(true));  // a later call's effect
  EXPECT_EQ(queue.dequeue(), Value(effect::request_app_review()));
  EXPECT_EQ(queue.dequeue(), Value(effect::set_tab_bar_hidden(true)));
  // Asked twice, to show that dequeuing from an emptied queue changes nothing.
  EXPECT_TRUE(queue.dequeue().is_absent());
  EXPECT_TRUE(queue.dequeue().is_absent());
}

// A field whose computation must not run for the read under test.
Value must_not_run() { throw Error("computed a field that was not read"); }

// The field "broken" throws when computed. It is there for every case below, so a read that
// computed more than the field named by its first key would fail with an exception.
TEST(LazyRecordTest, ReadsComputeOnlyWhatThePathNeeds) {
  LazyRecord lazy;
  lazy.add("kind", [] { return Value("puzzles"); })
      .add("items", [] { return Value(4); })
      .add("header", [] { return Value(Record{{"title", "Easy"}, {"effects", List{effect::dismiss()}}}); })
      .add("background", [] { return Value(); })
      .add("broken", must_not_run);
  // The keys are a path: the first names a field of the lazy record, and the rest lead into that
  // field's value.
  struct Case {
    std::vector<Value> keys;
    Value expected;
  };
  // The third row shows the whole way: "header" is computed, "effects" picks its list, 1 its first
  // entry, and "kind" gives "dismiss". A path that leads nowhere ends in an absent value, whether
  // the list position is 0, a field is missing partway, or the field itself has no value. The last
  // row starts with a number, which cannot name a field, so nothing is computed.
  const Case cases[] = {
      {{"items"}, 4},
      {{"header", "title"}, "Easy"},
      {{"header", "effects", 1, "kind"}, "dismiss"},
      {{"header", "effects", 0}, Value()},   // lists count from 1
      {{"header", "missing", "deeper"}, Value()},
      {{"background", "color"}, Value()},
      {{"nothing"}, Value()},
      {{1}, Value()},
  };
  for (const Case& c : cases) {
    // The keys are wrapped in a list to be printed, so that a failure shows the path that was
    // read.
    SCOPED_TRACE(Value(List(c.keys)).to_display());
    EXPECT_EQ(lazy.read(c.keys), c.expected);
  }
}

// The counter shows how often "items" is computed, which the returned values alone could not tell
// if results were kept between reads.
TEST(LazyRecordTest, ReadingEveryFieldDropsThoseWithoutValue) {
  // Declared before the lazy record because a computation refers to it, so it outlives the record.
  int reads = 0;
  LazyRecord lazy;
  lazy.add("kind", [] { return Value("about"); })
      .add("header", [] { return Value(); })
      .add("items", [&reads] { return Value(++reads); });
  // Without keys each field is computed once, in the order of adding. The header has no value and
  // is left out, and "items" takes the counter from 0 to 1; the read after this one brings it to
  // 2.
  EXPECT_EQ(json_of(lazy.read()), normal(R"({"kind":"about","items":1})"));
  // Fields are worked out afresh at each read.
  EXPECT_EQ(lazy.read(std::vector<Value>{"items"}), Value(2));
  // Added only now, since a full read computes every field and would have thrown in the check
  // above.
  lazy.add("broken", must_not_run);
  // The error passes through read to the caller; no partial record is returned.
  EXPECT_THROW(lazy.read(), Error);
}

}  // namespace
}  // namespace qz::protocol
