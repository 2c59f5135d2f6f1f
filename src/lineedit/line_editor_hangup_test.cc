// A terminal whose input ends while the line editor waits (the other end of a pseudo-terminal
// closed without a hang-up signal): kot must end instead of reading ESC for ever.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "disc_builder/disc_builder.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace {

TEST(LineEditorHangUp, EndOfTerminalInputEndsTheProgram) {
  testing_support::TempDir dir;
  std::string image = dir.path() + "/dict.img";
  disc_builder::Dictionary dictionary;
  dictionary.add_indexed_area(0x00, disc_builder::Bytes(disc_builder::kSector, 0));
  ASSERT_EQ(dictionary.write(image), 0);

  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::string slave_name = ptsname(master);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);  // not the controlling terminal
    if (slave < 0) _exit(126);
    dup2(slave, 0);
    dup2(slave, 1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(master);
    setenv("KOT_DRIVES", "", 1);
    execl(KOT_BINARY, KOT_BINARY, "-h", "-f", image.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Let kot reach its prompt, then close our end.
  char buffer[256];
  timespec pause = {0, 200 * 1000 * 1000};
  nanosleep(&pause, nullptr);
  fcntl(master, F_SETFL, O_NONBLOCK);
  while (read(master, buffer, sizeof buffer) > 0) {
  }
  close(master);

  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 100 && done == 0; ++i) {
    nanosleep(&pause, nullptr);
    done = waitpid(child, &status, WNOHANG);
  }
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  ASSERT_EQ(done, child) << "kot kept running after its terminal's input ended";
  EXPECT_TRUE(WIFEXITED(status));
}

}  // namespace
