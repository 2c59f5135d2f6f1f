// The disc's volume table and file labels (code page 037 records), the current disc file, the one
// shared sector buffer, and the byte stream over the current file. File sectors count from 1.
#pragma once

#include <cstdint>

#include "disc/sector_source.h"

struct VolumeTable {
  uint32_t first_label = 0;
  uint32_t last_label = 0;
  uint16_t label_count = 0;
};

struct DiscFile {
  char name[48] = {};
  uint32_t first = 0;           // first absolute sector
  uint32_t last = 0xFFFFFFFFu;  // last absolute sector
};

// What a read returns when the source could not read a sector (it has said why), as against -1
// for a sector outside the current file: the one is a fault of the source, the other the end of
// what the file holds.
constexpr int kReadFailed = -2;

extern VolumeTable volume_table;
extern DiscFile disc_file;

// The one 2048-byte buffer that labels, dictionary sectors, index pages and the byte stream are
// read into. Its content does not survive the next read.
extern uint8_t sector_buffer[kSectorSize];

// Decodes at most n (never more than 127) code page 037 bytes into a static 128-byte text that the
// next call overwrites; stops at the first byte that decodes to the end (0x40).
const char* decode_label_text(const uint8_t* bytes, int n);

// The absolute sector of a 6-byte minute/second/frame digit field.
uint32_t decode_label_address(const uint8_t* field);

// Makes the current DiscFile span the whole current source (sectors 0 .. all ones), as every newly
// opened source begins; the name stays.
void use_whole_source();

// Reads the volume table at absolute sector 113 of the current source. 0, -1 when no volume table
// stands there, or kReadFailed when the sector cannot be read.
int read_volume_table();

// Whether the current source, a raw image file (or bytes in memory), holds a whole disc: 0 when
// it reaches past absolute sector 113 and a volume table stands there (it becomes the VolumeTable); -1 for a
// drive, a compressed image, an image too short or no volume table; kReadFailed when the image
// reaches past sector 113 but it cannot be read. Reads nothing past the image's end.
int read_image_volume_table();

// Reads label n (from 1) into *file; the current DiscFile stays. 0, -1 (label out of range or not
// an "HDR" record) or kReadFailed (its sector cannot be read); on failure *file is unchanged.
int find_file_label(uint32_t n, DiscFile* file);

// Reads label n (from 1) and makes its file the current DiscFile. 0, -1 or kReadFailed as
// find_file_label; on failure the DiscFile is unchanged.
int read_file_label(uint32_t n);

// The absolute sector of sector k (from 1) of the current DiscFile. False when k lies outside it.
bool dictionary_sector_address(uint32_t k, uint32_t* sector);

// The number of sectors of the current DiscFile that an image file source holds (the DiscFile
// is the whole image, or its label range cut at the image's end). 0 with *count set; -1 for a
// drive, whose size is not known.
int dictionary_sector_count(uint32_t* count);

// Reads sector k (from 1) of the current DiscFile into sector_buffer. 0; -1 when k lies outside
// the file; kReadFailed when the source cannot read it.
int read_dictionary_sector(uint32_t k);

// Positions the byte stream at byte offset of file sector k and reads that sector. 0, -1 or
// kReadFailed as read_dictionary_sector.
int open_byte_stream(uint32_t k, uint32_t offset);

// The next byte of the stream (0..255); -1 when the next sector lies outside the file,
// kReadFailed when it cannot be read. The stream moves on by one sector either way.
int next_stream_byte();

// Reads up to n stream bytes into buffer; returns how many were read (fewer when the file ends
// first), or kReadFailed when a sector of them cannot be read.
int read_stream_bytes(uint8_t* buffer, int n);

// Test support: VolumeTable, DiscFile and stream back to their start values.
void reset_disc_file_state();
