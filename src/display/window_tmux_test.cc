// The displays in windows of other sizes than 80 x 24, a window resized under them, Ctrl-Z and
// fg in each of them, and the log of a kot ended by a signal, in a real terminal (tmux, -u).
#include <gtest/gtest.h>

#include <signal.h>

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

constexpr int kLongLines = 60;

std::string numbered_line(int n) { return "行" + testing_support::full_width_number(n); }

std::string kana_run(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += "あ";
  return out;
}

// The columns a row of the screen takes: the test texts are ASCII and characters of two columns.
int columns(const std::string& row) {
  int n = 0;
  for (unsigned char c : row) {
    if (c < 0x80)
      n += 1;
    else if (c >= 0xE0)
      n += 2;
  }
  return n;
}

// "long": a heading, a line of 100 kana (wider than any window here) and 60 numbered lines; a
// menu of three candidates.
std::string write_dictionary(const std::string& folder) {
  disc_builder::Dictionary dictionary;
  BodyArea body(dictionary.next_sector());
  TextWriter text;
  text.heading("long").text(kana_run(100)).line_end();
  for (int n = 1; n <= kLongLines; ++n) text.text(numbered_line(n)).line_end();
  TextPosition long_text = body.add(text.end());
  std::vector<TextPosition> items;
  for (const char* name : {"苺", "蜜柑", "林檎"})
    items.push_back(body.add(TextWriter().text(name).line_end().end()));
  dictionary.add_indexed_area(0x00, body.data());
  TextWriter menu;
  menu.text("メニュー").line_end();
  menu.candidate("いちご", items[0]).line_end();
  menu.candidate("みかん", items[1]).line_end();
  menu.candidate("りんご", items[2]).line_end().end();
  dictionary.add_indexed_area(0x01, menu.data());
  disc_builder::add_index_tree(dictionary, {IndexRecord{"long", long_text, long_text}},
                               IndexTreeOptions{.id = 0x40});
  std::string path = folder + "/dictionary.img";
  EXPECT_EQ(disc_builder::write_file(path, dictionary.bytes()), 0);
  return path;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    dictionary_ = write_dictionary(folder_.path());
  }

  std::vector<std::string> args(std::vector<std::string> options) {
    options.insert(options.begin(), {"-u", "-f", dictionary_});
    return options;
  }

  // Waits until the screen has settled and returns its rows.
  std::vector<std::string> settled_rows(TmuxSession& session, int height) {
    return screen_rows(session.wait_for_quiet(), height);
  }

  testing_support::TempDir folder_;
  std::string dictionary_;
};

// The full-screen view fills every row above the status row, which is left blank with the cursor
// on it, and the width up to the widest line kot builds (156 columns).
void expect_view_fills(const std::vector<std::string>& rows, int width, int height, TmuxSession& session) {
  int widest = (width - 1 < 156 ? width - 1 : 156) / 2 * 2;
  EXPECT_EQ(columns(rows[1]), widest) << width << "x" << height;
  EXPECT_NE(rows[static_cast<size_t>(height - 2)], "") << width << "x" << height;
  EXPECT_EQ(rows[static_cast<size_t>(height - 1)], "") << width << "x" << height;
  int column = -1;
  int row = -1;
  ASSERT_TRUE(session.cursor(&column, &row));
  EXPECT_EQ(row, height - 1);
  EXPECT_EQ(column, 0);
}

TEST_F(WindowTest, EveryScreenUsesTheWholeWindow) {
  for (auto [width, height] : {std::pair{60, 20}, {100, 30}, {160, 50}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    TmuxSession view;
    ASSERT_TRUE(view.start(args({"-X", "long"}), {}, width, height));
    ASSERT_TRUE(view.wait_for_text(numbered_line(1)));
    expect_view_fills(settled_rows(view, height), width, height, view);
    view.send_keys({"q"});
    EXPECT_EQ(view.wait_for_exit(), 0);

    TmuxSession pause;
    ASSERT_TRUE(pause.start(args({"-p", "long"}), {}, width, height));
    ASSERT_TRUE(pause.wait_for_text("--- more ---"));
    std::vector<std::string> rows = settled_rows(pause, height);
    EXPECT_EQ(rows[static_cast<size_t>(height - 1)], "--- more ---");
    // After the heading and the rows of the kana line, line - 1 lines in all above the prompt.
    int per_row = (width - 1 < 156 ? width - 1 : 156) / 2;
    int kana_rows = (100 + per_row - 1) / per_row;
    EXPECT_EQ(rows[static_cast<size_t>(height - 2)], numbered_line(height - 2 - kana_rows));

    TmuxSession editor;
    ASSERT_TRUE(editor.start(args({"-h"}), {}, width, height));
    ASSERT_TRUE(editor.wait_for_text(">"));
    editor.type(std::string(200, 'x'));
    int typed = (width - 2 < 126 ? width - 2 : 126) - 2;  // typing stops below the line limit
    EXPECT_EQ(editor.wait_for_row(0, ">" + std::string(static_cast<size_t>(typed), 'x'))[0],
              ">" + std::string(static_cast<size_t>(typed), 'x'));

    TmuxSession menu;
    ASSERT_TRUE(menu.start(args({"-m"}), {}, width, height));
    ASSERT_TRUE(menu.wait_for_text("りんご"));
    settled_rows(menu, height);
    int column = -1;
    int row = -1;
    ASSERT_TRUE(menu.cursor(&column, &row));
    EXPECT_EQ(row, height - 1);  // the status row is the window's last
  }
}

TEST_F(WindowTest, ResizedViewAndMenuAreDrawnAtTheNewSize) {
  TmuxSession view;
  ASSERT_TRUE(view.start(args({"-X", "long"})));
  ASSERT_TRUE(view.wait_for_text(numbered_line(19)));  // under the heading and 3 rows of kana
  view.resize(60, 20);
  ASSERT_TRUE(view.wait_for_row(19, "").size() >= 20);
  // tmux cuts the old screen at the new edge at once; kot's own drawing may come later under load.
  view.wait_until([&] { return columns(screen_rows(view.capture(), 20)[1]) == 58; });
  std::vector<std::string> rows = settled_rows(view, 20);
  // The lines built for 80 columns keep their wrapping and are cut at the window's edge.
  EXPECT_EQ(columns(rows[1]), 58);
  EXPECT_EQ(rows[18], numbered_line(15));
  view.resize(100, 30);
  view.wait_for_row(28, numbered_line(25));
  rows = settled_rows(view, 30);
  EXPECT_EQ(rows[28], numbered_line(25));
  EXPECT_EQ(rows[29], "");
  view.send_keys({"j"});  // and it goes on at the new size
  ASSERT_TRUE(view.wait_for_text(numbered_line(26)));
  view.send_keys({"q"});
  EXPECT_EQ(view.wait_for_exit(), 0);

  TmuxSession menu;
  ASSERT_TRUE(menu.start(args({"-m"})));
  ASSERT_TRUE(menu.wait_for_text("りんご"));
  menu.resize(60, 20);
  int column = -1;
  int row = -1;
  menu.wait_until([&] { return menu.cursor(&column, &row) && row == 19; });
  menu.wait_for_quiet();
  ASSERT_TRUE(menu.cursor(&column, &row));
  EXPECT_EQ(row, 19);
  EXPECT_EQ(screen_rows(menu.capture(), 20)[0], "メニュー");
}

// Ctrl-Z stops kot in each display and in the line editor; after fg the screen is drawn again
// and the keys work as before.
TEST_F(WindowTest, CtrlZAndFgInEveryDisplay) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string shown;   // on the screen before the stop and again after fg
    std::string key;     // then works
    std::string after;   // empty: kot ends with status 0
    std::string prompt;  // written again after fg on the cursor's row ("": not looked at)
  } cases[] = {
      {"view", {"-X", "long"}, numbered_line(5), "j", numbered_line(20), ""},
      {"pause", {"-p", "long"}, "--- more ---", "Space", numbered_line(30), "--- more ---"},
      {"menu", {"-m"}, "りんご", "q", "", ""},
      {"editor", {"-h"}, ">abc", "d", ">abcd", ">abc"},
      {"plain line", {"-X"}, ">", "", numbered_line(5), ">"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TmuxSession session;
    ASSERT_TRUE(session.start_in_shell(args(c.options)));
    if (c.options[0] == "-h") {
      ASSERT_TRUE(session.wait_for_text(">"));
      session.type("abc");
    }
    ASSERT_TRUE(session.wait_for_text(c.shown));
    session.wait_for_quiet();
    session.send_keys({"C-z"});
    ASSERT_TRUE(session.wait_for_text("Stopped"));
    session.resume();
    ASSERT_TRUE(session.wait_for_text(c.shown));
    std::vector<std::string> rows = screen_rows(session.wait_for_quiet(), 24);
    if (!c.prompt.empty()) {
      int column = -1;
      int row = -1;
      ASSERT_TRUE(session.cursor(&column, &row));
      EXPECT_EQ(rows[static_cast<size_t>(row)], c.prompt) << session.capture();
    }
    if (c.key.empty()) {  // a line read in cooked mode: the line is typed after fg
      session.type("long");
      session.send_keys({"Enter"});
    } else {
      session.send_keys({c.key});
    }
    if (c.after.empty())
      EXPECT_EQ(session.wait_for_exit(), 0);
    else
      EXPECT_TRUE(session.wait_for_text(c.after)) << session.capture();
  }
}

// A kot ended by SIGTERM or SIGHUP (a closed terminal) ends as /quit does, with 128 + the signal,
// and its log holds every line shown.
TEST_F(WindowTest, LogSurvivesTheEndingSignals) {
  // In the line editor and in a plain line read.
  for (auto [signal_number, editor] : {std::pair{SIGTERM, true}, {SIGHUP, true}, {SIGTERM, false}}) {
    SCOPED_TRACE(std::to_string(signal_number) + (editor ? " editor" : " plain"));
    std::string log = folder_.path() + "/log" + std::to_string(signal_number) + (editor ? "e" : "p") + ".txt";
    TmuxSession session;
    ASSERT_TRUE(session.start(args({editor ? "-h" : "-n", "-L", log})));
    ASSERT_TRUE(session.wait_for_text(">"));
    for (int i = 0; i < 2; ++i) {
      session.type("long");
      session.send_keys({"Enter"});
    }
    ASSERT_TRUE(session.wait_for_text(numbered_line(kLongLines)));
    session.wait_for_quiet();
    ASSERT_TRUE(session.signal_kot(signal_number));
    EXPECT_EQ(session.wait_for_exit(), 128 + signal_number);
    std::string logged = testing_support::read_file(log);
    std::string last = numbered_line(kLongLines) + "\n";
    size_t first = logged.find(last);
    ASSERT_NE(first, std::string::npos) << logged;
    EXPECT_NE(logged.find(last, first + 1), std::string::npos) << "the second search is in the log too";
  }
}

// Ended by Ctrl-C or SIGTERM while a pause prompt or a typed line waits, kot leaves the shell's
// prompt on a clean row: the prompt erased, the typed line kept on its own row.
TEST_F(WindowTest, AnEndAtAPromptLeavesACleanRow) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> keys;  // typed before the wait
    std::string shown;              // waiting on the cursor's row
    std::string kept;               // the row above the shell's prompt afterwards ("": none)
  } cases[] = {
      {"pause", {"-p", "long"}, {}, "--- more ---", ""},
      {"menu item", {"-p", "-m"}, {"Enter"}, "Hit Return Key >", ""},
      {"editor", {"-h"}, {"a", "b", "c"}, ">abc", ">abc"},
  };
  for (const Case& c : cases) {
    for (bool by_signal : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (by_signal ? " SIGTERM" : " Ctrl-C"));
      TmuxSession session;
      ASSERT_TRUE(session.start_in_shell(args(c.options)));
      if (!c.keys.empty()) {
        session.wait_for_quiet();
        session.send_keys(c.keys);
      }
      ASSERT_TRUE(session.wait_for_text(c.shown));
      session.wait_for_quiet();
      if (by_signal) {
        ASSERT_TRUE(session.signal_kot(SIGTERM));
      } else {
        session.send_keys({"C-c"});
      }
      EXPECT_EQ(session.wait_for_exit(), by_signal ? 128 + SIGTERM : 130);
      std::vector<std::string> rows = screen_rows(session.wait_for_quiet(), 24);
      int column = -1;
      int row = -1;
      ASSERT_TRUE(session.cursor(&column, &row));
      ASSERT_GT(row, 0);
      EXPECT_EQ(rows[static_cast<size_t>(row)], "$") << session.capture();
      if (!c.kept.empty()) {
        EXPECT_EQ(rows[static_cast<size_t>(row - 1)], c.kept) << session.capture();
      }
    }
  }
}

}  // namespace
