/*
 * Turns a choice of app, edition, platform and language into the environment of a child process. A
 * JSON body is laid over a base set-up and checked against one table of allowed values; the result
 * then gives the JSON description, the home folder's name and the environment list. environment()
 * and home_name() do not check anything, so a set-up from outside has to pass through checked()
 * first. Nothing is remembered between calls.
 */
#include "studio/setup.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace qz::studio {
namespace {

// The values each field may take, as data.
struct Choice {
  const char* field;
  std::vector<std::string> values;
};
// Both the checks and the "choices" of to_json() read this table, so a value added here is
// accepted and offered at once. The order is the one shown in error messages.
const std::array<Choice, 4> kChoices = {{
    {"app", {"quib", "dorv"}},
    {"edition", {"mirl", "olst", "test"}},
    {"platform", {"apple", "android"}},
    {"language", {"en", "es"}},
}};

// The reference stays valid, as the table lives as long as the program. A field missing from the
// table is a mistake in this code, not in the input, hence logic_error and not invalid_argument.
const std::vector<std::string>& values_of(std::string_view field) {
  for (const Choice& c : kChoices)
    if (field == c.field) return c.values;
  throw std::logic_error("no choice " + std::string(field));
}

void require_one_of(std::string_view field, const std::string& value) {
  const std::vector<std::string>& values = values_of(field);
  if (std::find(values.begin(), values.end(), value) != values.end()) return;
  std::string list;
  for (const std::string& v : values) list += (list.empty() ? "" : ", ") + v;
  throw std::invalid_argument("unknown " + std::string(field) + " \"" + value + "\" (one of " + list + ")");
}

// The text field `name` of `body`, when present.
void read_text(const nlohmann::json& body, const char* name, std::string& out) {
  auto it = body.find(name);
  // An absent field and a null both leave `out` as it was, which is how the base's value survives.
  if (it == body.end() || it->is_null()) return;
  if (!it->is_string()) throw std::invalid_argument(std::string(name) + " must be a text");
  out = it->get<std::string>();
}

constexpr const char* kAppVersion = "1.0";      // shown on the more tab
constexpr const char* kReviewThreshold = "2";   // so that a review request can be seen
constexpr const char* kAndroidRoot = "/system";

}  // namespace

Setup checked(Setup setup) {
  require_one_of("app", setup.app);
  require_one_of("platform", setup.platform);
  require_one_of("language", setup.language);
  if (setup.app == "quib") {
    if (!setup.edition.empty())
      throw std::invalid_argument("the edition is only for dorv; quib has none (got \"" + setup.edition + "\")");
  } else {
    // The default goes in before the check, which would refuse an empty edition.
    if (setup.edition.empty()) setup.edition = "mirl";
    require_one_of("edition", setup.edition);
  }
  return setup;
}

Setup setup_from_json(const nlohmann::json& body, const Setup& base) {
  if (!body.is_object()) throw std::invalid_argument("the set-up must be a JSON object");
  Setup setup = base;
  // Must come before the edition is read. Over a base of dorv with olst, {"app":"dorv"} gives
  // mirl, while an edition in the same body is still read afterwards and wins.
  if (body.contains("app")) setup.edition.clear();
  read_text(body, "app", setup.app);
  read_text(body, "edition", setup.edition);
  read_text(body, "platform", setup.platform);
  read_text(body, "language", setup.language);
  return checked(setup);
}

nlohmann::json to_json(const Setup& setup) {
  nlohmann::json out = {{"app", setup.app}};
  if (!setup.edition.empty()) out["edition"] = setup.edition;
  out["platform"] = setup.platform;
  out["language"] = setup.language;
  nlohmann::json choices = nlohmann::json::object();
  for (const Choice& c : kChoices) choices[c.field] = c.values;
  out["choices"] = choices;
  return out;
}

std::string home_name(const Setup& setup) {
  return "home-" + setup.app + (setup.edition.empty() ? "" : "-" + setup.edition);
}

std::vector<std::string> environment(const Setup& setup, const std::filesystem::path& lib,
                                     const std::vector<std::string>& base) {
  std::vector<std::string> env;
  for (const std::string& entry : base) {
    // Drops inherited settings, so that a QZ_STATE of the studio's own cannot redirect the child,
    // and an inherited ANDROID_ROOT cannot turn an apple set-up into android.
    if (entry.rfind("QZ_", 0) == 0 || entry.rfind("ANDROID_ROOT=", 0) == 0) continue;
    env.push_back(entry);
  }
  env.push_back("QZ_APP=" + setup.app);
  if (!setup.edition.empty()) env.push_back("QZ_APP_VARIANT=" + setup.edition);
  env.push_back("QZ_LIB=" + lib.string());
  env.push_back("QZ_HOME=" + (lib / home_name(setup)).string());
  env.push_back("QZ_LOCALE=" + setup.language);
  env.push_back(std::string("QZ_APP_VERSION=") + kAppVersion);
  env.push_back(std::string("QZ_REVIEW_THRESHOLD=") + kReviewThreshold);
  if (setup.platform == "android") env.push_back(std::string("ANDROID_ROOT=") + kAndroidRoot);
  return env;
}

std::vector<std::string> process_environment() {
  std::vector<std::string> env;
  // The array ends with a null pointer; there is no count.
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  return env;
}

}  // namespace qz::studio
