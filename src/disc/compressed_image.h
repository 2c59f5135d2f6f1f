// The compressed image format: the magic "EKOT", a little-endian table of one 32-bit file offset
// per image sector (0 for a sector that was left out), then one LZSS record per sector back to
// back (disc/sector_codec.h). Image sector i holds dictionary sector i + 1. The table is read
// and written in groups of 256 entries; group g begins at byte 4 + 1024 * g. The layout is
// written down in doc/formats.md.
#pragma once

#include <cstdint>

#include "disc/sector_codec.h"

constexpr int kOffsetGroupEntries = 256;

// The reader's one cached group of the offset table.
struct OffsetGroup {
  int64_t group = -1;  // -1: none in memory
  uint32_t entries[kOffsetGroupEntries] = {};
};

// The compressed branch of the sector read: reads absolute sector `sector` of the compressed
// image open as fd into a 2048-byte buffer. The offset group and the record window in memory are
// those of the image read last; reset_offset_group forgets them when another image is read. 0, or -1 after
// writing "kot: %s\n" (the system's error text, or a plain description when the failure is not a system
// error: a left-out sector, a record cut short or damaged, an entry that points into the table). Entries past
// the end of the table (find_compressed_table_end) or of the file count as left out, so a sector beyond the
// image fails instead of decoding record bytes. On failure the buffer may be partly written; the group in
// memory changes only after its table was read.
int read_compressed_sector(int fd, uint32_t sector, uint8_t* buffer);

// The end of the offset table of the compressed image open as fd, which is where the first
// record begins: the first entry that is not 0 (the table is 4 + 4 * N bytes, so N = (end - 4)
// / 4), or the end of the file when every entry is 0. 0 with *end set; -1 after "kot: %s\n"
// when the file cannot be read or that entry does not lie past itself on a whole entry (the
// text is then "damaged offset table in compressed image"); *end is unchanged on failure.
int find_compressed_table_end(int fd, uint64_t* end);

// Forgets the offset group in memory (the sector source calls it on every source change).
void reset_offset_group();

// Test support: how many times a table group was read from a file (a running count).
uint32_t offset_table_read_count();
