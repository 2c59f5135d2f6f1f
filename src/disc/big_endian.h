// Big-endian numbers in disc bytes: every count, sector number, offset and code that a disc
// structure stores is written most significant byte first.
#pragma once

#include <cstdint>

// The 16-bit number at p[0..1].
inline uint16_t get_be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// The 32-bit number at p[0..3].
inline uint32_t get_be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
