#include "gaiji/replacement_escapes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "disc_builder/disc_builder.h"
#include "driver/all_units.h"
#include "platform/sjis_utf8.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace {

using testing_support::sjis;

// The shown text on its way to a UTF-8 terminal.
std::string as_utf8(const char* text) {
  SjisToUtf8 converter;
  std::string in(text);
  std::string out(sjis_to_utf8_room(in.size()), '\0');
  out.resize(
      sjis_to_utf8(converter, reinterpret_cast<const unsigned char*>(in.data()), in.size(), out.data()));
  return out;
}

class ReplacementEscapesTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_units(); }
  void TearDown() override { reset_all_units(); }
};

TEST_F(ReplacementEscapesTest, EscapesShowTheirCharacters) {
  struct Case {
    std::string replacement;  // Shift-JIS
    std::string on_sjis;      // UTF-8 of the shown Shift-JIS text
    std::string on_utf8;      // what a UTF-8 terminal shows
  } cases[] = {
      {"\\u014D", "〓", "ō"},
      {"T\\u014dkaid\\u014D", "T〓kaid〓", "Tōkaidō"},  // either case of digits
      {"x\\U000000E9y", "x〓y", "xéy"},
      {"\\U0001F600", "〓", "😀"},
      {"\\u266D", "♭", "♭"},  // Shift-JIS has it
      {"\\u0041\\u3013", "A〓", "A〓"},
      {"\\u12", "\\u12", "\\u12"},  // too few digits
      {"\\uZZZZ", "\\uZZZZ", "\\uZZZZ"},
      {"\\u0000", "\\u0000", "\\u0000"},
      {"\\U00110000 \\uD800", "\\U00110000 \\uD800", "\\U00110000 \\uD800"},  // no characters
      {"\\x", "\\x", "\\x"},
      {sjis("表") + "u014D", "表u014D", "表u014D"},  // 0x5C as the second byte of 表
  };
  char out[64];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replacement);
    EXPECT_EQ(std::string(shown_replacement(c.replacement.c_str(), false, out, sizeof out)), sjis(c.on_sjis));
    EXPECT_EQ(as_utf8(shown_replacement(c.replacement.c_str(), true, out, sizeof out)), c.on_utf8);
  }
  // Without an escape the replacement itself is shown, byte for byte.
  const char* plain = "\x83\x41 x";
  EXPECT_STREQ(shown_replacement(plain, true, out, sizeof out), plain);
}

TEST_F(ReplacementEscapesTest, ShownTextEndsAtTheLastWholeCharacter) {
  struct Case {
    std::string replacement;  // Shift-JIS
    size_t room;
    std::string shown;  // Shift-JIS
  } cases[] = {
      {"abc", 1, ""},
      {"abc", 3, "ab"},
      {"abc", 4, "abc"},
      {sjis("東京"), 4, sjis("東")},  // never half of 京
      {sjis("東京"), 5, sjis("東京")},
      {"a\\u266D", 2, "a"},  // ♭ takes two bytes
      {"a\\u266D", 4, "a" + sjis("♭")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replacement + " in " + std::to_string(c.room));
    char out[8];
    memset(out, 'z', sizeof out);
    EXPECT_EQ(std::string(shown_replacement(c.replacement.c_str(), false, out, c.room)), c.shown);
    EXPECT_EQ(out[c.room], 'z');  // nothing past room
  }
}

TEST_F(ReplacementEscapesTest, CarriedCharactersAreKeptAsEscapes) {
  char o[2], smile[2];
  ASSERT_EQ(carried_character_code(0x014D, o), 2);
  ASSERT_EQ(carried_character_code(0x1F600, smile), 2);
  std::string typed = sjis("東") + std::string(o, 2) + "x" + std::string(smile, 2);
  char out[64];
  EXPECT_EQ(std::string(escape_carried_characters(typed.c_str(), out, sizeof out)),
            sjis("東") + "\\u014Dx\\U0001F600");
  // An escape that does not fit ends the copy.
  EXPECT_EQ(std::string(escape_carried_characters(typed.c_str(), out, 8)), sjis("東"));
  EXPECT_EQ(std::string(escape_carried_characters(sjis("♭").c_str(), out, sizeof out)), sjis("♭"));
}

// However many characters Shift-JIS lacks a run has met, a typed /map keeps the one it is given.
TEST_F(ReplacementEscapesTest, TypedMapKeepsTheEscapeWhenEveryCarryingCodeIsTaken) {
  testing_support::TempDir folder;
  std::string image = folder.path() + "/plain.img";
  disc_builder::Dictionary dictionary;
  dictionary.add_indexed_area(0x00, disc_builder::Bytes(disc_builder::kSector, 0));
  ASSERT_EQ(dictionary.write(image), 0);
  // Hangul syllables, which Shift-JIS lacks: twenty to a mapping, which the map file holds.
  std::string typed;
  uint32_t code = 0xAC00;
  for (int line = 0; line < kCarriedCapacity / 20; ++line) {
    typed += "/map B021 ";
    for (int i = 0; i < 20; ++i, ++code) {
      typed += static_cast<char>(0xE0 | (code >> 12));
      typed += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      typed += static_cast<char>(0x80 | (code & 0x3F));
    }
    typed += "\n";
  }
  std::string map = folder.path() + "/gaiji.map";
  typed += "/mapfile " + map + "\n/map A121 \xc5\x8d\n";  // ō
  auto result = testing_support::run_kot({"-u", "-f", image}, typed);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(testing_support::read_file(map), "A121z=\\u014D\n");
  EXPECT_EQ(
      result.err,
      "kot: no more room for characters that Shift-JIS lacks: further ones show as the geta mark, typed "
      "ones as their escapes\n");
}

}  // namespace
