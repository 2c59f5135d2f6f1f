// CD-ROM drives. The environment variable KOT_DRIVES holds HEX=PATH pairs separated by ";"
// (a drive number in hexadecimal, 0 is A:, and a block device or raw disc image); when it is
// unset the drives are the existing /dev/sr0 .. /dev/sr9 as drives 3, 4, ...
#pragma once

#include <cstdint>

// The number of drives and the number of the first. 0 when there is at least one drive, else -1.
int query_drives(int* count, int* first_drive);

// Reads count 2048-byte sectors from sector first of drive. 0, or -1 (no message) for an unknown
// drive, a short read or an I/O error.
int read_drive_sectors(int drive, uint32_t first, uint32_t count, uint8_t* buffer);

// The system's error number when the last read of drive failed in a system call (its path could
// not be opened, or an I/O error), else 0 (also for an unknown drive or a short read).
int drive_error(int drive);

// The path that drive reads from (a block device or a disc image), or nullptr for an unknown
// drive.
const char* drive_path(int drive);

// Whether KOT_DRIVES is set (empty included): the user has named the drives.
bool drives_named_by_environment();

// Test support: forget the parsed drive list so that KOT_DRIVES is read again.
void reset_drives();
