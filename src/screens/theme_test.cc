// The theme menu: the stored variant, the rows and their effects carried out
// as a host does, the start-up effects, directly and across the boundary.

#include "qz/theme.h"

#include "screens/testing/screen_test.h"

namespace qz::theme {
namespace {

using testing::Library;
using testing::ScopedEnv;
using testing::answer;
using testing::error_of;
using testing::json;

// Drives the theme menu over a fresh test library and checks it from several sides. touch() plays
// the host: it takes a row's effects and feeds a "set-theme" back into set(), so a later get(),
// marks() or launch() sees the change. marks() squeezes the menu into one letter per row, which
// lets a test compare selection and effects together. The last test repeats the main operations
// through a host session, where requests name the model by handle.
class ThemeTest : public testing::ScreenTest {
 protected:
  Value stored() { return db_sql::settings_get(lib.query(), "theme"); }
  // launch_effects() as the host receives it: the list, or absent.
  Value launch() {
    std::optional<List> effects = launch_effects(*m);
    return effects ? Value(std::move(*effects)) : Value();
  }
  // Which rows are selected and which carry effects, as "s", "e" or "-".
  std::string marks() {
    std::string out;
    for (int64_t i = 0; i < count_items(*m); ++i) {
      Record row = item(*m, i);
      // A "?" stands for a selected row that still carries effects. No expected string contains
      // it, so such a row fails the comparison.
      out += row.get("selected").as_bool() ? (row.has("effects") ? "?" : "s") : (row.has("effects") ? "e" : "-");
    }
    return out;
  }
  // Carries out a row's effects as the host does: "set-theme" calls set().
  List touch(int64_t index) {
    List done;
    Value effects = item(*m, index).get("effects");
    // A selected row has no effects field, so the value is not a list and the result stays empty.
    if (effects.is_list())
      for (const Value& e : effects.as_list()) {
        const Record& r = e.as_record();
        if (r.get("kind") == Value("set-theme")) set(*m, r.get("variant").as_text());
        done.push_back(e);
      }
    return done;
  }

  Library lib{"quib"};
  // Declared after lib because members are initialised in order and this one needs lib's database.
  std::shared_ptr<Model> m = make(lib.db());
};

TEST_F(ThemeTest, FreshDatabaseFollowsTheSystem) {
  EXPECT_EQ(get(*m), "system");
  // System is selected and the other two rows carry effects, hence "s", "e", "e".
  EXPECT_EQ(marks(), "see");
  EXPECT_EQ(launch(), Value());
  EXPECT_EQ(json(item(*m, 0)), R"({"title":"System","selected":true})");
  EXPECT_EQ(json(item(*m, 2)),
            R"({"title":"Dark","selected":false,"effects":[{"kind":"set-theme","variant":"dark"},)"
            R"({"kind":"use-theme","variant":"dark"},{"kind":"reload-item-views"}]})");
}

TEST_F(ThemeTest, ChoosingRows) {
  // The steps share one database and run in order, each starting from the choice the one before
  // left. The second touches row 2 again while it is selected, so nothing may change.
  struct Step {
    int64_t touched;
    const char* variant;
    const char* marks;
    Value stored;
    const char* launch;
  } steps[] = {
      {2, "dark", "ees", "dark", R"([{"kind":"use-theme","variant":"dark"}])"},
      {2, "dark", "ees", "dark", R"([{"kind":"use-theme","variant":"dark"}])"},  // the selected row does nothing
      {1, "light", "ese", "light", R"([{"kind":"use-theme","variant":"light"}])"},
      {0, "system", "see", Value(), "null"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.touched);
    touch(s.touched);
    EXPECT_EQ(get(*m), s.variant);
    EXPECT_EQ(marks(), s.marks);
    // Going back to row 0 must leave the setting absent, not holding the text "system".
    EXPECT_EQ(stored(), s.stored);
    EXPECT_EQ(json(launch()), s.launch);
  }
  EXPECT_EQ(touch(0), List{});
}

TEST_F(ThemeTest, UnknownStoredVariantSelectsNothingButIsApplied) {
  set(*m, "sepia");
  EXPECT_EQ(stored(), Value("sepia"));
  // No row equals "sepia", so none is selected and all three offer their effects, while
  // launch_effects() still passes the stored name on.
  EXPECT_EQ(marks(), "eee");
  EXPECT_EQ(json(launch()), R"([{"kind":"use-theme","variant":"sepia"}])");
}

TEST_F(ThemeTest, TitlesByAppAndLanguage) {
  struct Case {
    const char* app;
    std::optional<std::string> locale;
    const char* titles;  // the menu's, then the rows'
  } cases[] = {
      {"quib", "es", "Tema;Sistema;Ligero;Oscuro;"},
      {"quib", "en", "Theme;System;Light;Dark;"},
      {"dorv", "es", "Theme;System;Light;Dark;"},  // the grid app is never translated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.app) + " " + c.locale.value_or("-"));
    // Both variables are set for one pass of the loop only. The model was made before them, so the
    // titles must be looked up at each call.
    ScopedEnv app("QZ_APP", c.app);
    ScopedEnv language("QZ_LOCALE", c.locale);
    std::string titles = title(*m) + ";";
    for (int64_t i = 0; i < count_items(*m); ++i) titles += item(*m, i).get("title").as_text() + ";";
    EXPECT_EQ(titles, c.titles);
  }
}

TEST_F(ThemeTest, IndexOutsideTheMenuFails) {
  // The nearest indexes on either side of the valid range 0 to 2.
  for (int64_t index : {-1, 3}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(error_of([&] { item(*m, index); }), "row out of range: " + std::to_string(index));
  }
}

TEST_F(ThemeTest, AcrossTheBoundary) {
  host::Session s;
  // The database takes handle 1, which the first request below passes to theme.new.
  s.call_value("db.new", {lib.path(testing::File::state)});
  // The order matters: theme.new yields handle 2 and db-sql.new handle 3, and later requests name
  // them. "dark" is set before the reads that expect it, and setting "system" comes before the
  // final read that expects null.
  struct Case {
    const char* request;
    const char* response;
  } cases[] = {
      {R"({"call":"theme.new","args":[{"handle":1}]})", R"({"ok":{"handle":2}})"},
      {R"({"call":"theme.title","args":[{"handle":2}]})", R"({"ok":"Theme"})"},
      {R"({"call":"theme.launch-effects","args":[{"handle":2}]})", R"({"ok":null})"},
      {R"({"call":"theme.count-items","args":[{"handle":2}]})", R"({"ok":3})"},
      {R"({"call":"theme.set","args":[{"handle":2},"dark"]})", R"({"ok":null})"},
      {R"({"call":"theme.get","args":[{"handle":2}]})", R"({"ok":"dark"})"},
      {R"({"call":"theme.launch-effects","args":[{"handle":2}]})", R"({"ok":[{"kind":"use-theme","variant":"dark"}]})"},
      {R"({"call":"theme.item","args":[{"handle":2},2]})", R"({"ok":{"title":"Dark","selected":true}})"},
      {R"({"call":"theme.item","args":[{"handle":2},5]})", R"({"error":"row out of range: 5","code":"bad-argument","argument":"index","value":5})"},
      {R"({"call":"theme.set","args":[{"handle":2}]})", R"({"error":"theme.set: missing argument variant","code":"bad-argument","argument":"variant"})"},
      {R"({"call":"theme.set","args":[{"handle":2},"system"]})", R"({"ok":null})"},
      {R"({"call":"db-sql.new","args":[{"handle":1}]})", R"({"ok":{"handle":3}})"},
      {R"({"call":"db-sql.settings-get","args":[{"handle":3},"theme"]})", R"({"ok":null})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(answer(s, c.request), c.response);
  }
}

}  // namespace
}  // namespace qz::theme
