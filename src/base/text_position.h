// A place in the current dictionary: a dictionary sector (from 1) and a byte offset in it.
#pragma once

#include <cstdint>

struct TextPosition {
  uint32_t sector = 0;
  uint16_t offset = 0;
};

inline bool operator==(const TextPosition& a, const TextPosition& b) {
  return a.sector == b.sector && a.offset == b.offset;
}
