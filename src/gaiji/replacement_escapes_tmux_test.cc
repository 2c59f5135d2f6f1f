// Gaiji replacements with escapes in a real terminal: a character that Shift-JIS lacks, typed on
// a UTF-8 terminal into the line editor, is mapped by /map, shown as itself, and kept as its
// escape in the map file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "disc_builder/body_text_writer.h"
#include "disc_builder/disc_builder.h"
#include "run_kot.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace {

using testing_support::TmuxSession;

TEST(ReplacementEscapesTerminal, TypedCharacterIsMappedShownAndKeptAsItsEscape) {
  if (system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  testing_support::TempDir folder;
  disc_builder::Dictionary dictionary;
  disc_builder::TextWriter notice;
  notice.text("T").half_width(true).gaiji(0xA121).half_width(false).text("kyo").line_end().end();
  dictionary.add_indexed_area(0x02, notice.data());
  std::string image = folder.path() + "/notice.img";
  ASSERT_EQ(dictionary.write(image), 0);
  std::string map = folder.path() + "/gaiji.map";

  TmuxSession session;
  ASSERT_TRUE(session.start({"-u", "-h", "-M", map, "-f", image}));
  ASSERT_TRUE(session.wait_for_text(">"));
  session.type("/map A1A1 ō");
  session.send_keys({"Enter"});
  // The next line is typed at the next prompt: typed ahead, the terminal's own echo comes first.
  ASSERT_EQ(session.wait_for_row(1, ">")[1], ">") << session.capture();
  session.type("/copyright");
  session.send_keys({"Enter"});
  EXPECT_TRUE(session.wait_for_text("Ｔōｋｙｏ")) << session.capture();
  EXPECT_EQ(testing_support::read_file(map), "A121h=\\u014D\n");
  session.type("/quit");
  session.send_keys({"Enter"});
  EXPECT_EQ(session.wait_for_exit(), 0);
}

}  // namespace
