/*
 * Checks the bytes that text composition yields, starting with number and character conversion and
 * going on to whole control sequences and the positions a body area hands out. Expected values are
 * spelled out as literal codes and bytes, so a change in digit order, byte order or code mapping
 * shows up directly.
 */
#include "disc_builder/body_text_writer.h"

#include <gtest/gtest.h>

namespace disc_builder {
namespace {

TEST(BodyTextWriterTest, BcdNumbers) {
  const struct {
    uint32_t value;
    int n;
    Bytes expected;
  } cases[] = {
      {123, 4, {0x00, 0x00, 0x01, 0x23}},      {10, 2, {0x00, 0x10}},     {0, 2, {0x00, 0x00}},
      {12345678, 4, {0x12, 0x34, 0x56, 0x78}}, {123456, 2, {0x34, 0x56}},  // only the lowest digits fit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(bcd_bytes(c.value, c.n), c.expected);
  }
  // The sector fills four BCD bytes and the offset two, so decimal 123 reads as 01 23 in hex, not
  // as 0x7B.
  EXPECT_EQ(position_bytes({123, 10}), (Bytes{0x00, 0x00, 0x01, 0x23, 0x00, 0x10}));
}

// The high-row case covers the gap in Shift-JIS lead bytes: 0x9F ends at JIS row 0x5E and 0xE0
// goes on with row 0x5F. Trail byte 0x9F starts the second row of a pair, so 81 9F gives 0x2221.
TEST(BodyTextWriterTest, CharactersBecomeJisCodes) {
  const struct {
    const char* name;
    std::vector<uint16_t> codes;
    std::vector<uint16_t> expected;
  } cases[] = {
      {"kana and kanji", jis_codes_from_utf8("あ亜"), {0x2422, 0x3021}},
      {"ASCII as full width", jis_codes_from_utf8("A0 ~"), {0x2341, 0x2330, 0x2121, 0x2141}},
      {"full width as given", jis_codes_from_utf8("Ａ＿"), {0x2341, 0x2132}},
      {"no code in code page 932",
       jis_codes_from_utf8("a\xf0\x9f\x98\x80"
                           "b"),
       {0x2361, 0x222E, 0x2362}},
      {"Shift-JIS input",
       jis_codes_from_sjis("\x82\xa0\x88\x9f"
                           "A"),
       {0x2422, 0x3021, 0x2341}},
      {"Shift-JIS high rows", jis_codes_from_sjis("\xe0\x40\x81\x9f"), {0x5F21, 0x2221}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.codes, c.expected);
  }
}

TEST(BodyTextWriterTest, ComposesControlCodesWithTheirArguments) {
  TextWriter text;
  text.heading("あ")
      .indent(3)
      .emphasis("い")
      .candidate("", {5, 6})
      .reference("う", {7, 8})
      .gaiji(0xA121)
      .end();
  const Bytes expected = {
      0x1F, 0x41, 0x01, 0x00, 0x24, 0x22, 0x1F, 0x61, 0x1F, 0x0A,  // heading
      0x1F, 0x09, 0x00, 0x03,                                      // indentation
      0x1F, 0x12, 0x24, 0x24, 0x1F, 0x13,                          // emphasis
      0x1F, 0x43, 0x1F, 0x63, 0x00, 0x00, 0x00, 0x05, 0x00, 0x06,  // empty candidate
      0x1F, 0x42, 0x24, 0x26, 0x1F, 0x62, 0x00, 0x00, 0x00, 0x07, 0x00, 0x08, 0xA1, 0x21, 0x1F, 0x03,
  };
  EXPECT_EQ(text.data(), expected);
}

TEST(BodyTextWriterTest, BodyAreaGivesEachTextItsPosition) {
  BodyArea area(5);
  EXPECT_EQ(area.add(Bytes(2000, 1)), (TextPosition{5, 0}));
  EXPECT_EQ(area.add(Bytes(100, 2)), (TextPosition{5, 2000}));
  // The second text runs across the sector boundary: 2000 + 100 = 2100 bytes, and 2100 - 2048
  // leaves offset 52 in sector 6.
  EXPECT_EQ(area.add(Bytes(10, 3)), (TextPosition{6, 52}));
  area.next_sector();
  EXPECT_EQ(area.add(Bytes(1, 4)), (TextPosition{7, 0}));
  area.next_sector();
  area.next_sector();  // already at a sector start: nothing added
  EXPECT_EQ(area.add(TextWriter().end()), (TextPosition{8, 0}));
  // Sectors 5 to 7 are full, and the final two-byte unit stays unpadded.
  EXPECT_EQ(area.data().size(), 3 * kSector + 2);
}

}  // namespace
}  // namespace disc_builder
