/*
 * Reads the end of a small file, and replaces a file through a temporary one beside it.
 * Replacement goes in a fixed order: folders, link target, temporary file, write, sync, close,
 * rename. The old content stays in place until the rename. Errors travel in errno, which is saved
 * before cleanup calls and put back after them.
 */
#include "platform/state_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_io.h"

namespace {

// Makes every missing folder of path's folder, as mkdir -p would. 0, or -1 with errno.
int make_folders_of(const char* path) {
  char folder[PATH_MAX];
  size_t n = strlen(path);
  if (n >= sizeof folder) {
    errno = ENAMETOOLONG;
    return -1;
  }
  memcpy(folder, path, n + 1);
  char* slash = strrchr(folder, '/');
  if (!slash || slash == folder) return 0;
  *slash = '\0';
  // For /a/b/c, the loop makes /a and the call after it makes /a/b; starting at folder + 1 skips
  // the leading slash.
  for (char* p = folder + 1; *p; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    if (mkdir(folder, 0700) != 0 && errno != EEXIST) return -1;
    *p = '/';
  }
  if (mkdir(folder, 0700) != 0 && errno != EEXIST) return -1;
  return 0;
}

}  // namespace

ssize_t read_state_file(const char* path, char* buffer, size_t room) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? 0 : -1;
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    close(fd);
    errno = error;
    return -1;
  }
  uint64_t size = static_cast<uint64_t>(status.st_size);
  // A size of 1000 with room 300 reads from 700.
  uint64_t from = size > room ? size - room : 0;
  ssize_t n = read_all_at(fd, buffer, room, from);
  int error = errno;
  close(fd);
  errno = error;
  return n;
}

int replace_state_file(const char* path, const char* bytes, size_t n) {
  if (make_folders_of(path) != 0) return -1;
  // Beside the file a symbolic link points at, so that the link itself stays.
  char resolved[PATH_MAX];
  // Fails while the file does not exist yet; path then stays as given.
  if (realpath(path, resolved)) path = resolved;
  char temp[PATH_MAX];
  if (snprintf(temp, sizeof temp, "%s.XXXXXX", path) >= static_cast<int>(sizeof temp)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  int fd = mkstemp(temp);  // mode 0600
  if (fd < 0) return -1;
  int result = (n == 0 || write_all(fd, bytes, n) == 0) && fsync(fd) == 0 ? 0 : -1;
  int error = errno;
  // A write error may surface only at close, so close must succeed before the rename.
  if (close(fd) != 0 && result == 0) {
    result = -1;
    error = errno;
  }
  if (result == 0 && rename(temp, path) != 0) {
    result = -1;
    error = errno;
  }
  if (result != 0) {
    unlink(temp);
    errno = error;
  }
  return result;
}
