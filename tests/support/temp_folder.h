// Temporary folders of the tests: made in $TMPDIR (/tmp when unset) and removed with
// everything in them afterwards, also where a test took away its own write or search
// permission.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

// A fresh folder whose name starts with the prefix; empty when none can be made.
inline std::string make_temp_folder(const std::string& prefix) {
  const char* tmp = getenv("TMPDIR");
  std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
  return mkdtemp(name.data()) ? name : std::string();
}

inline void remove_temp_folder(const std::string& dir) {
  namespace fs = std::filesystem;
  if (dir.empty()) return;
  std::error_code ec;
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
  // Each folder gets its permissions back before the walk enters it.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(dir, ec);
}

// A fresh folder for each test.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = make_temp_folder("zorvan_test_");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { remove_temp_folder(dir_); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
};
