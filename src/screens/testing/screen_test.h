// ScreenTest: the fixture that the small screens' tests (gameplay, hint,
// congrats, theme) start from, with what every one of them includes.
//
// The environment starts without any variable the core reads (an Apple
// host, no device language, no version), and is put back afterwards; a
// test's Library then sets the app and its files, and a test may set
// ANDROID_ROOT or QZ_LOCALE through `env` for one case. Members that the
// derived fixture declares are made after the environment is cleared.
//
// Header-only; include it from GoogleTest tests only.

#ifndef QZ_SCREENS_TESTING_SCREEN_TEST_H_
#define QZ_SCREENS_TESTING_SCREEN_TEST_H_

#include <gtest/gtest.h>

#include "host/session.h"
#include "qz/db_sql.h"
#include "qz/error.h"
#include "testing/error_of.h"
#include "testing/fixture.h"
#include "testing/host_script.h"
#include "testing/host_sim.h"
#include "testing/scoped_env.h"

namespace qz::testing {

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() { env.unset_all(); }

  ScopedEnvironment env;
};

}  // namespace qz::testing

#endif  // QZ_SCREENS_TESTING_SCREEN_TEST_H_
