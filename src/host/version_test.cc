// The version, the same text every way a host can ask for it: qz_version(),
// the numbers of qz/version.h, the boundary's session.version (in process
// and through `qz host`) and `qz --version`.

#include <gtest/gtest.h>

#include <string>

#include "testing/run_command.h"
#include "host/session.h"
#include "qz/qz.h"
#include "qz/version.h"

namespace {

using qz::testing::run;

TEST(Version, EveryWayAgrees) {
  const std::string version = qz_version();
  EXPECT_EQ(version, std::to_string(QZ_VERSION_MAJOR) + "." + std::to_string(QZ_VERSION_MINOR) + "." +
                         std::to_string(QZ_VERSION_PATCH));
  EXPECT_EQ(version, QZ_VERSION_STRING);

  qz::host::Session session;
  EXPECT_EQ(session.call(R"({"id":1,"call":"session.version"})"), R"({"id":1,"ok":")" + version + R"("})");

  const std::string qz = QZ_BINARY;
  struct Case {
    std::string command, out;
  } cases[] = {
      {qz + " --version", version + "\n"},
      {"echo '{\"call\":\"session.version\"}' | " + qz + " host", R"({"id":null,"ok":")" + version + "\"}\n"},
  };
  for (const auto& c : cases) {
    auto result = run(c.command);
    EXPECT_EQ(result.status, 0) << c.command;
    EXPECT_EQ(result.out, c.out) << c.command;
  }
}

}  // namespace
