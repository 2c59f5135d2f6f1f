/*
 * Checks header fields and bit placement for a full-width font that spills into a second bitmap
 * sector and for a half-width one with forced header values.
 */
#include "disc_builder/gaiji_font_writer.h"

#include <gtest/gtest.h>

namespace disc_builder {
namespace {

TEST(GaijiFontWriter, HeaderAndBitmapLayout) {
  GaijiFont full;
  full.first_code = 0xA17E;
  // One glyph more than the 64 that fit a sector, so the last one opens a new sector.
  for (int i = 0; i < 65; ++i) full.add_glyph({});
  full.glyphs[0] = {"#--------------#", "", "-#"};
  full.glyphs[64] = {"########"};
  Bytes bytes = full.bytes();
  ASSERT_EQ(bytes.size(), 3 * kSector);  // header, 64 bitmaps, the 65th
  EXPECT_EQ(bytes[8], 16);
  EXPECT_EQ(bytes[9], 16);
  EXPECT_EQ(bytes[10], 0xA1);
  EXPECT_EQ(bytes[11], 0x7E);
  EXPECT_EQ(bytes[12], 0);
  EXPECT_EQ(bytes[13], 65);
  EXPECT_EQ(bytes[kSector + 0], 0x80);
  EXPECT_EQ(bytes[kSector + 1], 0x01);
  EXPECT_EQ(bytes[kSector + 2], 0x00);
  // Full-width rows take two bytes, so the third row starts at byte 4.
  EXPECT_EQ(bytes[kSector + 4], 0x40);
  EXPECT_EQ(bytes[2 * kSector], 0xFF);

  GaijiFont half;
  half.half_width = true;
  half.count = -3;
  half.width = 200;
  half.add_glyph({"#-------#"});  // the ninth dot does not fit a half-width row
  half.add_glyph({"-#"});
  bytes = half.bytes();
  ASSERT_EQ(bytes.size(), 2 * kSector);
  EXPECT_EQ(bytes[8], 200);
  EXPECT_EQ(bytes[12], 0xFF);
  EXPECT_EQ(bytes[13], 0xFD);
  EXPECT_EQ(bytes[kSector + 0], 0x80);
  EXPECT_EQ(bytes[kSector + 1], 0x00);
  // The second half-width bitmap starts 16 bytes after the first.
  EXPECT_EQ(bytes[kSector + 16], 0x40);
}

}  // namespace
}  // namespace disc_builder
