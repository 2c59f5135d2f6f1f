#include "disc/sector_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text_words.h"
#include "disc/compressed_image.h"
#include "disc/disc_file.h"
#include "disc/kept_pages.h"
#include "platform/drives.h"
#include "platform/file_io.h"
#include "platform/message_catalog.h"

namespace {

struct NameIdEntry {
  NameIdEntry* next;
  int16_t id;
  char path[1];  // allocated to the path's length
};

struct CacheSlot {
  CacheSlot* next;
  int16_t source_id;
  uint32_t sector;
  uint8_t* buffer;
};

struct SectorSourceState {
  SectorSource source;
  NameIdEntry* names = nullptr;
  int16_t next_id = 0;
  CacheSlot slots[kCacheSlots] = {};
  CacheSlot* most_recent = nullptr;  // the list runs from the most recently used slot
  uint32_t reads = 0;
  uint32_t failed_reads = 0;
  bool failure_unreported = false;  // the last failed read came from a drive, which says nothing
  int failure_error = 0;            // that drive's error number
  int open_error = 0;               // the system's error that made the last opening fail, else 0
  char last_failure[128] = {};
  bool complaints_held = false;  // report_read_failure keeps its text without writing it
};

constinit SectorSourceState state{};
// The slots' sectors, outside the record: a page of them is touched only when a slot in it is
// first filled, so a run that reads a few sectors never touches the rest.
constinit uint8_t slot_sectors[kCacheSlots][kSectorSize];

// A raw image read that failed or came up short. A short read at the end of the file leaves errno
// at 0, and "Success" would be a confusing complaint.
void report_image_read_error(int error) { report_read_failure(error, _("unexpected end of image file")); }

int read_raw_image(uint32_t first, uint32_t count, uint8_t* buffer) {
  size_t wanted = static_cast<size_t>(count) * kSectorSize;
  ssize_t n = read_all_at(state.source.image_fd, buffer, wanted, static_cast<uint64_t>(first) * kSectorSize);
  if (n < 0 || static_cast<size_t>(n) < wanted) {
    report_image_read_error(n < 0 ? errno : 0);
    return -1;
  }
  return 0;
}

int read_memory(uint32_t first, uint32_t count, uint8_t* buffer) {
  const SectorSource& source = state.source;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t sector = first + i;
    uint8_t* out = buffer + static_cast<size_t>(i) * kSectorSize;
    memset(out, 0, kSectorSize);
    if (sector < source.memory_first) continue;
    uint64_t at = static_cast<uint64_t>(sector - source.memory_first) * kSectorSize;
    if (at >= source.memory_size) {
      report_image_read_error(0);
      return -1;
    }
    uint64_t left = source.memory_size - at;
    memcpy(out, source.memory + at, left < kSectorSize ? static_cast<size_t>(left) : kSectorSize);
  }
  return 0;
}

// Closes the image file and frees the bytes of a memory source.
void close_image() {
  if (state.source.image_fd >= 0) close(state.source.image_fd);
  state.source.image_fd = -1;
  free(state.source.memory);
  state.source.memory = nullptr;
  state.source.memory_size = 0;
  state.source.memory_first = 0;
}

}  // namespace

const SectorSource& current_source() { return state.source; }

int query_cd_drive() {
  int count = 0, first = 0;
  if (query_drives(&count, &first) != 0 || count <= 0) return -1;
  return first;
}

void init_sector_cache() {
  state.source.source_id = -1;
  reset_offset_group();
  state.most_recent = nullptr;
  for (int i = 0; i < kCacheSlots; ++i) {
    CacheSlot& slot = state.slots[i];
    slot.buffer = slot_sectors[i];
    slot.source_id = -1;
    slot.sector = 0xFFFFFFFFu;
    slot.next = state.most_recent;
    state.most_recent = &slot;
  }
}

int16_t name_id(const char* path) {
  for (NameIdEntry* e = state.names; e; e = e->next) {
    if (strcmp(e->path, path) == 0) return e->id;
  }
  size_t length = strlen(path);
  auto* entry = static_cast<NameIdEntry*>(malloc(sizeof(NameIdEntry) + length));
  if (!entry) {
    fputs(_("kot: Name ID struct memory alloc error\n"), stderr);
    exit(1);
  }
  memcpy(entry->path, path, length + 1);
  entry->id = state.next_id++;
  entry->next = state.names;
  state.names = entry;
  return entry->id;
}

int select_source_id(int16_t id) {
  if (id == state.source.source_id) return 1;
  state.source.source_id = id;
  reset_offset_group();
  return 0;
}

int open_source(SourceKind kind, const char* path) {
  int16_t id = name_id(path);
  if (select_source_id(id) == 1) return 0;
  close_image();
  state.source.kind = kind;
  state.source.compressed = false;
  use_whole_source();
  bool opened = false;
  int table = -1;  // what the drive's last reading of its volume table returned
  state.open_error = 0;
  if (kind == SourceKind::device) {
    state.source.drive = parse_hex(path);
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
      table = read_volume_table();
      opened = table == 0;
    }
    if (!opened) state.open_error = drive_error(state.source.drive);
  } else {
    // Reads need not touch the image's access time, which saves work on every read. Only the
    // file's owner may ask for that (and not every file system takes it), so a refused opening
    // is tried again plainly, which also leaves errno as the plain opening sets it.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOATIME);
    if (fd < 0) fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) state.open_error = errno;
    if (fd >= 0) {
      state.source.image_fd = fd;
      char magic[4];
      state.source.compressed = read_all_at(fd, magic, sizeof magic, 0) == 4 && memcmp(magic, "EKOT", 4) == 0;
      opened = true;
    }
  }
  if (!opened) {
    state.source.source_id = -1;
    return table == kReadFailed ? kReadFailed : -1;
  }
  return 0;
}

int source_open_error() { return state.open_error; }

int open_memory_source(const uint8_t* data, size_t size, uint32_t first_sector) {
  close_image();
  state.source.kind = SourceKind::memory;
  state.source.compressed = false;
  state.source.source_id = -1;
  reset_offset_group();
  use_whole_source();
  // One byte at least, so that no bytes still make a source.
  auto* copy = static_cast<uint8_t*>(malloc(size > 0 ? size : 1));
  if (!copy) return -1;
  if (size > 0) memcpy(copy, data, size);
  state.source.memory = copy;
  state.source.memory_size = size;
  state.source.memory_first = first_sector;
  state.source.source_id = state.next_id++;
  return 0;
}

namespace {

int read_source_sectors(uint32_t first, uint32_t count, uint8_t* buffer) {
  if (state.source.kind == SourceKind::device) {
    return read_drive_sectors(state.source.drive, first, count, buffer);
  }
  if (state.source.kind == SourceKind::memory) return read_memory(first, count, buffer);
  if (state.source.image_fd < 0) {
    report_image_read_error(EBADF);
    return -1;
  }
  if (state.source.compressed) {
    for (uint32_t i = 0; i < count; ++i) {
      if (read_compressed_sector(state.source.image_fd, first + i,
                                 buffer + static_cast<size_t>(i) * kSectorSize) != 0)
        return -1;
    }
    return 0;
  }
  return read_raw_image(first, count, buffer);
}

}  // namespace

int read_sectors(uint32_t first, uint32_t count, uint8_t* buffer) {
  ++state.reads;
  int result = read_source_sectors(first, count, buffer);
  if (result != 0) {
    ++state.failed_reads;
    state.failure_unreported = state.source.kind == SourceKind::device;
    state.failure_error = state.failure_unreported ? drive_error(state.source.drive) : 0;
  }
  return result;
}

void report_unreported_read_failure() {
  if (!state.failure_unreported) return;
  state.failure_unreported = false;
  report_read_failure(state.failure_error, _("unexpected end of image file"));
}

uint32_t failed_read_count() { return state.failed_reads; }

void report_read_failure(int error, const char* description) {
  snprintf(state.last_failure, sizeof state.last_failure, "%s", error != 0 ? strerror(error) : description);
  if (!state.complaints_held) fprintf(stderr, "kot: %s\n", state.last_failure);
}

void hold_read_complaints(bool held) { state.complaints_held = held; }

const char* last_read_failure() { return state.last_failure; }

int source_sector_count(uint32_t* count) {
  uint64_t sectors = 0;
  if (state.source.kind == SourceKind::device) return -1;
  if (state.source.kind == SourceKind::memory) {
    sectors = state.source.memory_first + (state.source.memory_size + kSectorSize - 1) / kSectorSize;
  } else if (state.source.image_fd < 0) {
    return -1;
  } else if (state.source.compressed) {
    uint64_t end = 0;
    if (find_compressed_table_end(state.source.image_fd, &end) != 0) return -1;
    sectors = end < 4 ? 0 : (end - 4) / 4;
  } else {
    struct stat status;
    if (fstat(state.source.image_fd, &status) != 0) return -1;
    sectors = static_cast<uint64_t>(status.st_size) / kSectorSize;
  }
  *count = sectors > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(sectors);
  return 0;
}

int read_cached_sectors(uint32_t first, uint32_t count, uint8_t* buffer) {
  int16_t id = state.source.source_id;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t sector = first + i;
    uint8_t* out = buffer + static_cast<size_t>(i) * kSectorSize;
    // Walk to the slot of the sector or, on a miss, to the last (least recently used) slot.
    // Without a source id nothing is a hit: an empty slot (id -1, sector all ones) holds no
    // sector at all.
    CacheSlot* previous = nullptr;
    CacheSlot* slot = state.most_recent;
    bool hit = false;
    while (slot) {
      hit = id >= 0 && slot->sector == sector && slot->source_id == id;
      if (hit || !slot->next) break;
      previous = slot;
      slot = slot->next;
    }
    if (!hit) {
      // A miss is read into the caller's buffer, so a failed read leaves every slot as it was.
      if (read_sectors(sector, 1, out) != 0) return -1;
      if (!slot) continue;  // no slot could be allocated: read through
    }
    if (previous) {
      previous->next = slot->next;
      slot->next = state.most_recent;
      state.most_recent = slot;
    }
    if (hit) {
      memcpy(out, slot->buffer, kSectorSize);
    } else {
      slot->source_id = id;
      slot->sector = sector;
      memcpy(slot->buffer, out, kSectorSize);
    }
  }
  return 0;
}

int read_sector_msf(int minute, int second, int frame, uint32_t count, uint8_t* buffer) {
  return read_cached_sectors(static_cast<uint32_t>(msf_to_sector(minute, second, frame)), count, buffer);
}

int32_t msf_to_sector(int minute, int second, int frame) {
  uint32_t value = (static_cast<uint32_t>(minute) * 60u + static_cast<uint32_t>(second)) * 75u +
                   static_cast<uint32_t>(frame) - 150u;
  return static_cast<int32_t>(value);
}

uint32_t source_read_count() { return state.reads; }

void reset_sector_source_state() {
  close_image();
  while (state.names) {
    NameIdEntry* next = state.names->next;
    free(state.names);
    state.names = next;
  }
  state = SectorSourceState();
  reset_offset_group();
  reset_kept_pages();
}
