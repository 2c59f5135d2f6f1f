// The line editor in a real terminal: kot -h runs in a tmux session, keys are typed into it and
// the screen is read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "disc_builder/disc_builder.h"
#include "run_kot.h"

namespace {

std::string run_command(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
  pclose(pipe);
  return output;
}

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char ch : text) {
    if (ch == '\'') {
      out += "'\\''";
    } else {
      out += ch;
    }
  }
  return out + "'";
}

// One tmux server of its own per session, so that parallel tests never meet.
class TmuxSession {
 public:
  explicit TmuxSession(const std::string& command) {
    static int serial = 0;
    socket_ = "kot-lineedit-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    tmux("-f /dev/null new-session -d -x 80 -y 24 " + quoted("env LANG=C.UTF-8 " + command));
  }
  ~TmuxSession() { tmux("kill-server 2>/dev/null"); }

  void keys(const std::string& names) { tmux("send-keys " + names); }
  void text(const std::string& literal) { tmux("send-keys -l " + quoted(literal)); }

  std::vector<std::string> rows() {
    std::vector<std::string> lines;
    std::string screen = tmux("capture-pane -p");
    size_t from = 0;
    while (from < screen.size()) {
      size_t feed = screen.find('\n', from);
      if (feed == std::string::npos) feed = screen.size();
      lines.push_back(screen.substr(from, feed - from));
      from = feed + 1;
    }
    return lines;
  }

  // The last row that begins with the prompt, and the cursor column.
  std::string prompt_row() {
    std::string found;
    for (const std::string& row : rows()) {
      if (!row.empty() && row[0] == '>') found = row;
    }
    return found;
  }
  int cursor_column() { return atoi(tmux("display-message -p '#{cursor_x}'").c_str()); }
  int prompt_count() {
    int count = 0;
    for (const std::string& row : rows()) count += !row.empty() && row[0] == '>';
    return count;
  }
  bool alive() { return tmux("has-session 2>/dev/null && echo yes") == "yes\n"; }

  // Waits (bounded) until the prompt row reads row and the cursor stands at column.
  bool shows(const std::string& row, int column) {
    for (int i = 0; i < 200; ++i) {
      if (prompt_row() == row && cursor_column() == column) return true;
      usleep(25000);
    }
    return false;
  }

 private:
  std::string tmux(const std::string& arguments) {
    return run_command("tmux -u -L " + socket_ + " " + arguments);
  }
  std::string socket_;
};

class LineEditorTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (run_command("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    dictionary_ = testing_support::make_temp_dir() + "/dictionary.img";
    disc_builder::Dictionary dictionary;
    dictionary.add_indexed_area(0x00, disc_builder::Bytes(disc_builder::kSector, 0));
    ASSERT_EQ(dictionary.write(dictionary_), 0);
  }
  std::string kot(const std::string& options) {
    return std::string(KOT_BINARY) + " " + options + " -f " + dictionary_;
  }
  std::string dictionary_;
};

TEST_F(LineEditorTerminalTest, EditsInPlaceAndRecallsLines) {
  TmuxSession session(kot("-h"));
  ASSERT_TRUE(session.shows(">", 1));
  session.text("abc");
  session.keys("Left Left");
  ASSERT_TRUE(session.shows(">abc", 2));
  session.text("X");
  ASSERT_TRUE(session.shows(">aXbc", 3));
  session.keys("BSpace Right DC");
  EXPECT_TRUE(session.shows(">ab", 3));
  session.keys("Enter");
  ASSERT_TRUE(session.shows(">", 1));
  session.text("xyz");
  session.keys("Enter");
  ASSERT_TRUE(session.shows(">", 1));
  session.text("a");
  session.keys("Up");
  EXPECT_TRUE(session.shows(">ab", 3));
  session.keys("Down");  // xyz does not begin with a: the search runs off the newest line
  EXPECT_TRUE(session.shows(">ab", 3));
  session.keys("C-x Up");
  EXPECT_TRUE(session.shows(">xyz", 4));
  session.keys("Up");
  EXPECT_TRUE(session.shows(">ab", 3));
  session.keys("Down");
  EXPECT_TRUE(session.shows(">xyz", 4));
  session.keys("Down");
  EXPECT_TRUE(session.shows(">", 1));
  session.text("/quit");
  session.keys("Enter");
  for (int i = 0; i < 200 && session.alive(); ++i) usleep(25000);
  EXPECT_FALSE(session.alive());
}

TEST_F(LineEditorTerminalTest, JapaneseCharactersMoveAndDeleteWhole) {
  TmuxSession session(kot("-h -u"));
  ASSERT_TRUE(session.shows(">", 1));
  session.text("あいう");
  ASSERT_TRUE(session.shows(">あいう", 7));
  session.keys("Left");
  EXPECT_TRUE(session.shows(">あいう", 5));
  session.keys("BSpace");
  EXPECT_TRUE(session.shows(">あう", 3));
  session.keys("Delete");
  EXPECT_TRUE(session.shows(">あ", 3));
  session.text("x");
  session.keys("Enter");
  ASSERT_TRUE(session.shows(">", 1));
  session.keys("C-r");  // refill from the cursor: the whole line, cursor left at the start
  EXPECT_TRUE(session.shows(">あx", 1));
}

TEST_F(LineEditorTerminalTest, EscapeThenLetterAndLineFeedStayInTheLine) {
  TmuxSession session(kot("-h"));
  ASSERT_TRUE(session.shows(">", 1));
  session.text("hello");
  session.keys("C-x");
  ASSERT_TRUE(session.shows(">", 1));
  session.keys("Escape");
  session.keys("U");  // ESC U: take the text back
  EXPECT_TRUE(session.shows(">hello", 6));
  session.keys("Home");  // an extended key without an action: a space
  session.keys("C-j");   // a line feed is no Enter
  session.text("w");
  EXPECT_TRUE(session.shows(">hello  w", 9));
  EXPECT_EQ(session.prompt_count(), 1);
  session.keys("Left Left Escape V");  // ESC V, typed at once: delete at the cursor
  EXPECT_TRUE(session.shows(">hello w", 7));
}

}  // namespace
