#include "disc/compressed_image.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "disc/sector_source.h"
#include "platform/file_io.h"
#include "platform/message_catalog.h"

namespace {

// Records are read through a window of the file: sequential reading of a dictionary takes one
// read per window instead of one per sector.
constexpr size_t kWindowSize = 32 * 1024;

struct ReaderState {
  OffsetGroup offsets;
  uint32_t table_reads = 0;
  uint8_t window[kWindowSize] = {};
  uint64_t window_start = 0;
  size_t window_length = 0;    // 0: nothing held
  bool window_at_end = false;  // the window reaches the end of the file
  // Where the table ends (the first record's offset); 0 when not known yet.
  uint64_t table_end = 0;
};

constinit ReaderState state{};

constexpr const char* kDamagedTable = N_("damaged offset table in compressed image");

// "kot: %s\n" with the system's text; a failure that set no error number gets a description of
// its own instead of "Success".
int fail(int error, const char* description) {
  report_read_failure(error, message_text(description));
  return -1;
}

uint32_t get_le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Loads group g of the table. The last group ends where the table ends (its place in the file
// holds the first records) or is cut short by the end of a small file: only the entries that the
// table holds are taken, the rest count as left out.
int load_group(int fd, uint32_t g) {
  if (state.table_end == 0 && find_compressed_table_end(fd, &state.table_end) != 0) return -1;
  uint8_t raw[kOffsetGroupEntries * 4];
  ssize_t n = read_all_at(fd, raw, sizeof raw, 4 + static_cast<uint64_t>(g) * sizeof raw);
  if (n < 0) return fail(errno, N_("cannot read the offset table of the compressed image"));
  ++state.table_reads;
  size_t whole = static_cast<size_t>(n) / 4;
  uint64_t group_start = 4 + static_cast<uint64_t>(g) * sizeof raw;
  for (size_t k = 0; k < kOffsetGroupEntries; ++k) {
    bool in_table = group_start + 4 * k + 4 <= state.table_end;
    state.offsets.entries[k] = k < whole && in_table ? get_le32(raw + 4 * k) : 0;
  }
  state.offsets.group = g;
  return 0;
}

}  // namespace

int find_compressed_table_end(int fd, uint64_t* end) {
  uint8_t chunk[kOffsetGroupEntries * 4];
  uint64_t at = 4;  // the entry being looked at
  for (;;) {
    ssize_t n = read_all_at(fd, chunk, sizeof chunk, at);
    if (n < 0) return fail(errno, "");
    for (ssize_t k = 0; k + 4 <= n; k += 4, at += 4) {
      uint32_t entry = get_le32(chunk + k);
      if (entry == 0) continue;  // a left-out sector
      // The first record lies past this entry, at the end of a table of whole entries.
      if (entry < at + 4 || entry % 4 != 0) return fail(0, kDamagedTable);
      *end = entry;
      return 0;
    }
    if (static_cast<size_t>(n) < sizeof chunk) {
      // Only left-out sectors: the table fills the file, in whole entries.
      if (n % 4 != 0) return fail(0, kDamagedTable);
      *end = at;
      return 0;
    }
  }
}

int read_compressed_sector(int fd, uint32_t sector, uint8_t* buffer) {
  if (fd < 0) return fail(EBADF, "");
  uint32_t g = sector >> 8;
  if (state.offsets.group != static_cast<int64_t>(g) && load_group(fd, g) != 0) return -1;
  uint32_t offset = state.offsets.entries[sector & 0xFF];
  if (offset == 0) return fail(0, N_("sector not in the compressed image"));
  if (offset < state.table_end) return fail(0, kDamagedTable);  // a record inside the table

  // The record is at most kMaxRecordSize bytes long; the window must hold that much of it, or
  // everything up to the end of the file.
  uint64_t window_end = state.window_start + state.window_length;
  bool held = state.window_length != 0 && offset >= state.window_start &&
              (offset + static_cast<uint64_t>(kMaxRecordSize) <= window_end ||
               (state.window_at_end && offset <= window_end));
  if (!held) {
    state.window_length = 0;
    ssize_t n = read_all_at(fd, state.window, sizeof state.window, offset);
    if (n < 0) return fail(errno, "");
    state.window_start = offset;
    state.window_length = static_cast<size_t>(n);
    state.window_at_end = static_cast<size_t>(n) < sizeof state.window;
  }
  size_t at = static_cast<size_t>(offset - state.window_start);
  size_t available = state.window_length - at;
  ByteReader reader = {
      state.window + at,
      available < static_cast<size_t>(kMaxRecordSize) ? available : static_cast<size_t>(kMaxRecordSize), 0};
  if (decompress_sector(buffer, kCodecSectorSize, &reader) == kCodecSectorSize) return 0;
  // Running out of bytes before the longest possible record means the file ended early.
  if (reader.position >= reader.length && reader.length < static_cast<size_t>(kMaxRecordSize)) {
    return fail(0, N_("unexpected end of image file"));
  }
  return fail(0, N_("damaged sector record in the compressed image"));
}

void reset_offset_group() {
  state.offsets.group = -1;
  state.window_length = 0;
  state.table_end = 0;
}

uint32_t offset_table_read_count() { return state.table_reads; }
