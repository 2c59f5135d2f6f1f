// Shared by the fuzz targets: every unit's state back to its start values, the input as the sector
// source in memory or written as a disc image file of the run, the standard output sent to
// /dev/null while a target prints.
#pragma once

#include <cstddef>
#include <cstdint>

// Every unit a target touches back to its start values, the sector cache set up afresh, no map
// file, no drives. Frees what the previous run left allocated.
void reset_fuzz_units();

// Writes size bytes of data to the run's image file, behind `leading_sectors` zero sectors, padded
// with zeros to a whole sector (a sparse file, so leading sectors cost nothing). Returns the
// path (valid for the whole process), or none when the file cannot be written.
const char* write_fuzz_image(const uint8_t* data, size_t size, uint32_t leading_sectors);

// Makes data the sector source in memory, read like an image file of those bytes (no leading
// sectors). True when the source is open.
bool open_fuzz_image(const uint8_t* data, size_t size);

// The same path under another name, for a target that needs a second file (a map or a
// configuration file): the bytes as they are, no padding.
const char* write_fuzz_text(const uint8_t* data, size_t size);

// Makes the run's image file drive 3 (KOT_DRIVES) and forgets the parsed drive list.
void use_fuzz_image_as_drive();

// Makes a fixed small disc (a catalog of two dictionaries) drive 3; the disc is written once per
// process.
void use_fuzz_disc_as_drive();

// While it lives, the standard output goes to /dev/null (the standard error stays, so that a
// sanitizer report is seen).
class QuietStdout {
 public:
  QuietStdout();
  ~QuietStdout();
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_ = -1;
};
