#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMostLinks = 40;  // as many as the system follows before it calls it a loop

// The permissions a new file would get from fopen: 0666 less the umask.
mode_t default_file_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

int fail(FileReplacement* r, int error) {
  r->error = error;
  return -1;
}

// Opens the target itself, emptying it.
int begin_in_place(FileReplacement* r) {
  r->temp[0] = '\0';
  r->stream = fopen(r->target, "wb");
  return r->stream ? 0 : fail(r, errno);
}

}  // namespace

int resolve_link_target(const char* path, char* target, size_t room) {
  if (strlen(path) >= room) {
    errno = ENAMETOOLONG;
    return -1;
  }
  strcpy(target, path);
  for (int links = 0; links < kMostLinks; ++links) {
    struct stat info;
    if (lstat(target, &info) != 0 || !S_ISLNK(info.st_mode)) return 0;  // missing: the name to make
    char link[PATH_MAX];
    ssize_t n = readlink(target, link, sizeof link - 1);
    if (n < 0) return -1;
    link[n] = '\0';
    // A relative link counts from the folder that holds it.
    const char* slash = strrchr(target, '/');
    size_t folder = link[0] != '/' && slash ? static_cast<size_t>(slash - target) + 1 : 0;
    if (folder + static_cast<size_t>(n) >= room) {
      errno = ENAMETOOLONG;
      return -1;
    }
    memmove(target + folder, link, static_cast<size_t>(n) + 1);
  }
  errno = ELOOP;
  return -1;
}

int begin_file_replacement(FileReplacement* r, const char* path, InPlace in_place) {
  r->stream = nullptr;
  r->temp[0] = '\0';
  r->error = 0;
  if (resolve_link_target(path, r->target, sizeof r->target) != 0) return fail(r, errno);
  struct stat old;
  bool exists = stat(r->target, &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return begin_in_place(r);  // a device or a pipe is never replaced
  // A file its owner made read-only is not to be written, though the folder would let it be replaced.
  if (exists && (access(r->target, W_OK) != 0 || (old.st_mode & 0222) == 0))
    return fail(r, errno == EROFS ? EROFS : EACCES);

  static const char kTempName[] = ".kot.XXXXXX";
  const char* slash = strrchr(r->target, '/');
  size_t folder = slash ? static_cast<size_t>(slash - r->target) + 1 : 0;
  if (folder + sizeof kTempName > sizeof r->temp) return fail(r, ENAMETOOLONG);
  memcpy(r->temp, r->target, folder);
  memcpy(r->temp + folder, kTempName, sizeof kTempName);
  int fd = mkstemp(r->temp);
  if (fd < 0) {
    int error = errno;
    r->temp[0] = '\0';
    if ((error == EACCES || error == EPERM) && in_place == InPlace::when_folder_closed)
      return begin_in_place(r);
    return fail(r, error);
  }
  if (exists) {
    fchmod(fd, old.st_mode & 07777);
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Not the writer's to give away: the file keeps its permissions, owned by the writer.
    }
  } else {
    fchmod(fd, default_file_mode());
  }
  r->stream = fdopen(fd, "wb");
  if (!r->stream) {
    int error = errno;
    close(fd);
    unlink(r->temp);
    r->temp[0] = '\0';
    return fail(r, error);
  }
  return 0;
}

int commit_file_replacement(FileReplacement* r) {
  int error = 0;
  if (fflush(r->stream) != 0) error = errno;
  if (error == 0 && r->temp[0] && fsync(fileno(r->stream)) != 0) error = errno;
  if (fclose(r->stream) != 0 && error == 0) error = errno;
  r->stream = nullptr;
  if (error == 0 && r->temp[0] && rename(r->temp, r->target) != 0) error = errno;
  if (error != 0 && r->temp[0]) unlink(r->temp);
  r->temp[0] = '\0';
  return error == 0 ? 0 : fail(r, error);
}

void abandon_file_replacement(FileReplacement* r) {
  if (r->stream) fclose(r->stream);
  r->stream = nullptr;
  if (r->temp[0]) unlink(r->temp);
  r->temp[0] = '\0';
}

int lock_beside(const char* path) {
  char name[PATH_MAX];
  if (snprintf(name, sizeof name, "%s.lock", path) >= static_cast<int>(sizeof name)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  int fd = open(name, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  while (flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

void unlock_beside(int fd) {
  if (fd >= 0) close(fd);  // closing the last descriptor lets go of the lock
}
