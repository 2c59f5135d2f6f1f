/*
 * Switches one terminal between its saved settings, raw input and cooked input, building both
 * modes from the saved settings and not from the current ones. The first switch saves the settings
 * and registers an exit hook. Later switches return early when the wanted mode is already
 * recorded, unless a continue after a stop was noted. A lent terminal counts as neither raw,
 * cooked nor original, so the next switch or restore sets it again.
 */
#include "platform/terminal_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace {

enum class Mode { original, raw, cooked, lent };  // lent: the line library set it as it saw fit

struct TerminalModeState {
  int fd = 0;
  termios original = {};
  Mode mode = Mode::original;
  bool exit_hook_registered = false;
};

constinit TerminalModeState state{};

// Used by the signal handlers, so kept outside the record as plain flags.
volatile sig_atomic_t settings_saved = 0;
volatile sig_atomic_t continued_after_stop = 0;

void restore_at_exit() { restore_terminal(); }

void save_settings() {
  if (settings_saved) return;
  if (tcgetattr(state.fd, &state.original) != 0) return;
  settings_saved = 1;
  state.mode = Mode::original;
  // This flag survives a reset that clears settings_saved, so the hook is registered once however
  // often settings are saved.
  if (!state.exit_hook_registered) {
    atexit(restore_at_exit);
    state.exit_hook_registered = true;
  }
}

void apply(const termios& settings, Mode mode) {
  // Recorded only on success, so a failed switch from another mode is tried again at the next
  // call.
  if (tcsetattr(state.fd, TCSANOW, &settings) == 0) state.mode = mode;
}

}  // namespace

int terminal_fd() { return state.fd; }

void set_terminal_fd(int fd) {
  // Must come first, while state.fd and the saved settings still belong to the old terminal.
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
  // Without ISIG, Ctrl-C arrives as the byte 0x03.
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
  // Saved settings that already have these flags serve as cooked mode, so nothing is set.
  if (state.mode == Mode::original && original_is_cooked && !continued_after_stop) return;
  continued_after_stop = 0;
  termios cooked = state.original;
  cooked.c_lflag |= line_flags;
  cooked.c_iflag |= ICRNL;
  cooked.c_oflag |= OPOST | ONLCR;
  apply(cooked, Mode::cooked);
}

bool raw_mode_active() { return state.mode == Mode::raw; }

void lend_terminal() {
  if (!keyboard_is_terminal()) return;
  save_settings();
  if (settings_saved) state.mode = Mode::lent;
}

void restore_terminal() {
  if (!settings_saved) return;
  if (state.mode == Mode::original) return;
  tcsetattr(state.fd, TCSANOW, &state.original);
  state.mode = Mode::original;
}

void note_continue_after_stop() { continued_after_stop = 1; }

void reset_terminal_mode_state() {
  // Comes before settings_saved is cleared, since restore_terminal does nothing once that is 0.
  restore_terminal();
  settings_saved = 0;
  continued_after_stop = 0;
  state.mode = Mode::original;
  state.fd = 0;
}
