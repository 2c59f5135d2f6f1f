// The dictionary question in a real terminal (tmux, 80 x 24, -u): the list, the question, the
// typed answer echoed, the complaint, and the loop on the chosen dictionaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disc_builder/catalog_writer.h"
#include "disc_builder/disc_builder.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace {

using disc_builder::Dictionary;
using disc_builder::IndexSpec;

TEST(SelectionTerminal, TheQuestionIsAskedAgainUntilTheAnswerFits) {
  // Dictionary 二 alone has an exact English index, so the search kinds show which one is open.
  const uint8_t ids[] = {0x90, 0x40, 0x50};
  const char* titles[] = {"一", "二", "三"};
  std::vector<disc_builder::DiscDictionary> dictionaries;
  for (int i = 0; i < 3; ++i) {
    Dictionary dictionary;
    dictionary.add_entry(IndexSpec{ids[i], 3, 1});
    dictionaries.push_back({titles[i], dictionary.bytes(), {}, {}});
  }
  testing_support::TempDir folder;
  std::string disc = folder.path() + "/disc.img";
  ASSERT_EQ(disc_builder::build_disc(dictionaries).write(disc), 0);

  testing_support::TmuxSession tmux;
  ASSERT_TRUE(tmux.start({"-u"}, {{"KOT_DRIVES", "3=" + disc}}));
  ASSERT_TRUE(tmux.wait_for_text("Kot No. ?"));
  tmux.type("5");
  tmux.send_keys({"Enter"});
  ASSERT_TRUE(tmux.wait_for_text("Kot No. ? 5\nkot: kot select 1-3\n 1:"));
  tmux.type("3,2");
  tmux.send_keys({"Enter"});
  ASSERT_TRUE(tmux.wait_for_text("Kot No. ? 3,2\n>"));
  tmux.type("/indexlist");
  tmux.send_keys({"Enter"});
  ASSERT_TRUE(tmux.wait_for_text("\n漢字検索\n>"));
  EXPECT_EQ(tmux.capture(),
            " 1:一\n 2:二\n 3:三\nKot No. ? 5\nkot: kot select 1-3\n 1:一\n 2:二\n 3:三\n"
            "Kot No. ? 3,2\n>/indexlist\n漢字検索\n>\n");
  tmux.type("/quit");
  tmux.send_keys({"Enter"});
  EXPECT_EQ(tmux.wait_for_exit(), 0);
}

}  // namespace
