// A raw disc image given to -f (or named in a configuration file, or remembered in kot.conf)
// opens as the disc it holds, through the real binary on the sample disc.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "disc_builder/disc_builder.h"
#include "disc_builder/sample_disc.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace {

using testing::HasSubstr;
using testing_support::kUnset;
using testing_support::run_kot;
using testing_support::RunResult;
using testing_support::sjis;

// Each test writes a fresh sample disc and runs the program on it with run_kot, which takes the
// arguments, then optionally the input text and the environment. The runs share only the files in
// the folder.
class DiscImageRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(disc_builder::write_sample_disc(dir_.path()), 0); }

  std::string path(const char* name) const { return dir_.path() + "/" + name; }

  // Writes kot.conf under the configuration folder config of the run.
  void remember(const std::string& config, const std::string& text) const {
    // mkdir makes one level at a time, so the outer folder comes first. Its result is not checked,
    // as the folder may exist already; a folder that is really missing makes write_file fail.
    mkdir(config.c_str(), 0755);
    mkdir((config + "/kot").c_str(), 0755);
    ASSERT_EQ(
        disc_builder::write_file(config + "/kot/kot.conf", disc_builder::Bytes(text.begin(), text.end())), 0);
  }

  testing_support::TempDir dir_;
  // The list as the program prints it when the sample disc is the only source, in Shift-JIS.
  const std::string list_ = sjis(" 1:サンプル和英辞典\n 2:サンプル英和辞典\n");
};

TEST_F(DiscImageRun, ItsCatalogIsTheListAndTheAnswerSelects) {
  std::string disc = path("disc.img");
  RunResult listed = run_kot({"-f", disc, "-A"});
  EXPECT_EQ(listed.out, list_);
  EXPECT_EQ(listed.status, 0);

  // The first dictionary of the disc is the sample's dictionary image file: both find the same.
  RunResult alone = run_kot({"-f", path("dictionary.img"), "apple"});
  // Makes sure the reference output holds a real find, since two empty outputs would also compare
  // equal.
  ASSERT_THAT(alone.out, HasSubstr("apple"));
  RunResult first = run_kot({"-f", disc, "-D", "1", "apple"});
  EXPECT_EQ(first.out, alone.out);
  EXPECT_EQ(first.err, "");
  // The prompt ends without a line break and piped input is not echoed, so the result follows it
  // directly on the same line.
  RunResult asked = run_kot({"-f", disc, "apple"}, "1\n");
  EXPECT_EQ(asked.out, list_ + "Kot No. ? " + alone.out);

  RunResult every = run_kot({"-f", disc, "-D", "all", "apple"});
  EXPECT_EQ(every.status, 0);
  EXPECT_THAT(every.out, testing::StartsWith(sjis(" 1:サンプル和英辞典\n")));
  EXPECT_THAT(every.out, HasSubstr(sjis(" 2:サンプル英和辞典\n")));
}

TEST_F(DiscImageRun, WritingTheSelectedDictionaryGivesAnImageThatFinds) {
  std::string packed = path("small.kot");
  RunResult made = run_kot({"-f", path("disc.img"), "-D", "1", "-W", packed});
  EXPECT_EQ(made.status, 1);  // -W always ends so
  EXPECT_EQ(made.err, "");
  // As the status is 1 even on success, the empty error output and the existing file are what show
  // that writing worked.
  struct stat info;
  ASSERT_EQ(stat(packed.c_str(), &info), 0);
  struct stat disc_info;
  ASSERT_EQ(stat(path("disc.img").c_str(), &disc_info), 0);
  EXPECT_LT(info.st_size, disc_info.st_size / 10);  // the dictionary, not the whole disc
  RunResult alone = run_kot({"-f", path("dictionary.img"), "apple"});
  // The written file opens without a -D answer and finds what the plain dictionary image finds, so
  // it is a complete dictionary by itself.
  RunResult found = run_kot({"-f", packed, "apple"});
  EXPECT_EQ(found.out, alone.out);
  EXPECT_EQ(found.status, 0);
}

TEST_F(DiscImageRun, AConfigurationFileLineOfADiscImageAddsItsDictionaries) {
  std::string config = path("kot.conf");
  std::string text = "file " + path("dictionary.img") + " Single\nfile " + path("disc.img") + "\n";
  ASSERT_EQ(disc_builder::write_file(config, disc_builder::Bytes(text.begin(), text.end())), 0);
  // The list holds only what the configuration file names; the -f file adds no entry. The disc
  // image's line adds two records, which continue the numbering after the first line's.
  RunResult r = run_kot({"-f", path("dictionary.img"), "-q", config, "-A"});
  EXPECT_EQ(r.out, " 1:Single\n" + sjis(" 2:サンプル和英辞典\n 3:サンプル英和辞典\n"));
}

TEST_F(DiscImageRun, KotConfIsReadWithoutFileConfigAndDrives) {
  std::string config = path("config");
  remember(config, "file " + path("disc.img") + "\n");
  // KOT_DRIVES has to be absent, not just empty: a variable that is set to nothing already keeps
  // kot.conf from being read.
  const testing_support::Environment remembered = {{"XDG_CONFIG_HOME", config}, {"KOT_DRIVES", kUnset}};
  RunResult r = run_kot({"-A"}, "", remembered);
  EXPECT_EQ(r.out, list_);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  // HOME's .config when XDG_CONFIG_HOME is unset or empty.
  remember(path(".config"), "file " + path("dictionary.img") + " Home\n");
  // HOME is the test folder, so its .config/kot/kot.conf is the file written just above. Its title
  // Home differs from the disc's list and shows which of the two files was read.
  for (const std::string& xdg : {kUnset, std::string()}) {
    RunResult home =
        run_kot({"-A"}, "", {{"XDG_CONFIG_HOME", xdg}, {"HOME", dir_.path()}, {"KOT_DRIVES", kUnset}});
    EXPECT_EQ(home.out, " 1:Home\n");
  }

  // -f, -q and KOT_DRIVES each keep it unread.
  std::string other = path("other.conf");
  std::string other_text = "file " + path("dictionary.img") + " Other\n";
  ASSERT_EQ(disc_builder::write_file(other, disc_builder::Bytes(other_text.begin(), other_text.end())), 0);
  // A dictionary given with -f has no title, so the list shows its path. The disc named in
  // kot.conf does not appear.
  EXPECT_EQ(run_kot({"-A", "-f", path("dictionary.img")}, "", remembered).out,
            " 1:" + path("dictionary.img") + "\n");
  EXPECT_EQ(
      run_kot({"-A", "-q", other}, "", {{"XDG_CONFIG_HOME", config}, {"KOT_DRIVES", "3=" + path("disc.img")}})
          .out,
      " 1:Other\n");
  // The kot.conf in this folder is valid, yet the empty KOT_DRIVES keeps it unread and names no
  // drive. The run therefore ends with status 1 and a hint that gives the full path where the file
  // would be read.
  RunResult drives = run_kot({"-A"}, "", {{"XDG_CONFIG_HOME", config}, {"KOT_DRIVES", ""}});
  EXPECT_EQ(drives.out, "");
  EXPECT_EQ(drives.err,
            "MSCDEX get Drive Error\nkot: no disc: give a dictionary file or a disc image with -f FILE, "
            "remember it with a line \"file FILE\" in " +
                config + "/kot/kot.conf, or name a drive's image with KOT_DRIVES=3=IMAGE\n");
  EXPECT_EQ(drives.status, 1);
}

}  // namespace
