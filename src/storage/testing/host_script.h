// A table-driven way to test operations across the host boundary: a list of
// request lines, each with the exact response line it must get, run in
// order on one session. A failing step prints its position and request.
//
//   qz::host::Session s;
//   qz::testing::expect_host_script(s, {
//       {R"({"id":1,"call":"db.new","args":["/tmp/x/Database.sqlite"]})", R"({"id":1,"ok":{"handle":1}})"},
//       ...
//   });
//
// Header-only; include it from GoogleTest tests only.

#ifndef QZ_STORAGE_TESTING_HOST_SCRIPT_H_
#define QZ_STORAGE_TESTING_HOST_SCRIPT_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/session.h"

namespace qz::testing {

struct HostStep {
  std::string request;
  std::string response;
};

inline void expect_host_script(host::Session& session, const std::vector<HostStep>& steps) {
  for (size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(session.call(steps[i].request), steps[i].response) << "step " << i << ": " << steps[i].request;
}

}  // namespace qz::testing

#endif  // QZ_STORAGE_TESTING_HOST_SCRIPT_H_
