// The line editor with history: one typed line edited in place on the console, with two edit
// buffers (edit_buffers.h) and a 1024-byte ring of earlier lines (history_ring.h).
#pragma once

// The width below which edit_line works as if given this one: narrower widths would leave no
// room to type even "/history off", and with the editor on the interactive loop ends only
// through such a command.
constexpr int kMinimumEditWidth = 14;

// The line limit for width w: min(w, 126) - 1, with w at least kMinimumEditWidth. Typed
// characters keep a line below the limit; history lines and taken-back text may fill it.
int line_limit(int w);

// Reads one line, edited on the console with keys read without echo, and copies it into out
// (at least 127 bytes): the line, one line feed and a NUL, at most 127 bytes in all, with no
// other line feed (typed control bytes without an action, such as a line feed or tab, and extended
// keys without an action type nothing). w is the
// screen width left for the line. The line is stored in the history unless it is empty or
// equal to the line stored last. The cursor must stand where the input begins (prompt written,
// output flushed).
// When the standard input is not a terminal, the line is read plainly instead (no editing,
// cut to fit); at end of that input out holds just a line feed and the result is none.
// Returns out, or none at end of input.
char* edit_line(char* out, int w);

// Empties the history and both edit buffers, drops a pushed-back key and turns scripted keys
// off (start-up state).
void reset_line_editor_state();

// The prompt the caller writes before each line (at most 15 bytes), drawn again with the line by
// Ctrl-L and after a stop or a change of the window.
void set_line_prompt(const char* prompt);

// Test support: on, edit_line reads keys through read_key even when the standard input is not a
// terminal, so that a key source set with set_key_source drives it.
void set_scripted_keys(bool on);
