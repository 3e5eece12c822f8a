// Helpers shared by the library screen's tests: a fixture that makes a
// throwaway library of either app with a clean environment (Apple host, no
// device language, no version, no review threshold), a model over it, and
// a simulated host that reaches the model through a host session, as hosts
// do.
//
// Header-only; include it from GoogleTest tests only.

#ifndef QZ_ATRIUM_TESTING_ATRIUM_TEST_UTIL_H_
#define QZ_ATRIUM_TESTING_ATRIUM_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/session.h"
#include "qz/atrium.h"
#include "qz/db_sql.h"
#include "testing/error_of.h"
#include "testing/fixture.h"
#include "testing/host_script.h"
#include "testing/host_sim.h"

namespace qz::atrium {

class AtriumTest : public ::testing::Test {
 protected:
  // A fresh library of `app` (and edition). Quotation libraries get
  // publisher 1 ("Publisher"), volume set 1 and English volume 1; grid
  // libraries get volume 1 without a product.
  void library(const char* app, std::optional<std::string> variant = std::nullopt) {
    model.reset();
    lib.reset();
    lib = std::make_unique<testing::Library>(app, variant);
    if (lib->app() == "quib") {
      lib->add_publisher({.id = 1});
      lib->add_volume_set({.id = 1});
    }
    lib->add_volume({.id = 1});
  }
  // A fresh library of `app` holding the sample library.
  void sample(const char* app, std::optional<std::string> variant = std::nullopt) {
    model.reset();
    lib.reset();
    lib = std::make_unique<testing::Library>(app, variant);
    lib->load_sample();
  }
  // A new model over the library (as the host makes one per launch).
  Model& open() {
    model = make(lib->db());
    return *model;
  }
  // Every effect now queued, oldest first, as JSON; the queue is drained.
  std::vector<std::string> drain() {
    std::vector<std::string> out;
    for (Value e = dequeue_pending_effect(*model); !e.is_absent(); e = dequeue_pending_effect(*model))
      out.push_back(testing::json(e));
    return out;
  }
  Value section_at(int64_t tab, int64_t layer, int64_t index, std::initializer_list<Value> keys = {}) {
    std::vector<Value> path(keys);
    return section(*model, tab, layer, index, path);
  }
  Value item_at(int64_t tab, int64_t layer, int64_t s, int64_t i, std::initializer_list<Value> keys = {}) {
    std::vector<Value> path(keys);
    return item(*model, tab, layer, s, i, path);
  }
  Value setting(const char* key) { return db_sql::settings_get(lib->query(), key); }
  void set_setting(const char* key, const Value& v) { db_sql::settings_set(lib->query(), key, v); }
  // A simulated host over the model: its callbacks are the session's
  // atrium.* operations with the model's handle first.
  testing::HostSim host() {
    session = std::make_unique<host::Session>();
    Value handle = session->open(model, "atrium model");
    return testing::HostSim(testing::session_port(*session, "atrium", handle));
  }

  AtriumTest() { env.unset_all(); }

  testing::ScopedEnvironment env;
  std::unique_ptr<testing::Library> lib;
  std::shared_ptr<Model> model;
  std::unique_ptr<host::Session> session;  // host()'s
};

}  // namespace qz::atrium

#endif  // QZ_ATRIUM_TESTING_ATRIUM_TEST_UTIL_H_
