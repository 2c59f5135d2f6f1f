/*
 * Checks catalog entries, title fields, whole discs and multi-search tables by reading big-endian
 * values back at literal offsets. The disc test goes furthest: it follows the label numbers stored
 * in the catalog to the sectors of the files and compares their contents.
 */
#include "disc_builder/catalog_writer.h"

#include <gtest/gtest.h>

#include "disc_builder/body_text_writer.h"
#include "disc_builder/multi_search_writer.h"

namespace disc_builder {
namespace {

// Reads two bytes without a bounds check, so at + 1 must lie inside bytes; the tests assert sizes
// first where a short result would matter.
uint16_t be16_at(const Bytes& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

TEST(CatalogWriter, EntryFieldsSitAtTheirOffsets) {
  CatalogEntrySpec entry_fields{{0x3021, 0x3022}, 0x0102, 0x0304, 0x0506};
  Bytes entry = catalog_entry_bytes(entry_fields);
  ASSERT_EQ(entry.size(), kCatalogEntryBytes);
  EXPECT_EQ(be16_at(entry, 2), 0x3021);
  EXPECT_EQ(be16_at(entry, 4), 0x3022);
  EXPECT_EQ(be16_at(entry, 6), 0x0000);  // a short title ends with the zero code
  EXPECT_EQ(be16_at(entry, 82), 0x0102);
  EXPECT_EQ(be16_at(entry, 174), 0x0304);
  EXPECT_EQ(be16_at(entry, 358), 0x0506);

  Bytes catalog = catalog_bytes({entry_fields, entry_fields});
  ASSERT_EQ(catalog.size(), 4 + 2 * kCatalogEntryBytes);
  EXPECT_EQ(be16_at(catalog, 2), 2);
  // The forced count goes into the head while the table still holds one entry.
  EXPECT_EQ(be16_at(catalog_bytes({entry_fields}, 300), 2), 300);
}

TEST(CatalogWriter, TitlesAreCutToTheirField) {
  std::vector<uint16_t> long_title(45, 0x2422);
  Bytes field = title_field(long_title, kCatalogTitleBytes);
  ASSERT_EQ(field.size(), kCatalogTitleBytes);
  EXPECT_EQ(be16_at(field, 78), 0x2422);  // all 40 codes, no room for a terminator
  EXPECT_EQ(title_field(long_title, kMultiSearchTitleBytes).size(), kMultiSearchTitleBytes);
}

TEST(CatalogWriter, BuildDiscNumbersLabelsCatalogFirst) {
  DiscImage disc =
      build_disc({{"一", Bytes(10, 1), {}, Bytes(10, 2)}, {"二", Bytes(10, 3), Bytes(10, 4), {}}});
  Bytes image = disc.image();
  // Two entries take 4 + 2 * 542 = 1088 bytes, so the first sector of label 1 holds the whole
  // catalog.
  Bytes catalog(image.begin() + disc.file_first(1) * kSector,
                image.begin() + (disc.file_first(1) + 1) * kSector);
  EXPECT_EQ(be16_at(catalog, 2), 2);
  // The first dictionary has only a half-width font and the second only a full-width one, so a
  // missing font must give 0 without using up a label number.
  struct Expected {
    uint16_t file, full, half;
    uint8_t first_byte;
  } expected[] = {{2, 0, 3, 1}, {4, 5, 0, 3}};
  for (int k = 0; k < 2; ++k) {
    size_t at = 4 + kCatalogEntryBytes * static_cast<size_t>(k);
    EXPECT_EQ(be16_at(catalog, at + 2), jis_codes_from_utf8(k == 0 ? "一" : "二")[0]);
    EXPECT_EQ(be16_at(catalog, at + 82), expected[k].file);
    EXPECT_EQ(be16_at(catalog, at + 174), expected[k].full);
    EXPECT_EQ(be16_at(catalog, at + 358), expected[k].half);
    // Each dictionary is filled with its own byte value, which proves that the label leads to the
    // right file.
    EXPECT_EQ(image[disc.file_first(expected[k].file) * kSector], expected[k].first_byte);
  }
}

TEST(MultiSearchWriter, ItemsFollowTheHeadWithTheirEntries) {
  MultiSearchItemSpec a{{0x3021}, {IndexSpec{0x90, 7, 2}, IndexSpec{0x91, 9, 1}}};
  MultiSearchItemSpec b{{}, {}, 5};
  Bytes table = multi_search_table_bytes({a, b});
  // A 16-byte head, 32 bytes for each item and 16 for each index entry: item a starts at 16, its
  // entries at 48 and 64, and item b at 80.
  ASSERT_EQ(table.size(), 16u + 32 + 2 * 16 + 32);
  EXPECT_EQ(be16_at(table, 0), 2);
  EXPECT_EQ(table[16], 2);                // entry count of item a
  EXPECT_EQ(be16_at(table, 18), 0x3021);  // its title
  EXPECT_EQ(table[48], 0x90);             // its first entry
  EXPECT_EQ(table[64], 0x91);
  EXPECT_EQ(table[80], 5);  // item b claims entries it does not have
  EXPECT_EQ(be16_at(multi_search_table_bytes({a}, 0x8000), 0), 0x8000);
}

}  // namespace
}  // namespace disc_builder
