// The signals kot answers itself: a stop (SIGTSTP, or Ctrl-Z typed in raw mode), an end request
// (SIGTERM, SIGHUP) and a change of the window's size (SIGWINCH). Their handlers only set flags;
// the work happens at safe points (a key or a line is awaited, a display line is written).
#pragma once

#include <signal.h>

// Installs the handlers, once: SIGXFSZ is ignored (a write past the file size limit fails
// instead of ending the run); SIGTERM and SIGHUP always (they break a blocking call), SIGTSTP
// and SIGWINCH only when the standard input is a terminal (calls go on after them; the waits are
// in ppoll, which they break).
void install_signal_handlers();

// Blocks the handled signals (before a look at the flags and the wait that follows it); mask
// receives the signals blocked before, for ppoll to wait with.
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

// Test support: the flags back to their start values.
void reset_signal_state();
