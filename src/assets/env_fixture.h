// env_fixture: a test fixture that sets the variables that assets read and
// puts the process environment back as it was afterwards.

#ifndef QZ_ASSETS_ENV_FIXTURE_H_
#define QZ_ASSETS_ENV_FIXTURE_H_

#include <gtest/gtest.h>
#include <stdlib.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qz::assets {

class EnvTest : public ::testing::Test {
 protected:
  // A variable and its value; nullptr unsets it.
  using Setting = std::pair<const char*, const char*>;

  void SetUp() override {
    for (const char* name : kNames) {
      const char* v = getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
  }

  void TearDown() override {
    for (const auto& [name, value] : saved_) put(name, value ? value->c_str() : nullptr);
  }

  // Starts from an environment without any of the variables, then applies
  // the settings.
  void env(std::initializer_list<Setting> settings) {
    for (const char* name : kNames) unsetenv(name);
    for (const auto& [name, value] : settings) put(name, value);
  }

 private:
  static constexpr const char* kNames[] = {"QZ_APP", "QZ_APP_VARIANT", "QZ_LOCALE", "QZ_STORE",
                                           "ANDROID_ROOT"};

  static void put(const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }

  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace qz::assets

#endif  // QZ_ASSETS_ENV_FIXTURE_H_
