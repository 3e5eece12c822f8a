// The set-up a studio session runs in: which app, edition, platform and
// language the child `qz host` is started for.
//
// The core reads its configuration only from the environment of its
// process, so a set-up is turned into the environment of a new child and
// never applied to a running one. Each app and edition keeps its own state
// database (a home folder beside the library), so switching back finds the
// progress where it was.

#ifndef QZ_STUDIO_SETUP_H_
#define QZ_STUDIO_SETUP_H_

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qz::studio {

struct Setup {
  std::string app = "quib";        // "quib" or "dorv"
  std::string edition;             // "mirl", "olst" or "test" for dorv; empty for quib
  std::string platform = "apple";  // "apple", or "android" (ANDROID_ROOT set)
  std::string language = "en";     // QZ_LOCALE: "en" or "es"
};

// The set-up with its defaults filled in: dorv without an edition gets
// "mirl". Throws std::invalid_argument with a message for the user when a
// value is unknown or an edition is given for quib.
Setup checked(Setup setup);

// Reads {"app", "edition", "platform", "language"} over `base` (fields that
// are absent keep the base's values; "app" alone resets the edition), then
// checks it. Throws std::invalid_argument as checked() does, also for a
// body that is not such an object.
Setup setup_from_json(const nlohmann::json& body, const Setup& base);

// {"app", "edition" (absent for quib), "platform", "language", "choices"}:
// the set-up and every value that each field may take.
nlohmann::json to_json(const Setup& setup);

// The home folder's name under the library: "home-quib", "home-dorv-mirl".
std::string home_name(const Setup& setup);

// The environment of a child for `setup` over the library in `lib`: the
// entries of `base` ("NAME=VALUE") without any QZ_ variable or ANDROID_ROOT,
// then the set-up's own.
std::vector<std::string> environment(const Setup& setup, const std::filesystem::path& lib,
                                      const std::vector<std::string>& base);

// The studio's own environment as a list of "NAME=VALUE".
std::vector<std::string> process_environment();

}  // namespace qz::studio

#endif  // QZ_STUDIO_SETUP_H_
