// Replacing a file whole, so that a failure never costs the old one: the new content goes to a
// temporary file beside the file (beside the final target when the name is a symbolic link, so
// that the link stays a link, also one whose target does not exist yet), reaches the disk and is
// renamed over it with the old file's permissions. And a lock beside a file, for writers that
// replace it in turn.
#pragma once

#include <climits>
#include <cstdio>

struct FileReplacement {
  FILE* stream = nullptr;      // where the new content goes
  char target[PATH_MAX] = {};  // the file that is replaced
  char temp[PATH_MAX] = {};    // the temporary file; empty when the target is written in place
  int error = 0;               // errno of the failure, once begin or commit returned -1
};

// How a target that cannot get a temporary file beside it is treated.
enum class InPlace {
  never,               // only a target that is no plain file (a device, a pipe) is written in place
  when_folder_closed,  // also a file whose folder lets no new file be made
};

// The file that path names once every symbolic link is followed (the name itself when it is no
// link), into target (room bytes). 0, or -1 with errno set (a loop of links, a name too long).
int resolve_link_target(const char* path, char* target, size_t room);

// Opens the replacement of path for writing in binary mode. An existing target keeps its mode and,
// where allowed, its owner; a new file gets the mode a new file gets. 0, or -1 with r->error set
// and nothing left behind: EACCES for an existing target that is read-only, else what the system
// said.
int begin_file_replacement(FileReplacement* r, const char* path, InPlace in_place);

// Writes out what the stream holds, makes it reach the disk and renames the temporary file over
// the target. 0, or -1 with r->error set; the temporary file is then removed and the target is as
// it was (written in place: as far as the write came). The stream is closed either way.
int commit_file_replacement(FileReplacement* r);

// Closes the stream and removes the temporary file; the target stays as it was.
void abandon_file_replacement(FileReplacement* r);

// Takes an exclusive lock on the file beside path whose name is path followed by ".lock" (made
// when missing), waiting while another process holds it. The descriptor that holds the lock; -1
// with errno set when the lock file cannot be made or locked.
int lock_beside(const char* path);

// Lets go of a lock that lock_beside took (nothing for -1).
void unlock_beside(int fd);
