/*
 * Tests the history file on real files in a temporary folder: where the environment puts it, what
 * appending and loading keep, drop or cut, and what a failure leaves behind. Loaded lines arrive
 * through a callback that collects them in a global list, which is emptied before a load so that
 * the lines of an earlier one do not mix in.
 */
#include "lineedit/history_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "run_kot.h"
#include "temp_dir.h"

namespace {

using Lines = std::vector<std::string>;

// Global because load_history_file takes a plain function pointer, which cannot carry a list of
// its own.
Lines taken;
void take(const char* line) { taken.push_back(line); }

Lines loaded(const std::string& path) {
  taken.clear();
  EXPECT_EQ(load_history_file(path.c_str(), take), 0);
  return taken;
}

// The line count outlives a test, being static in the code under test, so it is zeroed before each
// one.
class HistoryFileTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_history_file_state(); }
  testing_support::TempDir dir_;
};

TEST(HistoryFilePath, TheEnvironmentNamesTheFile) {
  struct Case {
    const char* histfile;  // nullptr: unset
    const char* state;
    const char* home;
    const char* expected;  // nullptr: none
  } cases[] = {
      {nullptr, "/s", "/h", "/s/kot/history"},
      {nullptr, nullptr, "/h", "/h/.local/state/kot/history"},
      {nullptr, "relative", "/h", "/h/.local/state/kot/history"},  // only an absolute state folder
      {"/other/file", "/s", "/h", "/other/file"},
      {"", "/s", "/h", nullptr},  // empty: memory only
      {nullptr, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected ? c.expected : "none");
    // A null value has to unset the variable: an empty KOT_HISTFILE means no history file, while
    // an unset one lets the next variable decide.
    auto set = [](const char* name, const char* value) {
      if (value) {
        setenv(name, value, 1);
      } else {
        unsetenv(name);
      }
    };
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    set("KOT_HISTFILE", c.histfile);
    set("XDG_STATE_HOME", c.state);
    set("HOME", c.home);
    char path[256];
    bool found = history_file_path(path, sizeof path);
    // HOME is put back right after the call, before anything else in this process can read the
    // changed value.
    setenv("HOME", home.c_str(), 1);
    unsetenv("KOT_HISTFILE");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(found, c.expected != nullptr);
    // path is compared only when a file was found; for an empty KOT_HISTFILE the function returns
    // before writing to it.
    if (found && c.expected) {
      EXPECT_STREQ(path, c.expected);
    }
  }
}

TEST_F(HistoryFileTest, LinesAreAddedOnceInARowInAPrivateFileInFoldersMadeForIt) {
  std::string path = dir_.path() + "/state/kot/history";
  EXPECT_EQ(loaded(path), Lines{});  // no file yet
  // The second apple repeats the file's last line and the empty string is no line, yet both return
  // 0. The last apple is stored, since りんご stands between.
  for (const char* line : {"apple", "apple", "/pause on", "", "りんご", "apple"}) {
    EXPECT_EQ(append_history_file(path.c_str(), line), 0);
  }
  EXPECT_EQ(testing_support::read_file(path), "apple\n/pause on\nりんご\napple\n");
  EXPECT_EQ(loaded(path), (Lines{"apple", "/pause on", "りんご", "apple"}));
  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((dir_.path() + "/state/kot").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(HistoryFileTest, TheNewestThousandLinesStayAndLongLinesAreCutAtACharacter) {
  std::string path = dir_.path() + "/history";
  std::string text;
  // These lines come to 8,940 bytes, far below the read limit of 1000 * 513, so the file is read
  // whole and the line count alone drops the oldest five.
  for (int i = 0; i < 1005; ++i) text += "line " + std::to_string(i) + "\n";
  FILE* f = fopen(path.c_str(), "w");
  fputs(text.c_str(), f);
  fclose(f);
  Lines lines = loaded(path);
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines.front(), "line 5");
  EXPECT_EQ(lines.back(), "line 1004");
  // 3 + 512 bytes, cut to 512: あ and 509 of the x.
  std::string long_line = "あ" + std::string(kHistoryLineBytes, 'x');  // cut inside no character
  EXPECT_EQ(append_history_file(path.c_str(), long_line.c_str()), 0);
  lines = loaded(path);
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines.front(), "line 6");
  EXPECT_EQ(lines.back(), long_line.substr(0, kHistoryLineBytes));
}

TEST_F(HistoryFileTest, ALineWithANulIsTakenUpToItAndEmptyLinesAreNone) {
  std::string path = dir_.path() + "/history";
  FILE* f = fopen(path.c_str(), "w");
  // The count of 13 takes in the literal's own closing NUL, which forms a last line of length 0
  // and is dropped. So is the line that begins with a NUL, while the carriage return after c is
  // stripped.
  fwrite("a\0b\n\n\0x\r\nc\r\n", 1, 13, f);
  fclose(f);
  EXPECT_EQ(loaded(path), (Lines{"a", "c"}));
}

TEST_F(HistoryFileTest, AnotherRunsLinesStayAndAFailureIsOneLineLeavingTheFileAsItWas) {
  std::string path = dir_.path() + "/history";
  EXPECT_EQ(append_history_file(path.c_str(), "mine"), 0);
  FILE* f = fopen(path.c_str(), "a");
  fputs("theirs\n", f);  // written by a kot running beside
  fclose(f);
  EXPECT_EQ(append_history_file(path.c_str(), "mine again"), 0);
  EXPECT_EQ(testing_support::read_file(path), "mine\ntheirs\nmine again\n");

  std::string under_file = path + "/history";  // a folder that is a file
  testing::internal::CaptureStderr();
  // The append already fails when it reads the old lines, so it never gets to replacing the file.
  // A path through a regular file is an error, unlike a missing file, which loads as no lines.
  EXPECT_EQ(append_history_file(under_file.c_str(), "x"), -1);
  taken.clear();
  EXPECT_EQ(load_history_file(under_file.c_str(), take), -1);
  std::string err = testing::internal::GetCapturedStderr();
  std::string message = "kot: " + under_file + ": Not a directory\n";
  EXPECT_EQ(err, message + message);
  EXPECT_EQ(testing_support::read_file(path), "mine\ntheirs\nmine again\n");
}

}  // namespace
