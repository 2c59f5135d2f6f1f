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

// The compressed branch of the sector read: reads absolute sector `sector` of the current
// source's image (current_source().image_fd) into a 2048-byte buffer. 0, or -1 after writing
// "kot: %s\n" (the system's error text, or a plain description when the failure is not a
// system error: a left-out sector, a record cut short or damaged, an entry that points into
// the table). Entries past the end of the table (find_compressed_table_end) or of the file
// count as left out, so a sector beyond the image fails instead of decoding record bytes. On
// failure the buffer may be partly written; the group in memory changes only after its table
// was read.
int read_compressed_sector(uint32_t sector, uint8_t* buffer);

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

// Writes the compressed image of the selected dictionary to path: every sector of the
// dictionary (device source: disc_file.first .. disc_file.last; raw image: the whole file;
// compressed image: the sectors its table holds), leaving out the picture (ids 0xD0-0xDF) and
// colour (0xE0) areas of its index table when omit_picture_areas is set. Progress goes to the
// standard output. 0, or -1 when memory, the output file, a source read, a write or a seek
// fails (the driver reports; what was written stays on disk), and when path is the file being
// read, an image file or the disc image behind the drive (refused before anything is opened).
int write_compressed_image(bool omit_picture_areas, const char* path);
