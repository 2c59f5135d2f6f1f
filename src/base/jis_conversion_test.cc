/*
 * Pins the conversions down with tables of expected codes, checked in both directions where a way
 * back exists, and with loops over whole ranges. Japanese literals pass through sjis() first, so
 * the functions under test see Shift-JIS bytes. The single-code tests come first, and the line,
 * buffer and output tests then use the same codes. Those later tests also check terminators,
 * limits and the bytes just past a buffer.
 */
#include "base/jis_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "run_kot.h"

namespace {

using testing_support::sjis;

// The codes of a key up to its 0x0000.
std::vector<uint16_t> key_codes(const uint8_t* key) {
  std::vector<uint16_t> codes;
  // Only a code with both bytes zero ends the loop, and there is no other bound, so the key must
  // have its terminator.
  for (const uint8_t* k = key; k[0] != 0 || k[1] != 0; k += 2) codes.push_back(uint16_t(k[0] << 8 | k[1]));
  return codes;
}

uint16_t code_at(const std::string& text, size_t i) {
  // Where char is signed, 0xA0 would widen to a negative int and fill the high byte, giving 0xFFA0
  // instead of 0x82A0; the casts prevent that.
  return uint16_t(static_cast<unsigned char>(text[i]) << 8 | static_cast<unsigned char>(text[i + 1]));
}

// The two-byte Shift-JIS codes of a Japanese text.
std::vector<uint16_t> sjis_codes(const std::string& utf8) {
  std::string text = sjis(utf8);
  std::vector<uint16_t> codes;
  // Steps two bytes at a time from the start, so a single-byte character in the text would shift
  // every later pair.
  for (size_t i = 0; i + 1 < text.size(); i += 2) codes.push_back(code_at(text, i));
  return codes;
}

TEST(ShiftJisBytes, LeadAndTrailClasses) {
  // Takes the bytes on both sides of each range's ends. 0x7F is the hole in the trail range, and
  // 0xA0 to 0xDF may be trail bytes but never lead bytes.
  struct Case {
    unsigned char byte;
    bool lead;
    bool trail;
  } cases[] = {
      {0x3F, false, false}, {0x40, false, true}, {0x7E, false, true}, {0x7F, false, false},
      {0x80, false, true},  {0x81, true, true},  {0x9F, true, true},  {0xA0, false, true},
      {0xDF, false, true},  {0xE0, true, true},  {0xFC, true, true},  {0xFD, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_sjis_lead(c.byte), c.lead) << int(c.byte);
    EXPECT_EQ(is_sjis_trail(c.byte), c.trail) << int(c.byte);
  }
}

TEST(SjisJisCodes, KnownCharacters) {
  // Odd and even rows, the cells on each side of the trail byte 0x7F that Shift-JIS skips, and
  // the lead bytes on each side of the gap 0xA0..0xDF.
  struct Case {
    uint16_t jis;
    uint16_t sjis;
  } cases[] = {
      {0x2121, 0x8140}, {0x2422, 0x82A0}, {0x3021, 0x889F}, {0x215F, 0x817E}, {0x2160, 0x8180},
      {0x217E, 0x819E}, {0x2221, 0x819F}, {0x227E, 0x81FC}, {0x5E7E, 0x9FFC}, {0x5F21, 0xE040},
      {0x7424, 0xEAA2}, {0x7E7E, 0xEFFC}, {0x2A23, 0x85A1},
  };
  // Two JIS rows share one lead byte: 0x217E ends row 0x21 at 0x819E, and 0x2221 starts the next
  // row at 0x819F.
  for (const auto& c : cases) {
    EXPECT_EQ(jis_to_sjis_code(c.jis), c.sjis) << std::hex << c.jis;
    EXPECT_EQ(sjis_to_jis(c.sjis), c.jis) << std::hex << c.sjis;
  }
}

TEST(SjisJisCodes, EveryJisCodeRoundTrips) {
  // Covers 94 rows of 94 cells, 8836 codes. Coming back to the same code also proves that no two
  // JIS codes share a Shift-JIS code. ASSERT ends the test at the first mismatch instead of
  // reporting thousands.
  for (int row = 0x21; row <= 0x7E; row++) {
    for (int cell = 0x21; cell <= 0x7E; cell++) {
      uint16_t jis = uint16_t(row << 8 | cell);
      uint16_t code = jis_to_sjis_code(jis);
      ASSERT_TRUE(is_sjis_lead(uint8_t(code >> 8))) << std::hex << jis;
      ASSERT_TRUE(is_sjis_trail(uint8_t(code & 0xFF))) << std::hex << jis;
      ASSERT_EQ(sjis_to_jis(code), jis) << std::hex << jis;
    }
  }
}

TEST(SjisJisCodes, ValuesBelow8000PassUnchanged) {
  // 0x7FFF is the last value below the limit, and 0x2422 shows that converting a code a second
  // time leaves it alone.
  for (uint16_t code : {0x0000, 0x0041, 0x00B6, 0x2422, 0x7FFF}) EXPECT_EQ(sjis_to_jis(code), code);
}

TEST(SjisJisCodes, CodesOutsideTheRowsStaySixteenBits) {
  // Not characters, but they must not spill one byte into the other or read any table.
  EXPECT_EQ(jis_to_sjis_code(0x7F7F), 0xF09F);
  // By the usual arithmetic, the high byte gives (0x80 - 0x71) * 2 + 1 = 0x1F, and the low byte
  // 0x00 - 0x1F wraps to 0xE1.
  EXPECT_EQ(sjis_to_jis(0x8000), 0x1FE1);
  EXPECT_EQ(sjis_to_jis(0xFFFF), 0x9E81);
}

TEST(ToFullWidth, AsciiSymbols) {
  // The third column is the code the character has in a key: "*" becomes 0x8196 and then 0x2176,
  // as LineToJis expects. Both 0x27 and 0x60 give 0x8166, so this mapping cannot be fully
  // reversed.
  struct Case {
    uint8_t byte;
    uint16_t sjis;
    uint16_t jis;
  } cases[] = {
      {0x20, 0x8140, 0x2121}, {0x21, 0x8149, 0x212A}, {0x22, 0x8168, 0x2149}, {0x23, 0x8194, 0x2174},
      {0x24, 0x8190, 0x2170}, {0x25, 0x8193, 0x2173}, {0x26, 0x8195, 0x2175}, {0x27, 0x8166, 0x2147},
      {0x28, 0x8169, 0x214A}, {0x29, 0x816A, 0x214B}, {0x2A, 0x8196, 0x2176}, {0x2B, 0x817B, 0x215C},
      {0x2C, 0x8143, 0x2124}, {0x2D, 0x817C, 0x215D}, {0x2E, 0x8144, 0x2125}, {0x2F, 0x815E, 0x213F},
      {0x3A, 0x8146, 0x2127}, {0x3B, 0x8147, 0x2128}, {0x3C, 0x8183, 0x2163}, {0x3D, 0x8181, 0x2161},
      {0x3E, 0x8184, 0x2164}, {0x3F, 0x8148, 0x2129}, {0x40, 0x8197, 0x2177}, {0x5B, 0x816D, 0x214E},
      {0x5C, 0x818F, 0x216F}, {0x5D, 0x816E, 0x214F}, {0x5E, 0x814F, 0x2130}, {0x5F, 0x8151, 0x2132},
      {0x60, 0x8166, 0x2147}, {0x7B, 0x816F, 0x2150}, {0x7C, 0x8162, 0x2143}, {0x7D, 0x8170, 0x2151},
      {0x7E, 0x8150, 0x2131}, {0x7F, 0x85A1, 0x2A23},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_full_width(c.byte), c.sjis) << std::hex << int(c.byte);
    EXPECT_EQ(sjis_to_jis(c.sjis), c.jis) << std::hex << int(c.byte);
  }
}

TEST(ToFullWidth, DigitsAndLetters) {
  // Each range is consecutive in Shift-JIS and stays clear of the skipped trail byte 0x7F, so the
  // first code plus the distance is enough: "z" is 0x8281 + 25 = 0x829A.
  struct Case {
    uint8_t first;
    uint8_t last;
    uint16_t first_sjis;
  } ranges[] = {{'0', '9', 0x824F}, {'A', 'Z', 0x8260}, {'a', 'z', 0x8281}};
  for (const auto& r : ranges)
    for (int b = r.first; b <= r.last; b++)
      EXPECT_EQ(to_full_width(uint8_t(b)), r.first_sjis + (b - r.first)) << char(b);
}

TEST(ToFullWidth, HalfWidthKatakana) {
  std::string narrow = sjis("｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ");
  std::vector<uint16_t> wide = sjis_codes(
      "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモ"
      "ヤユヨラリルレロワン゛゜");
  // Both sizes must hold before the loop indexes the two lists in step; 63 is the number of bytes
  // from 0xA1 to 0xDF.
  ASSERT_EQ(narrow.size(), 63u);
  ASSERT_EQ(wide.size(), 63u);
  for (size_t i = 0; i < narrow.size(); i++) {
    uint8_t byte = static_cast<unsigned char>(narrow[i]);
    // Checks the literal itself: the characters must stand in byte order without a gap, or the
    // loop would miss some bytes.
    EXPECT_EQ(byte, 0xA1 + i);
    EXPECT_EQ(to_full_width(byte), wide[i]) << std::hex << int(byte);
  }
  EXPECT_EQ(to_full_width(0xA0), 0x8140);
}

TEST(ToFullWidth, OtherBytesGiveIdeographicSpace) {
  // Includes the nearest byte outside each accepted range: 0x1F, 0x80, 0x9F and 0xE0.
  for (int b : {0x00, 0x09, 0x1F, 0x80, 0x81, 0x9F, 0xE0, 0xFC, 0xFF})
    EXPECT_EQ(to_full_width(uint8_t(b)), 0x8140) << b;
}

TEST(ToHalfWidth, WideFormsNarrowBackToTheirByte) {
  // The first byte whose wide form matches wins: the ideographic space is 0x20 (not 0xA0) and
  // ’ is the apostrophe (not the grave accent).
  for (int b = 0x20; b <= 0xDF; b++) {
    // These bytes have no wide form of their own; they give the ideographic space, which narrows
    // to 0x20 and not back to them.
    if (b >= 0x80 && b < 0xA0) continue;
    int expected = b == 0x60 ? 0x27 : b == 0xA0 ? 0x20 : b;
    EXPECT_EQ(to_half_width(to_full_width(uint8_t(b))), expected) << std::hex << b;
  }
}

TEST(ToHalfWidth, HiraganaBecomeHalfWidthKatakana) {
  // Leaves out the long vowel mark 0xB0, which has no hiragana. Hiragana and katakana narrow to
  // the same bytes, so the narrow form no longer tells which it was.
  std::string narrow = sjis("ｦｧｨｩｪｫｬｭｮｯｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ");
  std::vector<uint16_t> hiragana = sjis_codes(
      "をぁぃぅぇぉゃゅょっあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりる"
      "れろわん");
  ASSERT_EQ(narrow.size(), hiragana.size());
  for (size_t i = 0; i < narrow.size(); i++)
    EXPECT_EQ(to_half_width(hiragana[i]), static_cast<unsigned char>(narrow[i])) << std::hex << hiragana[i];
}

TEST(ToHalfWidth, VoicingPairsAndDashes) {
  std::vector<uint16_t> voiced = sjis_codes(
      "がぎぐげござじずぜぞだぢづでどばびぶべぼガギグゲゴザジズゼゾダヂヅデドバビブベボヴぱぴぷぺぽパピプペ"
      "ポ");
  std::string pairs = sjis(
      "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ"
      "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞｳﾞ"
      "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ");
  // Each voiced kana is one code on the left and two bytes on the right, hence the factor of two
  // here and in the index below.
  ASSERT_EQ(voiced.size() * 2, pairs.size());
  for (size_t i = 0; i < voiced.size(); i++)
    EXPECT_EQ(to_half_width(voiced[i]), code_at(pairs, 2 * i)) << std::hex << voiced[i];

  // The dashes are many to one: all three become 0x2D, which widens to 0x817C and to none of them.
  struct Case {
    uint16_t code;
    uint16_t narrow;
  } cases[] = {
      {0x82AA, 0xB6DE},  // が
      {0x82F2, 0xB3DE},  // the place after ん, taken as the hiragana of ヴ
      {0x8160, 0x002D},  // ～
      {0x815C, 0x002D},  // ―
      {0x815D, 0x002D},  // ‐
      {0x8ABF, 0x8ABF},  // 漢 has no narrow form
      {0x85A1, 0x007F},  // the wide form of DEL
      {0x889F, 0x889F},  // 亜
      {0x0041, 0x0041},  // already narrow
      {0xFFFF, 0xFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(to_half_width(c.code), c.narrow) << std::hex << c.code;
}

TEST(LineToJis, Cases) {
  // A lead byte without its trail byte uses up only itself. In 0x82 0x20 "x" the 0x82 gives one
  // 0x2121, the 0x20 is then read on its own as a second, and "x" gives 0x2378.
  struct Case {
    const char* line;
    std::vector<uint16_t> key;
  } cases[] = {
      {"", {}},
      {"aZ9", {0x2361, 0x235A, 0x2339}},
      {" \t=", {0x2121, 0x2121, 0x2161}},
      {"*@+:~", {0x2176, 0x2177, 0x215C, 0x2127, 0x2131}},
      {"\x81\x60", {0x2141}},                   // ～ typed full width
      {"\x82\xa0\x88\x9f", {0x2422, 0x3021}},   // あ亜
      {"\xb6\xde", {0x252B, 0x212B}},           // ｶﾞ stays two codes: カ゛
      {"a\x82", {0x2361, 0x2121}},              // lone lead byte at the end
      {"\x82\x20x", {0x2121, 0x2121, 0x2378}},  // lead byte before a non-trail byte
      {"\x01\x7f\x80\xfe", {0x2121, 0x2A23, 0x2121, 0x2121}},
  };
  for (const auto& c : cases) {
    // Left uninitialised, so the terminator has to come from line_to_jis, even for the empty line.
    uint8_t key[kKeyBytes];
    EXPECT_EQ(line_to_jis(key, c.line), key);
    EXPECT_EQ(key_codes(key), c.key) << c.line;
  }
}

TEST(LineToJis, KeepsTheFirst80CodesInside162Bytes) {
  // Lines over, at and across the limit. In the third, 79 letters leave room for one more code, so
  // the first kana is kept whole and the second is dropped.
  struct Case {
    std::string line;
    std::vector<uint16_t> key;
  } cases[] = {
      {std::string(100, 'a'), std::vector<uint16_t>(80, 0x2361)},
      {std::string(80, 'b'), std::vector<uint16_t>(80, 0x2362)},
      {std::string(79, 'a') + "\x82\xa0\x82\xa0",
       [] {
         std::vector<uint16_t> k(79, 0x2361);
         k.push_back(0x2422);
         return k;
       }()},
  };
  for (const auto& c : cases) {
    uint8_t key[kKeyBytes + 8];
    // 80 codes and the terminator fill 162 bytes. The nonzero filler cannot pass for a terminator,
    // and the eight bytes after them reveal an overrun.
    memset(key, 0xEE, sizeof key);
    line_to_jis(key, c.line.c_str());
    EXPECT_EQ(key_codes(key), c.key);
    for (size_t i = kKeyBytes; i < sizeof key; i++)
      EXPECT_EQ(key[i], 0xEE) << "written past the key at " << i;
  }
}

TEST(JisToSjis, StopsAtTerminatorBadCodeOrLimit) {
  struct Case {
    std::vector<uint8_t> source;
    int limit;
    std::string text;
  } cases[] = {
      {{0x24, 0x22, 0x30, 0x21, 0x00, 0x00, 0x24, 0x22}, 8, "\x82\xa0\x88\x9f"},
      {{0x24, 0x22, 0x30, 0x21}, 2, "\x82\xa0"},
      {{0x24, 0x22, 0x30, 0x21}, 3, "\x82\xa0"},  // an odd limit leaves the half code out
      {{0x24, 0x22}, 1, ""},
      {{0x24, 0x22}, 0, ""},
      {{0x24, 0x22, 0x21, 0x20, 0x24, 0x22}, 6, "\x82\xa0"},  // below 0x2121
      {{0x24, 0x22, 0x80, 0x21, 0x24, 0x22}, 6, "\x82\xa0"},  // 0x8000 and above
      {{0x7F, 0x7F, 0x21, 0x21}, 4, "\xf0\x9f\x81\x40"},      // 0x7F7F is still inside
  };
  for (const auto& c : cases) {
    // Room for the text and its two zero bytes, then four guard bytes that must keep their 0x55.
    std::vector<char> destination(size_t(c.limit) + 2 + 4, '\x55');
    jis_to_sjis(destination.data(), c.source.data(), c.limit);
    std::string text(destination.data());
    EXPECT_EQ(text, c.text) << c.limit;
    // Building text stopped at the first zero byte, so the second one needs its own check.
    EXPECT_EQ(destination[text.size() + 1], 0) << "second terminator byte";
    for (size_t i = size_t(c.limit) + 2; i < destination.size(); i++) EXPECT_EQ(destination[i], '\x55');
  }
}

TEST(PrintJis, WritesTheSameBytesWithoutTerminator) {
  const uint8_t key[] = {0x24, 0x22, 0x23, 0x41, 0x00, 0x00};
  testing::internal::CaptureStdout();
  // The limit is larger than the six-byte array, so only the 0x0000 keeps the call from reading
  // past it.
  print_jis(key, 80);
  print_jis(key, 2);
  fflush(stdout);
  // The comparison includes the length, so a zero byte written after either text would fail it.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("\x82\xa0\x82\x60\x82\xa0"));
}

// A typed key comes back as typed: what typing a byte gives narrows to that byte, and nothing
// else does (kana, the wave dash that a tilde never gives, the geta mark).
TEST(JisToTypedSjis, NarrowsWhatTypingGives) {
  struct Case {
    const char* typed;     // as line_to_jis reads it
    const char* expected;  // Shift-JIS
  } cases[] = {
      {"ringo", "ringo"},
      {"New York-2 a+b", "New York-2 a+b"},
      {"\x82\xe8\x82\xf1\x82\xb2", "\x82\xe8\x82\xf1\x82\xb2"},  // りんご
      {"a\x81\x60"
       "b",
       "a\x81\x60"
       "b"},                     // a～b
      {"\x81\xac", "\x81\xac"},  // 〓
      {"", ""},
  };
  for (const auto& c : cases) {
    uint8_t key[162];
    line_to_jis(key, c.typed);
    char text[164];
    // 160 bytes are the 80 codes a key can hold, and the text then needs at most 162 bytes with
    // its two zeros.
    jis_to_typed_sjis(text, key, 160);
    EXPECT_STREQ(text, c.expected) << c.typed;
  }
}

}  // namespace
