// Small readers and writers of keys (JIS codes high byte first, ended by 0x0000, at most 80
// codes in a 162-byte buffer) for the units that build other keys from a keyword.
#pragma once

#include <cstdint>

#include "base/jis_codes.h"
#include "base/jis_conversion.h"

inline uint16_t key_code(const uint8_t* key, int i) {
  return static_cast<uint16_t>((key[2 * i] << 8) | key[2 * i + 1]);
}

inline void set_key_code(uint8_t* key, int i, uint16_t code) {
  key[2 * i] = static_cast<uint8_t>(code >> 8);
  key[2 * i + 1] = static_cast<uint8_t>(code & 0xFF);
}

// The number of codes before the terminator (at most 80).
inline int key_length(const uint8_t* key) {
  int n = 0;
  while (n < kKeyCodes && key_code(key, n) != 0) ++n;
  return n;
}

// Ends the key after n codes.
inline void end_key(uint8_t* key, int n) { set_key_code(key, n, 0); }

inline bool keys_equal(const uint8_t* a, const uint8_t* b) {
  for (int i = 0; i <= kKeyCodes; ++i) {
    if (key_code(a, i) != key_code(b, i)) return false;
    if (key_code(a, i) == 0) return true;
  }
  return true;
}

// Copies source's codes (at most 80) and the terminator into destination.
inline void copy_key(uint8_t* destination, const uint8_t* source) {
  int n = key_length(source);
  for (int i = 0; i < n; ++i) set_key_code(destination, i, key_code(source, i));
  end_key(destination, n);
}

inline bool is_hiragana_code(uint16_t code) { return code >= 0x2421 && code <= 0x2473; }
inline bool is_katakana_code(uint16_t code) { return code >= 0x2521 && code <= 0x2576; }
