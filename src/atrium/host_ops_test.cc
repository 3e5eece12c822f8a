// The library screen across the host boundary, as a host drives it: every
// section and item of both tabs read through a session in both apps, every
// edition, on both platforms and in both languages; the callbacks of the
// records' effects carried out by the simulated host; the boundary's own
// errors for missing and malformed arguments.

#include "atrium/testing/atrium_test_util.h"
#include "host/session.h"

namespace qz::atrium {
namespace {

using testing::answer;
using testing::json;
using testing::ScopedEnv;

// One run of the configuration test. The edition may be empty; it is passed to sample() as it is,
// and name_of() then prints nothing after the dash, as in "quib- apple en".
struct Config {
  const char* app;
  std::optional<std::string> edition;
  bool android;
  const char* locale;
};

std::string name_of(const Config& c) {
  return std::string(c.app) + "-" + c.edition.value_or("") + (c.android ? " android " : " apple ") + c.locale;
}

class HostOpsTest : public AtriumTest {
 protected:
  // Puts the model handle in front of the given arguments, so tests write only what follows it.
  // The handle comes from start(), which must have run first. The list is taken by value, so the
  // insertion leaves the caller's list alone.
  Value call(std::string_view op, List args) {
    args.insert(args.begin(), handle);
    return session->call_value(op, args);
  }
  // The kinds of every section of layer 1 of the tab, each section and item
  // read through the session.
  std::vector<std::string> walk(int64_t tab) {
    // Indexes run from 0 to one below the count that the session itself reports, so a count that
    // disagrees with the section lookup shows up here as a failed read.
    std::vector<std::string> kinds;
    int64_t n = call("atrium.count-sections", {tab, 1}).as_int();
    for (int64_t s = 0; s < n; ++s) {
      Value record = call("atrium.section", {tab, 1, s});
      kinds.push_back(record.as_record().get("kind").as_text());
      // The same section is read again with a trailing key, which returns the field's value alone
      // instead of a record. Both ways of reading must agree.
      EXPECT_EQ(call("atrium.section", {tab, 1, s, "kind"}), Value(kinds.back()));
      // The "items" field is a number of items, not a list, so it serves as the limit of the loop
      // that reads them one by one.
      Value items = record.as_record().get("items");
      for (int64_t i = 0; i < items.as_int(); ++i) {
        Value it = call("atrium.item", {tab, 1, s, i});
        EXPECT_TRUE(it.is_record()) << kinds.back() << " " << i;
      }
    }
    return kinds;
  }

  // A new session with a database and a model over the library.
  void start() {
    // Replaces the session of an earlier start(), so the old handle must not be used until the
    // lines below set a new one. The database is made first and the model second, which is why the
    // error cases can write them as handles 1 and 2.
    session = std::make_unique<host::Session>();
    Value db = session->call_value("db.new", {lib->path(testing::File::state)});
    handle = session->call_value("atrium.new", {db});
  }

  std::unique_ptr<host::Session> session;
  Value handle;
};

// Four pairs of app and edition, times two platforms, times two languages, make 16 runs. In each
// run the steps build on one another: the tab selected and the languages switched on midway decide
// what the last on-show is expected to log.
TEST_F(HostOpsTest, EveryConfigurationWalksBothTabs) {
  std::vector<Config> configs;
  for (auto [app, edition] : std::vector<std::pair<const char*, std::optional<std::string>>>{
           {"quib", std::nullopt}, {"dorv", "mirl"}, {"dorv", "olst"}, {"dorv", "test"}})
    for (bool android : {false, true})
      for (const char* locale : {"en", "es"}) configs.push_back({app, edition, android, locale});

  for (const Config& c : configs) {
    SCOPED_TRACE(name_of(c));
    sample(c.app, c.edition);
    // The three variables are set before start() and hold until the end of the loop body, so the
    // session is created and used under the same platform, language and version.
    ScopedEnv platform("ANDROID_ROOT", c.android ? std::optional<std::string>("/system") : std::nullopt);
    ScopedEnv locale("QZ_LOCALE", c.locale);
    ScopedEnv version("QZ_APP_VERSION", "3.1");
    bool quib = std::string(c.app) == "quib";
    // An empty optional compares unequal to a string, so quib, which has no edition, counts as
    // having the switch. Only "olst" goes without.
    bool has_switch = c.edition != "olst";

    start();
    // The simulated host works through *session, so it is built after start(). It is local to the
    // loop body and is gone before the next pass replaces the session.
    testing::HostSim sim(testing::session_port(*session, "atrium", handle));

    call("atrium.on-show", {});
    sim.drain();
    EXPECT_EQ(json(sim.take_log()), R"([{"kind":"show-tab","tab":0}])");
    EXPECT_EQ(call("atrium.count-tabs", {}), Value(2));
    // Unlike a section's keys, a name passed to atrium.tab still yields a record, from which the
    // title is then taken. Only quib in Spanish has a translated title; dorv keeps "Puzzles" in
    // both languages.
    EXPECT_EQ(call("atrium.tab", {0, "title"}).as_record().get("title"),
              Value(quib && std::string(c.locale) == "es" ? "Dameros" : "Puzzles"));

    std::vector<std::string> tab0 = walk(0);
    // An assertion rather than an expectation, because the next lines index the first two entries.
    ASSERT_GE(tab0.size(), 2u);
    EXPECT_EQ(tab0[0], "badges");
    // A kind with no sections takes up no index. Without the switch the puzzle sections therefore
    // follow the badges directly, at index 1 instead of 2.
    EXPECT_EQ(tab0[1], has_switch ? "perspectives" : "puzzles");
    std::vector<std::string> tab1 = walk(1);
    std::vector<std::string> more = {"about"};
    if (quib) more.push_back("languages");
    more.push_back("promotions");
    // The whole list is compared, so this also requires that tab 1 has no puzzle sections, which
    // would come between "about" and "languages".
    EXPECT_EQ(tab1, more);

    // The first puzzle section's header pushes it as layer 2.
    int64_t first = call("atrium.first-section-index", {0, "puzzles"}).as_int();
    // With the switch, first is 2 (after badges and perspectives); for "olst" it is 1. Carrying
    // out the header's effects logs two entries: the callback, then the push-layer effect that the
    // model queued in answer.
    sim.carry_out_all(call("atrium.section", {0, 1, first, "header", "effects"}).as_list());
    List log = sim.take_log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(key_path(log[1], std::array{Value("kind")}), Value("push-layer"));
    EXPECT_EQ(call("atrium.count-sections", {0, 2}), Value(1));
    // Layer 2 has a single section at index 0, which must give the same item count and the same
    // first puzzle as the section it was pushed from.
    EXPECT_EQ(call("atrium.section", {0, 2, 0, "items"}), call("atrium.section", {0, 1, first, "items"}));
    EXPECT_EQ(call("atrium.item", {0, 2, 0, 0, "puzzle-id"}), call("atrium.item", {0, 1, first, 0, "puzzle-id"}));
    EXPECT_EQ(call("atrium.title-bar-items", {0, "left", 2}).as_list().size(), 1u);
    // Nothing was being selected in the layer, so popping it queues pop-layer alone, without
    // end-selecting or a tab bar change. The direct call only queues the effect; drain() is what
    // brings it to the log.
    call("atrium.pop-layer", {0});
    sim.drain();
    EXPECT_EQ(json(sim.take_log()), R"([{"kind":"pop-layer","tab":0}])");

    // The tab's effects select it; selecting it again scrolls on Android.
    List select_more = call("atrium.tab", {1}).as_record().get("effects").as_list();
    sim.carry_out_all(select_more);
    // The same effects a second time, now with the tab already selected. The callback is logged
    // again but no show-tab follows, and only Android adds a scroll to the first section.
    sim.carry_out_all(select_more);
    std::string expected = R"([{"kind":"callback","function":"select-tab","arguments":[1]},{"kind":"show-tab","tab":1},)"
                           R"({"kind":"callback","function":"select-tab","arguments":[1]})";
    if (c.android) expected += R"(,{"kind":"scroll-to-section","tab":1,"layer":1,"index":0})";
    EXPECT_EQ(json(sim.take_log()), expected + "]");

    if (has_switch) {
      // Section 1 is the perspectives section only when the switch exists, hence the condition.
      // The path mixes names with a list index: the third option's effects. Only the last log
      // entry is compared, so other effects may come before it.
      sim.carry_out_all(call("atrium.item", {0, 1, 1, 0, "options", 2, "effects"}).as_list());
      EXPECT_EQ(json(sim.take_log().back()), R"({"kind":"reload-title-bar","tab":0,"layer":1})");
      EXPECT_EQ(call("atrium.item", {0, 1, 1, 0, "options", 2, "selected"}), Value(true));
    }
    if (quib) {  // switching the other language on lists both
      // Picks the language that is not the current one: item 0 when running in Spanish, item 1 in
      // English. With both on, the model reports no single language and the stored setting becomes
      // "all".
      int64_t other = std::string(c.locale) == "es" ? 0 : 1;
      sim.carry_out_all(call("atrium.item", {1, 1, 1, other, "effects"}).as_list());
      EXPECT_EQ(call("atrium.language", {}), Value());
      EXPECT_EQ(setting("language"), Value("all"));
    }
    // The list is read once more after the perspective and language changes. The log is then
    // emptied, so that the comparison below covers the second on-show alone.
    walk(0);
    sim.take_log();
    call("atrium.on-show", {});
    sim.drain();
    // Tab 1 is shown because it was selected above and stayed so. The pushed layer has been
    // popped, so only layer 1 of the two tabs is recreated.
    EXPECT_EQ(json(sim.take_log()),
              R"([{"kind":"recreate-sections","tab":0,"layer":1},{"kind":"recreate-sections","tab":1,"layer":1},)"
              R"({"kind":"reload-title-bar","tab":0,"layer":1},{"kind":"reload-title-bar","tab":1,"layer":1},)"
              R"({"kind":"show-tab","tab":1}])");
  }
}

// The requests run in order on one session, and some rely on earlier ones: "item-width" is 342
// only after the width is set to 744. The refused push-layer requests fail before the model
// changes, so layer 2 stays empty and no effect is pending when the queue is read. Section 2 of
// tab 0 is the first puzzle section, after badges and perspectives.
TEST_F(HostOpsTest, BoundaryErrors) {
  sample("quib");
  start();
  // The response is compared as exact text, so the order of its fields matters too. An error's
  // response carries the message together with the name of the argument at fault and, unless it is
  // missing, its value.
  struct Case {
    const char* request;
    const char* response;
  } cases[] = {
      {R"({"call":"atrium.select-tab","args":[{"handle":2}]})", R"({"error":"atrium.select-tab: missing argument tab","code":"bad-argument","argument":"tab"})"},
      {R"({"call":"atrium.select-tab","args":[{"handle":2},"1"]})", R"({"error":"tab not number: text","code":"bad-argument","argument":"tab","value":"1"})"},
      {R"({"call":"atrium.select-tab","args":[{"handle":2},7]})", R"({"error":"tab too large: 7","code":"bad-argument","argument":"tab","value":7})"},
      {R"({"call":"atrium.count-sections","args":[{"handle":2},0,5]})", R"({"error":"invalid layer","code":"bad-argument","argument":"layer","value":5})"},
      {R"({"call":"atrium.section","args":[{"handle":2},0,1,99]})", R"({"error":"index out of bounds","code":"bad-argument","argument":"index","value":99})"},
      {R"({"call":"atrium.section","args":[{"handle":2},0,1,"x"]})",
       R"({"error":"atrium.section: argument index must be integer, got text","code":"bad-argument","argument":"index","value":"x"})"},
      {R"({"call":"atrium.item","args":[{"handle":2},0,2,0,0]})", R"({"error":"index out of bounds","code":"bad-argument","argument":"section","value":0})"},
      {R"({"call":"atrium.section","args":[{"handle":2},0,1,2,"header","title"]})",
       R"({"ok":"Difficulty 1"})"},
      {R"({"call":"atrium.section","args":[{"handle":2},0,1,2,"header","nothing","deeper"]})", R"({"ok":null})"},
      {R"({"call":"atrium.push-layer","args":[{"handle":2},0,"about",0]})",
       R"({"error":"cannot push section kind: about","code":"bad-argument","argument":"kind","value":"about"})"},
      {R"({"call":"atrium.push-layer","args":[{"handle":2},0,"puzzles",40]})",
       R"({"error":"section offset out of bounds: 40","code":"bad-argument","argument":"section-offset","value":40})"},
      {R"({"call":"atrium.set-width","args":[{"handle":2},"wide"]})",
       R"({"error":"width must be a finite number: wide","code":"bad-argument","argument":"width","value":"wide"})"},
      {R"({"call":"atrium.set-width","args":[{"handle":2},744]})", R"({"ok":null})"},
      {R"({"call":"atrium.section","args":[{"handle":2},0,1,2,"item-width"]})", R"({"ok":342})"},
      {R"({"call":"atrium.title-bar-items","args":[{"handle":2},1]})", R"({"ok":[]})"},
      {R"({"call":"atrium.title-bar-items","args":[{"handle":2},0,"up"]})", R"({"error":"invalid side: up","code":"bad-argument","argument":"side","value":"up"})"},
      {R"({"call":"atrium.next-puzzle-id","args":[{"handle":2},-5]})", R"({"ok":null})"},
      {R"({"call":"atrium.toggle-language","args":[{"handle":2},9]})", R"({"error":"invalid index","code":"bad-argument","argument":"index","value":9})"},
      {R"({"call":"atrium.set-perspective","args":[{"handle":2},"library"]})",
       R"({"error":"invalid perspective: library","code":"bad-argument","argument":"perspective","value":"library"})"},
      {R"({"call":"atrium.dequeue-pending-effect","args":[{"handle":2}]})", R"({"ok":null})"},
      {R"({"call":"atrium.tab-bar-hidden?","args":[{"handle":2}]})", R"({"ok":false})"},
      {R"({"call":"atrium.difficulty-text","args":["145"]})", R"({"ok":"Challenging 4×5"})"},
      {R"({"call":"atrium.count-tabs","args":[{"handle":1}]})",
       R"({"error":"atrium.count-tabs: argument model: handle 1 is a database, not the kind this operation takes","code":"bad-argument","argument":"model","value":{"handle":1}})"},
      // A tab that the model checks is checked after the arguments that
      // follow it are read; the model is checked even where it is not used.
      {R"({"call":"atrium.first-section-index","args":[{"handle":2},"x",5]})",
       R"({"error":"atrium.first-section-index: argument kind must be text, got integer","code":"bad-argument","argument":"kind","value":5})"},
      {R"({"call":"atrium.first-section-index","args":[{"handle":2},"x","badges"]})",
       R"({"error":"tab not number: text","code":"bad-argument","argument":"tab","value":"x"})"},
      {R"({"call":"atrium.first-section-index","args":[{"handle":2},1,"about"]})", R"({"ok":0})"},
      {R"({"call":"atrium.describe-puzzle-section-key","args":[{"handle":2},9]})",
       R"({"error":"atrium.describe-puzzle-section-key: missing argument key","code":"bad-argument","argument":"key"})"},
      {R"({"call":"atrium.reload-puzzles","args":[{"handle":2},9]})", R"({"error":"tab too large: 9","code":"bad-argument","argument":"tab","value":9})"},
      {R"({"call":"atrium.reload-puzzles","args":[{"handle":2}]})", R"({"ok":null})"},
      {R"({"call":"atrium.tab->string","args":[{"handle":1},0]})",
       R"({"error":"atrium.tab->string: argument model: handle 1 is a database, not the kind this operation takes","code":"bad-argument","argument":"model","value":{"handle":1}})"},
      {R"({"call":"atrium.string->tab","args":[{"handle":2},"more"]})", R"({"ok":1})"},
      {R"({"call":"atrium.fetch-puzzles","args":[{"handle":2},1]})", R"({"ok":[]})"},
      {R"({"call":"atrium.puzzle-location","args":[{"handle":2},-5]})", R"({"ok":null})"},
  };
  for (const Case& c : cases) EXPECT_EQ(answer(*session, c.request), c.response) << c.request;
}

}  // namespace
}  // namespace qz::atrium
