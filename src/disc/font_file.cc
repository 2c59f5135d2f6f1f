/*
 * Keeps up to two files open and reads them by sector at explicit offsets, so no read depends on
 * an earlier one. Opening records a descriptor and the size at that moment, and the slot's index
 * becomes the handle for later calls. Slots are freed only by the reset, all together.
 */
#include "disc/font_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "disc/sector_source.h"
#include "platform/file_io.h"
#include "platform/message_catalog.h"

namespace {

struct FontFileState {
  int fds[kFontFileCapacity] = {-1, -1};
  uint64_t sizes[kFontFileCapacity] = {};
  int count = 0;
};

constinit FontFileState state{};

// Slots fill from 0 without gaps, so count alone tells which handles are open.
bool is_handle(int handle) { return handle >= 0 && handle < state.count; }

}  // namespace

int open_font_file(const char* path) {
  if (state.count >= kFontFileCapacity) return -1;
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status;
  if (fstat(fd, &status) != 0) {
    // The descriptor is not in the table yet, so the reset would never close it.
    close(fd);
    return -1;
  }
  state.fds[state.count] = fd;
  state.sizes[state.count] = static_cast<uint64_t>(status.st_size);
  return state.count++;
}

int read_font_file_sector(int handle, uint32_t k, uint8_t* buffer) {
  if (!is_handle(handle)) return -1;
  // Widened first: from k = 2097152 the offset no longer fits in 32 bits.
  uint64_t offset = static_cast<uint64_t>(k) * kSectorSize;
  ssize_t n = read_all_at(state.fds[handle], buffer, kSectorSize, offset);
  // A file of its own need not be padded to whole sectors: the last one may be cut short.
  if (n <= 0) {
    fprintf(stderr, "kot: %s\n", n < 0 ? strerror(errno) : _("unexpected end of image file"));
    return -1;
  }
  // In a file of 5000 bytes, sector 2 yields 904 bytes and 1144 zeros, so no stale buffer content
  // remains.
  memset(buffer + n, 0, kSectorSize - static_cast<size_t>(n));
  return 0;
}

uint64_t font_file_size(int handle) { return is_handle(handle) ? state.sizes[handle] : 0; }

uint32_t font_file_sector_count(int handle) {
  if (!is_handle(handle)) return 0;
  // Rounds up: 5000 bytes give 7047 / 2048 = 3 sectors.
  uint64_t sectors = (state.sizes[handle] + kSectorSize - 1) / kSectorSize;
  return sectors > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(sectors);
}

void reset_font_file_state() {
  // Closed before the assignment below forgets the descriptors.
  for (int i = 0; i < state.count; ++i) close(state.fds[i]);
  state = FontFileState();
}
