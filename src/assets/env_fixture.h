// env_fixture: a test fixture that sets the variables that assets read and
// puts the process environment back as it was afterwards.

#ifndef QZ_ASSETS_ENV_FIXTURE_H_
#define QZ_ASSETS_ENV_FIXTURE_H_

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "testing/scoped_env.h"

namespace qz::assets {

class EnvTest : public ::testing::Test {
 protected:
  // A variable and its value; nullptr unsets it.
  using Setting = std::pair<const char*, const char*>;

  void SetUp() override { env({}); }
  void TearDown() override { env_.clear(); }

  // Starts from an environment without any of the variables, then applies
  // the settings.
  void env(std::initializer_list<Setting> settings) {
    env_.clear();
    for (const char* name : kNames) env_.set(name, std::nullopt);
    for (const auto& [name, value] : settings)
      env_.set(name, value ? std::optional<std::string>(value) : std::nullopt);
  }

 private:
  static constexpr const char* kNames[] = {"QZ_APP", "QZ_APP_VARIANT", "QZ_LOCALE", "QZ_STORE",
                                           "ANDROID_ROOT"};

  qz::testing::ScopedEnvironment env_;
};

}  // namespace qz::assets

#endif  // QZ_ASSETS_ENV_FIXTURE_H_
