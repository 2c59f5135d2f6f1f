#include "temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace testing_support {

TempDir::TempDir() {
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/kot-test-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) {
    ADD_FAILURE() << "cannot make a temporary folder like " << pattern;
    // mkdtemp leaves the pattern as it was: a name nobody made, below where making failed.
    path_ = pattern;
    return;
  }
  path_ = buffer.data();
  made_ = true;
}

TempDir::~TempDir() {
  if (!made_) return;
  std::error_code error;
  // A program just ended by the test (a tmux pane's shell) may still be writing its last file.
  for (int tries = 0; tries < 20; ++tries) {
    std::filesystem::remove_all(path_, error);
    if (!error && !std::filesystem::exists(path_, error)) return;
    usleep(50000);
  }
  ADD_FAILURE() << "cannot delete the temporary folder " << path_ << ": " << error.message();
}

}  // namespace testing_support
