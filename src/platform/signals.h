// Every signal kot handles, in one table with what each does: a stop (SIGTSTP, or Ctrl-Z typed in
// raw mode), an end request (SIGTERM, SIGHUP) and a change of the window's size (SIGWINCH) only
// set flags, and the work happens at safe points (a key or a line is awaited, a display line is
// written); Ctrl-C (SIGINT) during a plain line read only sets a flag too; elsewhere it, SIGQUIT
// and the crash signals restore the terminal and end the run as the signal does; SIGCONT leaves
// the terminal's mode to be set again; SIGXFSZ is ignored, so that a write past the file size
// limit fails (and is reported) instead of ending the run.
#pragma once

#include <signal.h>

// Installs the handlers, once: SIGTERM and SIGHUP always (they break a blocking call), and SIGXFSZ
// ignored; the others only when the standard input is a terminal (SIGTSTP, SIGWINCH and SIGCONT
// let calls go on after them; the waits are in ppoll, which they break).
void install_signal_handlers();

// Blocks the signals acted on at safe points (before a look at the flags and the wait that
// follows it); mask receives the signals blocked before, for ppoll to wait with.
void block_handled_signals(sigset_t* mask);
// Puts back the mask block_handled_signals found.
void unblock_handled_signals(const sigset_t* mask);

// Whether a signal waits to be acted on (an end, a stop, or a window change not yet taken by
// take_screen_change).
bool signal_pending();

// At a safe point: after SIGTERM or SIGHUP ends the run through exit with 128 + the signal (the
// terminal restored, every stream flushed); after SIGTSTP stops the job as stop_now does.
void act_on_signals();

// Ctrl-Z: hands the terminal back (its own settings, the output flushed), stops the job, and when
// it goes on leaves the terminal to be put into its mode again by the next read; the screen is
// then to be drawn again (take_screen_change).
void stop_now();

// Whether the screen is to be drawn again (after a stop, or the window changed) since the last
// call that said so.
bool take_screen_change();

// Whether the window changed since the last call that said so (for whoever follows its size).
bool take_window_change();

// Whether kot went on after a stop since the last call that said so.
bool take_stop_ended();

// What an end by Ctrl-C or SIGTERM/SIGHUP at a key wait writes first, so that the shell's prompt
// starts on a clean row: a prompt waiting on the row, or a line being typed (nullptr: nothing).
void set_text_at_end(const char* text);
// Writes that text to the standard output (at the end of the run).
void write_text_at_end();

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

// Test support: the flags back to their start values (the handlers stay installed).
void reset_signal_state();
