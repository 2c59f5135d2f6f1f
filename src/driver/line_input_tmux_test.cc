// The default line input in a real terminal (tmux, UTF-8): the line library's keys and history,
// the history file across runs, and Tab completing headings; -h keeps the described editor.
#include "driver/line_input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "search/search_test_dictionary.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace {

using search_testing::LeafLayout;
using testing_support::TmuxSession;

class DefaultLineInput : public ::testing::Test {
 protected:
  void SetUp() override {
    search_testing::SearchDictionary d;
    std::vector<std::pair<std::string, std::string>> records = {
        {"りんかく", "outline"}, {"りんかくせん", "contour"}, {"りんりん", "ringing"}, {"あお", "blue"}};
    for (int i = 1; i <= 40; ++i) {
      char word[16];
      snprintf(word, sizeof word, "ABC%03d", i);
      records.push_back({word, "abc"});
    }
    d.index({0x91, LeafLayout::variable, records});
    dictionary_ = d.write(folder_.path());
    history_ = folder_.path() + "/state/history";
  }

  bool start(const std::vector<std::string>& options = {}, int width = 80, int height = 24) {
    std::vector<std::string> args = {"-f", dictionary_};
    args.insert(args.end(), options.begin(), options.end());
    return tmux_.start(args, {{"LC_ALL", ""}, {"LANG", "C.UTF-8"}, {"KOT_HISTFILE", history_}}, width,
                       height);
  }

  testing_support::TempDir folder_;
  std::string dictionary_;
  std::string history_;
  TmuxSession tmux_;
};

TEST_F(DefaultLineInput, UpRecallsEarlierLinesAndTheyOutliveTheRun) {
  ASSERT_TRUE(start());
  tmux_.wait_for_row(0, ">");
  tmux_.type("あお");
  tmux_.send_keys({"Enter"});
  ASSERT_TRUE(tmux_.wait_for_text("ｂｌｕｅ\n>"));
  tmux_.type("/pause");
  tmux_.send_keys({"Enter"});
  ASSERT_TRUE(tmux_.wait_for_text("Pause Flag Off\n>"));
  tmux_.send_keys({"Up"});
  EXPECT_TRUE(tmux_.wait_for_text("Pause Flag Off\n>/pause")) << tmux_.capture();
  tmux_.send_keys({"Up"});
  EXPECT_TRUE(tmux_.wait_for_text("Pause Flag Off\n>あお")) << tmux_.capture();
  tmux_.send_keys({"C-a", "C-k", "C-d"});  // Emacs keys; Ctrl-D on the empty line ends as end of input
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
  EXPECT_EQ(testing_support::read_file(history_), "あお\n/pause\n");
  struct stat status;
  ASSERT_EQ(stat(history_.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  ASSERT_TRUE(start());
  tmux_.wait_for_row(0, ">");
  tmux_.send_keys({"Up"});
  EXPECT_EQ(tmux_.wait_for_row(0, ">/pause")[0], ">/pause");
  tmux_.send_keys({"C-c"});  // as at a plain read: the run ends with 130
  EXPECT_EQ(tmux_.wait_for_exit(), 130);
}

TEST_F(DefaultLineInput, TabExtendsTheWordThenListsTheHeadings) {
  ASSERT_TRUE(start());
  tmux_.wait_for_row(0, ">");
  tmux_.type("りんか");
  tmux_.send_keys({"Tab"});
  EXPECT_EQ(tmux_.wait_for_row(0, ">りんかく")[0], ">りんかく");
  tmux_.send_keys({"Tab"});  // a second Tab lists them, and the line comes again below
  std::vector<std::string> rows = tmux_.wait_for_row(2, ">りんかく");
  EXPECT_EQ(rows[1], "りんかく      りんかくせん");
  EXPECT_EQ(rows[2], ">りんかく");
  tmux_.send_keys({"C-u"});
  tmux_.type("zz");
  tmux_.send_keys({"Tab"});  // no heading: the bell, the line as it was
  EXPECT_EQ(tmux_.wait_for_row(2, ">zz")[2], ">zz");
  tmux_.send_keys({"C-u", "Enter"});
  tmux_.type("/quit");
  tmux_.send_keys({"Enter"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

TEST_F(DefaultLineInput, AListLongerThanTheScreenSaysHowManyMore) {
  ASSERT_TRUE(start({}, 40, 8));
  tmux_.wait_for_row(0, ">");
  tmux_.type("abc");
  tmux_.send_keys({"Tab"});
  EXPECT_EQ(tmux_.wait_for_row(0, ">ABC0")[0], ">ABC0");
  tmux_.send_keys({"Tab"});
  // Eight rows: the line, six rows of five headings, "… 10 more", and the line again (the
  // screen scrolls by one).
  std::vector<std::string> rows = tmux_.wait_for_row(7, ">ABC0");
  EXPECT_EQ(rows[0], "ABC001  ABC002  ABC003  ABC004  ABC005");
  EXPECT_EQ(rows[5], "ABC026  ABC027  ABC028  ABC029  ABC030");
  EXPECT_EQ(rows[6], "… 10 more");
  tmux_.send_keys({"C-u", "C-d"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

TEST_F(DefaultLineInput, AStopAResizeAndCtrlLDrawTheLineAgain) {
  ASSERT_TRUE(tmux_.start_in_shell({"-f", dictionary_},
                                   {{"LC_ALL", ""}, {"LANG", "C.UTF-8"}, {"KOT_HISTFILE", history_}}));
  ASSERT_TRUE(tmux_.wait_for_text(">"));
  tmux_.type("あ");
  ASSERT_TRUE(tmux_.wait_for_text(">あ"));
  tmux_.wait_for_quiet();
  tmux_.send_keys({"C-z"});
  ASSERT_TRUE(tmux_.wait_for_text("Stopped"));
  tmux_.resume();
  ASSERT_TRUE(tmux_.wait_for_text("\n>あ")) << tmux_.capture();  // below the shell's lines
  tmux_.resize(60, 20);
  tmux_.type("お");
  ASSERT_TRUE(tmux_.wait_for_text(">あお")) << tmux_.capture();
  tmux_.send_keys({"C-l"});  // the screen cleared, the line at its top
  EXPECT_EQ(tmux_.wait_for_row(0, ">あお")[0], ">あお");
  tmux_.send_keys({"Enter"});
  EXPECT_TRUE(tmux_.wait_for_text("ｂｌｕｅ\n>")) << tmux_.capture();
  tmux_.send_keys({"C-d"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

TEST_F(DefaultLineInput, HistoryOptionKeepsTheDescribedEditorAndLeavesTheFileAlone) {
  FILE* f = fopen((folder_.path() + "/history").c_str(), "w");
  fputs("あお\n", f);
  fclose(f);
  history_ = folder_.path() + "/history";
  ASSERT_TRUE(start({"-h"}));
  tmux_.wait_for_row(0, ">");
  tmux_.send_keys({"Up"});  // the ring starts empty: nothing comes back
  tmux_.type("x");
  EXPECT_EQ(tmux_.wait_for_row(0, ">x")[0], ">x");
  tmux_.send_keys({"Enter"});
  tmux_.type("/quit");
  tmux_.send_keys({"Enter"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
  EXPECT_EQ(testing_support::read_file(history_), "あお\n");
}

TEST_F(DefaultLineInput, AHistoryFileThatCannotBeReadIsOneLineAndTheRunGoesOn) {
  FILE* f = fopen((folder_.path() + "/file").c_str(), "w");
  fclose(f);
  history_ = folder_.path() + "/file/history";
  ASSERT_TRUE(start());
  std::string message = "kot: " + history_ + ": Not a directory";
  EXPECT_TRUE(tmux_.wait_for_text(message + "\n>")) << tmux_.capture();
  tmux_.type("あお");
  tmux_.send_keys({"Enter"});  // its write is not tried again
  EXPECT_TRUE(tmux_.wait_for_text("ｂｌｕｅ\n>")) << tmux_.capture();
  EXPECT_EQ(tmux_.capture().find(message, tmux_.capture().find(message) + 1), std::string::npos);
  tmux_.send_keys({"C-d"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

}  // namespace
