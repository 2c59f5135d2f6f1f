#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The bytes that follow ESC; past their end nothing comes in time.
std::string script;
size_t script_at = 0;

int scripted_byte(int) {
  if (script_at >= script.size()) return kNoByte;
  return static_cast<unsigned char>(script[script_at++]);
}

constexpr int X(int scan) { return kExtendedKey + scan; }

TEST(TerminalKeys, SequencesAfterEscape) {
  struct Case {
    const char* after_escape;
    int key;
    int unread;
  };
  const Case cases[] = {
      {"[A", 0x1E, -1},
      {"[B", 0x1F, -1},
      {"[C", 0x1C, -1},
      {"[D", 0x1D, -1},
      {"OA", 0x1E, -1},
      {"OD", 0x1D, -1},
      {"[1;5A", 0x1E, -1},  // modifiers do not change the key
      {"[H", X(0x47), -1},
      {"[1~", X(0x47), -1},
      {"OF", X(0x4F), -1},
      {"[4~", X(0x4F), -1},
      {"[5~", X(0x49), -1},
      {"[6~", X(0x51), -1},
      {"[Z", X(0x0F), -1},  // back-tab
      {"[2~", X(0x52), -1},
      {"[3~", X(0x53), -1},
      {"[3;5~", X(0x53), -1},
      {"OP", X(0x3B), -1},
      {"[11~", X(0x3B), -1},
      {"[[A", X(0x3B), -1},
      {"[15~", X(0x3F), -1},
      {"[21~", X(0x44), -1},
      {"", 0x1B, -1},        // a lone ESC
      {"x", 0x1B, 'x'},      // ESC and another key
      {"\x1b", 0x1B, 0x1B},  // two ESCs
      {"[", 0x1B, '['},      // nothing after the introducer
      {"O", 0x1B, 'O'},
      {"[99~", -1, -1},                    // a key the system has no use for
      {"[1", -1, -1},                      // cut off inside the sequence
      {"[1;2;3;4;5;6;7;8;9;10A", -1, -1},  // longer than any key's sequence
  };
  for (const Case& c : cases) {
    script = c.after_escape;
    script_at = 0;
    int unread = 99;
    EXPECT_EQ(decode_escape_sequence(scripted_byte, &unread), c.key) << c.after_escape;
    EXPECT_EQ(unread, c.unread) << c.after_escape;
    EXPECT_EQ(script_at, script.size()) << c.after_escape;  // no part of it left as typed keys
  }
}

TEST(TerminalKeys, StopsAtTheFinalByte) {
  script = "[Bj";
  script_at = 0;
  int unread;
  EXPECT_EQ(decode_escape_sequence(scripted_byte, &unread), 0x1F);
  EXPECT_EQ(script_at, 2u);  // the following key is left for the next read
}

}  // namespace
