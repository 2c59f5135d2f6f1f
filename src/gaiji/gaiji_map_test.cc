#include "gaiji/gaiji_map.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "driver/all_units.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace {

using testing_support::read_file;

void write_text(const std::string& path, const std::string& text) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
}

std::string found(uint16_t code) {
  const char* text = find_gaiji_mapping(code);
  return text ? text : "(none)";
}

// The names in a folder other than . and .. and the lock files beside map files, to see that no
// temporary file is left behind.
int entries_in(const std::string& folder) {
  int n = 0;
  std::string command = "ls -A '" + folder + "' | grep -v '[.]lock$' | wc -l";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  if (fscanf(p, "%d", &n) != 1) n = -1;
  pclose(p);
  return n;
}

class GaijiMapTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_units(); }
  void TearDown() override { reset_all_units(); }
  testing_support::TempDir dir_;
};

TEST(ParseMapLine, Cases) {
  struct Case {
    const char* line;
    uint16_t code;  // 0: a comment line
    uint8_t kind;
    const char* replacement;
  } cases[] = {
      {"A121=X", 0xA121, kGaijiEither, "X"},
      {"A121h=X", 0xA1A1, kGaijiHalf, "X"},
      {"HA121=X", 0xA1A1, kGaijiHalf, "X"},
      {"hA121=X", 0xA1A1, kGaijiHalf, "X"},
      {"A1A1=X", 0xA1A1, kGaijiHalf, "X"},
      {"A121z=X", 0xA121, kGaijiFull, "X"},
      {"ZA121=X", 0xA121, kGaijiFull, "X"},
      {"A1A1Z=X", 0xA121, kGaijiFull, "X"},
      {"ZA121h=X", 0xA1A1, kGaijiHalf, "X"},
      {"HA121X", 0xA1A1, kGaijiHalf, "X"},
      {"a121 = x y  ", 0xA121, kGaijiEither, "x y  "},
      {" \t\vA121==  =X", 0xA121, kGaijiEither, "X"},
      {"1A121=X", 0xA121, kGaijiEither, "X"},
      {"A121", 0xA121, kGaijiEither, ""},
      {"A121=", 0xA121, kGaijiEither, ""},
      {"A121=a=b", 0xA121, kGaijiEither, "a=b"},
      {"A121=\x8c\xa9", 0xA121, kGaijiEither, "\x8c\xa9"},  // 見 as Shift-JIS
      {" H A121=X", 0, 0, nullptr},                         // the prefix letter must touch the digits
      {"", 0, 0, nullptr},
      {"   ", 0, 0, nullptr},
      {"# A121=X", 0, 0, nullptr},
      {"0000=X", 0, 0, nullptr},
      {"Q121=X", 0, 0, nullptr},
      {"HH121=X", 0, 0, nullptr},
      {"80z=X", 0, 0, nullptr},  // nothing would be left of the code
  };
  for (const Case& c : cases) {
    uint16_t code = 0;
    uint8_t kind = 0;
    const char* replacement = nullptr;
    int parsed = parse_map_line(c.line, &code, &kind, &replacement);
    EXPECT_EQ(parsed, c.code != 0 ? 1 : 0) << c.line;
    if (!parsed || c.code == 0) continue;
    EXPECT_EQ(code, c.code) << c.line;
    EXPECT_EQ(kind, c.kind) << c.line;
    EXPECT_STREQ(replacement, c.replacement) << c.line;
  }
}

TEST_F(GaijiMapTest, WidthsOfLoadedEntries) {
  std::string path = dir_.path() + "/map.txt";
  write_text(path, "A121=either\nA122h=half\nA123z=full\n");
  ASSERT_EQ(load_map_file(path.c_str()), 0);
  struct Case {
    uint16_t code;
    const char* text;
  } cases[] = {
      {0xA121, "either"}, {0xA1A1, "either"}, {0xA1A2, "half"},   {0xA122, "(none)"},
      {0xA123, "full"},   {0xA1A3, "(none)"}, {0xA124, "(none)"},
  };
  for (const Case& c : cases) EXPECT_EQ(found(c.code), c.text) << std::hex << c.code;
}

TEST_F(GaijiMapTest, LineBreaksAndLongLinesReadInPieces) {
  std::string path = dir_.path() + "/map.txt";
  // 127 characters exactly: the line break is read as an empty piece of its own.
  std::string exactly(127, 'x');
  exactly.replace(0, 5, "A121=");
  // 128 characters: the last character begins a piece of its own ("B" is a hexadecimal digit).
  std::string over(127, 'y');
  over.replace(0, 5, "A122=");
  over += "B";
  // A piece that begins with a code maps it, the way a 127-character read sees it.
  std::string split(127, 'z');
  split.replace(0, 5, "A123=");
  split += "A124=tail";
  write_text(path, "A125=crlf\r\n" + exactly + "\r\n" + over + "\n" + split + "\nA126=last");
  ASSERT_EQ(load_map_file(path.c_str()), 0);
  EXPECT_EQ(found(0xA125), "crlf");
  EXPECT_EQ(found(0xA121), exactly.substr(5));
  EXPECT_EQ(found(0xA122), over.substr(5, 122));
  EXPECT_EQ(found(0x000B), "");
  EXPECT_EQ(found(0xA123), split.substr(5, 122));
  EXPECT_EQ(found(0xA124), "tail");
  EXPECT_EQ(found(0xA126), "last");
}

TEST_F(GaijiMapTest, LaterLineAndNewerMappingWin) {
  std::string path = dir_.path() + "/map.txt";
  write_text(path, "A121=first\nA121=second\n");
  ASSERT_EQ(load_map_file(path.c_str()), 0);
  EXPECT_EQ(found(0xA121), "second");
  ASSERT_EQ(set_gaiji_mapping(0xA1A1, "typed"), 0);
  EXPECT_EQ(found(0xA1A1), "typed");
  EXPECT_EQ(found(0xA121), "second");
}

TEST_F(GaijiMapTest, MissingFileKeepsTheNameAndTheFirstMappingCreatesIt) {
  std::string path = dir_.path() + "/new.map";
  EXPECT_EQ(load_map_file(path.c_str()), -1);
  ASSERT_NE(map_file_name(), nullptr);
  EXPECT_EQ(std::string(map_file_name()), path);
  ASSERT_EQ(set_gaiji_mapping(0xA121, "X"), 0);
  EXPECT_EQ(read_file(path), "A121z=X\n");
}

TEST_F(GaijiMapTest, WithoutANameMappingsLiveInMemoryOnly) {
  EXPECT_EQ(map_file_name(), nullptr);
  ASSERT_EQ(set_gaiji_mapping(0xA121, "X"), 0);
  EXPECT_EQ(found(0xA121), "X");
  EXPECT_EQ(entries_in(dir_.path()), 0);
}

TEST_F(GaijiMapTest, LoadingDiscardsEarlierMappings) {
  ASSERT_EQ(set_gaiji_mapping(0xA121, "typed"), 0);
  std::string path = dir_.path() + "/map.txt";
  write_text(path, "A122=X\n");
  ASSERT_EQ(load_map_file(path.c_str()), 0);
  EXPECT_EQ(found(0xA121), "(none)");
  EXPECT_EQ(found(0xA122), "X");
  // Reloading under the current name reads back what the last mapping wrote.
  ASSERT_EQ(set_gaiji_mapping(0xA123, "Y"), 0);
  ASSERT_EQ(load_map_file(map_file_name()), 0);
  EXPECT_EQ(std::string(map_file_name()), path);
  EXPECT_EQ(found(0xA122), "X");
  EXPECT_EQ(found(0xA123), "Y");
}

TEST_F(GaijiMapTest, WriteBackOrderReplacesAndKinds) {
  std::string path = dir_.path() + "/map.txt";
  write_text(path, "; comment lines are not kept\nA131=e\nZA141=f\nA1A1=h\n");
  ASSERT_EQ(load_map_file(path.c_str()), 0);
  ASSERT_EQ(set_gaiji_mapping(0xA122, "two"), 0);
  ASSERT_EQ(set_gaiji_mapping(0xA121, "one"), 0);
  ASSERT_EQ(set_gaiji_mapping(0xA1A1, "half again"), 0);  // replaces A1A1=h
  ASSERT_EQ(set_gaiji_mapping(0xA141, "full again"), 0);  // replaces ZA141=f
  // Bucket by bucket (low four bits of the code), oldest first within a bucket.
  EXPECT_EQ(read_file(path),
            "A131=e\n"
            "A121z=one\n"
            "A121h=half again\n"
            "A141z=full again\n"
            "A122z=two\n");
  EXPECT_EQ(found(0xA1A1), "half again");
  EXPECT_EQ(found(0xA141), "full again");
}

TEST_F(GaijiMapTest, SettingAnEitherWidthCodeDisablesTheEntryOfThatCode) {
  std::string path = dir_.path() + "/map.txt";
  write_text(path, "A121=either\n");
  ASSERT_EQ(load_map_file(path.c_str()), 0);
  ASSERT_EQ(set_gaiji_mapping(0xA121, "full"), 0);
  EXPECT_EQ(read_file(path), "A121z=full\n");
  EXPECT_EQ(found(0xA1A1), "(none)");
}

TEST_F(GaijiMapTest, RewriteKeepsPermissionsAndLeavesNoTemporaryFile) {
  std::string path = dir_.path() + "/map.txt";
  write_text(path, "A121=X\n");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(load_map_file(path.c_str()), 0);
  ASSERT_EQ(set_gaiji_mapping(0xA122, "Y"), 0);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(entries_in(dir_.path()), 1);
}

TEST_F(GaijiMapTest, RewriteThroughASymbolicLinkKeepsTheLink) {
  std::string target = dir_.path() + "/real.map";
  std::string link = dir_.path() + "/link.map";
  write_text(target, "A121=X\n");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  ASSERT_EQ(load_map_file(link.c_str()), 0);
  ASSERT_EQ(set_gaiji_mapping(0xA122, "Y"), 0);
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(read_file(target), "A121=X\nA122z=Y\n");
}

// A device is written to, never replaced by a file of its own name.
TEST_F(GaijiMapTest, RewriteOfADeviceWritesIntoIt) {
  std::string device = dir_.path() + "/null.map";
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    ASSERT_EQ(symlink("/dev/null", device.c_str()), 0);
  }
  ASSERT_EQ(load_map_file(device.c_str()), 0);
  EXPECT_EQ(set_gaiji_mapping(0xA121, "X"), 0);
  struct stat st;
  ASSERT_EQ(stat(device.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(entries_in(dir_.path()), 1);
}

// A folder that lets no new file be made still lets its map file be rewritten.
TEST_F(GaijiMapTest, RewriteInAClosedFolderWritesInPlace) {
  if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
  std::string folder = dir_.path() + "/closed";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  std::string path = folder + "/map.txt";
  write_text(path, "A121=X\n");
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  ASSERT_EQ(load_map_file(path.c_str()), 0);
  int result = set_gaiji_mapping(0xA122, "Y");
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(read_file(path), "A121=X\nA122z=Y\n");
  EXPECT_EQ(entries_in(folder), 1);
}

// Reading a rewritten file back gives the mappings the session had: the newest line of a code
// is written last, where the reader lets it win.
TEST_F(GaijiMapTest, RewrittenFileReadsBackAsTheSessionHadIt) {
  std::string path = dir_.path() + "/map.txt";
  write_text(path, "A121=x\nA122=first\nA122=second\n");
  ASSERT_EQ(load_map_file(path.c_str()), 0);
  ASSERT_EQ(set_gaiji_mapping(0xA1A1, "y"), 0);  // beside the either-width A121=x
  std::string session[] = {found(0xA121), found(0xA1A1), found(0xA122)};
  EXPECT_EQ(session[1], "y");
  ASSERT_EQ(load_map_file(path.c_str()), 0);
  EXPECT_EQ(found(0xA121), session[0]);
  EXPECT_EQ(found(0xA1A1), session[1]);
  EXPECT_EQ(found(0xA122), session[2]);
  EXPECT_EQ(session[2], "second");
}

// A replacement the reader would cut is refused while a map file is defined; the old one stays.
TEST_F(GaijiMapTest, ReplacementsLongerThanALineAreRefused) {
  std::string path = dir_.path() + "/map.txt";
  write_text(path, "A121=old\n");
  ASSERT_EQ(load_map_file(path.c_str()), 0);
  std::string longest(kLongestMapReplacement, 'x');
  longest.replace(longest.size() - 5, 5, "BE6Fh");  // a tail that would read as a mapping
  ASSERT_EQ(set_gaiji_mapping(0xA1A1, longest.c_str()), 0);
  ASSERT_EQ(load_map_file(path.c_str()), 0);
  EXPECT_EQ(found(0xA1A1), longest);
  EXPECT_EQ(found(0xBEEF), "(none)");

  std::string too_long = longest + "y";
  std::string before = read_file(path);
  testing::internal::CaptureStderr();
  EXPECT_EQ(set_gaiji_mapping(0xA121, too_long.c_str()), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "kot: a replacement in the map file holds at most 121 bytes\n");
  EXPECT_EQ(found(0xA121), "old");
  EXPECT_EQ(read_file(path), before);

  // Without a map file nothing is cut.
  reset_gaiji_map_state();
  std::string in_memory(300, 'z');
  ASSERT_EQ(set_gaiji_mapping(0xA121, in_memory.c_str()), 0);
  EXPECT_EQ(found(0xA121), in_memory);
}

// A map file that is not to be written, or cannot be: "kot: PATH: reason", the old file as it
// was, the mapping in memory and no temporary file left.
TEST_F(GaijiMapTest, FailedWritesSayWhyAndKeepTheOldFileAndTheMappingInMemory) {
  std::string folder = dir_.path() + "/folder.map";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  std::string read_only = dir_.path() + "/read-only.map";
  write_text(read_only, "A121=kept\n");
  ASSERT_EQ(chmod(read_only.c_str(), 0444), 0);
  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {
      {dir_.path() + "/no/such/folder/map.txt", "No such file or directory"},
      {folder, "Is a directory"},
      {read_only, "Permission denied"},
  };
  int entries = entries_in(dir_.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    load_map_file(c.path.c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(set_gaiji_mapping(0xA122, "Y"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "kot: " + c.path + ": " + c.reason + "\n");
    EXPECT_EQ(found(0xA122), "Y");
    EXPECT_EQ(entries_in(dir_.path()), entries);
  }
  EXPECT_EQ(read_file(read_only), "A121=kept\n");
  EXPECT_EQ(entries_in(folder), 0);
}

// A link whose target does not exist yet stays a link; the file is made beside the target.
TEST_F(GaijiMapTest, DanglingLinkGetsItsTargetWritten) {
  std::string folder = dir_.path() + "/maps";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  std::string link = dir_.path() + "/link.map";
  ASSERT_EQ(symlink("maps/real.map", link.c_str()), 0);
  load_map_file(link.c_str());
  ASSERT_EQ(set_gaiji_mapping(0xA121, "X"), 0);
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(read_file(folder + "/real.map"), "A121z=X\n");
}

// Two runs that set mappings in the same map file at once: each rewrite takes in what the other
// wrote, so that no mapping of either is lost.
TEST_F(GaijiMapTest, TwoWritersLoseNothingOfEachOther) {
  std::string path = dir_.path() + "/shared.map";
  write_text(path, "A121=old\n");
  constexpr int kEach = 60;
  const uint16_t firsts[] = {0xB021, 0xC021};
  pid_t children[2];
  for (int w = 0; w < 2; ++w) {
    children[w] = fork();
    ASSERT_GE(children[w], 0);
    if (children[w] == 0) {
      load_map_file(path.c_str());
      int failed = 0;
      for (int i = 0; i < kEach; ++i) {
        std::string text = std::to_string(w) + ":" + std::to_string(i);
        if (set_gaiji_mapping(static_cast<uint16_t>(firsts[w] + i), text.c_str()) != 0) ++failed;
      }
      // This run's own mapping of a code wins over the file's.
      if (set_gaiji_mapping(0xA121, w == 0 ? "zero" : "one") != 0) ++failed;
      _exit(failed);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ASSERT_EQ(load_map_file(path.c_str()), 0);
  for (int w = 0; w < 2; ++w) {
    for (int i = 0; i < kEach; ++i) {
      EXPECT_EQ(found(static_cast<uint16_t>(firsts[w] + i)), std::to_string(w) + ":" + std::to_string(i));
    }
  }
  std::string last = found(0xA121);
  EXPECT_TRUE(last == "zero" || last == "one") << last;
  EXPECT_EQ(entries_in(dir_.path()), 1);
}

TEST_F(GaijiMapTest, WriteErrorOnAFullDiskKeepsTheOldFile) {
  std::string path = dir_.path() + "/map.txt";
  std::string old_text = "A121=old mapping that must survive\n";
  write_text(path, old_text);
  ASSERT_EQ(load_map_file(path.c_str()), 0);

  // A file size limit makes the write fail the way a full disk does.
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 8;
  void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int result = set_gaiji_mapping(0xA122, "new");
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);

  EXPECT_EQ(result, -1);
  EXPECT_EQ(read_file(path), old_text);
  EXPECT_EQ(entries_in(dir_.path()), 1);
  EXPECT_EQ(found(0xA122), "new");
  EXPECT_EQ(found(0xA121), "old mapping that must survive");
}

TEST_F(GaijiMapTest, AllocationFailures) {
  std::string path = dir_.path() + "/map.txt";
  write_text(path, "A121=a\nA122=b\nA123=c\n");
  fail_gaiji_map_allocation_after(2);
  testing::internal::CaptureStderr();
  EXPECT_EQ(load_map_file(path.c_str()), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Gaiji Maping Memory Alloc Error\n");
  EXPECT_EQ(found(0xA121), "a");
  EXPECT_EQ(found(0xA122), "b");
  EXPECT_EQ(found(0xA123), "(none)");

  // A failed setting leaves the map and the file as they were.
  testing::internal::CaptureStderr();
  EXPECT_EQ(set_gaiji_mapping(0xA121, "new"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Gaiji Maping Memory Alloc Error\n");
  EXPECT_EQ(found(0xA121), "a");
  EXPECT_EQ(read_file(path), "A121=a\nA122=b\nA123=c\n");
}

}  // namespace
