// The terminal: the only code that talks to it. Keys without echo (raw mode only while a display
// or the line editor waits), unbuffered console bytes, the terminal test, plain line reads in
// cooked mode, and the UTF-8 conversion at the boundary when UTF-8 is on.
#pragma once

#include <cstddef>
#include <cstdio>

#include "platform/terminal_keys.h"

// Whether handle (0: standard input, 1: standard output) is an interactive terminal.
bool is_terminal(int handle);

// Waits for one key and returns its byte (0..255). An extended key gives 0 and, at the next call,
// its scan code (Home 0x47, End 0x4F, PgUp 0x49, PgDn 0x51, Insert 0x52, Delete 0x53, F1..F10
// 0x3B..0x44; back-tab 0x0F only for read_display_key, read_key passes over it). Cursor keys
// give 0x1E up, 0x1F down, 0x1D left, 0x1C right; Backspace gives 0x08; a lone ESC 0x1B. With
// UTF-8 on a typed multi-byte character arrives as its Shift-JIS lead and trail bytes in two
// calls (the geta mark when it has no code). Ctrl-C restores the terminal and ends the program
// with status 130. Ctrl-Z stops the job (signals.h); when it goes on, and when the window
// changed, the extended key kScanScreenChange comes: the screen is to be drawn again. SIGTERM
// and SIGHUP during the wait end the run (status 128 + the signal). When standard input is not a terminal its
// bytes are taken as they come (no sequences, no Ctrl-C) and end of input reads as ESC (0x1B).
int read_key();

// The same for the displays: an extended key comes back whole, as kExtendedKey + scan code, so
// that a scan code is never taken for a letter. Every other key as read_key gives it.
int read_display_key();

// The window's size when the standard output is a terminal that tells it; false otherwise.
bool window_size(int* cols, int* rows);

// A display or the line editor is done waiting for keys: the terminal gets its own settings back
// until the next key is read. Typed-ahead keys are kept.
void end_key_input();

// Whether the keyboard's input has ended (the terminal hung up or closed): read_key then gives
// ESC for ever, so a caller that would otherwise wait for a particular key stops.
bool key_input_ended();

// Writes one byte straight to the console, unbuffered (the standard output is flushed first).
// With UTF-8 on a lead byte is held until its trail byte comes.
void put_console_byte(int byte);

// Reads one line of the standard input in cooked mode with echo, like fgets (size - 1 bytes at
// most; the line feed is kept when it fits). Returns buffer, or none at end of input (buffer then
// unchanged). Converted from UTF-8 when UTF-8 is on; a character that does not fit is
// kept for the next call.
char* read_input_line(char* buffer, int size);
// The prompt the caller wrote before the next line read_input_line reads: written again when kot
// goes on after a stop while it waits for that line (nullptr or "": none).
void set_input_prompt(const char* prompt);

// Waits until the keyboard terminal has a byte to read, at the signals' safe point as read_key
// does (Ctrl-C during an interruptible read ends the run here, as in a plain line read).
// Returns 0 when a byte waits, kScreenChange when the screen is to be drawn again first (the job
// went on after a stop, or the window changed), kEndOfInput when the terminal is gone.
int wait_for_keyboard();

// Whether the next read of the standard input can be served from its stream buffer.
bool standard_input_buffered();

// Waits until the standard input has something to read (or has ended), at the safe point for the
// signals: an end request that came while the program was busy ends the run here instead of
// being left until the next line arrives. Returns at once when the stream buffer holds input.
void wait_for_standard_input();

// When line, read by read_input_line into size bytes, was cut (no line feed, and it filled the
// buffer or stopped one byte short where a converted two-byte character did not fit), reads and
// drops the input up to and including the next line feed, or to the end of input, so that the
// rest never turns into a line of its own. Otherwise reads nothing.
void drop_rest_if_cut(const char* line, int size);

// Opens a text file for the log with fopen mode, through a stream that keeps the reason a write
// failed (stream_write_error, platform/utf8_stream.h); with UTF-8 on, it converts the Shift-JIS
// written to it into UTF-8. None when the file cannot be opened.
FILE* open_log_stream(const char* path, const char* mode);

// Called once at start-up with utf8 true when the terminal speaks UTF-8; the console keeps the
// flag (UTF-8 on below). text_fd is the descriptor that the program's text (the standard output
// stream and put_console_byte) goes to: 1, or 2 when descriptor 1 carries the objects of --json.
// Makes the standard output stream one that keeps the reason a write failed (stream_write_error),
// fully buffered with 512 bytes (line-buffered when it goes to standard error) and, with UTF-8
// on, puts the UTF-8 conversion on it and on standard error;
// installs the handlers that restore the terminal on every way out.
void init_console(bool utf8, int text_fd = 1);

// Converts the UTF-8 text in[0..n) into out as typed characters are (typed_character_text,
// platform/sjis_utf8.h), writing at most room bytes and never part of a character; returns the
// number of bytes written.
size_t typed_text_to_sjis(const char* in, size_t n, char* out, size_t room);

// A Shift-JIS copy of a UTF-8 text (command-line and ZAVIZE words), allocated for the run;
// unconvertible characters become the geta mark. None when memory runs out.
char* utf8_to_sjis_copy(const char* text);

// Texts that cross the edge outside the terminal. Inside the program a typed text is Shift-JIS;
// with UTF-8 on the file system and the command line spell theirs in UTF-8, as the terminal
// does. A file name typed at the prompt becomes the file system's spelling, and a text from
// outside (a path or option argument, a file name) becomes text that can be shown. Each returns
// name itself when UTF-8 is off, else the converted text in buffer (room bytes). A file
// name that does not fit gives the empty text, which names no file; a shown text is cut at the
// last whole character that fits.
const char* typed_name_to_file_name(const char* name, char* buffer, size_t room);
const char* outside_text_to_shown(const char* name, char* buffer, size_t room);

// Test support: read keys from a function instead of the terminal (it returns what read_key
// would: an extended key as 0 and then its scan code; no Ctrl-C handling), and catch console
// bytes (as written, before any conversion).
using KeySource = int (*)();
using ConsoleSink = void (*)(int byte);
void set_key_source(KeySource source);
void set_console_sink(ConsoleSink sink);

// Test support: key queues, hooks and converters back to their start values; the terminal gets
// its saved settings back.
void reset_console_state();
// Test support: switches UTF-8 on or off without touching the standard streams.
void set_console_utf8(bool utf8);
