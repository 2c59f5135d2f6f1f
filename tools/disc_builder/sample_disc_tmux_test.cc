// The sample disc as `make run` starts kot on it (-u -h -M; make run adds -p), a UTF-8 terminal of 80 x 24:
// the dictionary question, a search, the menu in reverse video and the full-screen view.
#include <gtest/gtest.h>

#include <string>

#include "disc_builder/sample_disc.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace {

using testing_support::TmuxSession;

TEST(SampleDiscTerminal, AJourneyThroughTheSample) {
  testing_support::TempDir dir;
  ASSERT_EQ(disc_builder::write_sample_disc(dir.path()), 0);
  TmuxSession tmux;
  ASSERT_TRUE(tmux.start({"-u", "-h", "-M", dir.path() + "/gaiji.map"},
                         {{"KOT_DRIVES", "3=" + dir.path() + "/disc.img"}}));
  ASSERT_TRUE(tmux.wait_for_text(" 1:サンプル和英辞典\n 2:サンプル英和辞典\nKot No. ?")) << tmux.capture();
  tmux.type("1");
  tmux.send_keys({"Enter"});
  ASSERT_TRUE(tmux.wait_for_text("\n>"));

  tmux.type("みかん 蜜柑");
  tmux.send_keys({"Enter"});
  EXPECT_TRUE(
      tmux.wait_for_text("みかん【蜜柑】\nmandarin orange\n  ミカン科の常緑低木。冬の果物。\n  →りんご\n>"))
      << tmux.capture();

  tmux.type("/menu");
  tmux.send_keys({"Enter"});
  EXPECT_TRUE(tmux.wait_for_text("  \x1b[7mりんご\x1b[0m", 10, true)) << tmux.capture(true);
  tmux.send_keys({"n"});
  EXPECT_TRUE(tmux.wait_for_text("  \x1b[7mみかん\x1b[0m", 10, true)) << tmux.capture(true);
  tmux.send_keys({"q"});

  tmux.type("/pager on");
  tmux.send_keys({"Enter"});
  ASSERT_TRUE(tmux.wait_for_text("Pager Flag On\n>"));
  tmux.type("歌");
  tmux.send_keys({"Enter"});
  EXPECT_TRUE(tmux.wait_for_text("うた【歌】\n節をつけて歌うことば。記号　♪　[A1A1]\n")) << tmux.capture();
  tmux.send_keys({"q"});
  tmux.type("/quit");
  tmux.send_keys({"Enter"});
  EXPECT_EQ(tmux.wait_for_exit(), 0);
}

}  // namespace
