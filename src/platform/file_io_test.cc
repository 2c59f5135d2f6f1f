/*
 * Round-trips a patterned temporary file through write_all and read_all_at, then provokes failures
 * on a pipe and on closed descriptors to check both the result and errno.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

TEST(FileIoTest, WholeReadsStopOnlyAtTheEndOfTheFile) {
  testing_support::TempDir dir;
  std::string path = dir.path() + "/bytes";
  std::vector<uint8_t> bytes(100000);
  // A period of 251 shares no factor with block sizes such as 4096, so bytes taken from a wrong
  // block would not match.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i % 251);
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write_all(fd, bytes.data(), bytes.size()), 0);

  struct Case {
    uint64_t offset;
    size_t size;
    ssize_t expected;
  } cases[] = {{0, 100000, 100000}, {99990, 20, 10}, {100000, 5, 0}, {1u << 30, 5, 0}, {7, 0, 0}};
  for (const Case& c : cases) {
    std::vector<uint8_t> out(c.size + 1, 0xEE);
    EXPECT_EQ(read_all_at(fd, out.data(), c.size, c.offset), c.expected) << c.offset;
    for (ssize_t i = 0; i < c.expected; ++i) ASSERT_EQ(out[i], bytes[c.offset + i]) << c.offset;
    EXPECT_EQ(out[c.size], 0xEE);  // nothing past the size asked for
  }
  close(fd);
}

TEST(FileIoTest, FailuresLeaveTheSystemErrorNumber) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  uint8_t buffer[4];
  errno = 0;
  EXPECT_EQ(read_all_at(pipe_fds[0], buffer, sizeof buffer, 0), -1);  // a pipe has no offsets
  EXPECT_EQ(errno, ESPIPE);
  close(pipe_fds[0]);
  close(pipe_fds[1]);
  errno = 0;
  // Both descriptors are closed and nothing has been opened since, so their numbers are invalid
  // here.
  EXPECT_EQ(read_all_at(pipe_fds[0], buffer, sizeof buffer, 0), -1);
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(write_all(pipe_fds[1], buffer, sizeof buffer), -1);
  EXPECT_EQ(errno, EBADF);
  // With size 0 the loop is never entered, so the closed descriptor goes unnoticed.
  EXPECT_EQ(write_all(pipe_fds[1], buffer, 0), 0);  // nothing to write is no failure
}

}  // namespace
