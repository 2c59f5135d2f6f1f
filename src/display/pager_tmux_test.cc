// The displays as a user sees them: kot runs in a real terminal (tmux, 80 x 24) with -u, keys are
// typed, and the screen is read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "disc_builder/body_text_writer.h"
#include "disc_builder/disc_builder.h"
#include "disc_builder/index_tree_writer.h"
#include "run_kot.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace {

using disc_builder::BodyArea;
using disc_builder::IndexRecord;
using disc_builder::IndexTreeOptions;
using disc_builder::TextWriter;
using testing_support::TmuxSession;

// Full-width digits of n, as the body text writer turns ASCII into full width.
std::string wide_number(int n) { return testing_support::full_width_number(n); }

// Row i of the long entry.
std::string row_text(int i) { return "りんご" + wide_number(i); }

// A dictionary with one long entry "apple" (a heading and 60 rows), a menu of three items and a
// copyright notice of two lines.
std::string write_dictionary(const std::string& folder) {
  // The body area takes its sector from the dictionary at once and is the first area added, so the
  // positions that add() returns can go into the menu and the index below.
  disc_builder::Dictionary dictionary;
  BodyArea body(dictionary.next_sector());
  TextWriter entry;
  entry.heading("apple");
  for (int i = 1; i <= 60; ++i) entry.text(row_text(i)).line_end();
  TextPosition apple = body.add(entry.end());
  std::vector<TextPosition> items;
  for (const char* name : {"いちご", "みかん", "ぶどう"}) {
    items.push_back(body.add(TextWriter().text(std::string(name) + "の説明").line_end().end()));
  }
  dictionary.add_indexed_area(0x00, body.data());

  // The title is no candidate, so the highlight starts on いちご in the second line. Each candidate
  // carries the position of its own item text, which is why the items are written first.
  TextWriter menu;
  menu.text("果物のメニュー").line_end();
  menu.candidate("いちご", items[0]).line_end();
  menu.candidate("みかん", items[1]).line_end();
  menu.candidate("ぶどう", items[2]).line_end().end();
  dictionary.add_indexed_area(0x01, menu.data());
  TextWriter copyright;
  copyright.text("著作権表示").line_end().text("試験用").line_end().end();
  dictionary.add_indexed_area(0x02, copyright.data());

  // The same record goes into both index trees, so the keyword "apple" leads to the same entry
  // through either of them.
  std::vector<IndexRecord> records = {IndexRecord{"apple", apple, apple}};
  for (uint8_t id : {0x40, 0x92})
    disc_builder::add_index_tree(dictionary, records, IndexTreeOptions{.id = id});
  std::string path = folder + "/dictionary.img";
  disc_builder::write_file(path, dictionary.bytes());
  return path;
}

// A dictionary whose menu's items are references, and whose entry "apple" (a heading and 40
// rows) refers to the entries "orange" (in row 2) and "grape" (in row 30).
std::string write_reference_dictionary(const std::string& folder) {
  disc_builder::Dictionary dictionary;
  BodyArea body(dictionary.next_sector());
  // The two targets are added before "apple" because its references need their positions. They
  // also lie next to each other in the body, so a display that ran past the end of "orange" would
  // show the text of "grape".
  TextPosition orange = body.add(TextWriter().heading("orange").text("みかんの説明").line_end().end());
  TextPosition grape = body.add(TextWriter().heading("grape").text("ぶどうの説明").line_end().end());
  TextWriter entry;
  entry.heading("apple");
  for (int i = 1; i <= 40; ++i) {
    entry.text(row_text(i));
    if (i == 2) entry.text("→").reference("みかん", orange);
    if (i == 30) entry.text("→").reference("ぶどう", grape);
    entry.line_end();
  }
  TextPosition apple = body.add(entry.end());
  dictionary.add_indexed_area(0x00, body.data());
  TextWriter menu;
  menu.text("メニュー").line_end();
  // The dot stands outside the reference, so a test can check that the highlight begins after it
  // and not at the start of the line.
  menu.text("・").reference("りんご", apple).line_end();
  menu.text("・").reference("みかん", orange).line_end().end();
  dictionary.add_indexed_area(0x01, menu.data());
  std::vector<IndexRecord> records = {IndexRecord{"apple", apple, apple}};
  for (uint8_t id : {0x40, 0x92})
    disc_builder::add_index_tree(dictionary, records, IndexTreeOptions{.id = id});
  std::string path = folder + "/references.img";
  disc_builder::write_file(path, dictionary.bytes());
  return path;
}

// The number of the entry row shown in a screen row ("りんご１２" gives 12), or -1.
int row_number(const std::string& row) {
  // The whole row must match, so row 1 is not mistaken for row 12. The heading, a blank row and a
  // row with a reference after its number all give -1.
  for (int i = 1; i <= 60; ++i) {
    if (row == row_text(i)) return i;
  }
  return -1;
}

// Gives each test its own folder, dictionary image and terminal session. Members are destroyed in
// reverse order, so tmux_ goes before folder_, which holds the image that kot reads.
class PagerTerminal : public ::testing::Test {
 protected:
  void SetUp() override { dictionary_ = write_dictionary(folder_.path()); }
  testing_support::TempDir folder_;
  std::string dictionary_;
  TmuxSession tmux_;
};

// A screen holds 23 lines and the prompt. The heading and rows 1 to 22 come first, so after the
// key the second screen must hold rows 23 to 45. The last row is read from the screen, and the
// later checks count from it.
TEST_F(PagerTerminal, PauseShowsEveryLineOnceAcrossScreens) {
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary_, "-p", "apple"}));
  ASSERT_TRUE(tmux_.wait_for_text("--- more ---"));
  std::vector<std::string> first = testing_support::screen_rows(tmux_.wait_for_quiet());
  EXPECT_EQ(first[23], "--- more ---");
  int last_seen = row_number(first[22]);
  // A -1 here would mean that no entry row stands above the prompt, and the row numbers computed
  // from it below would be meaningless.
  ASSERT_GT(last_seen, 0);
  tmux_.send_keys({"Space"});
  ASSERT_TRUE(tmux_.wait_for_text(row_text(last_seen + 23)));
  std::vector<std::string> second = testing_support::screen_rows(tmux_.wait_for_quiet());
  EXPECT_EQ(row_number(second[0]), last_seen + 1);  // nothing scrolled away unseen
  EXPECT_EQ(row_number(second[22]), last_seen + 23);
  EXPECT_EQ(second[23], "--- more ---");
  tmux_.send_keys({"Escape"});
  // Leaving the list with ESC is a normal end for the program, although show_entries itself
  // returns -1 for it.
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
  EXPECT_EQ(tmux_.capture().find("--- more ---"), std::string::npos);  // the prompt was erased
}

// The captures made with true keep the escape sequences. Reverse video, ESC [7m, directly before a
// name shows both that the candidate is highlighted and that the highlight starts at its first
// character.
TEST_F(PagerTerminal, MenuSelectionHighlightsAndShowsTheChosenItem) {
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary_, "-m", "-p"}));
  EXPECT_TRUE(tmux_.wait_for_text("\x1b[7mいちご", 10, true)) << tmux_.capture(true);
  tmux_.send_keys({"Down"});  // a cursor key's sequence: the next candidate
  EXPECT_TRUE(tmux_.wait_for_text("\x1b[7mみかん", 10, true)) << tmux_.capture(true);
  // The old highlight is looked for only once the new one has been seen, so the check does not run
  // on the screen from before the key.
  EXPECT_EQ(tmux_.capture(true).find("\x1b[7mいちご"), std::string::npos);
  tmux_.send_keys({"Enter"});
  ASSERT_TRUE(tmux_.wait_for_text("Hit Return Key >"));
  EXPECT_TRUE(tmux_.wait_for_text("みかんの説明"));
  tmux_.send_keys({"x"});
  // The menu again, from the first candidate.
  EXPECT_TRUE(tmux_.wait_for_text("\x1b[7mいちご", 10, true)) << tmux_.capture(true);
  tmux_.send_keys({"q"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

// A plain reference in a menu serves as a candidate just as a menu candidate does: it is
// highlighted, moved to, chosen with Enter, and the menu returns to the first one afterwards.
TEST_F(PagerTerminal, MenuOfReferencesOffersThemAsItems) {
  std::string dictionary = write_reference_dictionary(folder_.path());
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary, "-m", "-p"}));
  EXPECT_TRUE(tmux_.wait_for_text("・\x1b[7mりんご", 10, true)) << tmux_.capture(true);
  tmux_.send_keys({"n"});
  EXPECT_TRUE(tmux_.wait_for_text("・\x1b[7mみかん", 10, true)) << tmux_.capture(true);
  EXPECT_EQ(tmux_.capture(true).find("\x1b[7mりんご"), std::string::npos);
  tmux_.send_keys({"Enter"});
  ASSERT_TRUE(tmux_.wait_for_text("Hit Return Key >"));
  EXPECT_TRUE(tmux_.wait_for_text("みかんの説明"));
  tmux_.send_keys({"x"});
  EXPECT_TRUE(tmux_.wait_for_text("・\x1b[7mりんご", 10, true)) << tmux_.capture(true);
  tmux_.send_keys({"q"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

TEST_F(PagerTerminal, MenuOfReferencesInTheRealDictionary) {
  std::string dictionary = testing_support::real_data_file("honmon");
  // The real dictionary is optional: without it the test is skipped and does not fail.
  if (dictionary.empty()) GTEST_SKIP() << "the real dictionary is not here";
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary, "-m", "-p"}));
  EXPECT_TRUE(tmux_.wait_for_text("・\x1b[7mこの辞書について", 10, true)) << tmux_.capture(true);
  tmux_.send_keys({"j"});
  EXPECT_TRUE(tmux_.wait_for_text("・\x1b[7m引き方", 10, true)) << tmux_.capture(true);
  tmux_.send_keys({"Enter"});
  ASSERT_TRUE(tmux_.wait_for_text("Hit Return Key >"));
  std::vector<std::string> rows = testing_support::screen_rows(tmux_.wait_for_quiet());
  // The item is written below what is already on the screen, so its heading is found by its text
  // and not at a fixed row. The menu's own line does not match, as it begins with a dot.
  int heading = -1;
  for (int r = 0; r < 24; ++r) {
    if (rows[r] == "引き方") heading = r;
  }
  ASSERT_GE(heading, 0) << tmux_.capture();
  EXPECT_EQ(rows[heading + 1], "かな、漢字、英語のどれでも引けます。");
  tmux_.send_keys({"x"});
  EXPECT_TRUE(tmux_.wait_for_text("・\x1b[7mこの辞書について", 10, true)) << tmux_.capture(true);
  tmux_.send_keys({"q"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

TEST_F(PagerTerminal, FullScreenViewScrollsWithLettersAndPageKeys) {
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary_, "-X", "apple"}));
  ASSERT_TRUE(tmux_.wait_for_text(row_text(10)));
  std::vector<std::string> rows = testing_support::screen_rows(tmux_.wait_for_quiet());
  // Screen row 1 holds entry row 1 at the start, which gives a top line of 0. The steps below
  // count from there.
  int top = row_number(rows[1]) - 1;  // row 0 holds the heading
  ASSERT_EQ(top, 0);
  EXPECT_EQ(rows[0], "ａｐｐｌｅ");
  EXPECT_EQ(rows[23], "");
  struct Step {
    std::vector<std::string> keys;
    int top;  // the line now in screen row 1: the heading is line 0, entry row i is line i
  };
  // Each step starts where the one before it left the view. A page is 21 lines, two fewer than the
  // 23 text rows, so consecutive pages overlap: 1 + 21 = 22, 22 + 21 = 43, and back through 22 to
  // 1.
  const Step steps[] = {
      {{"j"}, 1},       {{"Down"}, 2},      {{"k"}, 1},
      {{"f"}, 22},      {{"PageDown"}, 43},                 // PgDn's scan code is no "Q": it pages
      {{"PageUp"}, 22}, {{"b"}, 1},         {{"Home"}, 1},  // other extended keys do nothing
  };
  for (const Step& step : steps) {
    tmux_.send_keys(step.keys);
    rows = tmux_.wait_for_row(0, row_text(step.top));
    EXPECT_EQ(rows[0], row_text(step.top)) << step.keys[0];
    // The last text row shows line top + 22. From top 22 that is row 44, but from top 43 it would
    // be row 65, past the 60 rows of the entry, so the screen row must be blank and row_number
    // gives -1.
    EXPECT_EQ(row_number(rows[22]), step.top + 22 <= 60 ? step.top + 22 : -1) << step.keys[0];
  }
  tmux_.send_keys({"q"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

// Selecting a reference outside the screen scrolls only as far as needed. Going down, row 30 lands
// on the last text row, 22, so the top is 30 - 22 = 8. Going back up, row 2 becomes the top row.
TEST_F(PagerTerminal, FullScreenViewFollowsReferencesAndGoesBack) {
  std::string dictionary = write_reference_dictionary(folder_.path());
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary, "-X", "apple"}));
  ASSERT_TRUE(tmux_.wait_for_text(row_text(10)));
  tmux_.send_keys({"Tab"});
  EXPECT_TRUE(tmux_.wait_for_text("→\x1b[7mみかん", 10, true)) << tmux_.capture(true);
  tmux_.send_keys({"Tab"});  // below the screen: the view scrolls to it
  std::vector<std::string> rows = tmux_.wait_for_row(22, row_text(30) + "→ぶどう");
  EXPECT_EQ(rows[22], row_text(30) + "→ぶどう");
  EXPECT_EQ(rows[0], row_text(8));
  EXPECT_TRUE(tmux_.wait_for_text("→\x1b[7mぶどう", 10, true)) << tmux_.capture(true);
  EXPECT_EQ(tmux_.capture(true).find("\x1b[7mみかん"), std::string::npos);
  tmux_.send_keys({"BTab"});
  EXPECT_EQ(tmux_.wait_for_row(0, row_text(2) + "→みかん")[0], row_text(2) + "→みかん");
  EXPECT_TRUE(tmux_.wait_for_text("→\x1b[7mみかん", 10, true)) << tmux_.capture(true);
  tmux_.send_keys({"Enter"});
  rows = tmux_.wait_for_row(0, "ｏｒａｎｇｅ");
  EXPECT_EQ(rows[0], "ｏｒａｎｇｅ");
  EXPECT_EQ(rows[1], "みかんの説明");
  EXPECT_EQ(rows[2], "");  // the target's text alone
  // Left returns from the target to the page it was opened from, with the same top line and the
  // same reference highlighted.
  tmux_.send_keys({"Left"});
  EXPECT_EQ(tmux_.wait_for_row(0, row_text(2) + "→みかん")[0], row_text(2) + "→みかん");
  EXPECT_TRUE(tmux_.wait_for_text("→\x1b[7mみかん", 10, true)) << tmux_.capture(true);
  tmux_.send_keys({"BSpace"});  // still a page back
  EXPECT_EQ(tmux_.wait_for_row(0, "ａｐｐｌｅ")[0], "ａｐｐｌｅ");
  tmux_.send_keys({"Enter"});  // the highlighted reference is still on the screen
  EXPECT_EQ(tmux_.wait_for_row(0, "ｏｒａｎｇｅ")[0], "ｏｒａｎｇｅ");
  tmux_.send_keys({"q"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

TEST_F(PagerTerminal, FullScreenViewInColourRedrawsEveryRow) {
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary_, "-X", "-x", "apple"}));
  ASSERT_TRUE(tmux_.wait_for_text(row_text(10)));
  tmux_.wait_for_quiet();
  EXPECT_TRUE(tmux_.wait_for_text("\x1b[32mａｐｐｌｅ", 10, true)) << tmux_.capture(true);
  tmux_.send_keys({"f"});
  std::vector<std::string> rows = tmux_.wait_for_row(0, row_text(21));
  // Checking each row shows that nothing of the previous page is left behind, including on the
  // status row below.
  for (int r = 0; r < 23; ++r) EXPECT_EQ(row_number(rows[r]), r + 21 <= 60 ? r + 21 : -1) << r;
  EXPECT_EQ(rows[23], "");
  EXPECT_EQ(tmux_.capture().find("ａｐｐｌｅ"), std::string::npos);  // the heading scrolled away
  tmux_.send_keys({"b"});
  EXPECT_TRUE(tmux_.wait_for_text("\x1b[32mａｐｐｌｅ", 10, true)) << tmux_.capture(true);
  rows = testing_support::screen_rows(tmux_.capture());
  EXPECT_EQ(rows[1], row_text(1));
  EXPECT_EQ(rows[22], row_text(22));
  tmux_.send_keys({"q"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

TEST_F(PagerTerminal, CtrlCEndsTheProgramFromAnyDisplay) {
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary_, "-X", "apple"}));
  ASSERT_TRUE(tmux_.wait_for_text(row_text(10)));
  tmux_.send_keys({"C-c"});
  // 130 is the usual exit status for an interrupt: 128 plus 2, the number of SIGINT.
  EXPECT_EQ(tmux_.wait_for_exit(), 130);
}

// The notice is shorter than a screen, so no "--- more ---" comes, and the return prompt stands
// directly under its second line. ESC at that prompt still ends the program with 0.
TEST_F(PagerTerminal, CopyrightWaitsForAKeyAndTheShiftJisBytesReachTheScreenAsUtf8) {
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary_, "-C", "-p"}));
  ASSERT_TRUE(tmux_.wait_for_text("Hit Return Key >"));
  std::vector<std::string> rows = testing_support::screen_rows(tmux_.wait_for_quiet());
  EXPECT_EQ(rows[0], "著作権表示");
  EXPECT_EQ(rows[1], "試験用");
  EXPECT_EQ(rows[2], "Hit Return Key >");
  tmux_.send_keys({"Escape"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

}  // namespace
