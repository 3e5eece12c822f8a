// session.check on a sound set-up and on each kind of broken one, in
// process and across the boundary; and that it changes nothing.

#include "host/setup_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "host/session.h"
#include "testing/fixture.h"
#include "testing/host_script.h"
#include "testing/scoped_env.h"

namespace qz::host {
namespace {

namespace fs = std::filesystem;
using testing::File;

// The codes of the problems found, each with its path's file name when it
// has one ("library-missing db-quib-catalog.sqlite").
std::vector<std::string> codes(const std::vector<setup_check::Problem>& problems) {
  std::vector<std::string> out;
  // Only the last part of the path is kept, so expected values do not depend on the folder that
  // the test library was made in.
  for (const setup_check::Problem& p : problems)
    out.push_back(p.code + (p.path ? " " + fs::path(*p.path).filename().string() : ""));
  return out;
}

// Replaces whatever the file held. The stream is a temporary, closed at the end of the statement,
// so the text is in the file before the check runs.
void write_file(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Every file under a directory, to show that the check made none.
std::set<std::string> listing(const std::string& dir) {
  std::set<std::string> out;
  // Folders are listed along with files, so a folder made by the check would show as well.
  for (const auto& entry : fs::recursive_directory_iterator(dir)) out.insert(entry.path().string());
  return out;
}

class SetupCheck : public ::testing::Test {
 protected:
  // The fixture is built anew for each test, before its body, so a test's Library starts from
  // unset variables. The member also outlives the objects that the body creates.
  SetupCheck() { env.unset_all(); }
  testing::ScopedEnvironment env;
};

TEST_F(SetupCheck, SoundSetUpsHaveNoProblem) {
  struct Case {
    const char* app;
    std::optional<std::string> edition;
  } cases[] = {{"quib", std::nullopt}, {"dorv", "mirl"}, {"dorv", "olst"}, {"dorv", "test"}};
  // The edition is part of the library's file names, so each edition that dorv knows is tried with
  // files of its own.
  for (const Case& c : cases) {
    testing::Library lib(c.app, c.edition);
    lib.load_sample();
    EXPECT_EQ(codes(setup_check::check()), std::vector<std::string>{}) << c.app << " before the state exists";
    lib.query();  // the state database, set up
    EXPECT_EQ(codes(setup_check::check()), std::vector<std::string>{}) << c.app << " with its state";
  }
}

// What the environment or the files get wrong, one at a time, and what the
// check answers.
TEST_F(SetupCheck, ReportsEachKindOfProblem) {
  // The strings in problems stand in the order in which the check reports them: app, store,
  // library, state. An edition for quib thus gives the edition problem first, then the two files
  // that are looked for under the wrong name.
  struct Case {
    const char* what;
    std::function<void(testing::Library&, testing::ScopedEnvironment&)> breaks;
    std::vector<std::string> problems;
  } cases[] = {
      {"no app", [](auto&, auto& e) { e.set("QZ_APP", std::nullopt); }, {"app-not-set"}},
      {"an unknown app", [](auto&, auto& e) { e.set("QZ_APP", "quibb"); }, {"unknown-app"}},
      {"an edition for quib",
       [](auto&, auto& e) { e.set("QZ_APP_VARIANT", "mirl"); },
       {"unknown-edition", "library-missing db-quib-mirl-catalog.sqlite", "library-missing db-quib-mirl-details.sqlite"}},
      {"an unknown store", [](auto&, auto& e) { e.set("QZ_STORE", "nowhere"); }, {"unknown-store"}},
      {"the catalog missing", [](auto& l, auto&) { fs::remove(l.path(File::catalog)); },
       {"library-missing db-quib-catalog.sqlite"}},
      {"QZ_CATALOG naming no file", [](auto& l, auto& e) { e.set("QZ_CATALOG", l.dir() + "/elsewhere.sqlite"); },
       {"library-missing elsewhere.sqlite"}},
      {"the details not a database", [](auto& l, auto&) { write_file(l.path(File::details), "not a database"); },
       {"library-unreadable db-quib-details.sqlite"}},
      {"the catalog a folder",
       [](auto& l, auto&) {
         // The file has to go first, because the folder takes its name. The path then exists but
         // is no regular file, which gives unreadable and not missing.
         fs::remove(l.path(File::catalog));
         fs::create_directory(l.path(File::catalog));
       },
       {"library-unreadable db-quib-catalog.sqlite"}},
      {"a table missing", [](auto& l, auto&) { l.exec(File::catalog, "DROP TABLE publishers"); },
       {"library-incomplete db-quib-catalog.sqlite"}},
      {"columns missing",
       [](auto& l, auto&) {
         // Two columns of one table are dropped, yet one problem is expected, since the check
         // joins a table's missing columns into one text.
         l.exec(File::details, "ALTER TABLE puzzle_details DROP COLUMN key_type");
         l.exec(File::details, "ALTER TABLE puzzle_details DROP COLUMN solution");
       },
       {"library-incomplete db-quib-details.sqlite"}},
      {"the state folder missing", [](auto& l, auto& e) { e.set("QZ_HOME", l.dir() + "/home"); },
       {"state-folder-missing home"}},
      {"QZ_STATE in a missing folder", [](auto& l, auto& e) { e.set("QZ_STATE", l.dir() + "/no/Database.sqlite"); },
       {"state-folder-missing no"}},
      {"the state folder a file",
       [](auto& l, auto& e) {
         // The path exists but is not a folder, and the check answers that with the same code as a
         // folder that is not there.
         write_file(l.dir() + "/home", "");
         e.set("QZ_HOME", l.dir() + "/home");
       },
       {"state-folder-missing home"}},
      {"the state database not a database", [](auto& l, auto&) { write_file(l.path(File::state), "garbage text"); },
       {"state-unreadable Database.sqlite"}},
  };
  for (const Case& c : cases) {
    testing::Library lib("quib");
    lib.load_sample();
    // Made inside the loop so that each case's changes end with it. Otherwise the store "nowhere",
    // set in the fourth case, would add unknown-store to every later one.
    testing::ScopedEnvironment changes;
    c.breaks(lib, changes);
    EXPECT_EQ(codes(setup_check::check()), c.problems) << c.what;
  }
}

TEST_F(SetupCheck, NamesWhatIsMissingAndWhatIsWrongWithTheGridApp) {
  testing::Library lib("dorv", "mirl");
  lib.load_sample();
  lib.exec(File::catalog, "ALTER TABLE puzzles DROP COLUMN story");
  std::vector<setup_check::Problem> found = setup_check::check();
  // An assertion and not an expectation, because the lines below read found[0].
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, "the catalog database lacks the column puzzles.story: " + lib.path(File::catalog));
  EXPECT_EQ(found[0].path, lib.path(File::catalog));

  testing::ScopedEnvironment changes;
  // Without the edition the check looks for db-dorv-catalog.sqlite, while the files on disk carry
  // the edition in their names. Both are therefore missing, and the dropped column is no longer
  // reported because the catalog is never opened.
  changes.set("QZ_APP_VARIANT", std::nullopt);
  EXPECT_EQ(codes(setup_check::check()),
            (std::vector<std::string>{"no-edition", "library-missing db-dorv-catalog.sqlite",
                                      "library-missing db-dorv-details.sqlite"}));
  changes.set("QZ_APP_VARIANT", "mirll");
  // Only the first code is compared; app problems are reported before those of the library files.
  EXPECT_EQ(codes(setup_check::check()).front(), "unknown-edition");
}

// A details database that the build's secret does not open, told from one
// that is no database at all by the secret.
TEST_F(SetupCheck, DetailsThatTheSecretDoesNotOpen) {
  testing::Library lib("quib");
  lib.load_sample();
  // One repeated byte is no SQLite header, so the file is refused with or without a secret. The
  // two calls differ only in whether a secret is given, and that alone decides the code.
  write_file(lib.path(File::details), std::string(4096, '\x5a'));
  EXPECT_EQ(codes(setup_check::detail::check("key", "s3cret")), std::vector<std::string>{"details-secret db-quib-details.sqlite"});
  EXPECT_EQ(codes(setup_check::detail::check("key", "")),
            std::vector<std::string>{"library-unreadable db-quib-details.sqlite"});
}

// Runs the check as the user nobody, for a folder or file that root could
// write whatever its mode says.
std::vector<std::string> codes_as_nobody() {
  // File modes already apply to an ordinary user, so the check can run in this process.
  if (::geteuid() != 0) return codes(setup_check::check());
  int fds[2];
  if (::pipe(fds) != 0) return {"no pipe"};
  // Giving up root cannot be undone, so it is done in a child process and the codes come back
  // through a pipe.
  pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    std::string out;
    // The group is changed first, since a process that is no longer root may not change it. If
    // either call fails, the message comes back as if it were a code and the caller's comparison
    // fails.
    if (::setgid(65534) == 0 && ::setuid(65534) == 0)
      for (const std::string& c : codes(setup_check::check())) out += c + "\n";
    else
      out = "cannot become nobody\n";
    // The child leaves through _exit, so the test objects and exit handlers it copied from the
    // parent do not run a second time.
    ssize_t written = ::write(fds[1], out.data(), out.size());
    ::_exit(written == static_cast<ssize_t>(out.size()) ? 0 : 1);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[512];
  // The read ends when no process holds the write end any more, which is why the parent closes its
  // own copy first. Reading before waitpid keeps a child with much output from blocking on a full
  // pipe.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  std::vector<std::string> out;
  // Each code ends in a newline: "a\nb\n" gives a and b, and an empty text gives an empty list.
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    out.push_back(text.substr(at, end - at));
  return out;
}

TEST_F(SetupCheck, StateThatCannotBeWritten) {
  testing::Library lib("quib");
  lib.load_sample();
  // Everyone may read the library; the home is the test's to change.
  fs::permissions(lib.dir(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
  // The user nobody has to read both library files, or library problems would be mixed into the
  // expected lists.
  for (File f : {File::catalog, File::details}) fs::permissions(lib.path(f), fs::perms::all);
  std::string home = lib.dir() + "/home";
  fs::create_directory(home);
  testing::ScopedEnvironment changes;
  changes.set("QZ_HOME", home);

  // Write permission is missing for the owner and for others alike, so the result is the same
  // whether the check runs as the test's own user or as nobody.
  fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(codes_as_nobody(), std::vector<std::string>{"state-folder-read-only home"});

  fs::permissions(home, fs::perms::all);
  // SQLite takes an empty file for an empty database, so the file's mode is the only thing wrong
  // with it. The folder is writable again for the same reason.
  write_file(home + "/Database.sqlite", "");
  fs::permissions(home + "/Database.sqlite", fs::perms::owner_read | fs::perms::others_read);
  EXPECT_EQ(codes_as_nobody(), std::vector<std::string>{"state-read-only Database.sqlite"});
}

// The check creates no file, on a sound set-up or a broken one, and writes
// nothing to the files it opens.
TEST_F(SetupCheck, ChangesNothing) {
  testing::Library lib("dorv", "mirl");
  lib.load_sample();
  lib.query();
  // Taken after query() has made the state database, so that file is not counted as a change.
  std::set<std::string> before = listing(lib.dir());
  const std::string state = lib.path(File::state);
  auto state_time = fs::last_write_time(state);
  // The first call sees a sound set-up; the second, below, sees paths that do not exist, where
  // opening a file for writing could have created it.
  setup_check::check();
  testing::ScopedEnvironment changes;
  changes.set("QZ_HOME", lib.dir() + "/missing");
  changes.set("QZ_CATALOG", lib.dir() + "/missing.sqlite");
  setup_check::check();
  EXPECT_EQ(listing(lib.dir()), before);
  EXPECT_EQ(fs::last_write_time(state), state_time);
}

// Across the boundary: the problem records, and [] when all is sound.
TEST_F(SetupCheck, AcrossTheBoundary) {
  testing::Library lib("quib");
  lib.load_sample();
  Session s;
  EXPECT_EQ(testing::answer(s, R"({"call":"session.check"})"), R"({"ok":[]})");
  testing::ScopedEnvironment changes;
  // A fixed path, so that the whole answer, text and path included, can be compared as one string.
  changes.set("QZ_HOME", "/nonexistent/home");
  EXPECT_EQ(testing::answer(s, R"({"call":"session.check"})"),
            R"({"ok":[{"code":"state-folder-missing","text":"the state folder does not exist: /nonexistent/home; )"
            R"(the host creates it (QZ_HOME) before db.new","path":"/nonexistent/home"}]})");
}

}  // namespace
}  // namespace qz::host
