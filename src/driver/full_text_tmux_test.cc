// The full-text list in the full-screen view, in a real terminal (tmux, 80 x 24, -u): each entry
// of the list a reference that leads into the entry, and the left arrow back to the list.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "full_text_fixture.h"
#include "run_kot.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace {

using testing_support::TmuxSession;

// The order of the members matters: the paths are built from dir_, so it comes first, and tmux
// comes last so that the session is destroyed before the directory its program reads from.
class FullTextTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(disc_builder::write_file(image_, testing_support::full_text_fixture().image), 0);
    FILE* file = fopen(map_.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs(testing_support::kFullTextFixtureMap, file);
    fclose(file);
  }
  testing_support::TempDir dir_;
  std::string image_ = dir_.path() + "/fixture.img";
  std::string map_ = dir_.path() + "/gaiji.map";
  TmuxSession tmux;
};

// With -l 5 a screen is four lines of the list, two entries, and the pause in the fifth row.
TEST_F(FullTextTerminal, TheListPausesAfterEachScreen) {
  ASSERT_TRUE(tmux.start({"-u", "-f", image_, "-M", map_, "-p", "-l", "5", "--text", "water"}));
  ASSERT_TRUE(tmux.wait_for_text("--- more ---")) << tmux.capture();
  std::vector<std::string> rows = testing_support::screen_rows(tmux.capture());
  EXPECT_EQ(rows[0], "1. みず【水】");
  EXPECT_EQ(rows[3], "  (n) cold water");
  EXPECT_EQ(rows[4], "--- more ---");
  tmux.send_keys({"Space"});
  EXPECT_TRUE(tmux.wait_for_text("3. ゆ【湯】")) << tmux.capture();
  // Space has brought entries 3 and 4 and the next pause. Escape there drops the rest of the list,
  // so "5. " must not appear, but the report line is still written.
  tmux.send_keys({"Escape"});
  EXPECT_TRUE(tmux.wait_for_text("<<< 7 項目が一致しました（7 項目を表示） >>")) << tmux.capture();
  EXPECT_EQ(tmux.capture().find("5. "), std::string::npos);
  EXPECT_EQ(tmux.wait_for_exit(), 0);
}

// The escape \x1b[7m switches on reverse video, which marks the selected reference; the waits that
// look for it ask for the screen with its attributes. The first Tab selects the first reference,
// the second Tab the next.
TEST_F(FullTextTerminal, TheListInTheViewLeadsIntoAnEntryAndBack) {
  ASSERT_TRUE(tmux.start({"-u", "-f", image_, "-M", map_, "-X", "--text", "sea"}));
  std::vector<std::string> rows = tmux.wait_for_row(0, "1. うみ【海】");
  EXPECT_EQ(rows[0], "1. うみ【海】");
  EXPECT_EQ(rows[1], "  (n) sea; ocean");
  EXPECT_EQ(rows[2], "2. しお【塩】");
  EXPECT_EQ(rows[3], "  sea");
  tmux.send_keys({"Tab"});
  EXPECT_TRUE(tmux.wait_for_text("1. \x1b[7mうみ", 10, true)) << tmux.capture(true);
  tmux.send_keys({"Tab"});
  EXPECT_TRUE(tmux.wait_for_text("2. \x1b[7mしお", 10, true)) << tmux.capture(true);
  tmux.send_keys({"Enter"});
  rows = tmux.wait_for_row(0, "しお【塩】");
  EXPECT_EQ(rows[0], "しお【塩】");
  EXPECT_EQ(rows[1], "  (n) salt");
  EXPECT_EQ(rows[2], "  sea");
  EXPECT_EQ(rows[3], "");  // the entry's text alone
  tmux.send_keys({"Left"});
  rows = tmux.wait_for_row(0, "1. うみ【海】");
  EXPECT_EQ(rows[2], "2. しお【塩】");
  // Going back restores the selection as well as the lines: entry 2 is still marked, which is why
  // one step backwards then reaches entry 1.
  EXPECT_TRUE(tmux.wait_for_text("2. \x1b[7mしお", 10, true)) << tmux.capture(true);
  tmux.send_keys({"BTab"});
  EXPECT_TRUE(tmux.wait_for_text("1. \x1b[7mうみ", 10, true)) << tmux.capture(true);
  tmux.send_keys({"Enter"});
  EXPECT_EQ(tmux.wait_for_row(0, "うみ【海】")[0], "うみ【海】");
  // Leaving the view from inside an entry ends the whole view, not just the entry, and the report
  // line follows on the ordinary screen.
  tmux.send_keys({"q"});
  EXPECT_TRUE(tmux.wait_for_text("<<< 2 項目が一致しました（2 項目を表示） >>")) << tmux.capture();
  EXPECT_EQ(tmux.wait_for_exit(), 0);
}

}  // namespace
