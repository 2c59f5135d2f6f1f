/*
 * Maps drive numbers to paths and reads 2048-byte sectors from them. The first lookup fills one
 * shared list, from KOT_DRIVES or by probing for CD-ROM devices, and later calls reuse it. A read
 * opens its drive's descriptor on demand and leaves its error in the list entry, until
 * reset_drives closes and forgets everything.
 */
#include "platform/drives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text_words.h"
#include "platform/file_io.h"

namespace {

constexpr int kMaxDrives = 26;
constexpr size_t kSectorBytes = 2048;

struct Drive {
  int number;
  int fd;     // opened on the first read and kept for the run
  int error;  // the system's error of the last read that failed in a call, else 0
  char path[4096];
};

struct DriveList {
  bool loaded = false;
  int count = 0;
  Drive drives[kMaxDrives] = {};
};

constinit DriveList list{};

// Gives -1 for empty text, a non-hex character or a value above 0xFFFF; testing inside the loop
// keeps long input from overflowing. "1F" gives 1 * 16 + 15 = 31.
int hex_value(const char* text, const char* end) {
  if (text == end) return -1;
  int value = 0;
  for (const char* p = text; p < end; ++p) {
    int d = hex_digit(static_cast<unsigned char>(*p));
    if (d < 0) return -1;
    value = value * 16 + d;
    if (value > 0xFFFF) return -1;
  }
  return value;
}

void add_drive(int number, const char* path, size_t length) {
  if (list.count >= kMaxDrives || length == 0 || length >= sizeof list.drives[0].path) return;
  Drive& drive = list.drives[list.count++];
  drive.number = number;
  drive.fd = -1;
  drive.error = 0;
  memcpy(drive.path, path, length);
  drive.path[length] = '\0';
}

// KOT_DRIVES="HEX=PATH;HEX=PATH"; pairs that do not parse are passed over.
void parse_drive_list(const char* text) {
  const char* p = text;
  while (*p) {
    const char* end = strchr(p, ';');
    if (!end) end = p + strlen(p);
    // The first '=' divides the pair, so a path may contain further ones but no ';'.
    const char* equals = static_cast<const char*>(memchr(p, '=', static_cast<size_t>(end - p)));
    if (equals) {
      int number = hex_value(p, equals);
      if (number >= 0) add_drive(number, equals + 1, static_cast<size_t>(end - equals - 1));
    }
    p = *end ? end + 1 : end;
  }
}

void load_drives() {
  if (list.loaded) return;
  list.loaded = true;
  const char* configured = getenv("KOT_DRIVES");
  // A variable that is set but empty still counts: no drives, and no probing.
  if (configured) {
    parse_drive_list(configured);
    return;
  }
  // Without a list: the CD-ROM drives the system has, as D:, E:, ...
  for (int i = 0; i < 10; ++i) {
    char path[32];
    snprintf(path, sizeof path, "/dev/sr%d", i);
    struct stat st;
    // Numbers follow the drives found, not i: with only sr0 and sr2 present they become 3 and 4.
    if (stat(path, &st) == 0) add_drive(3 + list.count, path, strlen(path));
  }
}

Drive* find_drive(int number) {
  load_drives();
  for (int i = 0; i < list.count; ++i) {
    // With duplicate numbers the earliest entry wins.
    if (list.drives[i].number == number) return &list.drives[i];
  }
  return nullptr;
}

}  // namespace

int query_drives(int* count, int* first_drive) {
  load_drives();
  *count = list.count;
  if (list.count == 0) return -1;
  *first_drive = list.drives[0].number;
  return 0;
}

// A short read fails with the error left at 0, which tells it from a failed call. After a failed
// open fd stays negative, so the next read tries again.
int read_drive_sectors(int drive, uint32_t first, uint32_t count, uint8_t* buffer) {
  Drive* d = find_drive(drive);
  if (!d) return -1;
  d->error = 0;
  if (d->fd < 0) d->fd = open(d->path, O_RDONLY | O_CLOEXEC);
  if (d->fd < 0) {
    d->error = errno;
    return -1;
  }
  int fd = d->fd;
  size_t wanted = static_cast<size_t>(count) * kSectorBytes;
  // Widened before multiplying, so offsets past 4 GiB do not wrap.
  ssize_t n = read_all_at(fd, buffer, wanted, static_cast<uint64_t>(first) * kSectorBytes);
  if (n < 0) d->error = errno;
  return n >= 0 && static_cast<size_t>(n) == wanted ? 0 : -1;
}

int drive_error(int drive) {
  Drive* d = find_drive(drive);
  return d ? d->error : 0;
}

const char* drive_path(int drive) {
  Drive* d = find_drive(drive);
  return d ? d->path : nullptr;
}

bool drives_named_by_environment() { return getenv("KOT_DRIVES") != nullptr; }

void reset_drives() {
  for (int i = 0; i < list.count; ++i) {
    if (list.drives[i].fd >= 0) close(list.drives[i].fd);
  }
  // Also clears loaded, so the next lookup reads the environment again.
  list = DriveList();
}
