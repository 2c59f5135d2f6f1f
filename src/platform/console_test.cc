#include "platform/console.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/settings.h"
#include "driver/all_units.h"
#include "platform/signals.h"
#include "platform/sjis_utf8.h"
#include "platform/terminal_mode.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace {

using testing_support::sjis;

// A pseudo-terminal standing in for the keyboard: bytes written to the master side are what the
// user types.
class ConsoleTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_units();
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    set_terminal_fd(slave_);
  }
  void TearDown() override {
    reset_all_units();
    close(master_);
    close(slave_);
  }
  // The user types while the program waits for keys, that is in raw mode: typed into a cooked
  // terminal, Ctrl-C would be taken by the line discipline.
  void type(const std::string& bytes) {
    enter_raw_mode();
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  termios settings_now() {
    termios t;
    tcgetattr(slave_, &t);
    return t;
  }
  int master_ = -1;
  int slave_ = -1;
};

TEST_F(ConsoleTerminal, RawModeOnlyWhileKeysAreRead) {
  termios before = settings_now();
  type("j");
  EXPECT_EQ(read_key(), 'j');
  termios raw = settings_now();
  EXPECT_FALSE(raw.c_lflag & ECHO);
  EXPECT_FALSE(raw.c_lflag & ICANON);
  EXPECT_FALSE(raw.c_lflag & ISIG);
  EXPECT_FALSE(raw.c_iflag & IXON);
  EXPECT_FALSE(raw.c_iflag & ICRNL);
  EXPECT_TRUE(raw.c_oflag & OPOST);
  EXPECT_TRUE(raw.c_oflag & ONLCR);
  end_key_input();
  termios after = settings_now();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
}

TEST_F(ConsoleTerminal, DisplayKeysFromTypedBytes) {
  struct Case {
    const char* typed;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {0x1E, 0x1F, 0x1C, 0x1D}},
      {"\x1b", {0x1B}},  // a lone ESC, told apart by the silence after it
      {"\x1b[6~\x1b[5~\x1b[3~", {kExtendedKey + 0x51, kExtendedKey + 0x49, kExtendedKey + 0x53}},
      {"\x7f\r", {0x08, 0x0D}},
      {"\x13\x11\x1c", {0x13, 0x11, 0x1C}},  // flow control and signal keys are keys (Ctrl-Z stops)
      {"\x1bx", {0x1B, 'x'}},
      {"\x1b[99~q", {'q'}},  // a sequence of no key is dropped whole
  };
  for (const Case& c : cases) {
    type(c.typed);
    for (int key : c.keys) EXPECT_EQ(read_display_key(), key) << c.typed;
  }
}

TEST_F(ConsoleTerminal, ReadKeyGivesExtendedKeysAsZeroAndScanCode) {
  type(
      "\x1b[3~\x1bOP"
      "a");
  const int expected[] = {0, 0x53, 0, 0x3B, 'a'};
  for (int key : expected) EXPECT_EQ(read_key(), key);
}

TEST_F(ConsoleTerminal, TypedUtf8ArrivesAsShiftJisBytes) {
  set_console_utf8(true);
  type(
      "あ〜\xe3\x81"
      "a");
  const int expected[] = {0x82, 0xA0, 0x81, 0x60, 0x81, 0xAC, 'a'};
  for (int key : expected) EXPECT_EQ(read_key(), key);
}

TEST_F(ConsoleTerminal, WithoutUtf8TypedBytesAreKeptAsTheyAre) {
  type("\x82\xa0");
  EXPECT_EQ(read_key(), 0x82);
  EXPECT_EQ(read_key(), 0xA0);
}

TEST_F(ConsoleTerminal, CtrlCEndsTheProgramWithTheTerminalRestored) {
  termios before = settings_now();
  type("\x03");
  EXPECT_EXIT(read_key(), ::testing::ExitedWithCode(130), "");
  termios after = settings_now();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

TEST_F(ConsoleTerminal, ReadInputLineRunsInCookedModeWithEcho) {
  // fd 0 is not this terminal, so read_input_line does not switch it; the switch itself is what
  // the line read relies on.
  type("j");
  EXPECT_EQ(read_key(), 'j');
  enter_cooked_mode();
  termios cooked = settings_now();
  EXPECT_TRUE(cooked.c_lflag & ECHO);
  EXPECT_TRUE(cooked.c_lflag & ICANON);
  EXPECT_TRUE(cooked.c_lflag & ISIG);
  EXPECT_TRUE(cooked.c_iflag & ICRNL);
  type("k");
  EXPECT_EQ(read_key(), 'k');  // and raw again for the next key
  EXPECT_FALSE(settings_now().c_lflag & ECHO);
}

// The handlers run only when standard input is a terminal: the child puts the pseudo-terminal
// there first.
// A crash signal restores the terminal in its handler and ends as the signal does; an end request
// only sets a flag, and the run ends at the next safe point through exit with 128 + the signal.
TEST_F(ConsoleTerminal, EndingSignalRestoresTheTerminal) {
  termios before = settings_now();
  EXPECT_EXIT(
      {
        dup2(slave_, 0);
        set_terminal_fd(0);
        install_signal_handlers();
        enter_raw_mode();
        raise(SIGQUIT);
      },
      ::testing::KilledBySignal(SIGQUIT), "");
  EXPECT_EQ(settings_now().c_lflag, before.c_lflag);
  for (int signal_number : {SIGTERM, SIGHUP}) {
    EXPECT_EXIT(
        {
          dup2(slave_, 0);
          set_terminal_fd(0);
          install_signal_handlers();
          enter_raw_mode();
          raise(signal_number);
          if (!signal_pending()) _exit(1);
          act_on_signals();
          _exit(2);
        },
        ::testing::ExitedWithCode(128 + signal_number), "");
    EXPECT_EQ(settings_now().c_lflag, before.c_lflag);
  }
}

TEST_F(ConsoleTerminal, StopGivesTheTerminalBackAndContinueReturnsToRawMode) {
  termios before = settings_now();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A stop signal is discarded in an orphaned process group (as under a CI runner without job
    // control); a group of its own, whose parent is in this session, is never orphaned.
    setpgid(0, 0);
    dup2(slave_, 0);
    set_terminal_fd(0);
    install_signal_handlers();
    enter_raw_mode();
    raise(SIGTSTP);  // only sets the flag
    termios now;
    tcgetattr(0, &now);
    if (now.c_lflag & ECHO) _exit(3);
    act_on_signals();  // the safe point: the stop
    if (!take_screen_change()) _exit(4);
    enter_raw_mode();  // the next key read after the continue
    tcgetattr(0, &now);
    _exit((now.c_lflag & ECHO) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_EQ(settings_now().c_lflag, before.c_lflag);  // the shell gets its terminal back
  kill(child, SIGCONT);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Standard input from a file: bytes as they come.
class ConsolePipedInput : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_units(); }
  void TearDown() override {
    freopen("/dev/null", "r", stdin);
    reset_all_units();
  }
  void input(const std::string& bytes) {
    std::string path = folder_.path() + "/input";
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    ASSERT_TRUE(freopen(path.c_str(), "rb", stdin));
  }
  testing_support::TempDir folder_;
};

TEST_F(ConsolePipedInput, BytesAsTheyComeAndEndOfInputAsEscape) {
  input("ab\x1b[A\x03\x7f");
  const int expected[] = {'a', 'b', 0x1B, '[', 'A', 0x03, 0x7F, 0x1B, 0x1B};
  for (int key : expected) EXPECT_EQ(read_key(), key);
}

TEST_F(ConsolePipedInput, Utf8KeysAndLinesAreConverted) {
  set_console_utf8(true);
  input("あ");
  EXPECT_EQ(read_key(), 0x82);
  EXPECT_EQ(read_key(), 0xA0);
}

TEST_F(ConsolePipedInput, Utf8LinesKeepACharacterThatDoesNotFitForTheNextRead) {
  set_console_utf8(true);
  input("あい\n\xff～\nxyz");
  char buffer[4] = {};
  ASSERT_TRUE(read_input_line(buffer, 4));
  EXPECT_EQ(std::string(buffer), sjis("あ"));
  ASSERT_TRUE(read_input_line(buffer, 4));
  EXPECT_EQ(std::string(buffer), sjis("い\n"));
  char wide[16];
  ASSERT_TRUE(read_input_line(wide, sizeof wide));
  EXPECT_EQ(std::string(wide), std::string(kGetaSjis) + "\x81\x60\n");
  ASSERT_TRUE(read_input_line(wide, sizeof wide));
  EXPECT_EQ(std::string(wide), "xyz");
  EXPECT_EQ(read_input_line(wide, sizeof wide), nullptr);
}

void on_alarm(int) {}

// A signal that interrupts the wait for the rest of a typed character (the window resized, a
// child ended) is no end of input: the line reader goes on waiting, as it does between
// characters, and the character comes out whole.
TEST_F(ConsolePipedInput, Utf8LineGoesOnAcrossASignalInsideACharacter) {
  set_console_utf8(true);
  int saved_stdin = dup(0);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "\xE3\x81", 2), 2);  // あ without its last byte
  pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    usleep(400 * 1000);
    ssize_t n = write(fds[1], "\x82\n", 2);
    _exit(n == 2 ? 0 : 1);
  }
  close(fds[1]);
  dup2(fds[0], 0);
  close(fds[0]);
  clearerr(stdin);
  struct sigaction alarm_action = {}, old_action;
  alarm_action.sa_handler = on_alarm;  // no SA_RESTART: the read returns EINTR
  sigemptyset(&alarm_action.sa_mask);
  sigaction(SIGALRM, &alarm_action, &old_action);
  itimerval once = {{0, 0}, {0, 100 * 1000}};
  setitimer(ITIMER_REAL, &once, nullptr);

  char buffer[16] = {};
  char* line = read_input_line(buffer, sizeof buffer);

  sigaction(SIGALRM, &old_action, nullptr);
  waitpid(writer, nullptr, 0);
  dup2(saved_stdin, 0);
  close(saved_stdin);
  clearerr(stdin);
  ASSERT_TRUE(line);
  EXPECT_EQ(std::string(buffer), sjis("あ\n"));
}

TEST_F(ConsolePipedInput, PlainLinesWithoutUtf8) {
  input("\x82\xa0\nrest");
  char buffer[16];
  ASSERT_TRUE(read_input_line(buffer, sizeof buffer));
  EXPECT_EQ(std::string(buffer), "\x82\xa0\n");
}

// Catches what reaches descriptor 1.
class CapturedConsole {
 public:
  CapturedConsole() {
    fflush(stdout);
    saved_ = dup(1);
    if (pipe(pipe_) != 0) return;
    fcntl(pipe_[0], F_SETFL, O_NONBLOCK);
    dup2(pipe_[1], 1);
  }
  ~CapturedConsole() {
    fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
    close(pipe_[0]);
    close(pipe_[1]);
  }
  std::string take() {
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = read(pipe_[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    return out;
  }

 private:
  int saved_ = -1;
  int pipe_[2] = {-1, -1};
};

TEST(ConsoleOutput, PutConsoleByteHoldsALeadByteUntilItsTrailWithUtf8) {
  reset_all_units();
  set_console_utf8(true);
  {
    CapturedConsole console;
    put_console_byte('a');
    put_console_byte(0x82);
    EXPECT_EQ(console.take(), "a");
    put_console_byte(0xA0);
    put_console_byte(0x08);
    EXPECT_EQ(console.take(), "あ\x08");
  }
  set_console_utf8(false);
  {
    CapturedConsole console;
    put_console_byte(0x82);
    EXPECT_EQ(console.take(), "\x82");
  }
  reset_all_units();
}

TEST(ConsoleOutput, LogStreamConvertsWithUtf8AndKeepsBytesWithout) {
  reset_all_units();
  testing_support::TempDir folder;
  const std::string text = sjis("見当") + "\x1b[0K\n";
  for (bool utf8 : {true, false}) {
    set_console_utf8(utf8);
    std::string path = folder.path() + (utf8 ? "/utf8.log" : "/sjis.log");
    FILE* log = open_log_stream(path.c_str(), "w");
    ASSERT_TRUE(log);
    fwrite(text.data(), 1, 3, log);  // ends inside the second character
    fflush(log);
    fwrite(text.data() + 3, 1, text.size() - 3, log);
    fclose(log);
    EXPECT_EQ(testing_support::read_file(path), utf8 ? std::string("見当\x1b[0K\n") : text);
  }
  EXPECT_EQ(open_log_stream((folder.path() + "/missing/x.log").c_str(), "a"), nullptr);
  reset_all_units();
}

TEST(ConsoleOutput, Utf8ArgumentCopies) {
  struct Case {
    const char* utf8;
    std::string sjis;
  };
  const Case cases[] = {
      {"apple", "apple"},
      {"見当～", sjis("見当") + "\x81\x60"},
      {"\xff", kGetaSjis},
      {"", ""},
  };
  for (const Case& c : cases) {
    char* copy = utf8_to_sjis_copy(c.utf8);
    ASSERT_TRUE(copy);
    EXPECT_EQ(std::string(copy), c.sjis);
    free(copy);
  }
}

TEST(ConsoleKeySource, ExtendedKeysFromTheSourceComeWholeToDisplays) {
  reset_console_state();
  static const int script[] = {0, 0x51, 'j', 0, 0x49};
  static int at = 0;
  at = 0;
  set_key_source([]() { return at < 5 ? script[at++] : 0x1B; });
  EXPECT_EQ(read_display_key(), kExtendedKey + 0x51);
  EXPECT_EQ(read_display_key(), 'j');
  EXPECT_EQ(read_key(), 0);
  EXPECT_EQ(read_display_key(), kExtendedKey + 0x49);  // the scan code owed is not a letter
  EXPECT_EQ(read_key(), 0x1B);
  reset_console_state();
}

}  // namespace
