// The assets operations as a host reaches them: JSON requests and responses.

#include <string>

#include "assets/app_table.h"
#include "assets/testing/env_fixture.h"
#include "host/session.h"
#include "qz/assets.h"
#include "qz/build_settings.h"
#include "testing/host_script.h"

namespace qz::assets {
namespace {

using AssetsHostTest = EnvTest;

// Both sides are raw JSON text compared as strings, so field order, spacing and number format in a
// response all count.
struct Case {
  std::string request;
  std::string response;
};

std::string s(std::string_view v) { return std::string(v); }
// Expected titles and store ids are read from the app table, so the cases check how a response is
// put together and don't repeat the table's data.
const detail::AppRow& row(const char* key) { return detail::app_table().apps.at(key); }

// One session answers the whole list in order. EXPECT_EQ lets the remaining cases run after a
// mismatch, and the request is printed to show which one failed.
void expect_responses(std::initializer_list<Case> cases) {
  host::Session session;
  for (const Case& c : cases) EXPECT_EQ(testing::answer(session, c.request), c.response) << c.request;
}

// Follows text() through its steps: "Puzzle" with 12 becomes "Damero", then "Dameros"; 1.0 equals
// 1 and adds no "s"; a null count skips the plural step altogether. "Select All" has no entry and
// comes back unchanged.
TEST_F(AssetsHostTest, TextsInSpanish) {
  env({{"QZ_APP", "quib"}, {"QZ_LOCALE", "es"}});
  // The first request carries an id, which the response does not repeat. Two wordings of type
  // errors are pinned: text() checks its own values and says "expected string TERM: number", while
  // assets.translate reports the operation's name and "got integer".
  expect_responses({
      {R"({"id":1,"call":"assets.text","args":["Puzzle",12]})", R"({"ok":"Dameros"})"},
      {R"({"call":"assets.text","args":["Puzzle",1.0]})", R"({"ok":"Damero"})"},
      {R"({"call":"assets.text","args":["Contact Us",null,"upper"]})", R"({"ok":"CONTÁCTENOS"})"},
      {R"({"call":"assets.text","args":["Puzzle",2,"upper"]})", R"({"ok":"DAMEROS"})"},
      {R"({"call":"assets.text","args":["Select All"]})", R"({"ok":"Select All"})"},
      {R"({"call":"assets.text","args":[7]})", R"({"error":"expected string TERM: number","code":"bad-argument","argument":"term","value":7})"},
      {R"({"call":"assets.text","args":["Puzzle","2"]})", R"({"error":"expected number COUNT: text","code":"bad-argument","argument":"count","value":"2"})"},
      {R"({"call":"assets.text","args":["Puzzle",null,{}]})", R"({"error":"expected string STYLE: record","code":"bad-argument","argument":"style","value":{}})"},
      {R"({"call":"assets.text","args":["Puzzle",null,"bold"]})", R"({"error":"unknown style: bold","code":"bad-argument","argument":"style","value":"bold"})"},
      {R"({"call":"assets.text"})", R"({"error":"assets.text: missing argument term","code":"bad-argument","argument":"term"})"},
      {R"({"call":"assets.app-guide-file"})", R"({"ok":"guide-quib-es.html"})"},
      // The three steps of text, each on its own.
      {R"({"call":"assets.translate","args":["Puzzle"]})", R"({"ok":"Damero"})"},
      {R"({"call":"assets.pluralize","args":["Damero",2]})", R"({"ok":"Dameros"})"},
      {R"({"call":"assets.pluralize","args":["Damero",1.0]})", R"({"ok":"Damero"})"},
      {R"({"call":"assets.stylize","args":["añejo","upper"]})", R"({"ok":"AÑEJO"})"},
      {R"({"call":"assets.stylize","args":["x","bold"]})", R"({"error":"unknown style: bold","code":"bad-argument","argument":"style","value":"bold"})"},
      {R"({"call":"assets.pluralize","args":["x"]})", R"({"error":"assets.pluralize: missing argument count","code":"bad-argument","argument":"count"})"},
      {R"({"call":"assets.translate","args":[3]})",
       R"({"error":"assets.translate: argument term must be text, got integer","code":"bad-argument","argument":"term","value":3})"},
  });
}

// A missing app stops only the guide file, whose name is built from the app code, and gives the
// code "bad-state" rather than "bad-argument". Translation needs just the language, so "Guide"
// still becomes "Guía".
TEST_F(AssetsHostTest, GuideFileNeedsTheApp) {
  env({{"QZ_LOCALE", "es"}});
  expect_responses({
      {R"({"call":"assets.app-guide-file"})", R"({"error":"app-guide-file: QZ_APP is not set","code":"bad-state"})"},
      {R"({"call":"assets.text","args":["Guide"]})", R"({"ok":"Guía"})"},  // only dorv stays English
  });
}

TEST_F(AssetsHostTest, PicturesOnAndroid) {
  // The locale is Spanish on purpose: with dorv running, "Guide" and the ".html" ending must still
  // come back in English. The variant supplies the "-mirl" part of the guide file's name.
  env({{"QZ_APP", "dorv"}, {"QZ_APP_VARIANT", "mirl"}, {"ANDROID_ROOT", "/system"}, {"QZ_LOCALE", "es"}});
  // Names without a table row answer null for icons and colors but an error for artwork
  // shorthands. Orange is 0xFF9500, written in JSON as 16749824. Null app and edition arguments
  // select the running app, here the row dorv-mirl. In the fallback link the id belongs to quib,
  // the app linked to, while the referrer names dorvmirl, the running one; its inner "=" and "&"
  // appear as %3D and %26, and the "&" before referrer stays plain.
  expect_responses({
      {R"({"call":"assets.icon","args":["check-mark"]})", R"({"ok":"baseline_check_circle_24"})"},
      {R"({"call":"assets.icon","args":["gear"]})", R"({"ok":null})"},
      {R"({"call":"assets.color","args":["orange"]})", R"({"ok":16749824})"},
      {R"({"call":"assets.color","args":["gray"]})", R"({"ok":null})"},
      {R"({"call":"assets.color","args":[3]})", R"({"error":"assets.color: argument name must be text, got integer","code":"bad-argument","argument":"name","value":3})"},
      {R"({"call":"assets.artwork","args":["red-fox"]})", R"({"ok":"artwork_red_fox"})"},
      {R"({"call":"assets.artwork-shorthand","args":["pennant-star"]})",
       R"({"ok":"pennant_star_2_rewards_flag_star_pennant_modified"})"},
      {R"({"call":"assets.artwork-shorthand","args":["medal"]})", R"({"error":"unknown artwork: medal","code":"bad-argument","argument":"shorthand","value":"medal"})"},
      {R"({"call":"assets.text","args":["Guide"]})", R"({"ok":"Guide"})"},
      {R"({"call":"assets.translate","args":["Guide"]})", R"({"ok":"Guide"})"},
      {R"({"call":"assets.app-guide-file","args":[]})", R"({"ok":"guide-dorv-mirl.html"})"},
      {R"({"call":"assets.app","args":["dorv","test"]})",
       R"({"ok":{"title":")" + row("dorv-test").title + R"(","subtitle":")" + row("dorv-test").title + R"("}})"},
      {R"({"call":"assets.app","args":[null,null,"store-id"]})",
       R"({"ok":")" + row("dorv-mirl").store_ids.at("google") + R"("})"},
      {R"({"call":"assets.app","args":["quib",null,"fallback-store-link"]})",
       R"({"ok":"https://)" + s(build_settings::store_google_host) + "/store/apps/details?id=" +
           row("quib").store_ids.at("google") +
           R"(&referrer=utm_source%3Ddorvmirl%26utm_medium%3Dcross-promo%26utm_campaign%3Dmore-tab"})"},
  });
}

TEST_F(AssetsHostTest, AppOnApple) {
  // This must come before the expected responses are built, because text() below runs in the test
  // itself and reads the locale at that moment. ANDROID_ROOT stays unset, which selects the Apple
  // store.
  env({{"QZ_APP", "quib"}, {"QZ_LOCALE", "es"}});
  // The title and subtitle are expected in translated form, hence text() around the table's
  // values. Asking for dorv without an edition gives an empty record, not an error.
  expect_responses({
      {R"({"call":"assets.app"})",
       R"({"ok":{"title":")" + text(row("quib").title) + R"(","subtitle":")" + text(*row("quib").subtitle) +
           R"(","artwork":")" + *row("quib").artwork + R"(","store-id":")" + row("quib").store_ids.at("apple") +
           R"(","store-link":"itms-apps://)" + s(build_settings::store_apple_host) + "/app/id" +
           row("quib").store_ids.at("apple") + "?pt=" + s(build_settings::store_provider_token) +
           R"(&ct=quib-more-tab&mt=8"}})"},
      {R"({"call":"assets.app","args":["dorv"]})", R"({"ok":{}})"},
      {R"({"call":"assets.app","args":[1]})", R"({"error":"assets.app: argument app must be text, got integer","code":"bad-argument","argument":"app","value":1})"},
  });
}

}  // namespace
}  // namespace qz::assets
