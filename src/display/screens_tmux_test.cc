// What a user sees of the displays in a real terminal (tmux, 80 x 24, -u): the menu highlight
// after each key, the start-up copyright notice followed by the menu, the ends of the full-screen
// view, its copy to the log, and the pause of a list of entries left with ESC.
#include <gtest/gtest.h>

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
using testing_support::screen_rows;
using testing_support::TmuxSession;

// The full-width digits of n, as the body text writer turns ASCII into full width.
std::string wide(int n) { return testing_support::full_width_number(n); }

// Line n of the entry "pear" (lines 1 to 30 after its heading).
std::string pear_line(int n) { return "梨" + wide(n); }

// A dictionary with:
// - a menu: a title, いちご on line 1, a candidate from みかん on line 2 to ぶどう on line 3 with
//   text before and after it, and りんご on line 4;
// - a copyright notice of one line;
// - "pear": two entries, the first of a heading and 30 lines, the second one line "second";
// - "plum": a heading and 5 lines.
std::string write_dictionary(const std::string& folder) {
  disc_builder::Dictionary dictionary;
  BodyArea body(dictionary.next_sector());
  std::vector<TextPosition> items;
  for (const char* name : {"苺", "蜜柑", "林檎"})
    items.push_back(body.add(TextWriter().text(name).line_end().end()));
  TextWriter pear;
  pear.heading("pear");
  for (int n = 1; n <= 30; ++n) pear.text(pear_line(n)).line_end();
  TextPosition pear_first = body.add(pear.end());
  TextPosition pear_second = body.add(TextWriter().text("second").line_end().end());
  TextWriter plum;
  plum.heading("plum");
  for (int n = 1; n <= 5; ++n) plum.text("李" + wide(n)).line_end();
  TextPosition plum_text = body.add(plum.end());
  dictionary.add_indexed_area(0x00, body.data());

  TextWriter menu;
  menu.text("メニュー").line_end();
  menu.candidate("いちご", items[0]).line_end();
  menu.text("説明：").unit(0x1F43).text("みかん").line_end().text("ぶどう").unit(0x1F63).position(items[1]);
  menu.text("の季節").line_end();
  menu.candidate("りんご", items[2]).line_end().end();
  dictionary.add_indexed_area(0x01, menu.data());
  dictionary.add_indexed_area(0x02, TextWriter().text("著作権").line_end().end().data());

  std::vector<IndexRecord> records = {IndexRecord{"pear", pear_first, pear_first},
                                      IndexRecord{"pear", pear_second, pear_second},
                                      IndexRecord{"plum", plum_text, plum_text}};
  for (uint8_t id : {0x40, 0x92})
    disc_builder::add_index_tree(dictionary, records, IndexTreeOptions{.id = id});
  std::string path = folder + "/dictionary.img";
  EXPECT_EQ(disc_builder::write_file(path, dictionary.bytes()), 0);
  return path;
}

class ScreensAcceptance : public ::testing::Test {
 protected:
  void SetUp() override { dictionary_ = write_dictionary(folder_.path()); }
  // The rows of the screen with each run of reverse video in brackets. tmux carries attributes
  // from row to row in its capture, so the state is followed through the whole screen.
  std::vector<std::string> rows_with_escapes() {
    std::string screen = tmux_.capture(true), marked;
    bool reverse = false, open = false;
    for (size_t i = 0; i < screen.size(); ++i) {
      if (screen[i] == '\x1b') {
        size_t m = screen.find('m', i);
        if (m == std::string::npos) break;
        std::string code = screen.substr(i + 2, m - i - 2);
        if (code == "7") reverse = true;
        if (code == "0" || code == "27") reverse = false;
        i = m;
        continue;
      }
      if (screen[i] == '\n') {
        if (open) marked += ']';
        open = false;
      } else if (open != reverse) {
        marked += reverse ? '[' : ']';
        open = reverse;
      }
      marked += screen[i];
    }
    if (open) marked += ']';
    return screen_rows(marked);
  }
  testing_support::TempDir folder_;
  std::string dictionary_;
  TmuxSession tmux_;
};

// The menu rows 1 to 4 with candidate k highlighted.
std::vector<std::string> menu_rows(int k) {
  return {
      k == 0 ? "[いちご]" : "いちご",
      k == 1 ? "説明：[みかん]" : "説明：みかん",
      k == 1 ? "[ぶどう]の季節" : "ぶどうの季節",
      k == 2 ? "[りんご]" : "りんご",
  };
}

TEST_F(ScreensAcceptance, MenuHighlightFollowsEachKeyAndWraps) {
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary_, "-m"}));
  ASSERT_TRUE(tmux_.wait_for_text("\x1b[7mいちご", 10, true)) << tmux_.capture(true);
  tmux_.wait_for_quiet();
  std::vector<std::string> rows = rows_with_escapes();
  EXPECT_EQ(rows[0], "メニュー");
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 1, rows.begin() + 5), menu_rows(0));
  EXPECT_EQ(rows[23], "");
  int column = -1, row = -1;
  ASSERT_TRUE(tmux_.cursor(&column, &row));
  EXPECT_EQ(column, 0);  // the cursor rests at the start of the status row
  EXPECT_EQ(row, 23);
  const struct {
    const char* key;
    int highlighted;
  } steps[] = {
      {"n", 1},   {"n", 2},     {"n", 0},     // after the last comes the first
      {"p", 2},                               // before the first comes the last
      {"k", 1},   {"Space", 2}, {"u", 1},     //
      {"C-p", 0}, {"C-d", 1},   {"J", 2},     //
      {"z", 2},   {"Up", 1},    {"Down", 2},  // other keys leave it; the arrows move it
  };
  for (const auto& step : steps) {
    tmux_.send_keys({step.key});
    std::vector<std::string> want = menu_rows(step.highlighted);
    std::vector<std::string> got;
    tmux_.wait_until([&] {
      rows = rows_with_escapes();
      got.assign(rows.begin() + 1, rows.begin() + 5);
      return got == want;
    });
    EXPECT_EQ(got, want) << "after " << step.key;
    EXPECT_EQ(rows[0], "メニュー") << "after " << step.key;
  }
  tmux_.send_keys({"Escape"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

// A menu taller than the screen: the view follows the highlighted candidate down so that it
// ends on the last text row, and back up so that it starts on the first.
TEST_F(ScreensAcceptance, TallMenuScrollsToTheHighlightedCandidate) {
  disc_builder::Dictionary dictionary;
  BodyArea body(dictionary.next_sector());
  TextPosition item = body.add(TextWriter().text("項目").line_end().end());
  dictionary.add_indexed_area(0x00, body.data());
  auto line_text = [](int n) { return "行" + wide(n); };
  TextWriter menu;
  menu.text("題").line_end();
  for (int n = 1; n < 40; ++n) {
    if (n == 1 || n == 29)
      menu.candidate(n == 1 ? "最初" : "最後", item).line_end();
    else
      menu.text(line_text(n)).line_end();
  }
  dictionary.add_indexed_area(0x01, menu.end().data());
  std::string path = folder_.path() + "/tall.img";
  ASSERT_EQ(disc_builder::write_file(path, dictionary.bytes()), 0);

  ASSERT_TRUE(tmux_.start({"-u", "-f", path, "-m"}));
  ASSERT_TRUE(tmux_.wait_for_text("\x1b[7m最初", 10, true));
  tmux_.wait_for_quiet();
  const struct {
    const char* key;
    int top;  // the menu line in screen row 0
    int highlighted_row;
  } steps[] = {{nullptr, 0, 1}, {"n", 7, 22}, {"n", 1, 0}};
  for (const auto& step : steps) {
    if (step.key != nullptr) tmux_.send_keys({step.key});
    std::vector<std::string> want;
    for (int r = 0; r < 23; ++r) {
      int n = step.top + r;
      std::string text = n == 0 ? "題" : n == 1 ? "最初" : n == 29 ? "最後" : line_text(n);
      want.push_back(r == step.highlighted_row ? "[" + text + "]" : text);
    }
    want.push_back("");
    std::vector<std::string> rows;
    tmux_.wait_until([&] {
      rows = rows_with_escapes();
      return rows == want;
    });
    EXPECT_EQ(rows, want) << "after " << (step.key ? step.key : "start");
  }
  tmux_.send_keys({"q"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

// Enter on the two-line candidate shows its item ending with the return prompt; a key brings the
// menu back with its first candidate highlighted, and q leaves it.
TEST_F(ScreensAcceptance, ChosenItemThenTheMenuAgainFromItsFirstCandidate) {
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary_, "-m", "-p"}));
  ASSERT_TRUE(tmux_.wait_for_text("\x1b[7mいちご", 10, true));
  tmux_.send_keys({"n", "Enter"});
  ASSERT_TRUE(tmux_.wait_for_text("Hit Return Key >"));
  std::vector<std::string> rows = screen_rows(tmux_.wait_for_quiet());
  EXPECT_EQ(rows[22], "蜜柑");  // the item is written from the status row on
  EXPECT_EQ(rows[23], "Hit Return Key >");
  tmux_.send_keys({"Enter"});
  ASSERT_TRUE(tmux_.wait_for_text("\x1b[7mいちご", 10, true)) << tmux_.capture(true);
  rows = screen_rows(tmux_.wait_for_quiet());
  EXPECT_EQ(rows[0], "メニュー");
  EXPECT_EQ(tmux_.capture().find("Hit Return Key >"), std::string::npos);
  tmux_.send_keys({"q"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

// Outside the C locale a chosen item waits at the return prompt without -p too, so that it can be
// read before the menu is drawn over it; a key brings the menu back.
TEST_F(ScreensAcceptance, ChosenItemWaitsForAKeyOutsideTheCLocale) {
  ASSERT_TRUE(tmux_.start({"-f", dictionary_, "-m"}, {{"LC_ALL", "C.UTF-8"}}));
  ASSERT_TRUE(tmux_.wait_for_text("\x1b[7mいちご", 10, true));
  tmux_.send_keys({"p", "Enter"});
  ASSERT_TRUE(tmux_.wait_for_text("Hit Return Key >")) << tmux_.capture();
  std::vector<std::string> rows = screen_rows(tmux_.wait_for_quiet());
  EXPECT_EQ(rows[22], "林檎");
  EXPECT_EQ(rows[23], "Hit Return Key >");
  tmux_.send_keys({"x"});
  ASSERT_TRUE(tmux_.wait_for_text("\x1b[7mいちご", 10, true)) << tmux_.capture(true);
  EXPECT_EQ(screen_rows(tmux_.wait_for_quiet())[0], "メニュー");
  EXPECT_EQ(tmux_.capture().find("Hit Return Key >"), std::string::npos);
  tmux_.send_keys({"q"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

// -C -m: the notice, its return prompt erased by a key, then the menu; the run ends after it.
TEST_F(ScreensAcceptance, CopyrightThenMenuAtStartUp) {
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary_, "-C", "-m", "-p"}));
  ASSERT_TRUE(tmux_.wait_for_text("Hit Return Key >"));
  std::vector<std::string> rows = screen_rows(tmux_.wait_for_quiet());
  EXPECT_EQ(rows[0], "著作権");
  EXPECT_EQ(rows[1], "Hit Return Key >");
  int column = -1, row = -1;
  ASSERT_TRUE(tmux_.cursor(&column, &row));
  EXPECT_EQ(column, 16);
  EXPECT_EQ(row, 1);
  tmux_.send_keys({"x"});
  ASSERT_TRUE(tmux_.wait_for_text("\x1b[7mいちご", 10, true)) << tmux_.capture(true);
  rows = screen_rows(tmux_.wait_for_quiet());
  EXPECT_EQ(rows[0], "メニュー");
  EXPECT_EQ(rows[5], "");
  tmux_.send_keys({"Escape"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

// With the pager on, the chosen item opens in the full-screen view; leaving it brings the menu
// back with its first candidate highlighted.
TEST_F(ScreensAcceptance, ChosenItemInTheFullScreenView) {
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary_, "-m", "-X"}));
  ASSERT_TRUE(tmux_.wait_for_text("\x1b[7mいちご", 10, true));
  tmux_.send_keys({"p", "Enter"});
  std::vector<std::string> rows = tmux_.wait_for_row(0, "林檎");
  EXPECT_EQ(rows[0], "林檎");
  for (int r = 1; r < 24; ++r) EXPECT_EQ(rows[r], "") << r;
  tmux_.send_keys({"q"});
  rows = tmux_.wait_for_row(0, "メニュー");
  EXPECT_EQ(rows[0], "メニュー");
  tmux_.wait_for_quiet();
  EXPECT_EQ(rows_with_escapes()[1], "[いちご]");
  tmux_.send_keys({"C-q"});  // reaches the program: no flow control on the terminal
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

// A key at "Hit Return Key >" erases it; the keyword's search then starts on that row with its
// empty line.
TEST_F(ScreensAcceptance, ReturnPromptIsErasedBeforeTheKeywordIsSearched) {
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary_, "-C", "-p", "plum"}));
  ASSERT_TRUE(tmux_.wait_for_text("Hit Return Key >"));
  tmux_.send_keys({"Space"});
  ASSERT_TRUE(tmux_.wait_for_text("李５"));
  // kot ends after the search, and tmux may then scroll the screen for its closing note, so the
  // rows are found by their text.
  std::vector<std::string> rows = screen_rows(tmux_.capture());
  size_t heading = 0;
  while (heading < rows.size() && rows[heading] != "ｐｌｕｍ") ++heading;
  ASSERT_GE(heading, 1u);
  ASSERT_LT(heading + 5, rows.size());
  EXPECT_EQ(rows[heading - 1], "");  // the erased prompt's row, then the search's empty line
  if (heading >= 2) {
    EXPECT_EQ(rows[heading - 2], "著作権");
  }
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(rows[heading + n], "李" + wide(n));
  EXPECT_EQ(tmux_.capture().find("Hit Return Key"), std::string::npos);
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

// Leaving the full-screen view from the loop leaves the cursor at the start of the status row,
// where the next prompt is written.
TEST_F(ScreensAcceptance, PromptAfterTheFullScreenViewStandsOnTheStatusRow) {
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary_, "-X"}));
  ASSERT_EQ(tmux_.wait_for_row(0, ">")[0], ">");
  tmux_.type("plum");
  tmux_.send_keys({"Enter"});
  ASSERT_TRUE(tmux_.wait_for_text("李５"));
  tmux_.wait_for_quiet();
  tmux_.send_keys({"q"});
  std::vector<std::string> rows = tmux_.wait_for_row(23, ">");
  EXPECT_EQ(rows[23], ">");
  EXPECT_EQ(rows[0], "ｐｌｕｍ");  // the view's rows stay on the screen
  int column = -1, row = -1;
  ASSERT_TRUE(tmux_.cursor(&column, &row));
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 23);
  tmux_.type("/quit");
  tmux_.send_keys({"Enter"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

// The full-screen view at its ends: k at the top does nothing, moving past the last text shows
// blank rows, the status row stays blank with the cursor in it, and q leaves with the cursor at
// the start of the status row.
TEST_F(ScreensAcceptance, FullScreenViewAtItsEnds) {
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary_, "-X", "plum"}));
  ASSERT_TRUE(tmux_.wait_for_text("李５"));
  std::vector<std::string> rows = screen_rows(tmux_.wait_for_quiet());
  EXPECT_EQ(rows[0], "ｐｌｕｍ");
  EXPECT_EQ(rows[5], "李５");
  for (int r = 6; r < 24; ++r) EXPECT_EQ(rows[r], "") << r;
  tmux_.send_keys({"k"});
  rows = screen_rows(tmux_.wait_for_quiet());
  EXPECT_EQ(rows[0], "ｐｌｕｍ");
  const struct {
    const char* key;
    std::string first_row;
  } steps[] = {
      {"j", "李１"},     {"j", "李２"}, {"Space", ""},  // top 23: past the text, blank rows
      {"e", ""},         {"b", "李１"},                 // 22, then back a page of 21
      {"b", "ｐｌｕｍ"},                                // not below 0
  };
  for (const auto& step : steps) {
    tmux_.send_keys({step.key});
    tmux_.wait_for_quiet();
    rows = screen_rows(tmux_.capture());
    EXPECT_EQ(rows[0], step.first_row) << "after " << step.key;
    EXPECT_EQ(rows[23], "") << "after " << step.key;
    int column = -1, row = -1;
    ASSERT_TRUE(tmux_.cursor(&column, &row));
    EXPECT_EQ(row, 23) << "after " << step.key;
    EXPECT_EQ(column, 0) << "after " << step.key;
  }
  tmux_.send_keys({"Escape"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

// A shorter screen setting (-l 10): the view uses rows 1 to 9 and the status row 10, and a page
// is 7 lines; the pause comes after 9 lines.
TEST_F(ScreensAcceptance, ShorterLineSettingShapesViewAndPause) {
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary_, "-l", "10", "-X", "pear"}));
  ASSERT_TRUE(tmux_.wait_for_text(pear_line(8)));
  tmux_.wait_for_quiet();
  tmux_.send_keys({"f"});
  std::vector<std::string> rows = tmux_.wait_for_row(0, pear_line(7));
  for (int r = 0; r < 9; ++r) EXPECT_EQ(rows[r], pear_line(7 + r)) << r;
  for (int r = 9; r < 24; ++r) EXPECT_EQ(rows[r], "") << r;
  int column = -1, row = -1;
  ASSERT_TRUE(tmux_.cursor(&column, &row));
  EXPECT_EQ(row, 9);
  tmux_.send_keys({"q"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);

  TmuxSession paused;
  ASSERT_TRUE(paused.start({"-u", "-f", dictionary_, "-l", "10", "-p", "pear"}));
  ASSERT_TRUE(paused.wait_for_text("--- more ---"));
  rows = screen_rows(paused.wait_for_quiet());
  // The count and the empty line before the entries, then 9 lines of entries: the heading and 8
  // lines, then the prompt.
  EXPECT_EQ(rows[0], "<<< 2項目 >>");
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(rows[2], "ｐｅａｒ");
  EXPECT_EQ(rows[10], pear_line(8));
  EXPECT_EQ(rows[11], "--- more ---");
  EXPECT_EQ(rows[12], "");
  paused.send_keys({"Escape"});
  EXPECT_EQ(paused.wait_for_exit(), 0);
}

// s and Ctrl-S copy the screen's 23 rows to the log; the screen does not change.
TEST_F(ScreensAcceptance, FullScreenViewCopiesTheScreenToTheLog) {
  std::string log = folder_.path() + "/kot.log";
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary_, "-L", log, "-X", "pear"}));
  ASSERT_TRUE(tmux_.wait_for_text(pear_line(22)));
  std::string before = tmux_.wait_for_quiet();
  tmux_.send_keys({"j", "s"});
  tmux_.wait_for_quiet();
  tmux_.send_keys({"j", "C-s"});  // Ctrl-S copies too: no flow control on the terminal
  tmux_.wait_for_quiet();
  tmux_.send_keys({"q"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
  std::string want;
  for (int n = 1; n <= 23; ++n) want += pear_line(n) + "\n";  // under -u the log is UTF-8 too
  for (int n = 2; n <= 24; ++n) want += pear_line(n) + "\n";
  std::string logged = testing_support::read_file(log);
  ASSERT_GE(logged.size(), want.size());
  EXPECT_EQ(logged.substr(logged.size() - want.size()), want);
  EXPECT_NE(before.find("ｐｅａｒ"), std::string::npos);
}

// ESC at "--- more ---" ends the list: the second entry is not shown, the prompt is erased and
// the loop's prompt takes its row.
TEST_F(ScreensAcceptance, EscapeAtThePauseEndsTheListOfEntries) {
  ASSERT_TRUE(tmux_.start({"-u", "-f", dictionary_, "-p"}));
  ASSERT_EQ(tmux_.wait_for_row(0, ">")[0], ">");
  tmux_.type("pear");
  tmux_.send_keys({"Enter"});
  ASSERT_TRUE(tmux_.wait_for_text("--- more ---"));
  std::vector<std::string> rows = screen_rows(tmux_.wait_for_quiet());
  EXPECT_EQ(rows[23], "--- more ---");
  tmux_.send_keys({"Escape"});
  rows = tmux_.wait_for_row(23, ">");
  EXPECT_EQ(rows[23], ">");
  EXPECT_EQ(tmux_.capture().find("second"), std::string::npos);
  int column = -1, row = -1;
  ASSERT_TRUE(tmux_.cursor(&column, &row));
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 23);
  tmux_.type("/quit");
  tmux_.send_keys({"Enter"});
  EXPECT_EQ(tmux_.wait_for_exit(), 0);
}

}  // namespace
