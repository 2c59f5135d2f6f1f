// The terminal's modes: the settings found at start are saved once; raw mode (no echo, no signal
// keys, no flow control, Enter as 0x0D, output processing kept) is switched on only while keys
// are awaited; cooked mode with echo serves plain line reads. The saved settings come back on
// every way out: exit, Ctrl-C, SIGTERM, SIGHUP, a crash signal (through the handlers of
// signals.h), and Ctrl-Z until the job goes on.
#pragma once

// The descriptor of the keyboard terminal (standard input unless a test sets another).
int terminal_fd();
// Test support: use fd (e.g. a pseudo-terminal) as the keyboard terminal; -1 goes back to 0.
void set_terminal_fd(int fd);

// Whether the keyboard descriptor is a terminal.
bool keyboard_is_terminal();

// Switches the terminal to raw mode (saving its settings first, once). Also re-enters raw mode
// after the job was stopped and continued. Nothing happens when input is not a terminal.
void enter_raw_mode();

// Switches the terminal to cooked mode with echo (line editing, signal keys, CR read as LF).
// Nothing happens when input is not a terminal.
void enter_cooked_mode();

// Whether raw mode is in force.
bool raw_mode_active();

// The line library is about to set the terminal itself: its settings are saved first (once), and
// from now on restore_terminal and the switches above put their own settings back whatever the
// library left. Nothing happens when input is not a terminal.
void lend_terminal();

// Puts back the settings saved at the first switch (async-signal-safe). Nothing when none saved.
void restore_terminal();

// Called by the handler of SIGCONT (async-signal-safe): while the job was stopped the terminal
// may have been set otherwise, so the next enter_raw_mode or enter_cooked_mode sets its mode
// again.
void note_continue_after_stop();

// Test support: restores the terminal and forgets the saved settings and the flags.
void reset_terminal_mode_state();
