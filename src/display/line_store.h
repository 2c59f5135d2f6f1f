// The line store between the decoder and the displays: one display line at a time, numbered from
// 0 per text, kept on the heap when a display goes back to its lines, and written to the console
// (ANSI colours or plain) or to a stream (TeX-like markup or plain).
#pragma once

#include <cstdio>

constexpr int kLineBufferBytes = 162;

// Empties the store and the reference record; the next line built is number 0; lines are stored
// from now on when keep is not 0.
void reset_line_store(int keep);

// The next line of the current text, built with width settings.cols - 1 into the shared line
// buffer, or none at its end (then the candidates and references still open are dropped). While
// storing, the line is kept under the next number; when its record cannot be allocated, storing
// turns off and the store is emptied, but the line is still returned. The buffer stays valid until
// the next call of next_display_line or stored_line.
char* next_display_line();

// The stored line n copied into the line buffer, or none (the buffer is then unchanged). The
// lookup walks from the record used last and stays on the record found, or where the walk
// stopped.
char* stored_line(int n);

// Releases every stored record; the numbering and the storing flag stay.
void free_line_store();

// Whether built lines still go into the store (it turns off when memory runs out).
bool line_store_storing();
void set_line_store_storing(bool on);

// Writes one line up to its NUL: destination nullptr is the console (the standard output, with
// ANSI colours for the markers when settings.extcolor is on, every line feed preceded by an erase
// to the end of the row); any other stream gets TeX-like markup when settings.tex is on, else the
// plain text without the marker bytes.
void write_display_line(const char* line, FILE* destination);

// Writes one line to the console as write_display_line does, with its bytes from..to - 1 in
// reverse video; the reverse video is switched off again before the line's end.
void write_highlighted_line(const char* line, int from, int to);

// A copy of line in buffer (kLineBufferBytes) with at most columns text columns: whole
// characters, every marker byte kept, the line feed kept. Returns buffer, or line itself when
// it fits.
const char* cut_to_columns(const char* line, int columns, char* buffer);

// Test support: makes the n-th record allocation from now fail (n >= 1; 0 switches it off), and
// the whole store back to its start values.
void fail_line_allocation_after(int n);
void reset_line_store_state();
