// Gaiji fonts kept in files of their own beside a dictionary file, as other authoring tools write
// them: up to two files opened by name for the whole run and read a sector at a time (pread),
// apart from the current sector source and its cache.
#pragma once

#include <cstdint>

constexpr int kFontFileCapacity = 2;

// Opens path (the file system's name) for reading. The handle (0 or 1), or -1 when it cannot be
// opened or two are open already; nothing is printed.
int open_font_file(const char* path);

// Reads sector k (from 0) of font file handle into buffer (2048 bytes). 0, or -1 after
// "kot: %s\n" (the system's error text; "unexpected end of image file" when the file ends first).
int read_font_file_sector(int handle, uint32_t k, uint8_t* buffer);

// The size in bytes of font file handle; 0 for no such handle.
uint64_t font_file_size(int handle);

// The number of sectors of font file handle, a last partial one included; 0 for no such handle.
uint32_t font_file_sector_count(int handle);

// Test support: closes every font file.
void reset_font_file_state();
