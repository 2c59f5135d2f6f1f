// Character conversions between Shift-JIS and JIS X 0208, the full-width and half-width forms of
// single-byte characters, and typed lines into keys. Keys are JIS codes high byte first, ended by
// 0x0000, at most 80 codes (162-byte buffers).
#pragma once

#include <cstdint>

constexpr int kKeyBytes = 162;
constexpr int kKeyCodes = 80;

inline bool is_sjis_lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool is_sjis_trail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

uint16_t sjis_to_jis(uint16_t code);
uint16_t jis_to_sjis_code(uint16_t code);

// Converts JIS codes of source (at most limit bytes) to Shift-JIS text in destination, stopping at
// 0x0000 or at any code outside 0x2121..0x7F7F; always ends it with two zero bytes
// (destination holds limit + 2 bytes).
void jis_to_sjis(char* destination, const uint8_t* source, int limit);

// The same conversion written straight to the standard output, with no terminator.
void print_jis(const uint8_t* source, int limit);

uint16_t to_full_width(uint8_t byte);
uint16_t to_half_width(uint16_t code);

// Converts a typed line (zero-terminated) into a key; destination holds 162 bytes.
uint8_t* line_to_jis(uint8_t* destination, const char* source);
