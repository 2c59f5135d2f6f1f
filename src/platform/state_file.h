// Small files of the program's state between runs (the typed lines' history): read whole, and
// replaced whole through a new file renamed over the old one, so that a full disk, a crash or a
// second kot writing at the same time never leaves half a file.
#pragma once

#include <sys/types.h>

#include <cstddef>

// Reads the file at path into buffer: all of it, or its last room bytes when it is longer.
// Returns the count read, 0 for a file that does not exist, -1 when it cannot be read (errno
// says why).
ssize_t read_state_file(const char* path, char* buffer, size_t room);

// Makes bytes[0..n) the whole content of path: written to a new file (mode 0600: the state is
// the user's own) in the same folder, synced and renamed over path; missing folders on the way
// are made first (mode 0700). 0, or -1 with errno saying why (the old file then stays as it
// was and the new one is removed).
int replace_state_file(const char* path, const char* bytes, size_t n);
