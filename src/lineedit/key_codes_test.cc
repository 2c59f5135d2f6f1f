/*
 * Feeds fixed byte strings to the key reader in place of a console and checks the codes that come
 * out. The fixture installs next_scripted_key as the key source and removes it afterwards. The
 * script and its read position are globals that outlive a test, so a test loads its bytes with
 * script before it reads.
 */
#include "lineedit/key_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/all_units.h"
#include "platform/console.h"

using namespace std::string_literals;

namespace {

std::string scripted;
size_t scripted_at = 0;

int next_scripted_key() {
  // Running out records a failure but still returns a byte, so the reader gets an answer and the
  // test can finish.
  if (scripted_at >= scripted.size()) {
    ADD_FAILURE() << "key script ran out";
    return 0x0D;
  }
  return static_cast<unsigned char>(scripted[scripted_at++]);
}

class KeyCodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_units();
    set_key_source(next_scripted_key);
  }
  void TearDown() override {
    set_key_source(nullptr);
    reset_all_units();
  }
  void script(const std::string& keys) {
    scripted = keys;
    scripted_at = 0;
  }
};

struct CodeCase {
  const char* name;
  std::string keys;
  int code;
};

TEST_F(KeyCodeTest, ReadsOneCodePerKeyOrPair) {
  // The s suffix keeps NUL bytes, which would otherwise end the string. ESC and A are separate
  // literals because \x1bA would be one hex escape.
  const CodeCase cases[] = {
      {"plain byte", "a"s, 0x61},
      {"high byte", "\xfe"s, 0xFE},
      {"control byte", "\x01"s, 0x01},
      {"ESC U",
       "\x1b"
       "U"s,
       0x1B55},
      {"ESC V",
       "\x1b"
       "V"s,
       0x1B56},
      {"ESC and a letter",
       "\x1b"
       "A"s,
       0x1B41},
      {"ESC ESC", "\x1b\x1b"s, 0x1B1B},
      {"up arrow", "\0\x48"s, 0x1E},
      {"left arrow", "\0\x4b"s, 0x1D},
      {"right arrow", "\0\x4d"s, 0x1C},
      {"down arrow", "\0\x50"s, 0x1F},
      {"Delete", "\0\x53"s, 0x1B56},
      {"F1: no action", "\0\x3b"s, kExtendedCode + 0x3B},
      {"Home", "\0\x47"s, kHomeCode},
      {"End", "\0\x4f"s, kEndCode},
      {"the screen to draw again", "\0\xfe"s, kScreenChangeCode},
      {"ESC and Delete", "\x1b\0\x53"s, 0x1B56},
      {"ESC and an arrow", "\x1b\0\x48"s, 0x1E},
      {"ESC and F1", "\x1b\0\x3b"s, kExtendedCode + 0x3B},
  };
  for (const CodeCase& c : cases) {
    script(c.keys);
    EXPECT_EQ(read_key_code(), c.code) << c.name;
    EXPECT_EQ(scripted_at, c.keys.size()) << c.name << ": keys left over or read too far";
  }
}

TEST_F(KeyCodeTest, PushedBackKeyComesFirstAndOnlyOnce) {
  script("b"s);
  push_back_key('a');
  EXPECT_EQ(next_key(), 'a');
  EXPECT_EQ(next_key(), 'b');
}

TEST_F(KeyCodeTest, PushedBackZeroStillStartsAnExtendedKey) {
  script("\x4b"s);
  push_back_key(0);
  // Only a negative value means no key waits, so the pushed-back 0 is delivered first and 0x4B
  // follows as its scan code.
  EXPECT_EQ(read_key_code(), 0x1D);
}

}  // namespace
