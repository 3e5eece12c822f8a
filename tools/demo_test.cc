// `qz demo` as a new user runs it: it exits 0, stays short, draws each
// step's screen with its key lines, marks its one deliberate error per app
// as expected, and with --keep leaves a library that `qz host` can go on
// with. A change in the core's answers that breaks the road fails here.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/run_command.h"

namespace {

using qz::testing::run;

// Runs the built `qz` binary through a shell and judges it by its exit status and printed text.
// The first test reads one full demo from start to end, using the helpers below to measure, count
// and check order. The second goes through a table of options whose `--keep` cases share one
// directory, then asks a `qz host` process about the state those cases left there.
const std::string kQz = QZ_BINARY;

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
size_t count_lines(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// Counts the places where `part` starts. The search resumes one character after each match, so
// overlapping matches count too: "aa" is found twice in "aaa".
size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Each part must appear after the one before it.
void expect_in_order(const std::string& out, const std::vector<std::string>& parts) {
  // End of the last match, where the next search starts. A part listed twice therefore needs two
  // occurrences: "> A Question of Being" under "Solved" cannot be met by the same title in the
  // first library screen.
  size_t at = 0;
  for (const std::string& part : parts) {
    size_t found = out.find(part, at);
    EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << part;
    // A missing part leaves the position alone, so the parts after it are still checked and one
    // failure does not make all the others fail.
    if (found != std::string::npos) at = found + part.size();
  }
}

TEST(Demo, WalksEveryRoadInAboutAScreenfulPerScreen) {
  auto r = run(kQz + " demo 2>&1");
  // Stops here on failure, since the checks below would only repeat that the demo did not finish.
  ASSERT_EQ(r.status, 0) << r.out;
  // The limit covers the whole output, all three roads together, with standard error merged in by
  // `2>&1`.
  EXPECT_LE(count_lines(r.out), 200u) << r.out;
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "colour codes on a pipe";
  // Three roads but two errors: one for each app, not one for each road.
  EXPECT_EQ(count_of(r.out, "expected error"), 2u) << r.out;
  EXPECT_EQ(r.out.find("the road broke"), std::string::npos) << r.out;
  expect_in_order(r.out, {
      // quib in English: library, gameplay, grid and hint menu, congrats.
      "== quib: quotation puzzles (English) ==",
      "-- 1. Library --",
      "Tab bar: [Puzzles]  More",
      "Difficulty 1 \u25a0  (1 Puzzle)",
      "> A Question of Being, Classic Lines, Harbour Lane Press",
      "[x] English Puzzles  [ ] Spanish Puzzles",
      "Varnolt Games: Dorvale Logic, Dorvale Classic, Yeskin Words",
      "-- 2. Open the puzzle --",
      "Title bar: #1   [Guide] -> show-web-view guide-quib.html",
      "-- 3. Play: the quotation grid and the hint menu --",
      "|T|O|#|B|E|,|#|O|R|#|N|O|T|#|T|O|",
      "No Hints Taken",
      "[Reveal]",
      "-- 4. Solve it --",
      "\"To be, or not to be: that is the question.\"",
      "05:00 Solving Time",
      "0 Hints Taken, 02:00 Faster than Expert",
      "[ Show Puzzle ]  [ Play Next ]",
      "Badges: none yet  ->  SOLVED 1  NO HINTS 100%  EXPERT 100%",
      "-- 5. Play the next puzzle --",
      "next-puzzle-id 1002",
      "Title bar: #2",
      "\"puzzle not in catalog: 9999\"",
      "-- 6. Library again, after on-show --",
      "> Puzzle #2, Classic Lines, Harbour Lane Press, Started  STARTED",
      "Solved  (1 Puzzle)",
      "> A Question of Being",
      // dorv, mirl: story dialog, board with smart hints, congrats.
      "== dorv: grid deduction, edition mirl (English) ==",
      "Casual 3\u00d74  (1 Puzzle)",
      "Title bar: The Allotment Rota",
      "| Four neighbours share an allotment",
      "[x] Show Automatically   [OK]",
      "No Grid Pattern Hints Found",
      "   Gardener Ada        X   X  (O)  X   X  (O)  X   X",
      "            Tuesday    .   .  [?]  .",
      "Hint 1: The green cells imply that you should mark the highlighted cell as TRUE.",
      "Hint 6:",
      "Hint menu: 6 Hints Taken",
      "            Thursday   O   X   X   X",
      "6 Hints Taken, 03:00 Slower than Expert",
      "Badges: none yet  ->  SOLVED 1",
      "next-puzzle-id 102",
      "Title bar: Bake Sale",
      "no story dialog this time",
      "> Bake Sale, Started  STARTED",
      "> The Allotment Rota",
      // quib in Spanish, the short road.
      "== quib: quotation puzzles (Spanish, the short road) ==",
      "Tab bar: [Dameros]  M\u00e1s",
      "Dificultad 1 \u25a0  (1 Damero)",
      "Sin Pistas",
      "[Revelar]",
      "05:00 Tiempo de Resoluci\u00f3n",
      "[ Mostrar Damero ]  [ Jugar Siguiente ]",
      "RESUELTOS 1  SIN PISTAS 100%  EXPERTO 100%",
      "`qz demo --keep DIR` keeps it",
  });
}

TEST(Demo, OptionsChooseTheAppKeepTheLibraryAndShowTheRequests) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("qz-demo-test-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  struct Case {
    std::string args;
    // 105 is the exit status CLI11 gives when an option's value fails its check, as `other` does
    // for `--app`.
    int status;
    // Texts that must and must not occur in the output, in any order. An empty list checks
    // nothing.
    std::vector<std::string> present, absent;
  } cases[] = {
      {"--app dorv", 0, {"== dorv:", "app start: session.check finds the set-up sound", "Hint 1:"}, {"== quib:"}},
      {"--app quib", 0, {"== quib: quotation puzzles (English) ==", "(Spanish, the short road)"}, {"== dorv:"}},
      {"--app dorv --raw",
       0,
       {"> {\"id\":1,\"call\":\"session.check\"", "< {\"id\":1,\"ok\":[]}", "> {\"id\":2,\"call\":\"db-path.new\"",
        "> {\"id\":3,\"call\":\"db.new\"", "< {\"id\":3,\"ok\":{\"handle\":1}}",
        "\"call\":\"dorv-board-hints.suggest-move\"", "\"call\":\"dorv-board-hints.deep-hint\""},
       {"== quib:"}},
      {"--app quib --keep " + dir.string(),
       0,
       {"stay in " + dir.string(), " qz host",
        "QZ_APP=quib QZ_LOCALE=es QZ_LIB=" + dir.string() + " QZ_HOME=" + (dir / "home-quib-es").string() +
            " qz host  # quib: quotation puzzles (Spanish"},
       {"was temporary", "QZ_APP=dorv"}},
      {"--app dorv --keep " + dir.string(),
       0,
       {"QZ_APP=dorv QZ_APP_VARIANT=mirl QZ_LOCALE=en QZ_LIB=" + dir.string()},
       {"QZ_APP=quib", "home-quib"}},
      // Run twice over one directory: the road starts afresh each time.
      {"--app quib --keep " + dir.string(), 0, {"Badges: none yet  ->  SOLVED 1"}, {}},
      {"--app other", 105, {"--app: other not in {quib,dorv}"}, {"== "}},
  };
  // The order of the cases matters. The dorv `--keep` case runs over a directory that already
  // holds quib's files, so its absent texts show that only the chosen app is printed. The quib
  // case after it meets a library already played, and must still start from "none yet".
  for (const Case& c : cases) {
    auto r = run(kQz + " demo " + c.args + " 2>&1");
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    for (const std::string& part : c.present) EXPECT_NE(r.out.find(part), std::string::npos) << c.args << ": " << part;
    for (const std::string& part : c.absent) EXPECT_EQ(r.out.find(part), std::string::npos) << c.args << ": " << part;
  }
  // The kept library serves a host session.
  EXPECT_TRUE(fs::exists(dir / "db-quib-catalog.sqlite"));
  fs::path requests = dir / "requests.jsonl";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the host reads it. The second request can name handle 1 in advance because `db.new` is
  // the first call to open anything in that session.
  std::ofstream(requests) << "{\"call\":\"db.new\",\"args\":[\"" << (dir / "home-quib" / "Database.sqlite").string()
                          << "\"]}\n{\"call\":\"scaffold.solved-puzzle?\",\"args\":[{\"handle\":1},1001]}\n";
  auto host = run("QZ_APP=quib QZ_LIB=" + dir.string() + " " + kQz + " host <" + requests.string());
  // The requests carry no id, so both answers have a null one. The final `true` comes from the
  // database in `home-quib`, which shows that the solved puzzle outlived the demo process.
  EXPECT_EQ(host.out, "{\"id\":null,\"ok\":{\"handle\":1}}\n{\"id\":null,\"ok\":true}\n");
  // Takes the request file along, as it was written inside the kept directory.
  fs::remove_all(dir);
}

}  // namespace
