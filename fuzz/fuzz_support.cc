/*
 * Gives each fuzz run a clean start and a place for its input. Input either becomes the in-memory
 * sector source or is written under a temporary folder that one process-wide record describes; the
 * first function needing a file makes that folder. A target resets the units, writes its file, and
 * may then offer the image or a small built disc as drive 3 through the environment. Paths handed
 * out point into the shared record, and the next write of the same kind replaces the file's
 * contents.
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "disc/sector_source.h"
#include "disc_builder/body_text_writer.h"
#include "disc_builder/catalog_writer.h"
#include "disc_builder/disc_builder.h"
#include "driver/all_units.h"
#include "platform/drives.h"
#include "platform/file_io.h"

namespace {

struct FuzzFiles {
  // An empty string means the folder has not been made yet. The paths below have 32 bytes more
  // than this one, room for the file names appended to it.
  char folder[256] = {};
  char image[288] = {};
  char text[288] = {};
  char disc[288] = {};
  bool disc_written = false;
};

FuzzFiles files;

void remove_files() {
  unlink(files.image);
  unlink(files.text);
  unlink(files.disc);
  rmdir(files.folder);
}

// One folder per process under $TMPDIR (or /tmp), made at the first use and removed at exit.
bool ensure_folder() {
  if (files.folder[0]) return true;
  const char* base = getenv("TMPDIR");
  if (!base || !*base) base = "/tmp";
  char pattern[sizeof files.folder];
  int n = snprintf(pattern, sizeof pattern, "%s/kot-fuzz-XXXXXX", base);
  // mkdtemp fills in the X's of pattern in place, so the paths must be built after it. A name cut
  // short by snprintf is refused.
  if (n < 0 || static_cast<size_t>(n) >= sizeof pattern || !mkdtemp(pattern)) return false;
  snprintf(files.folder, sizeof files.folder, "%s", pattern);
  snprintf(files.image, sizeof files.image, "%s/image.img", pattern);
  snprintf(files.text, sizeof files.text, "%s/input.txt", pattern);
  snprintf(files.disc, sizeof files.disc, "%s/disc.img", pattern);
  atexit(remove_files);
  return true;
}

const char* write_file(const char* path, const uint8_t* data, size_t size, uint32_t leading_sectors,
                       bool pad) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return nullptr;
  off_t at = static_cast<off_t>(leading_sectors) * kSectorSize;
  off_t end = at + static_cast<off_t>(size);
  if (pad) end = (end + kSectorSize - 1) / kSectorSize * kSectorSize;
  // ftruncate comes last and extends the file to its padded end. For 3000 bytes behind 113 sectors
  // of 2048, data starts at 231424, ends at 234424, and the file grows to 235520, or 115 sectors.
  bool ok = lseek(fd, at, SEEK_SET) == at && write_all(fd, data, size) == 0 && ftruncate(fd, end) == 0;
  close(fd);
  return ok ? path : nullptr;
}

}  // namespace

void reset_fuzz_units() {
  reset_all_units();
  init_sector_cache();
}

const char* write_fuzz_image(const uint8_t* data, size_t size, uint32_t leading_sectors) {
  if (!ensure_folder()) return nullptr;
  return write_file(files.image, data, size, leading_sectors, true);
}

const char* write_fuzz_text(const uint8_t* data, size_t size) {
  if (!ensure_folder()) return nullptr;
  return write_file(files.text, data, size, 0, false);
}

namespace {

void use_drive(const char* path) {
  char value[sizeof files.disc + 2];
  snprintf(value, sizeof value, "3=%s", path);
  setenv("KOT_DRIVES", value, 1);
  // The drive list is parsed from KOT_DRIVES and kept, so it must be dropped for the new value to
  // count.
  reset_drives();
}

// Two one-sector dictionaries right behind the labels, so that the disc stays small.
bool write_disc() {
  disc_builder::Dictionary dictionary;
  disc_builder::Bytes contents = dictionary.bytes();
  std::vector<disc_builder::CatalogEntrySpec> entries = {{disc_builder::jis_codes_from_utf8("ONE"), 2, 0, 0},
                                                         {disc_builder::jis_codes_from_utf8("TWO"), 3, 0, 0}};
  disc_builder::DiscImage disc;
  disc.add_file("CATALOG1", 117, disc_builder::catalog_bytes(entries));
  disc.add_file("DICT1", 118, contents);
  disc.add_file("DICT2", 119, contents);
  return disc.write(files.disc) == 0;
}

}  // namespace

void use_fuzz_image_as_drive() {
  if (ensure_folder()) use_drive(files.image);
}

void use_fuzz_disc_as_drive() {
  if (!ensure_folder()) return;
  if (!files.disc_written) files.disc_written = write_disc();
  use_drive(files.disc);
}

QuietStdout::QuietStdout() {
  fflush(stdout);
  saved_ = dup(1);
  int null_fd = open("/dev/null", O_WRONLY);
  if (null_fd >= 0) {
    dup2(null_fd, 1);
    close(null_fd);
  }
}

QuietStdout::~QuietStdout() {
  // Flushed before descriptor 1 is restored, or text still buffered would reach the real output.
  fflush(stdout);
  if (saved_ >= 0) {
    dup2(saved_, 1);
    close(saved_);
  }
}

bool open_fuzz_image(const uint8_t* data, size_t size) { return open_memory_source(data, size, 0) == 0; }
