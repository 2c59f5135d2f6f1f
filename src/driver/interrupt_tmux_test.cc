// Ctrl-C in a real terminal (tmux): whichever way the line is being read, the run ends with
// status 130 and what was shown has reached the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/test_dictionary.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace {

using testing_support::read_file;
using testing_support::TmuxSession;

TEST(InterruptTerminal, CtrlCAtThePromptKeepsTheLog) {
  testing_support::TempDir dir;
  std::string dictionary = driver_testing::write_searchable(dir.path() + "/d.img", false, false);
  struct Case {
    const char* name;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"plain line read, Shift-JIS", {}},
      {"plain line read, UTF-8", {"-u"}},
      {"line editor, UTF-8", {"-u", "-h"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string log = dir.path() + "/log" + std::to_string(n++) + ".txt";
    std::vector<std::string> args = {"-f", dictionary, "-L", log};
    args.insert(args.end(), c.options.begin(), c.options.end());
    TmuxSession tmux;
    ASSERT_TRUE(tmux.start(args));
    ASSERT_TRUE(tmux.wait_for_text(">"));
    tmux.type("apple");
    tmux.send_keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("\n>")) << tmux.capture();
    tmux.send_keys({"C-c"});
    EXPECT_EQ(tmux.wait_for_exit(), 130);
    EXPECT_NE(read_file(log), "") << "the log lost what was shown";
  }
}

}  // namespace
