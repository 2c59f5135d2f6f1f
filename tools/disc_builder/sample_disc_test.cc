// The bundled sample disc: what `make run` starts kot on must list, search and show.
#include "disc_builder/sample_disc.h"

#include <gtest/gtest.h>

#include "run_kot.h"

namespace {

using testing_support::run_kot;
using testing_support::sjis;

TEST(SampleDisc, ListsSearchesAndShowsItsDictionaries) {
  std::string dir = testing_support::make_temp_dir();
  ASSERT_EQ(disc_builder::write_sample_disc(dir), 0);
  testing_support::Environment drives = {{"KOT_DRIVES", "3=" + dir + "/disc.img"}};

  auto listed = run_kot({"-A"}, "", drives);
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out, sjis(" 1:サンプル和英辞典\n 2:サンプル英和辞典\n"));

  auto found = run_kot({"-D", "1", "apple"}, "", drives);
  EXPECT_EQ(found.status, 0);
  EXPECT_EQ(found.err, "");
  EXPECT_NE(found.out.find(sjis("りんご【林檎】")), std::string::npos) << found.out;

  auto song = run_kot({"-f", dir + "/dictionary.img", "-M", dir + "/gaiji.map", "-u", "歌"});
  EXPECT_EQ(song.status, 0);
  EXPECT_NE(song.out.find("記号　♪"), std::string::npos) << song.out;

  auto both = run_kot({"-D", "1 2", "-u", "study"}, "", drives);
  EXPECT_EQ(both.status, 0);
  EXPECT_NE(both.out.find(" 1:サンプル和英辞典\n"), std::string::npos) << both.out;
  EXPECT_NE(both.out.find(" 2:サンプル英和辞典\n"), std::string::npos) << both.out;
}

}  // namespace
