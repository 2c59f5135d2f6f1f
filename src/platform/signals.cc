#include "platform/signals.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/terminal_mode.h"

namespace {

// Set by the handlers, read at the safe points.
volatile sig_atomic_t ending_signal = 0;
volatile sig_atomic_t stop_requested = 0;
volatile sig_atomic_t screen_changed = 0;
volatile sig_atomic_t window_changed = 0;
volatile sig_atomic_t line_read_waiting = 0;
volatile sig_atomic_t work_interruptible = 0;
volatile sig_atomic_t interrupted = 0;
bool stop_ended = false;

bool handlers_installed = false;
const char* text_at_end = nullptr;

void on_end_request(int signal_number) { ending_signal = signal_number; }

void on_stop_request(int) { stop_requested = 1; }

void on_window_change(int) {
  screen_changed = 1;
  window_changed = 1;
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

void on_ending_signal(int signal_number) {
  restore_terminal();
  // The handler was installed with SA_RESETHAND: the default action runs once this returns.
  raise(signal_number);
}

void on_continue(int) { note_continue_after_stop(); }

// A signal kot handles: its handler and flags, whether it is installed only when the standard
// input is a terminal, and whether it waits for a safe point (blocked between the look at the
// flags and the wait for input).
struct HandledSignal {
  int number;
  void (*handler)(int);
  unsigned flags;  // of sigaction; unsigned, as SA_RESETHAND is the top bit
  bool terminal_only;
  bool at_safe_point;
};

const HandledSignal kHandledSignals[] = {
    // An end request: the run ends at the next safe point through exit with 128 + the signal. It
    // breaks any blocking call, a read of piped input too; output cut short by it no longer
    // matters.
    {SIGTERM, on_end_request, 0, false, true},
    {SIGHUP, on_end_request, 0, false, true},
    // A file grown past the size limit is a failed write, which kot reports, not a silent end.
    {SIGXFSZ, SIG_IGN, 0, false, false},
    // A stop, and a change of the window's size: acted on at the next safe point. They must not
    // break a write of the output (the stream would lose what it held); the waits for a key or a
    // line are in ppoll, which they break anyway.
    {SIGTSTP, on_stop_request, SA_RESTART, true, true},
    {SIGWINCH, on_window_change, SA_RESTART, true, true},
    // Ctrl-C: during a plain line read or a piece of work the user may stop only a flag (not
    // restarted: the read returns with EINTR and sees it); elsewhere the terminal is restored
    // and the run ends as the signal does.
    {SIGINT, on_interrupt, 0, true, false},
    // Quit and crash signals: the terminal is restored before the default action runs.
    {SIGQUIT, on_ending_signal, SA_RESETHAND, true, false},
    {SIGSEGV, on_ending_signal, SA_RESETHAND, true, false},
    {SIGBUS, on_ending_signal, SA_RESETHAND, true, false},
    {SIGFPE, on_ending_signal, SA_RESETHAND, true, false},
    {SIGILL, on_ending_signal, SA_RESETHAND, true, false},
    {SIGABRT, on_ending_signal, SA_RESETHAND, true, false},
    // Going on after a stop (by SIGSTOP too, which cannot be caught): the terminal's mode is set
    // again at the next read.
    {SIGCONT, on_continue, SA_RESTART, true, false},
};

}  // namespace

void install_signal_handlers() {
  if (handlers_installed) return;
  handlers_installed = true;
  bool terminal = isatty(0) == 1;
  for (const HandledSignal& handled : kHandledSignals) {
    if (handled.terminal_only && !terminal) continue;
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handled.handler;
    action.sa_flags = static_cast<int>(handled.flags);
    sigaction(handled.number, &action, nullptr);
  }
}

void block_handled_signals(sigset_t* mask) {
  sigset_t handled;
  sigemptyset(&handled);
  for (const HandledSignal& handled_signal : kHandledSignals) {
    if (handled_signal.at_safe_point) sigaddset(&handled, handled_signal.number);
  }
  sigprocmask(SIG_BLOCK, &handled, mask);
}

void unblock_handled_signals(const sigset_t* mask) { sigprocmask(SIG_SETMASK, mask, nullptr); }

bool signal_pending() { return ending_signal != 0 || stop_requested != 0 || screen_changed != 0; }

void act_on_signals() {
  if (ending_signal != 0) {
    // As /quit ends the run: exit flushes standard output and the log, the exit hook restores
    // the terminal.
    write_text_at_end();
    fflush(stdout);
    restore_terminal();
    exit(128 + ending_signal);
  }
  if (stop_requested != 0) stop_now();
}

void stop_now() {
  stop_requested = 0;
  fflush(stdout);
  restore_terminal();
  struct sigaction default_action = {};
  sigemptyset(&default_action.sa_mask);
  default_action.sa_handler = SIG_DFL;
  struct sigaction ours;
  sigaction(SIGTSTP, &default_action, &ours);
  sigset_t stop_set;
  sigset_t before;
  sigemptyset(&stop_set);
  sigaddset(&stop_set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop_set, &before);
  kill(getpid(), SIGTSTP);
  // Going on after fg: the next read puts the terminal back into its mode.
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  screen_changed = 1;
  stop_ended = true;
}

bool take_screen_change() {
  if (!screen_changed) return false;
  screen_changed = 0;
  return true;
}

bool take_stop_ended() {
  if (!stop_ended) return false;
  stop_ended = false;
  return true;
}

bool take_window_change() {
  if (!window_changed) return false;
  window_changed = 0;
  return true;
}

void set_text_at_end(const char* text) { text_at_end = text; }

void write_text_at_end() {
  if (text_at_end) fputs(text_at_end, stdout);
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

void reset_signal_state() {
  text_at_end = nullptr;
  line_read_waiting = 0;
  work_interruptible = 0;
  interrupted = 0;
  ending_signal = 0;
  stop_requested = 0;
  screen_changed = 0;
  window_changed = 0;
  stop_ended = false;
}
