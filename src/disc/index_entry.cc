/*
 * Unpacks one 16-byte index entry by fixed offsets; bytes 1, 10, 14 and 15 are ignored.
 */
#include "disc/index_entry.h"

#include "disc/big_endian.h"

IndexEntry decode_index_entry(const uint8_t* bytes) {
  IndexEntry entry;
  entry.id = bytes[0];
  entry.start = get_be32(bytes + 2);
  entry.length = get_be32(bytes + 6);
  entry.style[0] = bytes[11];
  entry.style[1] = bytes[12];
  entry.style[2] = bytes[13];
  return entry;
}
