// The compressed image format ("EKOT", a little-endian sector offset table, one LZSS record per
// 2048-byte sector), its reader and its writer. The format is written down in doc/formats.md.
#pragma once

#include <cstddef>
#include <cstdint>

// A byte source over a buffer for the record decoder: every parser runs on (buffer, length).
struct ByteReader {
  const uint8_t* data;
  size_t length;
  size_t position;
};

// Decodes one sector record from reader into buffer[0 .. length-1]. Returns length on success,
// fewer when the input ends first or a reference points at or past the current output index.
// Leaves the reader just after the record's last item.
int decompress_sector(uint8_t* buffer, int length, ByteReader* reader);

// Appends the record of one sector (length 2048) to out (room for at least 2304 bytes).
// Returns the number of bytes written.
int compress_sector(const uint8_t* data, int length, uint8_t* out);

// ((b0 * 31 + b1) * 31 + b2) mod 1024 with each byte taken as signed 8-bit.
int match_hash(const uint8_t* bytes);

// The compressed branch of the sector read: absolute sector into a 2048-byte buffer. 0, or -1
// after writing "kot: %s\n".
int read_compressed_sector(uint32_t sector, uint8_t* buffer);

// Forgets the offset group in memory (the sector source calls it on every source change).
void reset_offset_group();

// Writes the compressed image of the selected dictionary to path. 0 or -1 (the driver reports).
int write_compressed_image(bool omit_picture_areas, const char* path);
