/*
 * Loops over pread and write until the whole size has moved, retrying after EINTR; reads leave the
 * descriptor's own position alone, writes advance it.
 */
#include "platform/file_io.h"

#include <unistd.h>

#include <cerrno>

ssize_t read_all_at(int fd, void* buffer, size_t size, uint64_t offset) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < size) {
    ssize_t n = pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

int write_all(int fd, const void* bytes, size_t size) {
  const auto* in = static_cast<const uint8_t*>(bytes);
  while (size > 0) {
    ssize_t n = write(fd, in, size);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too: size would not shrink, and the loop might never end.
    if (n <= 0) return -1;
    in += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

bool file_exists(const char* path) { return access(path, F_OK) == 0; }
