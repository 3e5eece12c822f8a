// Every operation's answers across the boundary, against a recorded corpus.
//
// testdata/host/boundary-requests.jsonl holds one group of requests per
// operation ("# OP" and the request lines), good arguments and bad: none,
// a text, a handle that is not open, a handle of the operation's own kind
// and one of another kind, each followed by nothing, a puzzle id or a text,
// and for the board operations a table of board sizes, tables and cells. The
// "# set-up" group opens the handles the others use, in a fresh session for
// every group, over the sample library (quib, and dorv in the mirl edition).
//
// testdata/host/boundary-APP.jsonl holds the answers, each group under its
// "# OP" line; paths read @DIR@ and clock readings TIME. A change of any
// answer, errors included, fails with the group and the request. When an
// answer changes on purpose, record the corpus afresh and review the diff:
//
//   QZ_RECORD_BOUNDARY=1 build/default/src/host/host_test --gtest_filter='BoundaryCorpus*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "host/session.h"
#include "testing/fixture.h"
#include "testing/scoped_env.h"

namespace qz::host {
namespace {

struct Group {
  std::string name;
  std::vector<std::string> lines;
};

std::vector<Group> read_groups(const std::string& path) {
  std::ifstream in(path);
  std::vector<Group> groups;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("# ", 0) == 0) groups.push_back({line.substr(2), {}});
    else if (!groups.empty()) groups.back().lines.push_back(line);
  }
  return groups;
}

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

// The answers of one group in a fresh session, with paths and clock readings
// in their recorded form.
std::vector<std::string> answers(const Group& setup, const Group& group, const std::string& dir) {
  static const std::regex clock(R"(\b1[789][0-9]{8}(\.[0-9]+)?\b)");
  Session s;
  for (const std::string& request : setup.lines) s.call(replace_all(request, "@DIR@", dir));
  std::vector<std::string> out;
  for (const std::string& request : group.lines) {
    std::string answer = replace_all(s.call(replace_all(request, "@DIR@", dir)), dir, "@DIR@");
    out.push_back(std::regex_replace(answer, clock, "TIME"));
  }
  return out;
}

void check_corpus(const char* app, std::optional<std::string> edition, const std::string& tag) {
  // An Apple host in English, with nothing else set but the library's own
  // variables.
  testing::ScopedEnvironment env;
  env.unset_all();
  env.set("QZ_LOCALE", "en");
  testing::Library lib(app, edition);
  lib.load_sample();
  std::vector<Group> requests = read_groups(testing::testdata_path("host/boundary-requests.jsonl"));
  ASSERT_FALSE(requests.empty());
  ASSERT_EQ(requests[0].name, "set-up");
  const std::string expected_path = testing::testdata_path("host/boundary-" + tag + ".jsonl");
  bool record = std::getenv("QZ_RECORD_BOUNDARY") != nullptr;
  std::vector<Group> expected = record ? std::vector<Group>{} : read_groups(expected_path);
  std::ofstream recorded;
  if (record) recorded.open(expected_path);

  size_t e = 0;
  for (size_t g = 1; g < requests.size(); ++g) {
    const Group& group = requests[g];
    // The board is the same in every app; the grid app's corpus holds it.
    if (std::string(app) == "quib" && group.name.rfind("dorv-board", 0) == 0) continue;
    std::vector<std::string> got = answers(requests[0], group, lib.dir());
    if (record) {
      recorded << "# " << group.name << "\n";
      for (const std::string& line : got) recorded << line << "\n";
      continue;
    }
    ASSERT_LT(e, expected.size()) << group.name << " has no recorded answers";
    const Group& want = expected[e++];
    ASSERT_EQ(want.name, group.name);
    ASSERT_EQ(want.lines.size(), got.size()) << group.name;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want.lines[i]) << group.name << ": " << group.lines[i];
  }
  if (!record) {
    EXPECT_EQ(e, expected.size()) << "recorded groups without requests";
  }
}

TEST(BoundaryCorpus, Quib) { check_corpus("quib", std::nullopt, "quib"); }
TEST(BoundaryCorpus, DorvMirl) { check_corpus("dorv", "mirl", "dorv-mirl"); }

}  // namespace
}  // namespace qz::host
