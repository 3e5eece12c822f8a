// EnvTest: a test fixture that sets the variables that assets read and puts
// the process environment back as it was afterwards.

#ifndef QZ_ASSETS_TESTING_ENV_FIXTURE_H_
#define QZ_ASSETS_TESTING_ENV_FIXTURE_H_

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

  // Starts from an environment without any variable the core reads, then
  // applies the settings.
  void env(std::initializer_list<Setting> settings) {
    env_.clear();
    env_.unset_all();
    for (const auto& [name, value] : settings)
      env_.set(name, value ? std::optional<std::string>(value) : std::nullopt);
  }

 private:
  qz::testing::ScopedEnvironment env_;
};

}  // namespace qz::assets

#endif  // QZ_ASSETS_TESTING_ENV_FIXTURE_H_
