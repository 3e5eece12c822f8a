// Tests of text() and app_guide_file().

#include <string>

#include "assets/testing/env_fixture.h"
#include "qz/assets.h"
#include "qz/error.h"

namespace qz::assets {
namespace {

using TextTest = EnvTest;

// One call of text() under one environment, with the exact string it must give. A count or style
// written as {} is an absent Value, which leaves the ending or the capitals out.
struct TextCase {
  const char* app;
  const char* locale;  // nullptr: no QZ_LOCALE
  Value term;
  Value count;
  Value style;
  const char* expected;
};

// Each case stands on its own: the environment is set again before the call. The ending depends on
// the number's value and not its kind: 1 and 1.0 add nothing, while 0, -1, 1.5 and 12 add "s".
// Capitals come last, so 2 with "upper" turns "Puzzle" into "PUZZLES".
TEST_F(TextTest, TranslatesPluralizesAndStyles) {
  const TextCase cases[] = {
      {"quib", "es", "Puzzle", 1, {}, "Damero"},
      {"quib", "es", "Puzzle", 12, {}, "Dameros"},  // the ending goes on the translation
      {"quib", "en", "Puzzle", 12, {}, "Puzzles"},
      {"quib", "en", "Puzzle", 0, {}, "Puzzles"},
      {"quib", "en", "Puzzle", -1, {}, "Puzzles"},
      {"quib", "en", "Puzzle", 1.0, {}, "Puzzle"},
      {"quib", "en", "Puzzle", 1.5, {}, "Puzzles"},
      {"quib", "es", "Select All", {}, {}, "Select All"},  // no entry
      {"quib", "es", "puzzle", {}, {}, "puzzle"},          // lookup is exact
      {"quib", "es", "Hidden", {}, {}, "Ocultos"},  // the section of hidden puzzles
      {"quib", "fr", "Guide", {}, {}, "Guide"},
      {"quib", nullptr, "Guide", {}, {}, "Guide"},
      {"quib", "es", "Guide", {}, {}, "Guía"},
      {"dorv", "es", "Guide", {}, {}, "Guide"},  // never translated
      {"quib", "en", "Contact Us", {}, "upper", "CONTACT US"},
      {"quib", "es", "Contact Us", {}, "upper", "CONTÁCTENOS"},
      {"quib", "es", "Started", {}, "upper", "EMPEZADO"},
      {"quib", "en", "Puzzle", 2, "upper", "PUZZLES"},
      {"quib", "es", "Puzzle", 2, "upper", "DAMEROS"},
      // Accented letters stay small outside Spanish, and capitalise in it
      // even where the term itself was not translated.
      {"quib", "en", "añejo ü é", {}, "upper", "AñEJO ü é"},
      {"dorv", "es", "añejo ü ÿ", {}, "upper", "AÑEJO Ü ÿ"},
      {"quib", "es", "", 3, {}, "s"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::string(c.app) + " " + (c.locale ? c.locale : "-") + " " + c.term.to_display() + " " +
                 c.count.to_display() + " " + c.style.to_display());
    // Both variables are named in every case, so a locale from the case before cannot leak into
    // one that wants none.
    env({{"QZ_APP", c.app}, {"QZ_LOCALE", c.locale}});
    EXPECT_EQ(text(c.term, c.count, c.style), c.expected);
  }
}

// The message names the argument and the kind it got. Only TERM is required: an absent count or
// style passes, but an empty style is refused like an unknown one.
TEST_F(TextTest, RejectsArgumentsOfTheWrongKind) {
  env({{"QZ_APP", "quib"}, {"QZ_LOCALE", "es"}});
  struct Case {
    Value term, count, style;
    const char* message;
  };
  const Case cases[] = {
      {42, {}, {}, "expected string TERM: number"},
      {Value(), {}, {}, "expected string TERM: absent"},
      {"Puzzle", "2", {}, "expected number COUNT: text"},
      {"Puzzle", true, {}, "expected number COUNT: boolean"},
      {"Puzzle", {}, List{}, "expected string STYLE: list"},
      {"Puzzle", {}, "lower", "unknown style: lower"},
      {"Puzzle", {}, "", "unknown style: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      text(c.term, c.count, c.style);
      // Without this line a call that returns normally would pass the test unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// The variant is added whenever it is set, so an empty one still leaves its hyphen:
// "guide-quib-.html". The "-es" ending shows up for quib in Spanish, while dorv in Spanish and
// quib in German get none.
TEST_F(TextTest, GuideFileCarriesEditionAndLanguage) {
  struct Case {
    const char* app;
    const char* variant;
    const char* locale;
    const char* expected;
  };
  const Case cases[] = {
      {"quib", nullptr, "es", "guide-quib-es.html"},
      {"quib", nullptr, "en", "guide-quib.html"},
      {"quib", nullptr, nullptr, "guide-quib.html"},
      {"quib", nullptr, "de", "guide-quib.html"},
      {"dorv", "mirl", "es", "guide-dorv-mirl.html"},
      {"dorv", "olst", "en", "guide-dorv-olst.html"},
      {"dorv", "test", nullptr, "guide-dorv-test.html"},
      {"quib", "", nullptr, "guide-quib-.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    env({{"QZ_APP", c.app}, {"QZ_APP_VARIANT", c.variant}, {"QZ_LOCALE", c.locale}});
    EXPECT_EQ(app_guide_file(), c.expected);
  }
  // The loop left QZ_APP set, so it has to be cleared before the error for a missing app can show.
  env({});
  try {
    app_guide_file();
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "app-guide-file: QZ_APP is not set");
  }
}

}  // namespace
}  // namespace qz::assets
