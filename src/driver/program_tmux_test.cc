// The interactive loop in a real terminal (tmux, 80 x 24, -u): the prompt, typed lines and the line
// editor, as a user sees them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "driver/test_dictionary.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace {

using testing_support::TmuxSession;

class LoopTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    dictionary_ = driver_testing::write_searchable(folder_.path() + "/d.img", false, false);
  }
  testing_support::TempDir folder_;
  std::string dictionary_;
  // Declared after the folder and so destroyed before it, while the dictionary's folder still
  // exists.
  TmuxSession tmux_;
};

TEST_F(LoopTerminal, PromptIsWrittenUntilTurnedOff) {
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary_}));
  // Waiting for the prompt first makes sure that kot is ready before any key is sent.
  EXPECT_EQ(tmux_.wait_for_row(0, ">")[0], ">");
  tmux_.type("apple");
  tmux_.send_keys({"Enter"});
  std::vector<std::string> rows = tmux_.wait_for_row(4, ">");
  // Compares all 24 rows, so stray output anywhere on the screen fails the test. The result takes
  // rows 1 to 3, beginning with its empty line, and the next prompt stands in row 4.
  EXPECT_EQ(rows, (std::vector<std::string>{">apple", "", "ａｐｐｌｅ", "ｒｅｄ", ">", "", "", "",
                                            "",       "", "",           "",       "",  "", "", "",
                                            "",       "", "",           "",       "",  "", "", ""}));
  tmux_.type("/prompt off");
  tmux_.send_keys({"Enter"});
  rows = tmux_.wait_for_row(5, "Prompt Flag Off");
  EXPECT_EQ(rows[4], ">/prompt off");
  EXPECT_EQ(rows[5], "Prompt Flag Off");
  tmux_.type("banana");
  tmux_.send_keys({"Enter"});
  rows = tmux_.wait_for_row(9, "ｙｅｌｌｏｗ");
  EXPECT_EQ(rows[6], "banana");  // typed where no prompt stands
  EXPECT_EQ(rows[9], "ｙｅｌｌｏｗ");
  // The result ends in row 9, so a prompt would stand here if it were still on.
  EXPECT_EQ(rows[10], "");
  tmux_.type("/quit");
  tmux_.send_keys({"Enter"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

TEST_F(LoopTerminal, HistoryReadsLinesThroughTheEditor) {
  ASSERT_TRUE(tmux_.start({"-u", "-h", "-f", dictionary_}));
  EXPECT_EQ(tmux_.wait_for_row(0, ">")[0], ">");
  tmux_.type("banana");
  tmux_.send_keys({"Enter"});
  tmux_.wait_for_row(4, ">");
  tmux_.send_keys({"Up"});  // the line typed before comes back and is searched again
  // Enter may be sent only when the recalled line is on the screen; the result then fills rows 5
  // to 7 and the prompt returns in row 8.
  tmux_.wait_for_row(4, ">banana");
  tmux_.send_keys({"Enter"});
  std::vector<std::string> rows = tmux_.wait_for_row(8, ">");
  EXPECT_EQ(rows[4], ">banana");
  EXPECT_EQ(rows[7], "ｙｅｌｌｏｗ");
  EXPECT_EQ(rows[8], ">");
  tmux_.type("/quit");
  tmux_.send_keys({"Enter"});
  // /quit must also end the run with status 0 when it is read through the line editor.
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

}  // namespace
