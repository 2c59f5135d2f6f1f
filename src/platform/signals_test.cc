#include "platform/signals.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Whether signal_number has a handler of kot's (not the default action) in this process.
bool handled(int signal_number) {
  struct sigaction now = {};
  sigaction(signal_number, nullptr, &now);
  return now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN;
}

// In a child with standard input taken from input: installs the handlers and gives as its status
// the signals of signal_numbers that got one, one bit each.
int handled_in_child(int input, const std::vector<int>& signal_numbers) {
  pid_t child = fork();
  if (child == 0) {
    dup2(input, 0);
    install_signal_handlers();
    int bits = 0;
    for (size_t i = 0; i < signal_numbers.size(); ++i) {
      if (handled(signal_numbers[i])) bits |= 1 << i;
    }
    _exit(bits);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Piped input keeps the default actions of everything but the end requests: Ctrl-C, a stop and
// the quit and crash signals then do what they do for any program, as nothing of the terminal is
// changed. (The crash signals are left out of the look: the sanitizers handle some of them.)
TEST(SignalHandlers, OnlyTheEndRequestsWithoutATerminal) {
  const std::vector<int> signal_numbers = {SIGTERM, SIGHUP, SIGINT, SIGTSTP, SIGWINCH, SIGCONT, SIGQUIT};
  int null = open("/dev/null", O_RDONLY);
  ASSERT_GE(null, 0);
  EXPECT_EQ(handled_in_child(null, signal_numbers), 0b11);
  close(null);
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(handled_in_child(slave, signal_numbers), 0b1111111);
  close(slave);
  close(master);
}

}  // namespace
