// A temporary folder for one test: made fresh under $TMPDIR (or /tmp) and deleted, with
// everything in it, when the object goes out of scope.
#pragma once

#include <string>

namespace testing_support {

class TempDir {
 public:
  // Makes the folder. When it cannot be made the current test fails and path() names a folder
  // that does not exist, so that nothing is written into a folder shared with other tests.
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // Deletes the folder and its contents; the current test fails when they cannot be deleted.
  ~TempDir();

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool made_ = false;
};

}  // namespace testing_support
