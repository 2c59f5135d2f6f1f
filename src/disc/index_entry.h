// One entry of a dictionary's index table: the identifier of an area, where it lies in the
// dictionary file and its display style. The table is a 16-byte head (the count, big-endian, in
// its first two bytes) and then 16 bytes per entry; how many entries count is the reader's rule.
#pragma once

#include <cstdint>

constexpr int kIndexTableHeadBytes = 16;
constexpr int kIndexEntryBytes = 16;

struct IndexEntry {
  uint8_t id = 0;
  uint8_t style[3] = {};
  uint32_t start = 0;   // first dictionary sector of the area
  uint32_t length = 0;  // number of sectors
};

// The entry of 16 bytes: identifier at 0, start at 2 and length at 6 (big-endian), style at 11.
IndexEntry decode_index_entry(const uint8_t* bytes);
