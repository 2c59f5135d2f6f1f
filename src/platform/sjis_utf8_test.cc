#include "platform/sjis_utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "run_kot.h"

namespace {

using testing_support::sjis;

std::string to_utf8(const std::string& sjis_text) {
  SjisToUtf8 converter;
  std::string out(sjis_to_utf8_room(sjis_text.size()), '\0');
  size_t n = sjis_to_utf8(converter, reinterpret_cast<const unsigned char*>(sjis_text.data()),
                          sjis_text.size(), out.data());
  n += sjis_to_utf8_finish(converter, out.data() + n);
  out.resize(n);
  return out;
}

std::string to_sjis(const std::string& utf8_text) {
  std::string out(2 * utf8_text.size() + 2, '\0');
  out.resize(utf8_to_sjis(utf8_text.data(), utf8_text.size(), out.data(), out.size(), nullptr));
  return out;
}

const std::string kGeta = "〓";

TEST(SjisUtf8, RoundTripsKeepEveryCharacter) {
  const char* texts[] = {
      "plain ASCII \\ ~ with \x1b[32mescapes\x1b[0K\n\r\t\x08",
      "見当たりません",
      "ｶﾀｶﾅ｡ﾟ",
      "～ － ∥ ― ￠ ￡ ￢",
      "ＡＢＣ　全角",
  };
  for (const char* text : texts) {
    std::string sjis_text = to_sjis(text);
    EXPECT_EQ(sjis_text, sjis(text)) << text;
    EXPECT_EQ(to_utf8(sjis_text), text) << text;
  }
}

TEST(SjisUtf8, BothUnicodeFormsOfDifferingCharactersAreAccepted) {
  struct Case {
    const char* utf8;
    const char* sjis;
  };
  const Case cases[] = {
      {"\u301c", "\x81\x60"}, {"\uff5e", "\x81\x60"},  // wave dash, full-width tilde
      {"\u2212", "\x81\x7c"}, {"\uff0d", "\x81\x7c"},  // minus
      {"\u2016", "\x81\x61"}, {"\u2225", "\x81\x61"},  // double vertical line
      {"\u2014", "\x81\x5c"}, {"\u2015", "\x81\x5c"},  // em dash, horizontal bar
      {"\u00a2", "\x81\x91"}, {"\uffe0", "\x81\x91"},  // cent
      {"\u00a3", "\x81\x92"}, {"\uffe1", "\x81\x92"},  // pound
      {"\u00ac", "\x81\xca"}, {"\uffe2", "\x81\xca"},  // not
      {"\u00a6", "\xfa\x55"}, {"\uffe4", "\xfa\x55"},  // broken bar
  };
  for (const Case& c : cases) EXPECT_EQ(to_sjis(c.utf8), c.sjis) << c.utf8;
}

TEST(SjisUtf8, InvalidUtf8BecomesGeta) {
  struct Case {
    std::string utf8;
    std::string sjis;
  };
  const std::string geta = kGetaSjis;
  const Case cases[] = {
      {"\xff", geta},
      {"a\x80z", "a" + geta + "z"},
      {"\xc3", geta},  // cut off at the end
      {"\xe3\x81"
       "a",
       geta + "a"},                // broken by an ASCII byte, which stays
      {"\xc0\xaf", geta + geta},   // overlong
      {"\xed\xa0\x80", geta},      // surrogate
      {"\xf0\x9f\x98\x80", geta},  // no Shift-JIS code
      {"\xee\x80\x80", geta},      // private use
  };
  for (const Case& c : cases) EXPECT_EQ(to_sjis(c.utf8), c.sjis);
}

TEST(SjisUtf8, InvalidShiftJisBecomesGeta) {
  struct Case {
    std::string sjis;
    std::string utf8;
  };
  const Case cases[] = {
      {"\x80", kGeta},
      {"\xa0", kGeta},
      {"\xfd\xfe\xff", kGeta + kGeta + kGeta},
      {"\x82 a", kGeta + " a"},  // a lead byte without its trail; the next byte stays
      {"\x82\x0a", kGeta + "\n"},
      {"\xf0\x40", kGeta},  // user-defined area: private use
      {"\x82", kGeta},      // a lead byte at the end of the text
  };
  for (const Case& c : cases) EXPECT_EQ(to_utf8(c.sjis), c.utf8);
}

TEST(SjisUtf8, LeadByteSplitAcrossTwoWritesIsHeld) {
  SjisToUtf8 converter;
  char out[16];
  const unsigned char first[] = {'x', 0x82};
  const unsigned char second[] = {0xa0, 'y'};
  std::string result(out, sjis_to_utf8(converter, first, 2, out));
  EXPECT_EQ(result, "x");
  result.append(out, sjis_to_utf8(converter, second, 2, out));
  EXPECT_EQ(result, "xあy");
  EXPECT_EQ(sjis_to_utf8_finish(converter, out), 0u);
}

TEST(SjisUtf8, OutputRoomNeverSplitsACharacter) {
  size_t used = 0;
  char out[8];
  std::string text = "aあい";
  size_t n = utf8_to_sjis(text.data(), text.size(), out, 4, &used);
  EXPECT_EQ(std::string(out, n), sjis("aあ"));
  EXPECT_EQ(used, 4u);  // "a" and the three bytes of "あ"
}

}  // namespace

// Characters Shift-JIS lacks ride on user-defined codes, one per character, and come out as
// themselves only where text leaves as UTF-8.
TEST(SjisUtf8, CarriedCharactersComeOutAsThemselves) {
  reset_sjis_utf8_state();
  char o[2], u[2], again[2], smile[2];
  ASSERT_EQ(carried_character_code(0x014D, o), 2);  // ō
  ASSERT_EQ(carried_character_code(0x016B, u), 2);  // ū
  ASSERT_EQ(carried_character_code(0x014D, again), 2);
  ASSERT_EQ(carried_character_code(0x1F600, smile), 2);
  EXPECT_EQ(std::string(o, 2), std::string("\xF0\x40", 2));
  EXPECT_EQ(std::string(u, 2), std::string("\xF0\x41", 2));
  EXPECT_EQ(std::string(again, 2), std::string(o, 2));
  EXPECT_EQ(carried_character(0xF0, 0x41), 0x016Bu);
  EXPECT_EQ(carried_character(0xF0, 0x43), 0u);  // not given out yet
  EXPECT_EQ(carried_character(0x82, 0xA0), 0u);
  EXPECT_EQ(to_utf8("T" + std::string(o, 2) + "kaid" + std::string(smile, 2)), "Tōkaid😀");
  char out[2];
  EXPECT_EQ(carried_character_code('A', out), 0);
  EXPECT_EQ(carried_character_code(0xD800, out), 0);

  // Typed characters: those Shift-JIS has stay themselves, the geta mark too.
  EXPECT_EQ(unicode_to_sjis_carrying(0x266D, out), 2);  // ♭
  EXPECT_EQ(std::string(out, 2), sjis("♭"));
  EXPECT_EQ(unicode_to_sjis_carrying(kGetaCode, out), 2);
  EXPECT_EQ(std::string(out, 2), sjis(kGeta));
  EXPECT_EQ(unicode_to_sjis_carrying(0xE9, out), 2);  // é
  EXPECT_EQ(carried_character(static_cast<unsigned char>(out[0]), static_cast<unsigned char>(out[1])), 0xE9u);

  std::string line = "a" + std::string(o, 2) + sjis("表") + std::string(u, 2);
  drop_carried_characters(line.data());
  EXPECT_EQ(line, "a" + sjis(kGeta + "表" + kGeta));

  // Once every user-defined code is given out (said once), the rest become the geta mark, and
  // a typed one its escape.
  testing::internal::CaptureStderr();
  for (uint32_t code = 0x0100; code < 0x0100 + kCarriedCapacity; ++code) carried_character_code(code, out);
  EXPECT_EQ(carried_character_code(0x2C00, out), 0);
  EXPECT_EQ(unicode_to_sjis_carrying(0x2C00, out), 2);
  EXPECT_EQ(std::string(out, 2), sjis(kGeta));
  struct Typed {
    uint32_t code;
    std::string text;
  } typed[] = {
      {0x2C01, "\\u2C01"},
      {0x1F601, "\\U0001F601"},
      {0x0100, std::string("\xF0\x44", 2)},  // carried before the table filled
      {0x266D, sjis("♭")},
      {'a', "a"},
      {0xFFFFFFFF, sjis(kGeta)},
  };
  for (const Typed& t : typed) {
    char text[kTypedCharacterRoom];
    int n = typed_character_text(t.code, text);
    EXPECT_EQ(std::string(text, static_cast<size_t>(n)), t.text) << std::hex << t.code;
  }
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      "kot: no more room for characters that Shift-JIS lacks: further ones show as the geta mark, typed "
      "ones as their escapes\n");
  EXPECT_NE(carried_character(0xF9, 0xFC), 0u);  // the last code of the area  // after the four above
  reset_sjis_utf8_state();
  EXPECT_EQ(carried_character(0xF0, 0x40), 0u);
}

TEST(CarriedCharacters, TakeTheColumnsTheTerminalGivesThem) {
  reset_sjis_utf8_state();
  struct Case {
    uint32_t code;
    int columns;
  } cases[] = {
      {0x014D, 1},   // ō
      {0x20BB7, 2},  // a wide ideograph Shift-JIS lacks
      {0x1F600, 2},  // an emoji
      {0x0301, 0},   // a combining accent
  };
  for (const Case& c : cases) {
    char out[2];
    ASSERT_EQ(carried_character_code(c.code, out), 2);
    EXPECT_EQ(sjis_pair_columns(static_cast<unsigned char>(out[0]), static_cast<unsigned char>(out[1])),
              c.columns)
        << std::hex << c.code;
  }
  EXPECT_EQ(sjis_pair_columns(0x82, 0xA0), 2);  // あ
  EXPECT_EQ(sjis_pair_columns(0xF9, 0xFC), 2);  // a user-defined code that carries nothing
  reset_sjis_utf8_state();
}
