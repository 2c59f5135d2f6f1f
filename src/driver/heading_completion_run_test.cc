// --complete through the real binary: the headings in the terminal's encoding, --max, --json and
// the exit statuses.
#include "driver/heading_completion.h"

#include <gtest/gtest.h>

#include <string>

#include "run_kot.h"
#include "search/search_test_dictionary.h"
#include "temp_dir.h"

namespace {

using search_testing::LeafLayout;
using testing_support::run_kot;
using testing_support::RunResult;

// Runs --complete on a small dictionary written for each test, and keeps the position of the first
// りんかく entry for the comparison with the JSON output.
class CompleteOptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    search_testing::SearchDictionary d;
    // りんかく stands in the index twice with different texts, so the tests can tell that a heading is
    // listed once and with its first entry. RINGO is there for a prefix typed in Latin letters.
    d.index(
        {0x91,
         LeafLayout::variable,
         {{"RINGO", "apple-en"}, {"りんかく", "outline"}, {"りんかく", "outline-2"}, {"りんりん", "ring"}}});
    image_ = d.write(dir_.path());
    outline_ = d.position("outline");
  }

  testing_support::TempDir dir_;
  std::string image_;
  TextPosition outline_;
};

TEST_F(CompleteOptionTest, HeadingsOneALineWithTheStatusSayingWhetherAnyCame) {
  // "rin" finds RINGO in spite of its case and the kana headings through their reading. A prefix
  // that nothing begins with prints nothing and ends with status 1.
  struct Case {
    std::vector<std::string> args;
    bool utf8;
    std::string out;
    int status;
  } cases[] = {
      {{"--complete", "りん"}, true, "りんかく\nりんりん\n", 0},
      {{"--complete", testing_support::sjis("りん")},
       false,
       testing_support::sjis("りんかく\nりんりん\n"),
       0},
      {{"--complete", "りん", "--max", "1"}, true, "りんかく\n", 0},
      {{"--complete", "rin"}, true, "RINGO\nりんかく\nりんりん\n", 0},  // and the romaji reading
      {{"--complete", "ぽ"}, true, "", 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-f", image_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Without -u both the prefix and the expected output are Shift-JIS.
    if (c.utf8) args.push_back("-u");
    RunResult r = run_kot(args);
    SCOPED_TRACE(testing_support::utf8(c.args[1]));
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, c.status);
  }
}

// No -u is given, yet the prefix is read and the heading written as UTF-8: with --json the
// terminal's encoding does not count.
TEST_F(CompleteOptionTest, JsonGivesEachHeadingWithItsFirstEntry) {
  RunResult r = run_kot({"-f", image_, "--complete", "りんか", "--json"});
  EXPECT_EQ(r.out, "{\"heading\":\"りんかく\",\"position\":{\"sector\":" + std::to_string(outline_.sector) +
                       ",\"offset\":" + std::to_string(outline_.offset) + "}}\n");
  EXPECT_EQ(r.status, 0);
}

TEST_F(CompleteOptionTest, MaxOutsideItsRangeIsAnOptionError) {
  // 0 and 1001 lie just outside the range; the other two are not numbers at all.
  for (const char* most : {"0", "1001", "x", ""}) {
    SCOPED_TRACE(most);
    RunResult r = run_kot({"-f", image_, "--complete", "りん", "--max", most});
    EXPECT_EQ(r.out, "");
    // rfind from position 0 compares the beginning only, so further lines may follow the message.
    EXPECT_EQ(
        r.err.rfind(std::string("kot: option `--max' wants a number from 1 to 1000: ") + most + "\n", 0), 0u)
        << r.err;
    EXPECT_EQ(r.status, 1);
  }
}

}  // namespace
