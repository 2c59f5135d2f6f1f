// Shift-JIS character steps over an edited line: a lead byte followed by a trail byte is one
// character of two bytes (and two columns); every other byte is one character of one byte.
#pragma once

bool is_lead_byte(unsigned char byte);   // 0x81-0x9F, 0xE0-0xFC
bool is_trail_byte(unsigned char byte);  // 0x40-0x7E, 0x80-0xFC

// Width in bytes (1 or 2) of the character at line[at], for 0 <= at < length. A lead byte whose
// trail would lie at or past length is a character of its own. 0 when at is outside the line.
int character_width(const char* line, int length, int at);

// The columns the bytes [from, to) of line take on the terminal, from being a character's start:
// one for a one-byte character, two for a two-byte one, except that a character carried for one
// Shift-JIS lacks (typed on a UTF-8 terminal) takes what the terminal gives it.
int line_columns(const char* line, int length, int from, int to);

// Start of the character that ends at or covers byte at - 1, found by stepping from the start
// of the line (trail bytes cannot be told from single bytes going backwards). 0 when at <= 0.
int previous_character_start(const char* line, int length, int at);
