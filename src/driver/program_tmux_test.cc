// The interactive loop in a real terminal (tmux, 80 x 24, -u): the prompt, typed lines and the line
// editor, as a user sees them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "driver/test_dictionary.h"
#include "tmux_session.h"

namespace {

using testing_support::TmuxSession;

std::vector<std::string> rows_of(const std::string& screen) {
  std::vector<std::string> rows;
  size_t start = 0;
  while (start < screen.size()) {
    size_t end = screen.find('\n', start);
    if (end == std::string::npos) end = screen.size();
    rows.push_back(screen.substr(start, end - start));
    start = end + 1;
  }
  rows.resize(24);
  return rows;
}

// Waits until screen row r (from 0) reads text exactly; returns the screen's rows.
std::vector<std::string> wait_for_row(TmuxSession& tmux, int r, const std::string& text) {
  std::vector<std::string> rows;
  for (int tries = 0; tries < 200; ++tries) {
    rows = rows_of(tmux.capture());
    if (rows[r] == text) break;
    usleep(50000);
  }
  return rows;
}

class LoopTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    dictionary_ = driver_testing::write_searchable(testing_support::make_temp_dir() + "/d.img", false, false);
  }
  std::string dictionary_;
  TmuxSession tmux_;
};

TEST_F(LoopTerminal, PromptIsWrittenUntilTurnedOff) {
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary_}));
  EXPECT_EQ(wait_for_row(tmux_, 0, ">")[0], ">");
  tmux_.type("apple");
  tmux_.send_keys({"Enter"});
  std::vector<std::string> rows = wait_for_row(tmux_, 4, ">");
  EXPECT_EQ(rows, (std::vector<std::string>{">apple", "", "ａｐｐｌｅ", "ｒｅｄ", ">", "", "", "",
                                            "",       "", "",           "",       "",  "", "", "",
                                            "",       "", "",           "",       "",  "", "", ""}));
  tmux_.type("/prompt off");
  tmux_.send_keys({"Enter"});
  rows = wait_for_row(tmux_, 5, "Prompt Flag Off");
  EXPECT_EQ(rows[4], ">/prompt off");
  EXPECT_EQ(rows[5], "Prompt Flag Off");
  tmux_.type("banana");
  tmux_.send_keys({"Enter"});
  rows = wait_for_row(tmux_, 9, "ｙｅｌｌｏｗ");
  EXPECT_EQ(rows[6], "banana");  // typed where no prompt stands
  EXPECT_EQ(rows[9], "ｙｅｌｌｏｗ");
  EXPECT_EQ(rows[10], "");
  tmux_.type("/quit");
  tmux_.send_keys({"Enter"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

TEST_F(LoopTerminal, HistoryReadsLinesThroughTheEditor) {
  ASSERT_TRUE(tmux_.start({"-u", "-h", "-f", dictionary_}));
  EXPECT_EQ(wait_for_row(tmux_, 0, ">")[0], ">");
  tmux_.type("banana");
  tmux_.send_keys({"Enter"});
  wait_for_row(tmux_, 4, ">");
  tmux_.send_keys({"Up"});  // the line typed before comes back and is searched again
  wait_for_row(tmux_, 4, ">banana");
  tmux_.send_keys({"Enter"});
  std::vector<std::string> rows = wait_for_row(tmux_, 8, ">");
  EXPECT_EQ(rows[4], ">banana");
  EXPECT_EQ(rows[7], "ｙｅｌｌｏｗ");
  EXPECT_EQ(rows[8], ">");
  tmux_.type("/quit");
  tmux_.send_keys({"Enter"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

}  // namespace
