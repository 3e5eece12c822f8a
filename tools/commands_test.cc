// The qz subcommands report an error with its whole text on standard error
// and status 1: a manifest line that holds a NUL byte is shown past it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/run_command.h"

namespace {

namespace fs = std::filesystem;
using qz::testing::RunResult;
using qz::testing::run;

TEST(CommandErrors, ShowTheWholeMessagePastANul) {
  fs::path dir = fs::temp_directory_path() / ("qz-commands-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string shipped = (dir / "shipped").string();
  std::ofstream(shipped) << std::string("x\0y\n", 4);
  const std::string qz = "QZ_APP=quib QZ_LIB=" + dir.string() + " " + QZ_BINARY;
  struct Case {
    std::string command;
    RunResult want;
  } cases[] = {
      {qz + " manifest diff " + shipped + " 2>&1", {1, std::string("malformed line: x\0y\n", 20)}},
      {qz + " manifest replace " + shipped + " 2>&1", {1, std::string("malformed line: x\0y\n", 20)}},
      {qz + " hint 3 4x XXX 2>&1", {1, "qz hint: SUBTITLES must be an integer: 4x\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    RunResult got = run(c.command);
    EXPECT_EQ(got.status, c.want.status);
    EXPECT_EQ(got.out, c.want.out);
  }
  fs::remove_all(dir);
}

}  // namespace
