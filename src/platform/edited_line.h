// The default line input on a UTF-8 terminal: lines typed through the line library (libedit),
// with the keys its users know (Emacs keys, or what ~/.editrc binds), Up and Down through the
// history, and Tab completing the word before the cursor. The library speaks UTF-8 with the
// terminal; the lines leave here in Shift-JIS, as every typed text inside the program is.
#pragma once

#include <cstddef>

// What Tab completes from: the candidates for word (Shift-JIS), at most most of them, written
// one after another into candidates (room bytes, Shift-JIS, each ended by a NUL); *more receives
// how many further candidates there are. Returns the count written.
using WordCandidates = int (*)(const char* word, int most, char* candidates, size_t room, int* more);

// Starts the library for the run, on standard input and output, which are a terminal: the
// character type of the locale becomes UTF-8 for it (C.UTF-8 when the locale's own is not
// installed), ~/.editrc is read, and Tab asks candidates. 0, or -1 when the library cannot edit
// here (the caller reads plain lines instead).
int start_edited_input(WordCandidates candidates);

// Whether start_edited_input succeeded.
bool edited_input_started();

// Writes prompt and reads one line. The line goes into out (size bytes, Shift-JIS, no line
// feed, cut at the last whole character that fits) and as typed into typed (typed_room bytes,
// UTF-8, for the history). Ctrl-C ends the run with status 130 as at a plain read; a stop, a
// resize and Ctrl-L draw the line again. Returns 0, or -1 at the end of input (Ctrl-D on an
// empty line, or the terminal gone).
int read_edited_line(const char* prompt, char* out, int size, char* typed, size_t typed_room);

// Adds a typed line (UTF-8) to the history that Up and Down step through, unless it is empty or
// the line added just before.
void add_edited_history(const char* typed);

// Test support: ends the library and forgets it.
void reset_edited_input_state();
