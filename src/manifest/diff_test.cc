#include <gtest/gtest.h>

#include "manifest/test_support.h"
#include "qz/error.h"
#include "qz/manifest.h"

namespace qz::manifest {
namespace {

using testutil::kA;
using testutil::kAUpper;
using testutil::kB;
using testutil::LibraryTest;

// A manifest text from "file=hash-letter" pairs: "a=A b=B" is a with kA and b
// with kB; "x=U" uses kAUpper.
std::string text_of(const std::string& entries) {
  std::string out;
  std::istringstream in(entries);
  std::string item;
  while (in >> item) {
    char h = item.back();
    const std::string& hash = h == 'A' ? kA : h == 'B' ? kB : kAUpper;
    out += hash + " " + item.substr(0, item.size() - 2) + "\n";
  }
  return out;
}

std::string join(const std::vector<std::string>& files) {
  std::string out;
  for (const std::string& f : files) out += (out.empty() ? "" : " ") + f;
  return out;
}

struct DiffCase {
  std::string shipped, stored, copy, remove;
};

const DiffCase kDiffCases[] = {
    {"a=A b=A", "", "a b", ""},
    {"a=A b=B", "a=A b=B", "", ""},
    {"a=A b=B d=A", "b=A c=A d=A", "a b", "c"},
    {"", "a=A b=A", "", "a b"},
    {"a=A", "a=U", "a", ""},  // one digest in two cases still differs
    {"a=A b=A c=A", "a=A", "b c", ""},
    {"a=A", "a=A b=A c=A", "", "b c"},
    {"b=A d=A", "a=A c=A e=A", "b d", "a c e"},
    {"A=A a=A", "a=B ab=A", "A a", "ab"},
};

TEST(DiffTest, WalksBothListsInFileOrder) {
  for (const DiffCase& c : kDiffCases) {
    SCOPED_TRACE("shipped " + c.shipped + " / stored " + c.stored);
    std::vector<Entry> shipped = parse(text_of(c.shipped));
    std::vector<Entry> stored = parse(text_of(c.stored));
    Diff d = diff(shipped, stored);
    EXPECT_EQ(join(d.copy), c.copy);
    EXPECT_EQ(join(d.remove), c.remove);
  }
}

using StoredDiffTest = LibraryTest;

TEST_F(StoredDiffTest, ComparesWithTheStoredCopy) {
  for (const DiffCase& c : kDiffCases) {
    SCOPED_TRACE("shipped " + c.shipped + " / stored " + c.stored);
    std::filesystem::remove(stored());
    if (!c.stored.empty()) testutil::write_file(stored(), text_of(c.stored));
    Manifest m = make(text_of(c.shipped));
    Diff d = diff(m);
    EXPECT_EQ(join(d.copy), c.copy);
    EXPECT_EQ(join(d.remove), c.remove);
    EXPECT_EQ(diff(m), d) << "a second diff must answer the same";
  }
}

TEST_F(StoredDiffTest, BrokenStoredCopyFails) {
  struct Case {
    std::string stored, error;
  } cases[] = {
      {kA + " b\n" + kA + " a\n", "incorrectly sorted file: a"},
      {"junk\n", "malformed line: junk"},
      {kA + " ../x\n", "unsafe file: ../x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    testutil::write_file(stored(), c.stored);
    try {
      diff(make(kA + " a\n"));
      ADD_FAILURE() << "no error, wanted: " << c.error;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

TEST_F(StoredDiffTest, UnreadableStoredCopyFails) {
  // Opening succeeds but reading cannot: that is not "no stored copy".
  std::filesystem::create_directory(stored());
  try {
    diff(make(kA + " a\n"));
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read " + stored().string() + ": Is a directory");
  }
}

}  // namespace
}  // namespace qz::manifest
