// Test support across the host boundary: requests as a host sends them and
// the exact answers it must get.
//
//   qz::host::Session s;
//   qz::testing::expect_host_script(s, {
//       {R"({"id":1,"call":"db.new","args":["/tmp/x/Database.sqlite"]})", R"({"id":1,"ok":{"handle":1}})"},
//       ...
//   });
//
// runs the steps in order on one session; a failing step prints its
// position and request. A step whose response has no "id" field is compared
// without the echoed id, which keeps tables of many requests short:
//
//   {R"({"call":"theme.get","args":[{"handle":2}]})", R"({"ok":"system"})"}
//
// answer() is the same comparison for one request, json() a value as a host
// reads it (compact JSON). Header-only; include it from GoogleTest tests.

#ifndef QZ_TESTING_HOST_SCRIPT_H_
#define QZ_TESTING_HOST_SCRIPT_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/json.h"
#include "host/session.h"
#include "qz/value.h"

namespace qz::testing {

inline std::string json(const Value& v) { return host::to_json(v).dump(); }

// The session's response to one request line, without its echoed id.
inline std::string answer(host::Session& s, std::string_view request) {
  host::Json response = host::Json::parse(s.call(request));
  response.erase("id");
  return response.dump();
}

struct HostStep {
  std::string request;
  std::string response;
};

inline void expect_host_script(host::Session& session, const std::vector<HostStep>& steps) {
  for (size_t i = 0; i < steps.size(); ++i) {
    const HostStep& step = steps[i];
    bool with_id = step.response.find("\"id\"") != std::string::npos;
    std::string got = with_id ? session.call(step.request) : answer(session, step.request);
    EXPECT_EQ(got, step.response) << "step " << i << ": " << step.request;
  }
}

}  // namespace qz::testing

#endif  // QZ_TESTING_HOST_SCRIPT_H_
