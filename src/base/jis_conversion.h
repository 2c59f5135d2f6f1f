// Character conversions between Shift-JIS and JIS X 0208, the full-width and half-width forms of
// single-byte characters, and typed lines into keys. Keys are JIS codes high byte first, ended by
// 0x0000, at most 80 codes (162-byte buffers). None of these operations fails: output is cut at
// the stated lengths and codes that no table knows pass unchanged. Nothing here allocates.
#pragma once

#include <cstdint>

constexpr int kKeyBytes = 162;
constexpr int kKeyCodes = 80;

// Shift-JIS byte classes: a lead byte followed by a trail byte is one two-column character.
inline bool is_sjis_lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool is_sjis_trail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// The JIS code of a Shift-JIS code. A value below 0x8000 (a single byte, or a code already
// converted) is returned unchanged. Bytes that are not proper lead/trail bytes still go through
// the same arithmetic, each half kept to eight bits.
uint16_t sjis_to_jis(uint16_t code);

// The Shift-JIS code of a JIS code (row byte high, cell byte low). Each half of the result is
// kept to eight bits, so codes outside the JIS X 0208 rows give some 16-bit value, never more.
uint16_t jis_to_sjis_code(uint16_t code);

// Converts the JIS codes of source, reading at most limit bytes (limit / 2 codes), to Shift-JIS
// text in destination. Stops early at 0x0000 or at any code outside 0x2121..0x7F7F. Always writes
// two zero bytes after the text, so destination must hold limit + 2 bytes. A limit below 2
// converts nothing.
void jis_to_sjis(char* destination, const uint8_t* source, int limit);

// The same conversion written straight to the standard output, with no terminator.
void print_jis(const uint8_t* source, int limit);

// jis_to_sjis for a key that was typed: a full-width character that typing an ASCII byte gives
// (a Latin letter, a digit, a mark) comes out as that byte, so "ｒｉｎｇｏ" is "ringo" again.
void jis_to_typed_sjis(char* destination, const uint8_t* source, int limit);

// The full-width Shift-JIS form of a byte: ASCII 0x20..0x7F and half-width katakana 0xA0..0xDF;
// any other byte gives the ideographic space 0x8140.
uint16_t to_full_width(uint8_t byte);

// The narrow form of a Shift-JIS code, for half-width display: a single byte (0x00..0xFF), or for
// a voiced or semi-voiced kana a pair, katakana byte high and 0xDE or 0xDF low, to be written high
// byte first. A code with no narrow form is returned unchanged.
uint16_t to_half_width(uint16_t code);

// Converts a typed line (zero-terminated Shift-JIS, ASCII and half-width katakana) into a key of
// at most 80 codes in destination, which must hold 162 bytes. A lead byte without a proper trail
// byte and every control byte become the ideographic space. Returns destination.
uint8_t* line_to_jis(uint8_t* destination, const char* source);
