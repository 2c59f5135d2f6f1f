// The line editor in a real terminal: kot -h runs in a tmux session, keys are typed into it and
// the screen is read back; and on a bare pseudo-terminal whose input ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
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

int prompt_count(const std::string& screen) {
  int count = 0;
  for (const std::string& row : testing_support::screen_rows(screen)) count += !row.empty() && row[0] == '>';
  return count;
}

class LineEditorTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    dictionary_ = folder_.path() + "/dictionary.img";
    disc_builder::Dictionary dictionary;
    dictionary.add_indexed_area(0x00, disc_builder::Bytes(disc_builder::kSector, 0));
    ASSERT_EQ(dictionary.write(dictionary_), 0);
  }
  // Starts kot with options and the dictionary in session.
  void start(TmuxSession& session, std::vector<std::string> options) {
    options.push_back("-f");
    options.push_back(dictionary_);
    ASSERT_TRUE(session.start(options));
  }
  testing_support::TempDir folder_;
  std::string dictionary_;
};

TEST_F(LineEditorTerminalTest, EditsInPlaceAndRecallsLines) {
  TmuxSession session;
  start(session, {"-h"});
  ASSERT_TRUE(shows(session, ">", 1));
  session.type("abc");
  session.send_keys({"Left", "Left"});
  ASSERT_TRUE(shows(session, ">abc", 2));
  session.type("X");
  ASSERT_TRUE(shows(session, ">aXbc", 3));
  session.send_keys({"BSpace", "Right", "DC"});
  EXPECT_TRUE(shows(session, ">ab", 3));
  session.send_keys({"Enter"});
  ASSERT_TRUE(shows(session, ">", 1));
  session.type("xyz");
  session.send_keys({"Enter"});
  ASSERT_TRUE(shows(session, ">", 1));
  session.type("a");
  session.send_keys({"Up"});
  EXPECT_TRUE(shows(session, ">ab", 3));
  session.send_keys({"Down"});  // xyz does not begin with a: the search runs off the newest line
  EXPECT_TRUE(shows(session, ">ab", 3));
  session.send_keys({"C-x", "Up"});
  EXPECT_TRUE(shows(session, ">xyz", 4));
  session.send_keys({"Up"});
  EXPECT_TRUE(shows(session, ">ab", 3));
  session.send_keys({"Down"});
  EXPECT_TRUE(shows(session, ">xyz", 4));
  session.send_keys({"Down"});
  EXPECT_TRUE(shows(session, ">", 1));
  session.type("/quit");
  session.send_keys({"Enter"});
  EXPECT_EQ(session.wait_for_exit(), 0);
}

TEST_F(LineEditorTerminalTest, JapaneseCharactersMoveAndDeleteWhole) {
  TmuxSession session;
  start(session, {"-h", "-u"});
  ASSERT_TRUE(shows(session, ">", 1));
  session.type("あいう");
  ASSERT_TRUE(shows(session, ">あいう", 7));
  session.send_keys({"Left"});
  EXPECT_TRUE(shows(session, ">あいう", 5));
  session.send_keys({"BSpace"});
  EXPECT_TRUE(shows(session, ">あう", 3));
  session.send_keys({"Delete"});
  EXPECT_TRUE(shows(session, ">あ", 3));
  session.type("x");
  session.send_keys({"Enter"});
  ASSERT_TRUE(shows(session, ">", 1));
  session.send_keys({"C-r"});  // refill from the cursor: the whole line, cursor left at the start
  EXPECT_TRUE(shows(session, ">あx", 1));
}

TEST_F(LineEditorTerminalTest, CharactersShiftJisLacksTakeTheirColumnsOnTheScreen) {
  // ō has no Shift-JIS code: the editor carries it in two bytes, the terminal shows one column.
  TmuxSession session;
  start(session, {"-h", "-u"});
  ASSERT_TRUE(shows(session, ">", 1));
  session.type("aōb");
  ASSERT_TRUE(shows(session, ">aōb", 4));
  session.send_keys({"Left", "Left"});
  EXPECT_TRUE(shows(session, ">aōb", 2));
  session.type("X");
  EXPECT_TRUE(shows(session, ">aXōb", 3));
  session.send_keys({"Right", "BSpace"});
  EXPECT_TRUE(shows(session, ">aXb", 3));
  session.type("ō");
  session.send_keys({"Left", "Delete"});
  EXPECT_TRUE(shows(session, ">aXb", 3));
  session.type("ōō");
  session.send_keys({"Home"});
  EXPECT_TRUE(shows(session, ">aXōōb", 1));
  session.send_keys({"End", "C-x"});
  EXPECT_TRUE(shows(session, ">", 1));
}

TEST_F(LineEditorTerminalTest, EscapePairsHomeEndAndALineFeed) {
  TmuxSession session;
  start(session, {"-h"});
  ASSERT_TRUE(shows(session, ">", 1));
  session.type("hello");
  session.send_keys({"C-x"});
  ASSERT_TRUE(shows(session, ">", 1));
  session.send_keys({"Escape"});
  session.send_keys({"U"});  // ESC U: take the text back
  EXPECT_TRUE(shows(session, ">hello", 6));
  session.send_keys({"Home"});  // to the start of the text
  EXPECT_TRUE(shows(session, ">hello", 1));
  session.send_keys({"C-j"});  // a line feed is no Enter, and types nothing
  session.send_keys({"F5"});   // nor does an extended key without an action
  session.type("w");
  EXPECT_TRUE(shows(session, ">whello", 2));
  EXPECT_EQ(prompt_count(session.capture()), 1);
  session.send_keys({"End"});
  EXPECT_TRUE(shows(session, ">whello", 7));
  session.send_keys_at_once({"Left", "Escape", "V"});  // ESC V: delete at the cursor
  EXPECT_TRUE(shows(session, ">whell", 6));
}

// The control keys that stand for the cursor keys and the history keys reach the editor as such.
TEST_F(LineEditorTerminalTest, ControlKeysActAsTheirKeys) {
  TmuxSession session;
  start(session, {"-h"});
  ASSERT_TRUE(shows(session, ">", 1));
  for (const char* line : {"one", "two"}) {
    session.type(line);
    session.send_keys({"Enter"});
  }
  ASSERT_TRUE(shows(session, ">", 1));
  const struct {
    const char* key;
    const char* row;
    int column;
  } steps[] = {
      {"C-^", ">two", 4},                       // up
      {"C-^", ">one", 4}, {"C-_", ">two", 4},   // down
      {"C-]", ">two", 3},                       // left
      {"C-]", ">two", 2}, {"C-\\", ">two", 3},  // right
      {"C-k", ">", 1},                          // the other buffer, empty
      {"C-k", ">two", 4}, {"C-x", ">", 1},
      {"C-v", ">one", 1},  // previous history line, filled in from the cursor
      {"C-w", ">two", 1},  // next one
  };
  for (const auto& step : steps) {
    session.send_keys({step.key});
    EXPECT_TRUE(shows(session, step.row, step.column)) << "after " << step.key;
  }
}

TEST_F(LineEditorTerminalTest, BackTabTypesNothing) {
  TmuxSession session;
  start(session, {"-h"});
  ASSERT_TRUE(shows(session, ">", 1));
  session.type("ab");
  session.send_keys({"BTab"});
  session.type("c");
  EXPECT_TRUE(shows(session, ">abc", 4));
}

// The line stops one byte below the limit of min(cols - 2, 126) - 1, and a narrow screen still
// leaves room to type a command.
TEST_F(LineEditorTerminalTest, TypingStopsAtTheLimitOfTheScreenWidth) {
  const struct {
    std::vector<std::string> options;
    int typed;
    int kept;
  } cases[] = {
      {{"-h"}, 80, 76},
      {{"-h", "-c", "40"}, 45, 36},
      {{"-h", "-c", "4"}, 20, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.back());
    TmuxSession session;
    start(session, c.options);
    ASSERT_TRUE(shows(session, ">", 1));
    session.type(std::string(static_cast<size_t>(c.typed), 'x'));
    EXPECT_TRUE(shows(session, ">" + std::string(static_cast<size_t>(c.kept), 'x'), c.kept + 1));
    session.send_keys({"Enter"});
    session.type("/quit");
    session.send_keys({"Enter"});
    EXPECT_EQ(session.wait_for_exit(), 0);
  }
}

// The terminal's input ends while the line editor waits (the other end of a pseudo-terminal closed
// without a hang-up signal, which tmux cannot do): kot must end instead of reading ESC for ever.
TEST(LineEditorHangUp, EndOfTerminalInputEndsTheProgram) {
  testing_support::TempDir dir;
  std::string image = dir.path() + "/dict.img";
  disc_builder::Dictionary dictionary;
  dictionary.add_indexed_area(0x00, disc_builder::Bytes(disc_builder::kSector, 0));
  ASSERT_EQ(dictionary.write(image), 0);

  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::string slave_name = ptsname(master);
  std::vector<std::string> env = testing_support::kot_environment();
  std::vector<char*> envp;
  for (std::string& setting : env) envp.push_back(setting.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = {KOT_BINARY, "-h", "-f", image};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);  // not the controlling terminal
    if (slave < 0) _exit(126);
    dup2(slave, 0);
    dup2(slave, 1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(master);
    execve(KOT_BINARY, argv.data(), envp.data());
    _exit(127);
  }
  // Wait for the prompt, then close our end.
  std::string shown;
  for (int tries = 0; tries < 100 && shown.find('>') == std::string::npos; ++tries) {
    pollfd ready = {master, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char buffer[256];
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    shown.append(buffer, static_cast<size_t>(n));
  }
  EXPECT_NE(shown.find('>'), std::string::npos) << "no prompt: " << shown;
  close(master);

  int status = 0;
  pid_t done = 0;
  timespec pause = {0, 100 * 1000 * 1000};
  for (int i = 0; i < 100 && done == 0; ++i) {
    nanosleep(&pause, nullptr);
    done = waitpid(child, &status, WNOHANG);
  }
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  ASSERT_EQ(done, child) << "kot kept running after its terminal's input ended";
  EXPECT_TRUE(WIFEXITED(status));
}

}  // namespace
