// Small text helpers shared by the configuration file, the selection question, the commands, the
// gaiji map and the device paths.
#pragma once

#include <cstdint>

// Splits line in place into at most max words (white space, line feeds included, and commas
// separate, "#" at the start of a word starts a comment, double quotes group; a quote left open
// runs to the end of the line, its line end not included) and stores a pointer to each in words.
// Returns the number stored.
int split_words(int max, char** words, char* line);

// Turns ASCII capitals into small letters in place; every other byte stays. Returns text.
char* lowercase_ascii(char* text);

// True for 0-9, a-f and A-F.
bool is_hex_digit(char c);

// The value of the hexadecimal digit b (either case), or -1 for any other byte.
int hex_digit(unsigned char b);

// The value of the hexadecimal digits at the very start of text, modulo 65536 (only the last four
// digits count); 0 when text does not begin with a hexadecimal digit. Nothing is skipped.
uint16_t parse_hex(const char* text);

// True for the six white-space bytes: space, tab, line feed, vertical tab, form feed, return.
inline bool is_white_space(unsigned char b) { return b == ' ' || (b >= 0x09 && b <= 0x0D); }
