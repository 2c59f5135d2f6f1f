// The one current source of 2048-byte sectors (a CD-ROM drive, a raw image file, a compressed
// image file, or bytes in memory for tests and fuzz targets), the registry that gives each source path a
// small id, and the 16-slot cache of recently used sectors in front of every read.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kSectorSize = 2048;
constexpr int kCacheSlots = 16;

enum class SourceKind { device, file, memory };

struct SectorSource {
  SourceKind kind = SourceKind::device;
  uint16_t drive = 0;       // drive number of a device source (0 is A:)
  int image_fd = -1;        // the open image file of a file source, or -1
  bool compressed = false;  // the image begins with "EKOT"
  int16_t source_id = -1;   // NameIdTable id of the current path, -1 for none
  // A memory source: its own copy of the bytes, and the absolute sector they begin at.
  uint8_t* memory = nullptr;
  size_t memory_size = 0;
  uint32_t memory_first = 0;
};

// The current source; read by the compressed-image writer and reader.
const SectorSource& current_source();

// Asks the drive provider for its CD-ROM drives: the number of the first (0 is A:), or -1 (no
// message) when there is none.
int query_cd_drive();

// Sets up the cache (16 slots) and resets the source state. Called once at start-up.
void init_sector_cache();

// The id of path, registering it first when new (ids count from 0 in order of first use; a
// memory source takes the next one too).
// Ends the program with status 1 when memory runs out.
int16_t name_id(const char* path);

// 1 when id is already the current source id; otherwise makes it current, forgets the compressed
// reader's offset group and returns 0.
int select_source_id(int16_t id);

// Makes the source of kind and path current (a device path is its drive number in hexadecimal).
// The path already current: 0 and nothing changes. Otherwise the previous image file is closed
// and disc_file becomes the whole source (0 .. all ones); a device needs its volume table (three
// attempts), a file needs to open ("EKOT" at its start makes it compressed). 0 on success; -1
// on failure, kReadFailed (disc_file.h) for a drive whose volume table could not be read; after
// a failure the source has no id, so the next opening starts afresh.
int open_source(SourceKind kind, const char* path);

// The system's error number when the last open_source failed because a system call failed (the
// image file or the drive's path could not be opened or read), else 0.
int source_open_error();

// Makes a copy of size bytes of data the current source, read like a raw image file that holds
// first_sector zero sectors and then the bytes, padded with zeros to a whole sector: a sector
// past them fails with "kot: unexpected end of image file\n". Every opening takes a new source
// id, so nothing cached from earlier bytes is served. The previous image file is closed and
// disc_file becomes the whole source. The compressed-image writer does not take this source.
// 0, or -1 when memory runs out (the source then has no id).
int open_memory_source(const uint8_t* data, size_t size, uint32_t first_sector);

// Reads count consecutive absolute sectors (count * 2048 bytes) from the current source,
// without the cache. -1 when a sector cannot be read: a drive fails without a message, an image
// file writes "kot: %s\n" once (the system's error text; "unexpected end of image file" when
// the file ends first). The buffer may be partly written on failure.
int read_sectors(uint32_t first, uint32_t count, uint8_t* buffer);

// The same through the cache; every sector read of the system goes through this one. A sector
// of the current source id already cached is copied from its slot (which becomes the most
// recent); a miss is read into buffer and then takes the least recently used slot. With no
// source id (a failed opening) nothing is served from the cache. -1 at the
// first sector that cannot be read: the cache is left as it was before that sector, and later
// sectors are not read.
int read_cached_sectors(uint32_t first, uint32_t count, uint8_t* buffer);

// read_cached_sectors from the sector of a minute/second/frame address.
int read_sector_msf(int minute, int second, int frame, uint32_t count, uint8_t* buffer);

// (minute * 60 + second) * 75 + frame - 150, in 32 bits.
int32_t msf_to_sector(int minute, int second, int frame);

// How many reads of read_sectors have failed so far (a running count, for tests and reports).
uint32_t failed_read_count();

// Reports the last failed read when its source said nothing (a drive fails without a message,
// which the opening of a disc relies on): report_read_failure with the drive's error number, or
// "unexpected end of image file" when it has none (a disc image cut short). Nothing when that
// read has said why already or was reported here before.
void report_unreported_read_failure();

// Writes "kot: %s\n" with the system's text for error, or description when error is 0 (a short
// read leaves no error number, and "Success" would confuse), and keeps that text for
// last_read_failure.
void report_read_failure(int error, const char* description);

// The text of the last complaint of report_read_failure, or "" when there was none.
const char* last_read_failure();

// While held, report_read_failure keeps its text for last_read_failure without writing it: the
// search holds them, so that its failed read is told with its outcome, after the lines of the
// keywords searched before it.
void hold_read_complaints(bool held);

// The number of whole sectors the current image file holds (a compressed image: the sectors of
// its offset table). 0 with *count set; -1 for a drive, whose size is not known, and when the
// file's size cannot be learnt (a compressed image's table that cannot be read has said why).
int source_sector_count(uint32_t* count);

// Test support: the number of times read_sectors went to the source, and a full reset of the
// source, the cache and the name registry.
uint32_t source_read_count();
void reset_sector_source_state();
