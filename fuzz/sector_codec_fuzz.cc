// The sector record decoder over arbitrary records: records are decoded back to back until the
// input is used up, each into a buffer of its own exact size so that a write past the sector
// is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "disc/sector_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks a sector length, so short sectors (the last of a file) are covered too.
  int length = data[0] % 2 == 0 ? kCodecSectorSize : 1 + data[0] * 8;
  ByteReader reader{data + 1, size - 1, 0};
  auto* buffer = static_cast<uint8_t*>(malloc(static_cast<size_t>(length)));
  if (!buffer) return 0;
  // Every record consumes at least its flag byte, so this ends; the bound is a second guard.
  for (int record = 0; record < 4096 && reader.position < reader.length; ++record) {
    size_t before = reader.position;
    int decoded = decompress_sector(buffer, length, &reader);
    if (decoded < 0 || decoded > length || reader.position > reader.length) abort();
    if (reader.position == before) break;
  }
  free(buffer);
  return 0;
}
