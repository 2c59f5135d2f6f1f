/*
 * Exercises TempDir on the real file system: removal of nested contents at the end of its scope,
 * distinct names for two folders alive together, and the failure reported when the base folder is
 * missing.
 */
#include "temp_dir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

TEST(TempDir, IsDeletedWithEverythingInIt) {
  std::string path;
  {
    testing_support::TempDir dir;
    // Copied out, because the object is gone when the path is checked again.
    path = dir.path();
    ASSERT_TRUE(exists(path));
    ASSERT_EQ(mkdir((path + "/inner").c_str(), 0755), 0);
    FILE* f = fopen((path + "/inner/file").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("text", f);
    fclose(f);
  }
  EXPECT_FALSE(exists(path));
}

TEST(TempDir, EachIsANewFolder) {
  testing_support::TempDir a, b;
  EXPECT_NE(a.path(), b.path());
}

// Falling back to a shared folder would let tests overwrite each other's files.
TEST(TempDir, FailsTheTestWhenTheFolderCannotBeMade) {
  const char* old = getenv("TMPDIR");
  // setenv may invalidate the pointer from getenv, so the text is copied first; old then serves
  // just to tell unset from set.
  std::string saved = old ? old : "";
  setenv("TMPDIR", "/nonexistent-kot-folder", 1);
  std::string path;
  EXPECT_NONFATAL_FAILURE(
      {
        testing_support::TempDir dir;
        path = dir.path();
      },
      "cannot make a temporary folder");
  if (old)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_FALSE(exists(path));
  // The name still lies under the missing base, so there was no fallback to /tmp.
  EXPECT_EQ(path.rfind("/nonexistent-kot-folder/", 0), 0u) << path;
}

}  // namespace
