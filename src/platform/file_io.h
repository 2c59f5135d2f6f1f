// Whole reads and writes of a file descriptor: the system may move fewer bytes than asked, or be
// interrupted by a signal, and each caller wants the bytes it asked for.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

// Reads size bytes at offset of fd into buffer, asking again after a short or interrupted read.
// The count read, fewer than size only when the file ends first; -1 when a read fails, with
// errno as that read left it (the buffer may then be partly written).
ssize_t read_all_at(int fd, void* buffer, size_t size, uint64_t offset);

// Writes size bytes to fd, again after a short or interrupted write. 0, or -1 when a write fails
// or writes nothing (some bytes may then be written).
int write_all(int fd, const void* bytes, size_t size);

// Whether something exists at path (a file the caller may then try to open).
bool file_exists(const char* path);
