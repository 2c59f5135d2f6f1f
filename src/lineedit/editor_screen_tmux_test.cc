// The line editor's screen in a real terminal (tmux, kot -h -u): what the prompt row shows and
// where the cursor stands after taking back text with Ctrl-A and after searching the history for
// a Japanese prefix.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "disc_builder/disc_builder.h"
#include "lineedit/editor_screen_test_support.h"
#include "run_kot.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace {

using editor_screen::prompt_row;
using editor_screen::shows;
using testing_support::TmuxSession;

struct Step {
  std::vector<std::string> keys;  // tmux key names; a key of more than one byte of text is typed
  std::string row;
  int column;
};

class EditorScreenAcceptance : public ::testing::Test {
 protected:
  void SetUp() override {
    dictionary_ = folder_.path() + "/dictionary.img";
    disc_builder::Dictionary dictionary;
    dictionary.add_indexed_area(0x00, disc_builder::Bytes(disc_builder::kSector, 0));
    ASSERT_EQ(dictionary.write(dictionary_), 0);
    ASSERT_TRUE(session_.start({"-h", "-u", "-f", dictionary_}));
    ASSERT_TRUE(shows(session_, ">", 1));
  }
  void enter(const std::string& line) {
    session_.type(line);
    session_.send_keys({"Enter"});
    ASSERT_TRUE(shows(session_, ">", 1));
  }
  void run(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      for (const std::string& key : step.keys) {
        if (key.size() > 1 && static_cast<unsigned char>(key[0]) >= 0x80)
          session_.type(key);
        else
          session_.send_keys({key});
      }
      EXPECT_TRUE(shows(session_, step.row, step.column)) << "after " << step.keys.back();
    }
  }
  testing_support::TempDir folder_;
  std::string dictionary_;
  TmuxSession session_;
};

TEST_F(EditorScreenAcceptance, CtrlATakesBackWhatTheBufferStillHolds) {
  run({
      {{"a", "b", "BSpace"}, ">a", 2},
      {{"C-a"}, ">ab", 3},  // the deleted b comes back
      {{"Enter"}, ">", 1},
      {{"C-a"}, ">ab", 3},  // the line typed before
      {{"Left", "C-x"}, ">", 1},
      {{"C-a"}, ">ab", 3},
  });
}

TEST_F(EditorScreenAcceptance, ArrowsSearchTheHistoryByAJapanesePrefix) {
  for (const char* line : {"かきく", "かきけ", "さしす"}) enter(line);
  run({
      {{"かき"}, ">かき", 5},
      {{"Up"}, ">かきけ", 7},
      {{"Up"}, ">かきく", 7},
      {{"Up"}, ">かきく", 7},  // no older match: the bell, the line stays
      {{"Down"}, ">かきけ", 7},
      {{"Down"}, ">かきけ", 7},  // with a prefix the empty line below the newest does not match
      {{"C-x", "Up"}, ">さしす", 7},
      {{"Left", "BSpace"}, ">さす", 3},
      {{"C-a"}, ">さすす", 7},  // the bytes the deletion moved left are still after the end
  });
}

}  // namespace
