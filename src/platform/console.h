// The terminal: the only code that talks to it. Keys without echo (raw mode only while a display
// or the line editor waits), unbuffered console bytes, the terminal test, plain line reads in
// cooked mode, and the UTF-8 conversion at the boundary when settings.utf8 is on.
#pragma once

#include <cstdio>

// Whether handle (0: standard input, 1: standard output) is an interactive terminal.
bool is_terminal(int handle);

// Waits for one key and returns its byte (0..255). An extended key gives 0 and, at the next call,
// its scan code. Cursor keys give 0x1E up, 0x1F down, 0x1D left, 0x1C right. Ctrl-C ends the
// program. When standard input is not a terminal, end of input reads as ESC (0x1B).
int read_key();

// Writes one byte straight to the console, unbuffered (the standard output is flushed first).
void put_console_byte(int byte);

// Reads one line of the standard input in cooked mode, like fgets (the line feed is kept when it
// fits). Returns buffer, or none at end of input. Converted from UTF-8 when settings.utf8 is on.
char* read_input_line(char* buffer, int size);

// Opens a text file for the log with fopen mode; with settings.utf8 on, the stream converts the
// Shift-JIS written to it into UTF-8.
FILE* open_log_stream(const char* path, const char* mode);

// Called once at start-up after the options: makes standard output fully buffered with 512 bytes
// and, with settings.utf8 on, puts the UTF-8 conversion on standard output and standard error;
// installs the handlers that restore the terminal on every way out.
void init_console();

// A Shift-JIS copy of a UTF-8 text (command-line and ZAVIZE words), allocated for the run;
// unconvertible characters become the geta mark. None when memory runs out.
char* utf8_to_sjis_copy(const char* text);

// Test support: read keys from a function instead of the terminal, and catch console bytes.
using KeySource = int (*)();
using ConsoleSink = void (*)(int byte);
void set_key_source(KeySource source);
void set_console_sink(ConsoleSink sink);
