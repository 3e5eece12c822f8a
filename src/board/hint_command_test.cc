// The `qz hint` command as scripts and testers run it: the hint record as a
// host reads it (the deep hint's with --deep), "no hint found", and a clear
// error with status 1 for a bad argument or an unsupported board.

#include <gtest/gtest.h>

#include <string>

#include "testing/run_command.h"

namespace {

using qz::testing::RunResult;
using qz::testing::run;

TEST(HintCommand, PrintsTheHintOrSaysWhy) {
  const std::string qz = std::string(QZ_BINARY) + " hint ";
  // Three categories of four items: board row 1 FALSE at B1 to B3.
  const std::string missing_true = "XXX" + std::string(45, '_');
  // Board rows 1 and 2 open only at B1 and B2.
  std::string pair(48, '_');
  pair[2] = pair[3] = pair[10] = pair[11] = 'X';
  struct Case {
    std::string args;
    RunResult want;
  } cases[] = {
      {"3 4 " + missing_true,
       {0, R"({"reason":[0,1,2],"conclusion":[3],"message":"The green cells imply that you should mark the )"
           R"(highlighted cell as TRUE.","mark":true,"technique":"missing-true"})"
           "\n"}},
      {"3 4 " + pair,
       {0, R"({"reason":[0,1,8,9],"conclusion":[16,17,24,25],"message":"By pseudo-true pair: two values share )"
           R"(the same two remaining options, locking them together. No other value can use either option.",)"
           R"("mark":false,"technique":"pseudo-true-pair"})"
           "\n"}},
      {"3 4 " + std::string(48, '_'), {0, "no hint found\n"}},
      // The deep hint where the smart hint finds nothing: A1 with B1 TRUE.
      {"3 3 O" + std::string(26, '_'), {0, "no hint found\n"}},
      {"--deep 3 3 O" + std::string(26, '_'),
       {0, R"({"reason":[0],"conclusion":[1,2,6,12],"message":"A TRUE cell rules out the rest of its row and column )"
           R"(in its block, so you should mark the highlighted cells as FALSE.","mark":false,"technique":"crossing"})"
           "\n"}},
      {"--deep 3 4 " + std::string(48, '_'), {0, "no hint found\n"}},
      {"--deep 2 4 XXX 2>&1", {1, "qz hint: unsupported groups-per-side: 1\n"}},
      {"3 0 ''", {0, "no hint found\n"}},
      {"2 4 XXX 2>&1", {1, "qz hint: unsupported groups-per-side: 1\n"}},
      {"5 4 XXX 2>&1", {1, "qz hint: unsupported groups-per-side: 4\n"}},
      {"1 4 XXX 2>&1", {1, "qz hint: invalid title count: 1\n"}},
      {"3.5 4 XXX 2>&1", {1, "qz hint: invalid title count: 3.5\n"}},
      {"3 65 XXX 2>&1", {1, "qz hint: unsupported subtitle count: 65\n"}},
      {"3 4x XXX 2>&1", {1, "qz hint: SUBTITLES must be an integer: 4x\n"}},
      // Too large for a 64-bit count: refused, not clamped.
      {"3 99999999999999999999 XXX 2>&1", {1, "qz hint: SUBTITLES must be an integer: 99999999999999999999\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    RunResult got = run(qz + c.args);
    EXPECT_EQ(got.status, c.want.status);
    EXPECT_EQ(got.out, c.want.out);
  }
  // A missing argument is refused by the command line itself.
  EXPECT_NE(run(qz + "3 4 2>/dev/null").status, 0);
}

}  // namespace
