// env: the process environment that the host sets before its first call.
//
// Every reading goes to the environment at the moment of the call; nothing
// is cached, so a test may change a variable between calls. A present but
// empty variable counts as present and is taken unchanged. The app, the
// edition, the platform, the language and the store are read through the
// app profile (qz/app_profile.h), which decides on them in one place.

#ifndef QZ_ENV_H_
#define QZ_ENV_H_

#include <cstdint>
#include <optional>
#include <string>

namespace qz::env {

// Every variable that the core reads. A test that sets up an environment
// starts by clearing these.
inline constexpr const char* kVariables[] = {
    "QZ_APP",    "QZ_APP_VARIANT", "QZ_LIB",         "QZ_HOME",             "QZ_STATE",     "QZ_CATALOG",
    "QZ_LOCALE", "QZ_STORE",       "QZ_APP_VERSION", "QZ_REVIEW_THRESHOLD", "ANDROID_ROOT",
};

// The variable's value, or nullopt when it is not in the environment.
std::optional<std::string> get(const char* name);
bool has(const char* name);

// QZ_APP_VARIANT, nullopt when absent.
std::optional<std::string> app_variant();
// QZ_APP, then "-" and QZ_APP_VARIANT when that is present.
std::string app_tag();
// QZ_LOCALE, nullopt when absent.
std::optional<std::string> locale();
// QZ_APP_VERSION, nullopt when absent.
std::optional<std::string> app_version();
// QZ_REVIEW_THRESHOLD read as a decimal number; 10 when absent or not a
// number.
double review_threshold();

}  // namespace qz::env

#endif  // QZ_ENV_H_
