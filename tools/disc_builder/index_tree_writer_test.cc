/*
 * Builds small trees and compares their sectors byte for byte with pages written out by hand, in
 * which each position can be traced back to the record it came from. Most tests pass ready-made
 * TreeRecords straight to build_index_tree, and the last one checks tree_records by itself. Layout
 * comparisons often take in two bytes past the expected records, so a surplus record would show up
 * where zero filling should begin.
 */
#include "disc_builder/index_tree_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "disc_builder/body_text_writer.h"
#include "run_kot.h"

namespace disc_builder {
namespace {

// ASCII letters come out as full-width codes: "A" is 23 41 and "BB" takes four bytes.
Bytes jis(const std::string& utf8) {
  Bytes bytes;
  for (uint16_t code : jis_codes_from_utf8(utf8)) append_be16(bytes, code);
  return bytes;
}

// Both positions are derived from sector, so the expected bytes show which record they belong to.
// Sector 2 gives the text position 00 00 00 02 01 02 and the heading position 00 00 00 52 02 03.
TreeRecord record(const std::string& key, const std::string& written, uint32_t sector) {
  return {jis(key), jis(written), TextPosition{sector, static_cast<uint16_t>(sector + 0x100)},
          TextPosition{sector + 0x50, 0x0203}};
}

// The first bytes of sector s (from 0) of the area.
Bytes sector_prefix(const Bytes& area, size_t s, size_t n) {
  // The area must hold at least s whole sectors and n more bytes, so the tests check its size
  // first where it matters.
  return Bytes(area.begin() + static_cast<long>(s * kSector),
               area.begin() + static_cast<long>(s * kSector + n));
}

Bytes with(Bytes bytes, const Bytes& more) {
  append(bytes, more);
  return bytes;
}

// The head byte 0xA0 combines the leaf bit 0x80 with the last-of-level bit 0x20, as a lone leaf is
// also the last page of its level.
TEST(IndexTreeWriter, LeafRecordLayouts) {
  struct Case {
    const char* what;
    LeafLayout layout;
    uint8_t id;
    Bytes expected;  // the head and the records of the one leaf page
  } cases[] = {
      {"fixed, keys padded to the longest", LeafLayout::fixed, 0x40, {0xA0, 4,    0,    2,  //
                                                                      0x23, 0x41, 0,    0,    0,
                                                                      0,    0,    1,    0x01, 0x01,  // Ａ
                                                                      0x23, 0x42, 0x23, 0x42, 0,
                                                                      0,    0,    2,    0x01, 0x02}},
      {"variable, short tails", LeafLayout::variable, 0x30, {0xA0, 0,    0,    2,  //
                                                             2,    0x23, 0x41, 0,    0,    0,
                                                             1,    0x01, 0x01,  //
                                                             4,    0x23, 0x42, 0x23, 0x42, 0,
                                                             0,    0,    2,    0x01, 0x02}},
      {"variable, heading positions",
       LeafLayout::variable,
       0x91,
       {0xA0, 0,    0,    2,  //
        2,    0x23, 0x41, 0,    0, 0, 1, 0x01, 0x01, 0,    0, 0, 0x51, 0x02, 0x03, 4,
        0x23, 0x42, 0x23, 0x42, 0, 0, 0, 2,    0x01, 0x02, 0, 0, 0,    0x52, 0x02, 0x03}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IndexTreeOptions options;
    options.layout = c.layout;
    options.id = c.id;
    // The records are passed in descending order, so the expected bytes also depend on the sort.
    Bytes area = build_index_tree({record("BB", "BB", 2), record("A", "A", 1)}, options, 9);
    ASSERT_EQ(area.size(), kSector);
    EXPECT_EQ(sector_prefix(area, 0, c.expected.size() + 2), with(c.expected, {0, 0}));
  }
}

TEST(IndexTreeWriter, GroupedLayoutsWriteHeadsMembersAndSingles) {
  // Two written forms of one normalised key make a group; a lone key stays a single entry.
  std::vector<TreeRecord> records = {record("A", "a", 1), record("A", "B", 2), record("C", "C", 3)};
  IndexTreeOptions options;
  options.id = 0x90;  // grouped records with heading positions
  options.layout = LeafLayout::grouped;
  Bytes area = build_index_tree(records, options, 9);
  // 0xB0 is the lone leaf's 0xA0 plus the grouped bit 0x10. The count of 4 takes in the group
  // head, its two members and the single entry.
  Bytes expected = {0xB0, 0, 0, 4, 0x80, 2, 0, 0, 0x23, 0x41};
  // B precedes a although it was passed second: the keys are equal, and the written code 23 42
  // sorts below 23 61.
  expected = with(expected, {0xC0, 2, 0x23, 0x42, 0, 0, 0, 2, 0x01, 0x02, 0, 0, 0, 0x52, 0x02, 0x03});
  expected = with(expected, {0xC0, 2, 0x23, 0x61, 0, 0, 0, 1, 0x01, 0x01, 0, 0, 0, 0x51, 0x02, 0x03});
  expected = with(expected, {0x00, 2, 0x23, 0x43, 0, 0, 0, 3, 0x01, 0x03, 0, 0, 0, 0x53, 0x02, 0x03});
  EXPECT_EQ(sector_prefix(area, 0, expected.size() + 2), with(expected, {0, 0}));

  options.id = 0x80;
  options.layout = LeafLayout::grouped_word;
  area = build_index_tree(records, options, 9);
  expected = {0xB0, 0,    0,    4, 0x80, 2, 0,    0,    0,
              0,    0x23, 0x41, 0, 0,    0, 0x52, 0x02, 0x03};  // first member's heading
  // Members in this layout are seven bytes, a type byte and the text position, with neither a
  // written form nor a heading.
  expected = with(expected, {0xC0, 0, 0, 0, 2, 0x01, 0x02});
  expected = with(expected, {0xC0, 0, 0, 0, 1, 0x01, 0x01});
  expected = with(expected, {0x00, 2, 0x23, 0x43, 0, 0, 0, 3, 0x01, 0x03, 0, 0, 0, 0x53, 0x02, 0x03});
  EXPECT_EQ(sector_prefix(area, 0, expected.size() + 2), with(expected, {0, 0}));
}

// All three records share one key, so the group has a head and three members, and the page count
// is 4.
TEST(IndexTreeWriter, FullGroupGoesOnBehindAContinuation) {
  std::vector<TreeRecord> records = {record("A", "A", 1), record("A", "B", 2), record("A", "C", 3)};
  IndexTreeOptions options;
  options.id = 0x60;
  options.layout = LeafLayout::grouped;
  // The head counts towards the capacity, so the first sector takes the head and member A, and
  // members B and C move to the second.
  options.leaf_capacity = 2;
  Bytes area = build_index_tree(records, options, 9);
  ASSERT_EQ(area.size(), 2 * kSector);  // one leaf page of two sectors, so no branch page
  // The page's count covers the records of both sectors; the continuation is no entry.
  EXPECT_EQ(sector_prefix(area, 0, 26), (Bytes{0xB0, 0, 0,    4,    0x80, 2, 0, 0, 0x23, 0x41,  //
                                               0xC0, 2, 0x23, 0x41, 0,    0, 0, 1, 0x01, 0x01,  //
                                               0x00, 0, 0,    0,    0,    0}));
  // The second sector states only its own two records and opens directly with a member; the group
  // head is not repeated.
  EXPECT_EQ(sector_prefix(area, 1, 6), (Bytes{0xB0, 0, 0, 2, 0xC0, 2}));
}

TEST(IndexTreeWriter, BranchLevelsComeFirstWithLastOfLevelBits) {
  std::vector<TreeRecord> records = {record("A", "A", 1), record("BB", "BB", 2), record("C", "C", 3)};
  IndexTreeOptions options;
  // One record per leaf gives three leaves. Two entries per branch page then need two pages for
  // them, and a root above those.
  options.leaf_capacity = 1;
  options.branch_capacity = 2;
  Bytes area = build_index_tree(records, options, 9);
  // Sectors: root 9; level below 10, 11; leaves 12, 13, 14.
  ASSERT_EQ(area.size(), 6 * kSector);
  // The root's keys are the last keys of its children: BB for sector 10 and C for sector 11, the
  // latter padded to the level's four bytes.
  EXPECT_EQ(sector_prefix(area, 0, 20),
            (Bytes{0x20, 4, 0, 2, 0x23, 0x42, 0x23, 0x42, 0, 0, 0, 10, 0x23, 0x43, 0, 0, 0, 0, 0, 11}));
  EXPECT_EQ(sector_prefix(area, 1, 20),
            (Bytes{0x00, 4, 0, 2, 0x23, 0x41, 0, 0, 0, 0, 0, 12, 0x23, 0x42, 0x23, 0x42, 0, 0, 0, 13}));
  // The odd third leaf gets a branch page of its own, which carries the last-of-level bit its
  // neighbour lacks.
  EXPECT_EQ(sector_prefix(area, 2, 12), (Bytes{0x20, 4, 0, 1, 0x23, 0x43, 0, 0, 0, 0, 0, 14}));
  EXPECT_EQ(area[3 * kSector], 0x80);
  EXPECT_EQ(area[4 * kSector], 0x80);
  EXPECT_EQ(area[5 * kSector], 0xA0);

  options.top_pages = 2;  // the two pages of the lower level are the top level
  area = build_index_tree(records, options, 9);
  ASSERT_EQ(area.size(), 5 * kSector);
  // Without the root everything moves up one sector, so the first leaf is 11 instead of 12. The
  // area now starts with a page that is not the last of its level.
  EXPECT_EQ(sector_prefix(area, 0, 12), (Bytes{0x00, 4, 0, 2, 0x23, 0x41, 0, 0, 0, 0, 0, 11}));
}

TEST(IndexTreeWriter, EmptyIndexIsOneEmptyLastLeaf) {
  // With one leaf there is nothing to branch over, so the sector number passed in appears nowhere
  // in the output.
  Bytes area = build_index_tree({}, IndexTreeOptions(), 5);
  ASSERT_EQ(area.size(), kSector);
  EXPECT_EQ(sector_prefix(area, 0, 4), (Bytes{0xA0, 0, 0, 0}));
}

TEST(IndexTreeWriter, TypedKeysAreNormalisedForTheIndexAndReversedForSuffixIndexes) {
  struct Case {
    uint8_t id;
    const char* typed;  // UTF-8, converted to Shift-JIS as typed
    const char* key;
    const char* written;
  } cases[] = {
      {0x30, "カード", "かあと", "カード"},
      {0x70, "カー", "ーか", "ーカ"},  // reversed before normalising: no kana before the mark
      {0x40, "abc", "ＡＢＣ", "ａｂｃ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    IndexTreeOptions options;
    options.id = c.id;
    std::vector<TreeRecord> records =
        tree_records({{testing_support::sjis(c.typed), TextPosition{3, 4}, TextPosition{}}}, options);
    ASSERT_EQ(records.size(), 1u);
    // Normalising turns katakana into hiragana, replaces the long mark by the vowel before it and
    // drops the voicing, so カード becomes かあと. Latin letters become capitals. The written form keeps
    // what was typed.
    EXPECT_EQ(records[0].key, jis(c.key));
    EXPECT_EQ(records[0].written, jis(c.written));
    EXPECT_EQ(records[0].text.sector, 3u);
  }
}

}  // namespace
}  // namespace disc_builder
