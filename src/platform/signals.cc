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
bool stop_ended = false;

bool handlers_installed = false;
const char* text_at_end = nullptr;

const int kHandledSignals[] = {SIGTERM, SIGHUP, SIGTSTP, SIGWINCH};

void on_end_request(int signal_number) { ending_signal = signal_number; }
void on_stop_request(int) { stop_requested = 1; }
void on_window_change(int) {
  screen_changed = 1;
  window_changed = 1;
}

void install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void install_signal_handlers() {
  if (handlers_installed) return;
  handlers_installed = true;
  // An end request breaks any blocking call, a read of piped input too; output cut short by it
  // no longer matters.
  install(SIGTERM, on_end_request, 0);
  install(SIGHUP, on_end_request, 0);
  // A file grown past the size limit is a failed write, which kot reports, not a silent end.
  signal(SIGXFSZ, SIG_IGN);
  if (isatty(0) != 1) return;
  // A stop or a resize must not break a write of the output (the stream would lose what it
  // held); the waits for a key or a line are in ppoll, which they break anyway.
  install(SIGTSTP, on_stop_request, SA_RESTART);
  install(SIGWINCH, on_window_change, SA_RESTART);
}

void block_handled_signals(sigset_t* mask) {
  sigset_t handled;
  sigemptyset(&handled);
  for (int signal_number : kHandledSignals) sigaddset(&handled, signal_number);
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

void reset_signal_state() {
  text_at_end = nullptr;
  ending_signal = 0;
  stop_requested = 0;
  screen_changed = 0;
  window_changed = 0;
  stop_ended = false;
}
