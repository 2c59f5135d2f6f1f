/*
 * Checks label decoding on plain byte arrays, then label lookup, sector addressing and the byte
 * stream on images built for each test. Most fixture tests open a disc image as a drive and select
 * a file by its label before reading; the last opens a bare image file, where no label is
 * involved. Marker bytes at both ends of each numbered sector show which sector a read really
 * delivered.
 */
#include "disc/disc_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "disc/source_test_fixture.h"
#include "disc_builder/disc_builder.h"

namespace {

using disc_builder::Bytes;
using disc_builder::kSector;

// The third case takes both ends of each letter and digit row: 0xC9 and 0xD0 both give "I" (0x40 +
// 9 and 0x49 + 0), and 0xEF gives 0x51 + 15 = 0x60, a backquote.
TEST(DecodeLabelText, Cases) {
  struct Case {
    Bytes bytes;
    std::string text;
  } cases[] = {
      {{0xC3, 0xC1, 0xE3, 0xC1, 0xD3, 0xD6, 0xC7, 0xF1, 0x40, 0x40}, "CATALOG1"},
      {{0xC1, 0x4B, 0xC2}, "A\\B"},
      {{0xC0, 0xC9, 0xD0, 0xDF, 0xE0, 0xEF, 0xF0, 0xFF}, "@IIXQ`0?"},
      {{0x41, 0x4F, 0x40, 0xC1}, "??"},
      {{0x40}, ""},
      {{0xC1, 0x05, 0x9A}, "AAA"},  // bytes without a character repeat the one before
      {{0x05, 0xC1}, "?A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode_label_text(c.bytes.data(), static_cast<int>(c.bytes.size())), c.text);
  }
}

TEST(DecodeLabelText, NeverMoreThan127Bytes) {
  Bytes bytes(300, 0xC1);
  // The text is copied into a string at once, because the next call overwrites the static buffer.
  EXPECT_EQ(std::string(decode_label_text(bytes.data(), 300)).size(), 127u);
  EXPECT_EQ(std::string(decode_label_text(bytes.data(), 47)).size(), 47u);
}

class DiscFileTest : public disc_testing::SourceTest {
 protected:
  // A disc with a file at sectors 1000-1009 whose sector k begins with the byte k, and ends with
  // 0x80 + k.
  void open_disc(disc_builder::DiscImage& disc) {
    // Opening the drive also fills volume_table: the tests look up labels straight after this
    // helper.
    use_drive("3", write("disc.img", disc.image()));
    ASSERT_EQ(open_source(SourceKind::device, "3"), 0);
  }
  static Bytes numbered_file(int sectors) {
    Bytes bytes(static_cast<size_t>(sectors) * kSector, 0);
    for (int k = 1; k <= sectors; ++k) {
      // Sector 5 starts at byte 4 * kSector with 5 and ends at byte 5 * kSector - 1 with 0x85.
      // Both marks stay distinct for up to 127 sectors.
      bytes[(k - 1) * kSector] = static_cast<uint8_t>(k);
      bytes[k * kSector - 1] = static_cast<uint8_t>(0x80 + k);
    }
    return bytes;
  }
};

TEST_F(DiscFileTest, LabelsNameTheFiles) {
  disc_builder::DiscImage disc;
  disc.add_file("CATALOG1", 200, Bytes(kSector, 1));
  disc.add_file("DICT", 1000, numbered_file(10));
  open_disc(disc);
  // The labels follow the volume table's sector 113, one sector each.
  EXPECT_EQ(volume_table.first_label, 114u);
  EXPECT_EQ(volume_table.last_label, 115u);
  EXPECT_EQ(volume_table.label_count, 2);
  ASSERT_EQ(read_file_label(2), 0);
  EXPECT_STREQ(disc_file.name, "DICT");
  EXPECT_EQ(disc_file.first, 1000u);
  EXPECT_EQ(disc_file.last, 1009u);
  ASSERT_EQ(read_file_label(1), 0);
  EXPECT_STREQ(disc_file.name, "CATALOG1");
  EXPECT_EQ(read_file_label(0), -1);
  EXPECT_EQ(read_file_label(3), -1);
  EXPECT_EQ(read_file_label(0xFFFFFFFFu), -1);
  // The three refused lookups must leave the last file selected in place.
  EXPECT_STREQ(disc_file.name, "CATALOG1");
}

TEST_F(DiscFileTest, LabelNumbersOutsideTheTableAreRefusedWithoutARead) {
  disc_builder::DiscImage disc;
  disc.add_file("CATALOG1", 200, Bytes(kSector, 1));
  disc.add_file("DICT", 1000, numbered_file(10));
  open_disc(disc);
  ASSERT_EQ(read_file_label(2), 0);
  // Label 2 is still in the shared buffer from the lookup above. An unchanged copy and an
  // unchanged read count together show that the range check comes before the read.
  Bytes label(sector_buffer, sector_buffer + kSectorSize);
  uint32_t before = source_read_count();
  for (uint32_t n : {0u, 3u, 0xFFFFFFFFu}) {
    EXPECT_EQ(read_file_label(n), -1) << n;
    // Label 0 would be the volume table's own sector, label 3 the next one on the disc.
    EXPECT_EQ(Bytes(sector_buffer, sector_buffer + kSectorSize), label) << n;
  }
  EXPECT_EQ(source_read_count(), before);
}

TEST_F(DiscFileTest, LabelOfTheWrongKindIsRefused) {
  disc_builder::DiscImage disc;
  disc.add_file("DICT", 1000, numbered_file(2));
  // The volume table now claims two labels, so label 2 passes the range check and is refused for
  // lacking the "HDR" kind.
  disc.label_count_override = 2;  // the second label sector holds no label
  open_disc(disc);
  EXPECT_EQ(read_file_label(1), 0);
  EXPECT_EQ(read_file_label(2), -1);
}

TEST_F(DiscFileTest, LongNameFieldGivesAllOf47Characters) {
  disc_builder::DiscImage disc;
  std::string name(47, 'N');
  // The 50-character name is longer than the 47 bytes decoded, so "XYZ" must not appear.
  disc.add_file(name + "XYZ", 1000, numbered_file(1));
  open_disc(disc);
  ASSERT_EQ(read_file_label(1), 0);
  EXPECT_EQ(std::string(disc_file.name), name);
}

TEST_F(DiscFileTest, DictionarySectorsCountFromOneInsideTheFile) {
  disc_builder::DiscImage disc;
  disc.add_file("DICT", 1000, numbered_file(10));
  open_disc(disc);
  ASSERT_EQ(read_file_label(1), 0);
  ASSERT_EQ(read_dictionary_sector(1), 0);
  EXPECT_EQ(sector_buffer[0], 1);
  ASSERT_EQ(read_dictionary_sector(10), 0);
  EXPECT_EQ(sector_buffer[0], 10);
  // Sector 11 would be 1010, past the last; 0 would be 999; 0xFFFFFFFF wraps to 998. The file's
  // range excludes all three.
  EXPECT_EQ(read_dictionary_sector(11), -1);
  EXPECT_EQ(read_dictionary_sector(0), -1);
  EXPECT_EQ(read_dictionary_sector(0xFFFFFFFFu), -1);
}

TEST_F(DiscFileTest, ByteStreamCrossesSectors) {
  disc_builder::DiscImage disc;
  disc.add_file("DICT", 1000, numbered_file(10));
  open_disc(disc);
  ASSERT_EQ(read_file_label(1), 0);
  // One byte is left in sector 5, so the second call has to load sector 6.
  ASSERT_EQ(open_byte_stream(5, 2047), 0);
  EXPECT_EQ(next_stream_byte(), 0x85);
  EXPECT_EQ(next_stream_byte(), 6);
  // An offset of a whole sector is allowed: nothing of sector 5 is left and the stream starts with
  // sector 6.
  ASSERT_EQ(open_byte_stream(5, 2048), 0);
  EXPECT_EQ(next_stream_byte(), 6);
  ASSERT_EQ(open_byte_stream(10, 2047), 0);
  EXPECT_EQ(next_stream_byte(), 0x8A);
  EXPECT_EQ(next_stream_byte(), -1);  // past the file's last sector
  EXPECT_EQ(next_stream_byte(), -1);
  uint8_t bytes[8];
  // Two bytes come from sector 9 and six from sector 10, so bytes[1] ends one sector and bytes[2]
  // begins the next.
  ASSERT_EQ(open_byte_stream(9, 2046), 0);
  EXPECT_EQ(read_stream_bytes(bytes, 8), 8);
  EXPECT_EQ(bytes[1], 0x89);
  EXPECT_EQ(bytes[2], 10);
}

TEST_F(DiscFileTest, ImageFileDictionarySectorOneIsImageSectorZero) {
  std::string path = write("dict.img", numbered_file(3));
  ASSERT_EQ(open_source(SourceKind::file, path.c_str()), 0);
  // With no label read, the range still starts at 0, so k = 1 gives 0 + 1 - 1 = 0.
  ASSERT_EQ(read_dictionary_sector(1), 0);
  EXPECT_EQ(sector_buffer[0], 1);
  ASSERT_EQ(read_dictionary_sector(3), 0);
  EXPECT_EQ(sector_buffer[0], 3);
  // Sector 0 is the last of the whole source, which the image does not hold: a read that fails.
  EXPECT_EQ(read_dictionary_sector(0), kReadFailed);
}

}  // namespace
