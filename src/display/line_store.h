// The line store between the decoder and the displays: one display line at a time, numbered from
// 0 per text, kept on the heap when a display goes back to its lines, and written to the console
// (ANSI colours or plain) or to a stream (TeX-like markup or plain).
#pragma once

#include <cstdio>

constexpr int kLineBufferBytes = 162;

// Empties the store; lines are stored from now on when keep is not 0.
void reset_line_store(int keep);

// The next line of the current text (the shared line buffer), or none at its end.
char* next_display_line();

// The stored line n copied into the line buffer, or none.
char* stored_line(int n);

void free_line_store();

// Whether built lines still go into the store (it turns off when memory runs out).
bool line_store_storing();
void set_line_store_storing(bool on);

// Writes one line: destination nullptr is the console (standard output under the console rules),
// any other stream is written under the stream rules.
void write_display_line(const char* line, FILE* destination);
