// Test support for the manifest: a fresh library directory and the
// environment around it, file helpers and sample digests.
//
// LibraryTest makes an empty QZ_LIB directory for each test, starts from an
// environment without any variable the core reads, sets QZ_APP to "quib"
// without a variant, and puts every variable it touches back as it found it
// afterwards.

#ifndef QZ_MANIFEST_TESTING_LIBRARY_TEST_H_
#define QZ_MANIFEST_TESTING_LIBRARY_TEST_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "testing/scoped_env.h"

namespace qz::manifest {

// 32 hexadecimal digits each; kA and kAUpper are one digest in two cases.
inline const std::string kA = "0123456789abcdef0123456789abcdef";
inline const std::string kAUpper = "0123456789ABCDEF0123456789ABCDEF";
inline const std::string kB = "fedcba9876543210fedcba9876543210";

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qz-manifest-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    lib_ = pattern;
    env_.unset_all();
    set("QZ_LIB", lib_.string());
    set("QZ_APP", "quib");
    set("QZ_APP_VARIANT", std::nullopt);
  }

  void TearDown() override {
    env_.clear();
    std::filesystem::remove_all(lib_);
  }

  // Sets a variable for this test (nullopt removes it).
  void set(const std::string& name, std::optional<std::string> value) { env_.set(name, std::move(value)); }

  std::filesystem::path stored() const { return lib_ / "MANIFEST-QUIB"; }

  // The names in the library directory, sorted, joined by spaces.
  std::string listing() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(lib_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
  }

  std::filesystem::path lib_;

 private:
  qz::testing::ScopedEnvironment env_;
};

}  // namespace qz::manifest

#endif  // QZ_MANIFEST_TESTING_LIBRARY_TEST_H_
