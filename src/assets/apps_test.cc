// Tests of app(), the store links, other_games() and the app table.

#include <string>

#include "assets/app_table.h"
#include "assets/testing/env_fixture.h"
#include "qz/assets.h"
#include "qz/build_settings.h"
#include "qz/error.h"

namespace qz::assets {
namespace {

using AppsTest = EnvTest;

// Checks what app() and other_games() answer for a given environment, and how the table is parsed
// and searched. Most tests set the running app, edition and store with env() and then call app().
// Expected titles and ids come from the build's own table, so editing an id there breaks no test,
// while removing a row or id that a test names does. The last test parses small documents of its
// own instead.
std::string s(std::string_view v) { return std::string(v); }

// The store id of a row of the build's table.
std::string id_of(const char* key, const char* store) {
  // Both lookups are exact: there is no fallback from an edition to its app code, and at() throws
  // when the row or the store id is missing, which fails the calling test.
  return detail::app_table().apps.at(key).store_ids.at(store);
}

TEST_F(AppsTest, StoreLinksByStore) {
  const std::string quib_apple = id_of("quib", "apple");
  const std::string quib_package = id_of("quib", "google");
  // This is a whole query string encoded as one value: %3D stands for = and %26 for &, so the
  // store reads it as a single referrer parameter. The source is dorvmirl, the running app,
  // although the link points to quib.
  const std::string referrer = "utm_source%3Ddorvmirl%26utm_medium%3Dcross-promo%26utm_campaign%3Dmore-tab";
  struct Case {
    const char* store;         // QZ_STORE; nullptr: absent
    const char* android_root;  // nullptr: an Apple host
    Value link;
    Value fallback;
  };
  // The two rows without a store check the platform default: Apple without ANDROID_ROOT, Google
  // with it. The last row sets google without ANDROID_ROOT, so the explicit store must win over
  // the platform. Amazon links carry the package alone, with no referrer.
  const Case cases[] = {
      {"apple", nullptr,
       "itms-apps://" + s(build_settings::store_apple_host) + "/app/id" + quib_apple + "?pt=" +
           s(build_settings::store_provider_token) + "&ct=dorvmirl-more-tab&mt=8",
       Value()},
      {nullptr, nullptr, "itms-apps://" + s(build_settings::store_apple_host) + "/app/id" + quib_apple +
                             "?pt=" + s(build_settings::store_provider_token) + "&ct=dorvmirl-more-tab&mt=8",
       Value()},
      {nullptr, "/system", "market://details?id=" + quib_package + "&referrer=" + referrer,
       "https://" + s(build_settings::store_google_host) + "/store/apps/details?id=" + quib_package +
           "&referrer=" + referrer},
      {"amazon", "/system", "amzn://apps/android?p=" + id_of("quib", "amazon"),
       "https://" + s(build_settings::store_amazon_host) + "/gp/mas/dl/android?p=" + id_of("quib", "amazon")},
      {"google", nullptr, "market://details?id=" + quib_package + "&referrer=" + referrer,
       "https://" + s(build_settings::store_google_host) + "/store/apps/details?id=" + quib_package +
           "&referrer=" + referrer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.store ? c.store : "-") + (c.android_root ? " android" : " apple"));
    env({{"QZ_APP", "dorv"}, {"QZ_APP_VARIANT", "mirl"}, {"QZ_STORE", c.store}, {"ANDROID_ROOT", c.android_root}});
    Value quib = app("quib");
    EXPECT_EQ(quib.as_record().get("store-link"), c.link);
    // Apple has no fallback link. The record then lacks the field, and get() answers absent, which
    // equals the Value() in the case.
    EXPECT_EQ(quib.as_record().get("fallback-store-link"), c.fallback);
    // Asking for one key must give the same link as the full record.
    EXPECT_EQ(app("quib", std::nullopt, "store-link"), c.link);
  }
}

// The variant holds & and =, which would split the query if they were left bare. For Google the
// source is encoded twice, once inside the referrer's own query and once as part of the referrer
// value: & becomes %26 and then %2526, = becomes %3D and then %253D. For Apple it sits directly in
// the ct parameter, so one encoding is enough and & stays %26.
TEST_F(AppsTest, SourceCodeIsEncodedInsideTheQuery) {
  env({{"QZ_APP", "dorv"}, {"QZ_APP_VARIANT", "a&b=c"}, {"QZ_STORE", "google"}});
  EXPECT_EQ(app("yesk", std::nullopt, "store-link"),
            Value("market://details?id=" + id_of("yesk", "google") +
                  "&referrer=utm_source%3Ddorva%2526b%253Dc%26utm_medium%3Dcross-promo%26utm_campaign%3Dmore-tab"));
  env({{"QZ_APP", "dorv"}, {"QZ_APP_VARIANT", "a&b=c"}, {"QZ_STORE", "apple"}});
  Value link = app("yesk", std::nullopt, "store-link");
  EXPECT_NE(link.as_text().find("&ct=dorva%26b%3Dc-more-tab&mt=8"), std::string::npos) << link.as_text();
}

// Without a key, app() computes every field, so building the store link raises the error for the
// whole call. With a key only that field is computed, so the title still works under an unknown
// store, and the store id is merely absent because the row has no id under that name.
TEST_F(AppsTest, UnknownStoreFailsOnlyWhereTheLinkIsBuilt) {
  env({{"QZ_APP", "quib"}, {"QZ_STORE", "fdroid"}});
  try {
    app();
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "unknown store: fdroid");
  }
  EXPECT_THROW(app(std::nullopt, std::nullopt, "store-link"), Error);
  EXPECT_EQ(app(std::nullopt, std::nullopt, "title"), Value(detail::app_table().apps.at("quib").title));
  EXPECT_EQ(app(std::nullopt, std::nullopt, "fallback-store-link"), Value());
  EXPECT_EQ(app(std::nullopt, std::nullopt, "store-id"), Value());
}

TEST_F(AppsTest, RowsByAppAndEdition) {
  const auto& table = detail::app_table();
  struct Case {
    const char* running_app;
    const char* running_variant;
    std::optional<std::string> app_code, edition;
    const char* row;  // nullptr: no row
  };
  // An edition that is not given is taken from the running app. So "yesk" asked for from dorv mirl
  // tries "yesk-mirl" and then finds "yesk", while "dorv" asked for from quib has no edition to
  // inherit, tries "dorv" alone and finds nothing. "dorv" with "gold" fails on both "dorv-gold"
  // and "dorv".
  const Case cases[] = {
      {"quib", nullptr, std::nullopt, std::nullopt, "quib"},
      {"dorv", "olst", std::nullopt, std::nullopt, "dorv-olst"},
      {"quib", nullptr, "dorv", "mirl", "dorv-mirl"},
      {"dorv", "olst", "dorv", std::nullopt, "dorv-olst"},  // the edition defaults too
      {"quib", nullptr, "dorv", std::nullopt, nullptr},
      {"dorv", "mirl", "dorv", "gold", nullptr},
      {"dorv", "mirl", "yesk", std::nullopt, "yesk"},        // matches any edition
      {"dorv", "mirl", "quib", "anything", "quib"},
      {"dorv", "mirl", "zork", std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.running_app) + " " + c.app_code.value_or("-") + " " + c.edition.value_or("-"));
    env({{"QZ_APP", c.running_app}, {"QZ_APP_VARIANT", c.running_variant}, {"QZ_STORE", "apple"}});
    Value described = app(c.app_code, c.edition);
    if (!c.row) {
      // An app without a row is no error: each field comes out absent, links included, and a
      // record drops absent fields, which leaves it empty.
      EXPECT_EQ(described, Value(Record{}));
      continue;
    }
    const detail::AppRow& row = table.apps.at(c.row);
    EXPECT_EQ(described.as_record().get("title"), Value(row.title));
    EXPECT_EQ(described.as_record().get("store-id"), Value(row.store_ids.at("apple")));
    EXPECT_EQ(app(c.app_code, c.edition, "artwork"), Value(row.artwork));
  }
}

// The row has no subtitle, so the title appears in both fields. Artwork, store id and both links
// must be missing from the record altogether. An unknown key answers absent and raises nothing.
TEST_F(AppsTest, TestEditionHasTitleOnly) {
  env({{"QZ_APP", "dorv"}, {"QZ_APP_VARIANT", "test"}, {"QZ_STORE", "google"}});
  const std::string title = detail::app_table().apps.at("dorv-test").title;
  EXPECT_EQ(app(), Value(Record{{"title", title}, {"subtitle", title}}));
  EXPECT_EQ(app(std::nullopt, std::nullopt, "nonsense"), Value());
}

TEST_F(AppsTest, QuibTitleFollowsTheLanguageOfTranslatedApps) {
  const detail::AppRow& quib = detail::app_table().apps.at("quib");
  // title() passes a row through text() only when this flag is set, so without it the Spanish
  // checks below could not hold.
  ASSERT_TRUE(quib.translated);
  env({{"QZ_APP", "quib"}, {"QZ_LOCALE", "es"}});
  const Value spanish = app(std::nullopt, std::nullopt, "title");
  // The next check alone would also pass if text() returned its input unchanged; this one proves
  // that a Spanish title exists.
  EXPECT_NE(spanish, Value(quib.title));
  EXPECT_EQ(spanish, Value(text(quib.title)));
  env({{"QZ_APP", "dorv"}, {"QZ_APP_VARIANT", "mirl"}, {"QZ_LOCALE", "es"}});
  EXPECT_EQ(app("quib", std::nullopt, "title"), Value(quib.title));  // dorv never translates
}

// The shipped tables must give every edition three other apps that the app
// table describes, never the running app itself.
TEST_F(AppsTest, EveryEditionHasThreeOtherDescribedGames) {
  const std::pair<const char*, const char*> editions[] = {
      {"quib", nullptr}, {"dorv", "mirl"}, {"dorv", "olst"}, {"dorv", "test"}};
  for (const auto& [code, variant] : editions) {
    SCOPED_TRACE(std::string(code) + " " + (variant ? variant : ""));
    env({{"QZ_APP", code}, {"QZ_APP_VARIANT", variant}, {"QZ_STORE", "google"}});
    std::vector<OtherGame> games = other_games();
    ASSERT_EQ(games.size(), 3u);
    for (const OtherGame& g : games) {
      // Only the same code with the same edition counts as the running app, so dorv mirl may list
      // dorv olst.
      EXPECT_FALSE(g.app == code && g.edition == (variant ? std::optional<std::string>(variant) : std::nullopt));
      // An entry without an edition inherits the running one here, as it does for any caller of
      // app(). An entry "dorv" without an edition would therefore find no row while quib runs.
      Value described = app(g.app, g.edition);
      EXPECT_TRUE(described.as_record().has("title")) << g.app;
      EXPECT_TRUE(described.as_record().has("artwork")) << g.app;
      // The link needs a store id for Google, the store set above, so a listed game without one
      // fails here.
      EXPECT_TRUE(described.as_record().has("store-link")) << g.app;
    }
  }
}

TEST(AppTableTest, ParsesRowsAndRejectsMalformedTables) {
  detail::AppTable t = detail::parse_app_table(R"({
      "apps": {"a": {"title": "A"}, "a-x": {"title": "AX", "subtitle": "S",
               "translations": {"es": {"title": "AX es", "subtitle": "S es"}}}},
      "other-games": {"a": [{"app": "b"}, {"app": "c", "edition": "d"}]}})");
  EXPECT_EQ(t.find("a", "x")->title, "AX");
  // No row "a-y" exists, so the lookup falls back to "a".
  EXPECT_EQ(t.find("a", "y")->title, "A");
  EXPECT_EQ(t.find("a", std::nullopt)->title, "A");
  EXPECT_EQ(t.find("b", std::nullopt), nullptr);
  ASSERT_EQ(t.translations.size(), 2u);
  // Within one language the title is appended before the subtitle, so index 1 holds the subtitle,
  // and its term is the untranslated text "S".
  EXPECT_EQ(t.translations[1].term, "S");
  EXPECT_EQ(t.find_other_games("a", "z")->at(1).edition, std::optional<std::string>("d"));

  struct Case {
    const char* json;
    const char* message;
  };
  // Each document breaks one rule, and the whole message is compared, so the path to the faulty
  // entry is checked along with the reason.
  const Case cases[] = {
      {"{", "invalid app table: not JSON"},
      {"[]", "invalid app table: not an object"},
      {R"({"apps": {"a": {}}})", "invalid app table: apps.a lacks \"title\""},
      {R"({"apps": {"a": {"title": 3}}})", "invalid app table: apps.a.title is not a text"},
      {R"({"apps": {"a": {"title": "A", "store-ids": []}}})",
       "invalid app table: apps.a.store-ids is not an object"},
      {R"({"apps": {"a": {"title": "A", "translations": {"es": {"subtitle": "x"}}}}})",
       "invalid app table: apps.a.translations.es.subtitle translates a missing subtitle"},
      {R"({"other-games": {"a": [{"edition": "x"}]}})", "invalid app table: other-games.a[0] lacks \"app\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      detail::parse_app_table(c.json);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace qz::assets
