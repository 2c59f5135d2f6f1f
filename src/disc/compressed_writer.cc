#include "disc/compressed_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "disc/big_endian.h"
#include "disc/compressed_image.h"
#include "disc/disc_file.h"
#include "disc/index_entry.h"
#include "disc/sector_source.h"
#include "platform/drives.h"
#include "platform/file_replacement.h"
#include "platform/message_catalog.h"

namespace {

constexpr int kMaxLeftOutRanges = 16;

// Index-table identifiers whose areas are not copied: picture data ("図版データ") and colour
// display data ("色表示用データ").
struct LeftOutIds {
  uint8_t low;
  uint8_t high;
};
const LeftOutIds kLeftOutIds[] = {
    {kFirstPictureArea, kLastPictureArea},
    {kColourArea, kColourArea},
};

struct LeftOutRange {
  uint32_t first;
  uint32_t end;  // exclusive
};

struct Writer {
  FILE* out = nullptr;
  MatchChains* chains = nullptr;
  uint32_t* table = nullptr;  // the group of entries being filled
  int table_count = 0;
  LeftOutRange ranges[kMaxLeftOutRanges] = {};
  int range_count = 0;
  uint32_t left_out = 0;  // S: the sum of the collected ranges' lengths
  uint32_t sectors = 0;   // N
  uint32_t end = 0;       // D: where the next record goes
  uint32_t written = 0;   // W: table entries written to the file
  int error = 0;          // errno of a failed write or seek of the output
};

bool is_left_out_id(uint8_t id) {
  for (const LeftOutIds& ids : kLeftOutIds) {
    if (id >= ids.low && id <= ids.high) return true;
  }
  return false;
}

bool is_left_out(const Writer& w, uint32_t s) {
  for (int i = 0; i < w.range_count; ++i) {
    if (w.ranges[i].first <= s && s < w.ranges[i].end) return true;
  }
  return false;
}

// N: the dictionary's sectors on a device or in a disc image, the sectors of an image file.
int count_sectors(uint32_t* count) {
  const SectorSource& source = current_source();
  if (source.kind == SourceKind::device) {
    *count = disc_file.last - disc_file.first + 1;
    return 0;
  }
  bool whole_image = disc_file.first == 0 && disc_file.last == 0xFFFFFFFFu;
  if (!whole_image) {
    // A dictionary's file of a disc image: its label's range, as far as the image holds it.
    if (dictionary_sector_count(count) == 0) return 0;
    fprintf(stderr, _("kot: %s\n"), strerror(errno));
    return -1;
  }
  struct stat info;
  if (source.image_fd < 0 || fstat(source.image_fd, &info) != 0) {
    fprintf(stderr, _("kot: %s\n"), strerror(source.image_fd < 0 ? EBADF : errno));
    return -1;
  }
  uint64_t size = static_cast<uint64_t>(info.st_size);
  if (source.compressed) {
    // Counted by its own table: its size would copy the table and records as if they were
    // sectors.
    uint64_t table_end = 0;
    if (find_compressed_table_end(source.image_fd, &table_end) != 0) return -1;
    size = (table_end - 4) / 4 * kSectorSize;
  }
  *count = static_cast<uint32_t>((size + 2047) / 2048);
  return 0;
}

// Collects the left-out ranges from the index table in dictionary sector 1. The writer counts
// its own way: the count unsigned, every entry that fits in the sector, all-zero ones too.
int collect_left_out_ranges(Writer& w) {
  if (read_dictionary_sector(1) != 0) return -1;
  uint32_t entries = get_be16(sector_buffer);
  for (uint32_t k = 0; k < entries; ++k) {
    uint32_t at = kIndexTableHeadBytes + kIndexEntryBytes * k;
    if (at + kIndexEntryBytes > static_cast<uint32_t>(kSectorSize)) break;
    IndexEntry entry = decode_index_entry(sector_buffer + at);
    if (!is_left_out_id(entry.id) || w.range_count >= kMaxLeftOutRanges) continue;
    w.ranges[w.range_count++] = {entry.start, entry.start + entry.length};
    w.left_out += entry.length;
  }
  return 0;
}

int seek_output(Writer& w, uint32_t offset) {
  if (fseeko(w.out, static_cast<off_t>(offset), SEEK_SET) == 0) return 0;
  w.error = errno;
  return -1;
}

int write_output(Writer& w, const void* bytes, size_t size) {
  if (fwrite(bytes, 1, size, w.out) == size) return 0;
  w.error = errno;
  return -1;
}

// Writes the entries held in the table buffer at their place in the table and comes back to the
// end of the records.
int flush_table(Writer& w) {
  uint8_t raw[kOffsetGroupEntries * 4];
  for (int k = 0; k < w.table_count; ++k) {
    uint32_t v = w.table[k];
    raw[4 * k] = static_cast<uint8_t>(v);
    raw[4 * k + 1] = static_cast<uint8_t>(v >> 8);
    raw[4 * k + 2] = static_cast<uint8_t>(v >> 16);
    raw[4 * k + 3] = static_cast<uint8_t>(v >> 24);
  }
  if (seek_output(w, 4 + 4 * w.written) != 0) return -1;
  if (write_output(w, raw, static_cast<size_t>(w.table_count) * 4) != 0) return -1;
  w.written += static_cast<uint32_t>(w.table_count);
  w.table_count = 0;
  return 0;
}

// The progress line: the share of sectors handled and the file so far in 20-byte units per
// handled sector, both in 32-bit integer arithmetic. With nothing handled both show 0.
void print_progress(const Writer& w, const char* end) {
  uint32_t share = w.sectors != 0 ? w.written * 100u / w.sectors : 0;
  uint32_t size = w.written != 0 ? w.end / 20u / w.written : 0;
  printf(_("compress %3d%%(%3d%%)%s"), static_cast<int>(share), static_cast<int>(size), end);
  fflush(stdout);
}

// A 32-bit byte count as the progress line prints it (signed long on the original machine).
long as_long32(uint32_t value) { return static_cast<long>(static_cast<int32_t>(value)); }

int copy_sectors(Writer& w) {
  uint8_t record[kMaxRecordSize];
  for (uint32_t s = 1; s <= w.sectors && s != 0; ++s) {
    uint32_t entry = 0;
    if (!is_left_out(w, s)) {
      if (read_dictionary_sector(s) != 0) return -1;
      int size = compress_sector_with(w.chains, sector_buffer, kSectorSize, record);
      if (static_cast<uint64_t>(w.end) + static_cast<uint64_t>(size) > 0xFFFFFFFFu) {
        fputs(_("kot: compressed image would exceed 4 GB\n"), stderr);
        return -1;
      }
      if (write_output(w, record, static_cast<size_t>(size)) != 0) return -1;
      entry = w.end;
      w.end += static_cast<uint32_t>(size);
    }
    w.table[w.table_count++] = entry;
    if (w.table_count == kOffsetGroupEntries) {
      if (flush_table(w) != 0 || seek_output(w, w.end) != 0) return -1;
      print_progress(w, "\r");
    }
  }
  if (w.table_count > 0 && flush_table(w) != 0) return -1;
  print_progress(w, "\n");
  return 0;
}

int write_image(Writer& w, bool omit_picture_areas) {
  if (count_sectors(&w.sectors) != 0) return -1;
  if (w.sectors > (0xFFFFFFFFu - 4) / 4) {
    fputs(_("kot: dictionary too large for a compressed image\n"), stderr);
    return -1;
  }
  if (omit_picture_areas && collect_left_out_ranges(w) != 0) return -1;
  w.end = 4 + 4 * w.sectors;
  if (write_output(w, "EKOT", 4) != 0 || seek_output(w, w.end) != 0) return -1;
  printf(_("Dictonary Size %ld - %ld = %ld Byte\n"), as_long32(w.sectors * 2048u),
         as_long32(w.left_out * 2048u), as_long32((w.sectors - w.left_out) * 2048u));
  printf("%s\r", _("compress   0%"));
  fflush(stdout);
  return copy_sectors(w);
}

// True when path names the file being read (the image file, or the disc image behind a drive):
// opening it for writing would truncate the source before a sector of it was copied.
bool is_the_source(const char* path) {
  const SectorSource& source = current_source();
  struct stat out_info, in_info;
  if (stat(path, &out_info) != 0) return false;
  if (source.kind == SourceKind::file) {
    if (source.image_fd < 0 || fstat(source.image_fd, &in_info) != 0) return false;
  } else {
    const char* drive = drive_path(source.drive);
    if (!drive || stat(drive, &in_info) != 0) return false;
  }
  return out_info.st_dev == in_info.st_dev && out_info.st_ino == in_info.st_ino;
}

}  // namespace

int write_compressed_image(bool omit_picture_areas, const char* path, int* error) {
  Writer w;
  w.chains = static_cast<MatchChains*>(malloc(sizeof(MatchChains)));
  w.table = static_cast<uint32_t*>(malloc(kOffsetGroupEntries * sizeof(uint32_t)));
  int result = -1;
  *error = 0;
  FileReplacement out;
  if (!w.chains || !w.table) {
    *error = ENOMEM;
  } else if (is_the_source(path)) {
    fputs(_("kot: the image being read cannot be its own output\n"), stderr);
  } else if (begin_file_replacement(&out, path, InPlace::never) != 0) {
    *error = out.error;
  } else {
    w.out = out.stream;
    static char out_buffer[1 << 16];
    setvbuf(w.out, out_buffer, _IOFBF, sizeof out_buffer);
    result = write_image(w, omit_picture_areas);
    if (result == 0) {
      // Buffered bytes reach the file only here: a full disk may show up now.
      result = commit_file_replacement(&out);
      w.error = out.error;
    } else {
      abandon_file_replacement(&out);
    }
    *error = w.error;
  }
  free(w.chains);
  free(w.table);
  return result;
}
