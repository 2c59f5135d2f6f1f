// JSON Lines on standard output: the objects are built in one block buffer and leave in blocks of
// a few kilobytes, never per line, on descriptor 1, which carries them and nothing else (the
// console sends the program's text to standard error with --json). Texts from inside the program
// are Shift-JIS and leave as UTF-8 here (U+FFFD for bytes that are no Shift-JIS character); texts
// from outside are checked UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

// From now on the objects leave on descriptor 1; what the block buffer holds at exit is written.
void open_json_output();

// Writes what the block buffer holds. Called before the program waits for input and at exit.
void flush_json_output();

// 0 while every object was written; else the system's reason for the write that failed (the
// objects after it are dropped).
int json_output_error();

// Reads one line of standard input into buffer (size bytes, NUL-terminated, the line feed kept
// when it fits). A line of more than size - 1 bytes before its line feed is cut: buffer holds its
// first size - 1 bytes, the rest is dropped and *cut is set. The objects written so far leave
// before the program waits for input, so a program that writes a line and waits for its answer
// gets it. Returns the number of bytes in buffer (NUL bytes of the line included), or -1 at the
// end of the input.
int read_batch_line(char* buffer, int size, bool* cut);

// Containers and values. A comma goes in front of a member or element that is not the first;
// json_key writes "name": and the next value belongs to it.
// Containers nest up to 31 deep. A begin returns 0, or -1 with nothing written when 31 are open
// already; an end returns 0, or -1 with nothing written when no container is open or the open
// one is of the other kind.
constexpr int kMostJsonDepth = 31;
int json_begin_object();
int json_end_object();
int json_begin_array();
int json_end_array();
void json_key(const char* name);
void json_number(int64_t value);
void json_bool(bool value);
void json_null();
// A Shift-JIS text as a string. With code_points (room for n + 1 entries) given, code_points[b]
// receives the number of characters of text[0..b) for every byte offset b that starts a
// character, and code_points[n] the whole count.
void json_sjis_string(const char* text, size_t n, uint32_t* code_points = nullptr);
void json_sjis_string(const char* text);
// A UTF-8 text from outside as a string: each malformed sequence becomes U+FFFD.
void json_utf8_string(const char* text, size_t n);
// Four upper-case hexadecimal digits as a string ("A1A1").
void json_hex4(uint16_t value);
// Ends the object's line; the buffer is written when it is more than half full.
void json_end_line();

// Test support: the objects since the last call, taken out of the buffer instead of written;
// json output is not opened.
size_t take_json_output(char* out, size_t room);
void reset_json_output_state();
