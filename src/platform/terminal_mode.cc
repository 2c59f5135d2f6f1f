#include "platform/terminal_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace {

enum class Mode { original, raw, cooked };

struct TerminalModeState {
  int fd = 0;
  termios original = {};
  Mode mode = Mode::original;
  bool exit_hook_registered = false;
  bool handlers_installed = false;
};

TerminalModeState state;

// Read by the signal handlers, so kept outside the record as plain flags.
volatile sig_atomic_t settings_saved = 0;
volatile sig_atomic_t continued_after_stop = 0;
volatile sig_atomic_t line_read_waiting = 0;
volatile sig_atomic_t work_interruptible = 0;
volatile sig_atomic_t interrupted = 0;

// Signals that end the program: the terminal is restored before the default action runs.
// (SIGTERM and SIGHUP end the run at a safe point instead: signals.h.)
const int kEndingSignals[] = {SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void restore_at_exit() { restore_terminal(); }

void on_ending_signal(int signal_number) {
  restore_terminal();
  // The handler was installed with SA_RESETHAND: the default action runs once this returns.
  raise(signal_number);
}

void on_interrupt(int signal_number) {
  if (line_read_waiting || work_interruptible) {
    interrupted = 1;
    return;
  }
  restore_terminal();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void on_continue(int) { continued_after_stop = 1; }

void save_settings() {
  if (settings_saved) return;
  if (tcgetattr(state.fd, &state.original) != 0) return;
  settings_saved = 1;
  state.mode = Mode::original;
  if (!state.exit_hook_registered) {
    atexit(restore_at_exit);
    state.exit_hook_registered = true;
  }
}

void apply(const termios& settings, Mode mode) {
  if (tcsetattr(state.fd, TCSANOW, &settings) == 0) state.mode = mode;
}

}  // namespace

int terminal_fd() { return state.fd; }

void set_terminal_fd(int fd) {
  restore_terminal();
  settings_saved = 0;
  state.mode = Mode::original;
  state.fd = fd < 0 ? 0 : fd;
}

bool keyboard_is_terminal() { return isatty(state.fd) == 1; }

void enter_raw_mode() {
  if (!keyboard_is_terminal()) return;
  save_settings();
  if (!settings_saved) return;
  if (state.mode == Mode::raw && !continued_after_stop) return;
  continued_after_stop = 0;
  termios raw = state.original;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  raw.c_oflag |= OPOST | ONLCR;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  apply(raw, Mode::raw);
}

void enter_cooked_mode() {
  if (!keyboard_is_terminal()) return;
  save_settings();
  if (!settings_saved) return;
  const tcflag_t line_flags = ICANON | ECHO | ECHOE | ISIG | IEXTEN;
  bool original_is_cooked =
      (state.original.c_lflag & line_flags) == line_flags && (state.original.c_iflag & ICRNL);
  if (state.mode == Mode::cooked && !continued_after_stop) return;
  if (state.mode == Mode::original && original_is_cooked && !continued_after_stop) return;
  continued_after_stop = 0;
  termios cooked = state.original;
  cooked.c_lflag |= line_flags;
  cooked.c_iflag |= ICRNL;
  cooked.c_oflag |= OPOST | ONLCR;
  apply(cooked, Mode::cooked);
}

bool raw_mode_active() { return state.mode == Mode::raw; }

void restore_terminal() {
  if (!settings_saved) return;
  if (state.mode == Mode::original) return;
  tcsetattr(state.fd, TCSANOW, &state.original);
  state.mode = Mode::original;
}

void install_terminal_handlers() {
  if (state.handlers_installed || isatty(0) != 1) return;
  state.handlers_installed = true;
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_ending_signal;
  action.sa_flags = SA_RESETHAND;
  for (int signal_number : kEndingSignals) sigaction(signal_number, &action, nullptr);
  // Not restarted: a plain line read returns with EINTR and sees the flag.
  action.sa_flags = 0;
  action.sa_handler = on_interrupt;
  sigaction(SIGINT, &action, nullptr);
  // A stop by SIGSTOP, which cannot be caught, also leaves the terminal to be set again.
  action.sa_flags = SA_RESTART;
  action.sa_handler = on_continue;
  sigaction(SIGCONT, &action, nullptr);
}

void begin_interruptible_read() { line_read_waiting = 1; }
void end_interruptible_read() { line_read_waiting = 0; }
bool interrupt_pending() { return interrupted != 0; }

void begin_interruptible_work() { work_interruptible = 1; }
void end_interruptible_work() { work_interruptible = 0; }

bool take_interrupt() {
  bool was = interrupted != 0;
  interrupted = 0;
  return was;
}

void reset_terminal_mode_state() {
  restore_terminal();
  settings_saved = 0;
  line_read_waiting = 0;
  work_interruptible = 0;
  interrupted = 0;
  continued_after_stop = 0;
  state.mode = Mode::original;
  state.fd = 0;
}
