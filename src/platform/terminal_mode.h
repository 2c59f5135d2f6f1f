// The terminal's modes: the settings found at start are saved once; raw mode (no echo, no signal
// keys, no flow control, Enter as 0x0D, output processing kept) is switched on only while keys
// are awaited; cooked mode with echo serves plain line reads. The saved settings come back on
// every way out: exit, Ctrl-C, SIGTERM, SIGHUP, a crash signal, and Ctrl-Z until the job goes on.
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

// Puts back the settings saved at the first switch (async-signal-safe). Nothing when none saved.
void restore_terminal();

// Installs the handlers that restore the terminal on signals (once); only when standard input is
// a terminal. The handlers restore and re-raise (SIGINT during an interruptible read only sets
// its flag); a continue after a stop only sets a flag that enter_raw_mode reads.
void install_terminal_handlers();

// A plain line read in cooked mode is waiting: Ctrl-C (SIGINT) then only sets a flag and breaks
// the read, so that the reader can end the program through exit and buffered output and the log
// still reach their files. Outside such a read SIGINT restores the terminal and ends at once.
void begin_interruptible_read();
void end_interruptible_read();
// Whether Ctrl-C came during an interruptible read or piece of work.
bool interrupt_pending();

// A long piece of work that the user may stop (a full-text scan in the interactive loop): in
// between, Ctrl-C (SIGINT) only sets the flag of interrupt_pending, which the work looks at and
// take_interrupt clears (true when it was set), so that the loop goes on. Outside such work and
// reads SIGINT ends the program as before.
void begin_interruptible_work();
void end_interruptible_work();
bool take_interrupt();

// Test support: restores the terminal and forgets the saved settings and the flags.
void reset_terminal_mode_state();
