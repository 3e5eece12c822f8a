#include <gtest/gtest.h>

#include <cstdio>

#include "testing/error_of.h"
#include "manifest/testing/library_test.h"
#include "qz/error.h"
#include "qz/manifest.h"

namespace qz::manifest {
namespace {

using qz::testing::error_of;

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
    const std::string shipped_text = text_of(c.shipped), stored_text = text_of(c.stored);
    std::vector<Entry> shipped = parse(shipped_text);
    std::vector<Entry> stored = parse(stored_text);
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
    if (!c.stored.empty()) write_file(stored(), text_of(c.stored));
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
    write_file(stored(), c.stored);
    try {
      diff(make(kA + " a\n"));
      ADD_FAILURE() << "no error, wanted: " << c.error;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

// Manifests far larger than one piece of reading, with a file name longer
// than a piece, blank lines, and no line feed at the very end: the diff of
// the stored copy read in pieces, and that of two files, equal the walk
// over both texts parsed whole.
TEST_F(StoredDiffTest, LargeManifestsAreReadInPieces) {
  auto text = [](int side) {
    std::string out;
    for (int i = 0; i < 6000; ++i) {
      if (i % 3 == side + 1) continue;  // a third of the files on one side only
      const std::string& hash = side == 1 && i % 7 == 0 ? kB : kA;
      char name[32];
      std::snprintf(name, sizeof name, "dir/file-%06d", i);
      out += hash + " " + name + (i == 4000 ? std::string(150000, 'y') : "") + (i % 11 == 0 ? "\n\n" : "\n");
    }
    out.pop_back();
    return out;
  };
  const std::string shipped_text = text(0), stored_text = text(1);
  const Diff want = diff(parse(shipped_text), parse(stored_text));
  ASSERT_GT(want.copy.size(), 1000u);
  ASSERT_GT(want.remove.size(), 1000u);
  write_file(stored(), stored_text);
  EXPECT_EQ(diff(make(shipped_text)), want);
  write_file(lib_ / "shipped", shipped_text);
  EXPECT_EQ(diff_file((lib_ / "shipped").string()), want);
  // A broken last line still fails the whole diff.
  write_file(stored(), stored_text + "\n" + kA + " dir/file-000000\n");
  EXPECT_EQ(error_of([&] { diff(make(shipped_text)); }), "incorrectly sorted file: dir/file-000000");
}

// diff_file() reports what diff(make(...)) would: the shipped file's own
// failure before the stored copy's, wherever each lies.
TEST_F(StoredDiffTest, ShippedFileFailsFirst) {
  const std::string good = kA + " a\n" + kA + " b\n";
  struct Case {
    std::string shipped, stored, error;
  } cases[] = {
      {good + kA + " a\n", kA + " x\n" + kA + " w\n", "incorrectly sorted file: a"},
      {good + "junk\n", "junk early\n", "malformed line: junk"},
      {good, kA + " b\n" + kA + " a\n", "incorrectly sorted file: a"},
      {good, kA + " ../x\n", "unsafe file: ../x"},
  };
  const std::string path = (lib_ / "shipped").string();
  for (const Case& c : cases) {
    SCOPED_TRACE("shipped " + c.shipped + " / stored " + c.stored);
    write_file(path, c.shipped);
    write_file(stored(), c.stored);
    EXPECT_EQ(error_of([&] { diff_file(path); }), c.error);
  }
  EXPECT_EQ(error_of([&] { diff_file(path + "-none"); }), "cannot read " + path + "-none: No such file or directory");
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
