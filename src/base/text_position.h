// A place in the current dictionary: a dictionary sector (from 1) and a byte offset in it.
#pragma once

#include <cstdint>

struct TextPosition {
  uint32_t sector = 0;
  uint16_t offset = 0;
};

// A reference whose position bytes are no decimal digits has no target: it holds sector 0, which no
// text has.
inline bool has_target(const TextPosition& target) { return target.sector != 0; }

inline bool operator==(const TextPosition& a, const TextPosition& b) {
  return a.sector == b.sector && a.offset == b.offset;
}
