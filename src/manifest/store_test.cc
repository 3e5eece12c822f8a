#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "testing/error_of.h"
#include "manifest/testing/library_test.h"
#include "qz/error.h"
#include "qz/manifest.h"

namespace qz::manifest {
namespace {


// The operation's result, or its error text.
std::string outcome(const std::function<std::string()>& f) {
  try {
    return f();
  } catch (const Error& e) {
    return e.what();
  }
}

using testing::error_of;

using StoreTest = LibraryTest;

TEST_F(StoreTest, FileNameFollowsAppAndVariant) {
  struct Case {
    std::optional<std::string> app, variant;
    std::string want;
  } cases[] = {
      {"quib", std::nullopt, "MANIFEST-QUIB"},
      {"dorv", "test", "MANIFEST-DORV-TEST"},
      {"dorv", "mirl", "MANIFEST-DORV-MIRL"},
      {"quib", "", "MANIFEST-QUIB-"},
      {"Dorv", "Olst", "MANIFEST-DORV-OLST"},
      {std::nullopt, "mirl", "QZ_APP not set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.app.value_or("(absent)") + " / " + c.variant.value_or("(absent)"));
    set("QZ_APP", c.app);
    set("QZ_APP_VARIANT", c.variant);
    EXPECT_EQ(outcome([] { return file(Manifest{}); }), c.want);
  }
}

TEST_F(StoreTest, OperationsNeedAppAndLib) {
  Manifest m = make(kA + " a\n");
  struct Case {
    const char* unset;
    std::string want;
  } cases[] = {{"QZ_LIB", "QZ_LIB not set"}, {"QZ_APP", "QZ_APP not set"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unset);
    set(c.unset, std::nullopt);
    EXPECT_EQ(error_of([&] { diff(m); }), c.want);
    EXPECT_EQ(error_of([&] { replace(m); }), c.want);
    set("QZ_LIB", lib_.string());
    set("QZ_APP", "quib");
  }
  EXPECT_EQ(listing(), "");
}

TEST_F(StoreTest, ReplaceStoresTheTextByteForByte) {
  // Each replaces the one before; a shorter text must not keep a tail.
  const std::string texts[] = {
      "\n" + kA + " a b \n\n" + kB + " c\n" + kA + " d",
      kB + " z\n",
      "",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    Manifest m = make(text);
    replace(m);
    EXPECT_EQ(read_file(stored()), text);
    EXPECT_EQ(listing(), "MANIFEST-QUIB") << "no temporary file may stay";
    EXPECT_EQ(diff(m), Diff{});
  }
}

TEST_F(StoreTest, ReplaceIntoMissingDirectoryFails) {
  set("QZ_LIB", (lib_ / "missing").string());
  EXPECT_EQ(error_of([] { replace(make(kA + " a\n")); }),
            "cannot write " + (lib_ / "missing" / "MANIFEST-QUIB").string() + ": No such file or directory");
}

// A write cut short, as on a full disk, must leave the old copy whole.
TEST_F(StoreTest, FailedWriteKeepsTheOldCopy) {
  const std::string old_text = kA + " old\n";
  replace(make(old_text));
  std::string big;
  for (int i = 0; i < 200; ++i) big += kB + " file" + std::to_string(1000 + i) + "\n";

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 1024;
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error = error_of([&] { replace(make(big)); });
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);

  EXPECT_EQ(error, "cannot write " + stored().string() + ": File too large");
  EXPECT_EQ(read_file(stored()), old_text);
  EXPECT_EQ(listing(), "MANIFEST-QUIB") << "the temporary file must be removed";
}

// The id of a process that has ended.
pid_t ended_process() {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

// Temporary files that a replace left (its clean-up failed, or its process
// died) go at a later replace; another process's live one stays.
TEST_F(StoreTest, ReplaceRemovesStaleTemporaryFilesOnly) {
  const std::string ended = std::to_string(ended_process());
  const std::string own = std::to_string(::getpid());
  struct Case {
    std::string name;
    bool old;
    bool removed;
  } cases[] = {
      {".MANIFEST-QUIB.tmp-" + ended + "-3", false, true},    // its process is gone
      {".MANIFEST-QUIB.tmp-1-0", false, false},               // its process runs
      {".MANIFEST-QUIB.tmp-1-1", true, true},                 // ... but it is over an hour old
      {".MANIFEST-QUIB.tmp-" + own + "-99", false, false},    // this process's, maybe another session's
      {".MANIFEST-DORV.tmp-" + ended + "-0", false, false},   // another manifest's
      {".MANIFEST-QUIB.tmp-" + ended, false, false},          // not of the pattern
      {".MANIFEST-QUIB.tmp-x-0", true, false},
      {"MANIFEST-QUIB.tmp-" + ended + "-0", false, false},
  };
  for (const Case& c : cases) {
    write_file(lib_ / c.name, "x");
    if (c.old)
      std::filesystem::last_write_time(lib_ / c.name,
                                       std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  }
  replace(make(kA + " a\n"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::filesystem::exists(lib_ / c.name), !c.removed);
  }
  EXPECT_EQ(read_file(stored()), kA + " a\n");
}

}  // namespace
}  // namespace qz::manifest
