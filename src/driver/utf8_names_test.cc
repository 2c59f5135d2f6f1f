// File names on a UTF-8 terminal: typed names and path arguments name the files the file system
// knows, and every name shown comes back in UTF-8; without -u the bytes stay as given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disc_builder/sample_disc.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace {

using testing_support::read_file;
using testing_support::run_kot;
using testing_support::sjis;

// Whether the text is well-formed UTF-8 (no stray, cut-off or overlong sequence).
bool valid_utf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80                   ? 1
                    : lead >= 0xC2 && lead < 0xE0 ? 2
                    : lead >= 0xE0 && lead < 0xF0 ? 3
                    : lead >= 0xF0 && lead < 0xF5 ? 4
                                                  : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

class Utf8NamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(disc_builder::write_sample_disc(sample_.path()), 0);
    image_ = dir_.path() + "/辞書.img";
    map_ = dir_.path() + "/外字.map";
    ASSERT_EQ(rename((sample_.path() + "/dictionary.img").c_str(), image_.c_str()), 0);
    ASSERT_EQ(rename((sample_.path() + "/gaiji.map").c_str(), map_.c_str()), 0);
  }
  testing_support::TempDir sample_;
  testing_support::TempDir dir_;
  std::string image_;
  std::string map_;
};

TEST_F(Utf8NamesTest, TypedNamesOpenTheFilesTheTerminalNamed) {
  std::string log = dir_.path() + "/記録.txt";
  auto run = run_kot({"-u", "-f", image_}, "/log " + log + "\n/mapfile " + map_ + "\n/mapfile\n歌\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.substr(0, run.out.find("\n\n")), "Log Open " + log + "\nGaiji Map File is " + map_);
  EXPECT_NE(run.out.find("記号　♪"), std::string::npos) << run.out;
  EXPECT_NE(read_file(log).find("記号　♪"), std::string::npos);
}

TEST_F(Utf8NamesTest, PathArgumentsAreShownInUtf8) {
  std::string log = dir_.path() + "/日誌.txt";
  auto shown = run_kot({"-u", "-f", image_, "-L", log, "-M", map_}, "/log\n/mapfile\n");
  EXPECT_EQ(shown.out, "Log Open " + log + "\nGaiji Map File is " + map_ + "\n");

  auto listed = run_kot({"-u", "-f", image_, "-A"});
  EXPECT_EQ(listed.out, " 1:" + image_ + "\n");

  struct Failure {
    std::vector<std::string> args;
    std::string err;
  };
  const Failure failures[] = {
      {{"-u", "-f", dir_.path() + "/無い.img", "apple"},
       "Can't open Device " + dir_.path() +
           "/無い.img\nkot: No such file or directory\nkot: kot select error\n"},
      {{"-u", "-f", image_, "-L", dir_.path() + "/無い/ログ"},
       "kot: Can't open " + dir_.path() + "/無い/ログ\nkot: No such file or directory\n"},
      {{"-u", "--ほげ"}, "kot: unrecognized option `--ほげ'\nUsage : kot"},  // the usage follows
  };
  for (const Failure& failure : failures) {
    auto run = run_kot(failure.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.substr(0, failure.err.size()), failure.err);
    EXPECT_TRUE(valid_utf8(run.err)) << run.err;
  }
}

TEST_F(Utf8NamesTest, WithoutUtf8NamesPassAsTheyAre) {
  std::string log = dir_.path() + "/" + sjis("記録") + ".txt";
  auto run = run_kot({"-f", image_, "-A"}, "");
  EXPECT_EQ(run.out, " 1:" + image_ + "\n");
  auto logged = run_kot({"-f", image_}, "/log " + log + "\n");
  EXPECT_EQ(logged.out, "Log Open " + log + "\n");
  EXPECT_EQ(read_file(log), "");
}

// One run through the features that print Japanese: every byte on both streams and in the log
// is UTF-8, whether -u comes from the command line or from ZAVIZE.
TEST_F(Utf8NamesTest, EveryByteOutIsUtf8) {
  std::string log = dir_.path() + "/log.txt";
  std::string input =
      "/log " + log +
      "\napple\n歌\nり* ねこ\n*こ\n/map A121 ♫音\n歌\n/gaiji on\n/bitmap A121\n/copyright\n/indexlist\n"
      "/kotlist\n/ほげ\n/menu\n";  // the menu takes the keys that follow: none, so it ends at once
  const std::vector<std::pair<std::vector<std::string>, testing_support::Environment>> runs = {
      {{"-u", "-f", image_, "-M", map_, "-a", "-B"}, {}},
      {{"-f", image_, "-M", map_, "-a", "-B"}, {{"ZAVIZE", "-u"}}},
  };
  for (const auto& [args, env] : runs) {
    auto run = run_kot(args, input, env);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(valid_utf8(run.out)) << run.out;
    EXPECT_TRUE(valid_utf8(run.err)) << run.err;
    EXPECT_EQ(run.err, "Command Error ほげ\n");
    EXPECT_TRUE(valid_utf8(read_file(log)));
    EXPECT_NE(run.out.find("記号　♫音"), std::string::npos) << run.out;
  }
  // The mapping typed in UTF-8 reached the map file in Shift-JIS, the character Shift-JIS lacks
  // as its escape.
  EXPECT_EQ(read_file(map_), "A121z=\\u266B" + sjis("音") + "\n");
}

}  // namespace
