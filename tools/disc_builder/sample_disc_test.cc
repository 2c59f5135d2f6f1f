// The bundled sample disc: what `make run` starts kot on must list, search and show.
#include "disc_builder/sample_disc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "run_kot.h"
#include "temp_dir.h"

namespace {

using testing_support::run_kot;
using testing_support::sjis;

TEST(SampleDisc, ListsSearchesAndShowsItsDictionaries) {
  testing_support::TempDir dir;
  ASSERT_EQ(disc_builder::write_sample_disc(dir.path()), 0);
  testing_support::Environment drives = {{"KOT_DRIVES", "3=" + dir.path() + "/disc.img"}};

  auto listed = run_kot({"-A"}, "", drives);
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out, sjis(" 1:サンプル和英辞典\n 2:サンプル英和辞典\n"));

  auto found = run_kot({"-D", "1", "apple"}, "", drives);
  EXPECT_EQ(found.status, 0);
  EXPECT_EQ(found.err, "");
  EXPECT_NE(found.out.find(sjis("りんご【林檎】")), std::string::npos) << found.out;

  auto song = run_kot({"-f", dir.path() + "/dictionary.img", "-M", dir.path() + "/gaiji.map", "-u", "歌"});
  EXPECT_EQ(song.status, 0);
  EXPECT_NE(song.out.find("記号　♪"), std::string::npos) << song.out;

  auto both = run_kot({"-D", "1 2", "-u", "study"}, "", drives);
  EXPECT_EQ(both.status, 0);
  EXPECT_NE(both.out.find(" 1:サンプル和英辞典\n"), std::string::npos) << both.out;
  EXPECT_NE(both.out.find(" 2:サンプル英和辞典\n"), std::string::npos) << both.out;
}

// Every keyword form, the index list and both fonts have something to find in the sample.
TEST(SampleDisc, OffersEveryKindOfSearch) {
  testing_support::TempDir dir;
  ASSERT_EQ(disc_builder::write_sample_disc(dir.path()), 0);
  std::string image = dir.path() + "/dictionary.img";

  struct Case {
    const char* keyword;
    const char* found;  // a line of the only or first entry shown
  };
  const Case cases[] = {
      {"走る", "はしる【走る】\n"},          // kana and kanji mixed: the notation index
      {"+orange", "みかん【蜜柑】\n"},       // the word index
      {"1:blossom", "さくら【桜】\n"},       // the multi-search item of single words
      {"*ゃ", "でんしゃ【電車】\n"},         // suffix
      {"がっ*", "がっこう【学校】\n"},       // prefix
      {"fl*", "flower\n"},                   // English prefix
      {"みかん", "  →りんご\n"},             // an entry with a reference
      {"でん* 電車", "でんしゃ【電車】\n"},  // narrowed by a second keyword
  };
  for (const Case& c : cases) {
    auto run = run_kot({"-u", "-f", image, c.keyword});
    EXPECT_EQ(run.status, 0) << c.keyword;
    EXPECT_NE(run.out.find(c.found), std::string::npos) << c.keyword << "\n" << run.out;
  }

  auto listed = run_kot({"-f", image}, "/multilist\n/indexlist\n");
  EXPECT_EQ(listed.out, sjis("00:Standard Indexs\n01:英単語\n前方後方完全かな検索\n前方完全英字検索\n"
                             "完全表記検索\n漢字検索\n単語検索\nメニュ－検索\n"));

  auto fonts = run_kot({"-f", image, "-B"});
  EXPECT_NE(fonts.out.find("Code : A121\n"), std::string::npos) << fonts.out;
  EXPECT_NE(fonts.out.find("Code : A1A1\n"), std::string::npos) << fonts.out;

  // Enough entries that a search of every kana word fills more than one screen.
  auto all = run_kot({"-f", image, "-S", "apple"});
  EXPECT_GT(std::count(all.out.begin(), all.out.end(), '\n'), 24) << all.out;
}

}  // namespace
