#include "dictionary/index_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "disc/big_endian.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "disc_builder/body_text_writer.h"
#include "disc_builder/disc_builder.h"
#include "disc_builder/multi_search_writer.h"
#include "driver/all_units.h"
#include "gaiji/gaiji_font.h"
#include "run_kot.h"

namespace {

using disc_builder::Bytes;
using disc_builder::Dictionary;
using disc_builder::IndexSpec;
using disc_builder::jis_codes_from_utf8;
using disc_builder::multi_search_table_bytes;
using disc_builder::MultiSearchItemSpec;
using testing_support::sjis;

class IndexTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_units();
    init_sector_cache();
  }
  void TearDown() override { reset_all_units(); }

  // Opens the image bytes as the source and loads its index table.
  static int load(const Bytes& image) {
    EXPECT_EQ(open_memory_source(image.data(), image.size(), 0), 0);
    return load_index_table();
  }
  // Many tables here name areas the image does not hold. When none begins inside it, it is
  // padded up to the nearest one (within 64 sectors), so that it is taken as a dictionary.
  static int load(const Dictionary& dictionary) {
    Bytes bytes = dictionary.bytes();
    uint32_t sectors = static_cast<uint32_t>(bytes.size() / disc_builder::kSector);
    uint32_t nearest = 0xFFFFFFFF;
    int count = get_be16(bytes.data());
    for (int k = 0; k < count && k < kIndexCapacity; ++k) {
      uint32_t start = get_be32(bytes.data() + 16 + 16 * static_cast<size_t>(k) + 2);
      if (start >= 1 && start < nearest) nearest = start;
    }
    if (nearest > sectors && nearest <= 64) bytes.resize(nearest * disc_builder::kSector, 0);
    return load(bytes);
  }
};

// Filler entries whose identifiers have no slot and no special meaning.
void add_filler(Dictionary& dictionary, int n) {
  for (int i = 0; i < n; ++i) dictionary.add_entry(IndexSpec{0x03, static_cast<uint32_t>(100 + i), 1});
}

MultiSearchItemSpec item(const char* title, std::vector<IndexSpec> entries) {
  return MultiSearchItemSpec{jis_codes_from_utf8(title), std::move(entries)};
}

std::string printed(void (*print)()) {
  testing::internal::CaptureStdout();
  print();
  return testing::internal::GetCapturedStdout();
}

TEST_F(IndexTableTest, MainEntryCountStopsAtCountCapacityOrZeroEntry) {
  struct Case {
    int count;
    int entries;
    int zero_at;  // position of an all-zero entry, or -1
    int expected;
  } cases[] = {
      {200, 130, -1, 127},                      // the sector holds no more than 127
      {0, 3, -1, 0},       {0x8000, 3, -1, 0},  // signed: negative counts are no entries
      {0xFFFF, 3, -1, 0},  {2, 5, -1, 2},
      {5, 5, 2, 2},  // the zero entry ends the table despite the count
      {127, 127, -1, 127},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Dictionary dictionary;
    for (int i = 0; i < c.entries; ++i) {
      if (i == c.zero_at)
        dictionary.add_entry(IndexSpec{});
      else
        dictionary.add_entry(IndexSpec{static_cast<uint8_t>(0x30 + i % 4), static_cast<uint32_t>(i + 2), 1});
    }
    dictionary.count_override = c.count;
    ASSERT_EQ(load(dictionary), 0);
    EXPECT_EQ(index_table.main_count, c.expected);
    EXPECT_EQ(index_table.total_count, c.expected);
    EXPECT_EQ(index_slots.range_first, 0);
    EXPECT_EQ(index_slots.range_end, c.expected);
    EXPECT_EQ(slot_entry(0x30) != nullptr, c.expected > 0);
  }
}

TEST_F(IndexTableTest, EntryFieldsAreBigEndianAndStylesKeptForEveryIdentifier) {
  Dictionary dictionary;
  dictionary.add_entry(IndexSpec{0x91, 0x01020304, 0x0A0B0C0D, {0x11, 0x22, 0x33}});
  dictionary.add_entry(IndexSpec{0xD0, 7, 2, {0x80, 0x00, 0xFF}});
  ASSERT_EQ(load(dictionary), 0);
  const IndexEntry& e = index_table.entries[0];
  EXPECT_EQ(e.id, 0x91);
  EXPECT_EQ(e.start, 0x01020304u);
  EXPECT_EQ(e.length, 0x0A0B0C0Du);
  EXPECT_EQ(e.style[0], 0x11);
  EXPECT_EQ(e.style[1], 0x22);
  EXPECT_EQ(e.style[2], 0x33);
  EXPECT_EQ(index_table.entries[1].style[0], 0x80);
  EXPECT_EQ(index_table.entries[1].style[2], 0xFF);
}

TEST_F(IndexTableTest, SlotsTakeTheLaterEntryAndSkipIdentifiersWithoutSlot) {
  Dictionary dictionary;
  dictionary.add_entry(IndexSpec{0x90, 10, 1});
  dictionary.add_entry(IndexSpec{0x00, 11, 1});
  dictionary.add_entry(IndexSpec{0x90, 12, 1});
  dictionary.add_entry(IndexSpec{0x02, 13, 1});
  dictionary.add_entry(IndexSpec{0x01, 14, 1});
  ASSERT_EQ(load(dictionary), 0);
  ASSERT_NE(slot_entry(0x90), nullptr);
  EXPECT_EQ(slot_entry(0x90)->start, 12u);
  EXPECT_EQ(slot_entry(0x02)->start, 13u);
  EXPECT_EQ(slot_entry(0x01)->start, 14u);
  EXPECT_EQ(slot_entry(0x00), nullptr);  // body text has no slot
  EXPECT_EQ(slot_entry(0x30), nullptr);

  select_index_range(1, 2);
  EXPECT_EQ(slot_entry(0x90), nullptr);
  select_index_range(0, 1);
  EXPECT_EQ(slot_entry(0x90)->start, 10u);
  // A range reaching outside the table fills from the positions that exist.
  select_index_range(-5, 300);
  EXPECT_EQ(index_slots.range_first, -5);
  EXPECT_EQ(index_slots.range_end, 300);
  EXPECT_NE(slot_entry(0x90), nullptr);
}

TEST_F(IndexTableTest, FontAreasBecomeAbsoluteSectorsAndAreForgottenOnReload) {
  Dictionary with_fonts;
  with_fonts.add_entry(IndexSpec{0xF1, 5, 3});
  with_fonts.add_entry(IndexSpec{0xF2, 20, 1});
  with_fonts.add_entry(IndexSpec{0xF2, 30, 2});  // a later entry replaces the earlier one
  ASSERT_EQ(load(with_fonts), 0);
  EXPECT_EQ(gaiji_font_areas.present, 3);
  // An image file's dictionary sector 1 is image sector 0.
  EXPECT_EQ(gaiji_font_areas.full.first, 4u);
  EXPECT_EQ(gaiji_font_areas.full.last, 6u);
  EXPECT_EQ(gaiji_font_areas.half.first, 29u);
  EXPECT_EQ(gaiji_font_areas.half.last, 30u);

  Dictionary without;
  without.add_entry(IndexSpec{0x30, 2, 1});
  ASSERT_EQ(load(without), 0);
  EXPECT_EQ(gaiji_font_areas.present, 0);
}

TEST_F(IndexTableTest, UnreadableTableLeavesThePreviousDictionaryInPlace) {
  Dictionary dictionary;
  dictionary.add_entry(IndexSpec{0x30, 2, 1});
  dictionary.add_indexed_area(0xFF, multi_search_table_bytes({item("A", {IndexSpec{0x40, 2, 1}})}));
  ASSERT_EQ(load(dictionary), 0);
  ASSERT_EQ(multi_search_item_count(), 1);

  testing::internal::CaptureStderr();
  EXPECT_EQ(load(Bytes()), kReadFailed);  // sector 1 lies past the end of the bytes
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(index_table.main_count, 2);
  EXPECT_EQ(index_table.total_count, 3);
  EXPECT_EQ(multi_search_item_count(), 1);
  EXPECT_NE(slot_entry(0x30), nullptr);
}

// A multi-search table past the end of the bytes: the read of it fails, the table is loaded
// without it and says so; a table too big for the positions left is no failed read.
TEST_F(IndexTableTest, AMultiSearchTableLostToAFailedReadIsTold) {
  Dictionary lost;
  lost.add_entry(IndexSpec{0x30, 1, 1});
  lost.add_entry(IndexSpec{0xFF, 2, 1});  // dictionary sector 2: no byte of it is there
  Bytes bytes = lost.bytes();
  ASSERT_EQ(open_memory_source(bytes.data(), bytes.size(), 0), 0);
  bool read_failed = false;
  testing::internal::CaptureStderr();
  EXPECT_EQ(load_index_table(&read_failed), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(read_failed);
  EXPECT_EQ(index_table.main_count, 2);
  EXPECT_EQ(multi_search_item_count(), 0);

  Dictionary full;
  add_filler(full, 126);
  std::vector<IndexSpec> entries(2, IndexSpec{0x90, 50, 1});
  full.add_indexed_area(0xFF, multi_search_table_bytes({item("X", entries)}));
  read_failed = false;
  Bytes whole = full.bytes();
  ASSERT_EQ(open_memory_source(whole.data(), whole.size(), 0), 0);
  EXPECT_EQ(load_index_table(&read_failed), 0);
  EXPECT_FALSE(read_failed);
  EXPECT_EQ(multi_search_item_count(), 0);
}

// Two tables, the first with items A and B, the second with item C.
Dictionary two_tables() {
  Dictionary dictionary;
  dictionary.add_entry(IndexSpec{0x30, 2, 1});
  dictionary.add_indexed_area(0xFF, multi_search_table_bytes({
                                        item("A", {IndexSpec{0x90, 40, 1}, IndexSpec{0x91, 41, 1}}),
                                        item("B", {IndexSpec{0x92, 42, 1}}),
                                    }));
  dictionary.add_indexed_area(0xFF, multi_search_table_bytes({item("C", {IndexSpec{0xA0, 43, 1}})}));
  return dictionary;
}

TEST_F(IndexTableTest, MultiSearchItemsAreNumberedLastReadFirst) {
  ASSERT_EQ(load(two_tables()), 0);
  EXPECT_EQ(index_table.main_count, 3);
  EXPECT_EQ(index_table.total_count, 7);
  ASSERT_EQ(multi_search_item_count(), 3);
  struct Expected {
    int number;
    int first;
    int end;
    uint8_t id;
  } expected[] = {{1, 6, 7, 0xA0}, {2, 5, 6, 0x92}, {3, 3, 5, 0x91}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.number);
    const MultiSearchItem* it = multi_search_item(e.number);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->first, e.first);
    EXPECT_EQ(it->end, e.end);
    ASSERT_EQ(select_multi_search(static_cast<int16_t>(e.number)), 0);
    EXPECT_NE(slot_entry(e.id), nullptr);
    EXPECT_EQ(slot_entry(0x30), nullptr);  // the standard index is no longer selected
  }
  EXPECT_EQ(slot_entry(0x90)->start, 40u);

  for (int16_t missing : {4, -1, 32767}) {
    EXPECT_EQ(select_multi_search(missing), -1);
    EXPECT_EQ(index_slots.range_first, 3);  // still item 3
    EXPECT_EQ(index_slots.range_end, 5);
  }
  EXPECT_EQ(multi_search_item(0), nullptr);
  EXPECT_EQ(multi_search_item(4), nullptr);
  ASSERT_EQ(select_multi_search(0), 0);
  EXPECT_NE(slot_entry(0x30), nullptr);
  EXPECT_EQ(slot_entry(0x90), nullptr);
}

TEST_F(IndexTableTest, MultiSearchListingIsInReadingOrderWithTitles) {
  ASSERT_EQ(load(two_tables()), 0);
  std::string expected = sjis("Ａ\n") + "\t" + sjis("前方一致かな検索用インデックス\n") + "\t" +
                         sjis("前方一致表記形検索用インデックス\n") + sjis("Ｂ\n") + "\t" +
                         sjis("前方一致英字検索用インデックス\n") + sjis("Ｃ\n") + "\t" +
                         sjis("項目番号（数字）インデックス\n");
  EXPECT_EQ(printed(print_multi_search_tables), expected);
  // Printing turns the lists round and back: the numbering is unchanged.
  EXPECT_EQ(multi_search_item(1)->first, 6);
  EXPECT_EQ(multi_search_item(3)->first, 3);
}

TEST_F(IndexTableTest, ItemTitlesStopAtTheFirstCodeOutsideJis) {
  Dictionary dictionary;
  MultiSearchItemSpec full = item("一二三四五六七八九十一二三四五六", {});  // 16 codes: cut to 15
  MultiSearchItemSpec short_title = item("見出し", {});
  MultiSearchItemSpec odd = item("辞書", {});
  odd.title.push_back(0x8080);  // no JIS code: ends the title
  odd.title.push_back(0x3021);
  dictionary.add_indexed_area(0xFF, multi_search_table_bytes({full, short_title, odd}));
  ASSERT_EQ(load(dictionary), 0);
  ASSERT_EQ(multi_search_item_count(), 3);
  EXPECT_EQ(std::string(multi_search_item(3)->title), sjis("一二三四五六七八九十一二三四五"));
  EXPECT_EQ(std::string(multi_search_item(2)->title), sjis("見出し"));
  EXPECT_EQ(std::string(multi_search_item(1)->title), sjis("辞書"));
}

TEST_F(IndexTableTest, TablesThatCannotBeReadLeaveNothingBehind) {
  // 118 fillers and two tables make 120 main entries; the first table is tried with an item of
  // the given size, the second always holds one item of one entry.
  struct Case {
    int item_entries;
    bool first_accepted;
  } cases[] = {{6, true}, {7, false}, {100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item_entries);
    Dictionary dictionary;
    add_filler(dictionary, 118);
    std::vector<IndexSpec> entries(static_cast<size_t>(c.item_entries), IndexSpec{0x90, 50, 1});
    dictionary.add_indexed_area(0xFF, multi_search_table_bytes({item("X", entries)}));
    dictionary.add_indexed_area(0xFF, multi_search_table_bytes({item("Y", {IndexSpec{0x40, 60, 1}})}));
    ASSERT_EQ(load(dictionary), 0);
    EXPECT_EQ(index_table.main_count, 120);
    if (c.first_accepted) {
      // 120 + 6 = 126 positions: the second table no longer fits.
      EXPECT_EQ(multi_search_item_count(), 1);
      EXPECT_EQ(index_table.total_count, 126);
      EXPECT_EQ(multi_search_item(1)->first, 120);
      EXPECT_EQ(multi_search_item(1)->end, 126);
    } else {
      // The failed table's positions are reused by the next one.
      ASSERT_EQ(multi_search_item_count(), 1);
      EXPECT_EQ(index_table.total_count, 121);
      EXPECT_EQ(multi_search_item(1)->first, 120);
      EXPECT_EQ(index_table.entries[120].id, 0x40);
    }
  }
}

TEST_F(IndexTableTest, ShortOrOddTablesAreHandledWithoutReadingPastTheirData) {
  struct Case {
    const char* name;
    int item_count;  // written at bytes 0-1
    int entries_claimed;
    bool table_kept;
    int items;
  } cases[] = {
      {"items run past the end of the file", 200, 0, false, 0},
      {"entries run past the end of the file", 1, 200, false, 0},
      {"negative item count", 0x8000, 0, true, 0},
      {"no items", 0, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dictionary dictionary;
    dictionary.add_entry(IndexSpec{0x30, 2, 1});
    MultiSearchItemSpec one = item("Z", {IndexSpec{0x40, 3, 1}});
    one.count_override = c.entries_claimed > 0 ? c.entries_claimed : -1;
    // The table is the last area, so reading on past its sector runs off the image.
    dictionary.add_indexed_area(0xFF, multi_search_table_bytes({one}, c.item_count));
    testing::internal::CaptureStderr();
    ASSERT_EQ(load(dictionary), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(has_multi_search_tables(), c.table_kept);
    EXPECT_EQ(multi_search_item_count(), c.items);
    EXPECT_EQ(index_table.total_count, index_table.main_count);
    EXPECT_EQ(select_multi_search(1), -1);
  }
}

TEST_F(IndexTableTest, BytesThatAreNotReadMayHoldAnything) {
  // Other tools fill the unread bytes of heads and entries; our builder writes zeros there.
  Dictionary dictionary;
  dictionary.add_entry(IndexSpec{0x30, 2, 1, {1, 2, 3}});
  dictionary.add_indexed_area(0xFF, multi_search_table_bytes({item("A", {IndexSpec{0x40, 7, 2}})}));
  Bytes bytes = dictionary.bytes();
  const size_t table = 2048;  // the multi-search table is dictionary sector 2
  const size_t filler[] = {2,
                           3,
                           15,  // index table head
                           16 + 1,
                           16 + 10,
                           16 + 14,
                           16 + 15,  // main entry 0
                           32 + 1,
                           32 + 10,
                           32 + 14,
                           32 + 15,  // main entry 1
                           table + 2,
                           table + 15,      // multi-search head
                           table + 16 + 1,  // item head
                           table + 48 + 1,
                           table + 48 + 10,
                           table + 48 + 15};  // item entry
  for (size_t at : filler) bytes[at] = 0xA5;
  ASSERT_EQ(load(bytes), 0);
  EXPECT_EQ(index_table.main_count, 2);
  const IndexEntry& e = index_table.entries[0];
  EXPECT_EQ(e.id, 0x30);
  EXPECT_EQ(e.start, 2u);
  EXPECT_EQ(e.length, 1u);
  EXPECT_EQ(std::vector<uint8_t>(e.style, e.style + 3), (std::vector<uint8_t>{1, 2, 3}));
  ASSERT_EQ(multi_search_item_count(), 1);
  EXPECT_EQ(std::string(multi_search_item(1)->title), sjis("Ａ"));
  const IndexEntry& m = index_table.entries[2];
  EXPECT_EQ(m.id, 0x40);
  EXPECT_EQ(m.start, 7u);
  EXPECT_EQ(m.length, 2u);
}

TEST_F(IndexTableTest, AMultiSearchTableRunsOnAcrossSectorBoundaries) {
  // Twenty items of five entries take 2256 bytes: item 18's head and the entries after it lie
  // across the end of the table's first sector.
  Dictionary dictionary;
  dictionary.add_entry(IndexSpec{0x30, 2, 1});
  std::vector<MultiSearchItemSpec> items;
  for (uint32_t k = 0; k < 20; ++k) {
    std::vector<IndexSpec> entries;
    for (uint32_t j = 0; j < 5; ++j) entries.push_back(IndexSpec{0x90, 1000 + 5 * k + j, j + 1});
    items.push_back(MultiSearchItemSpec{{static_cast<uint16_t>(0x3021 + k)}, entries});
  }
  dictionary.add_indexed_area(0xFF, multi_search_table_bytes(items));
  ASSERT_EQ(load(dictionary), 0);
  ASSERT_EQ(index_table.main_count, 2);
  ASSERT_EQ(index_table.total_count, 102);
  ASSERT_EQ(multi_search_item_count(), 20);
  for (int p = 2; p < 102; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(index_table.entries[p].id, 0x90);
    EXPECT_EQ(index_table.entries[p].start, static_cast<uint32_t>(1000 + p - 2));
    EXPECT_EQ(index_table.entries[p].length, static_cast<uint32_t>((p - 2) % 5 + 1));
  }
  for (int n = 1; n <= 20; ++n) {
    SCOPED_TRACE(n);
    const MultiSearchItem* it = multi_search_item(n);
    ASSERT_NE(it, nullptr);
    int k = 20 - n;  // item 1 is the last one read
    EXPECT_EQ(it->first, 2 + 5 * k);
    EXPECT_EQ(it->end, 7 + 5 * k);
    std::string title = {static_cast<char>(0x88), static_cast<char>(0x9F + k)};  // 亜 and on
    EXPECT_EQ(std::string(it->title), title);
  }
}

TEST_F(IndexTableTest, MultiSearchEntriesPointingAnywhereNeverBreakTheLoad) {
  struct Case {
    const char* name;
    uint32_t start;  // of the one 0xFF entry
  } cases[] = {
      {"the index table itself", 1},
      {"dictionary sector 0", 0},
      {"past the end of the file", 50},
      {"the last sector number", 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dictionary dictionary;
    dictionary.add_entry(IndexSpec{0x30, 2, 1});
    dictionary.add_entry(IndexSpec{0xFF, c.start, 1});
    dictionary.add_area(Bytes(2048, 0x11));
    testing::internal::CaptureStderr();
    ASSERT_EQ(load(dictionary), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(index_table.main_count, 2);
    EXPECT_EQ(index_table.entries[0].id, 0x30);
    EXPECT_EQ(index_table.entries[1].id, 0xFF);
    EXPECT_LE(index_table.total_count, kIndexCapacity - 1);
    EXPECT_EQ(slot_entry(0x30), &index_table.entries[0]);
  }
}

TEST_F(IndexTableTest, ManyTablesAreAllKeptUntilTheNextDictionary) {
  // A hundred 0xFF entries naming one table of one empty item: a hundred tables, numbered in
  // reverse; a table whose item would start at position 127 is refused.
  Bytes table = multi_search_table_bytes({item("M", {})});
  for (int entries : {100, 127}) {
    SCOPED_TRACE(entries);
    Dictionary dictionary;
    uint32_t start = dictionary.add_area(table);
    for (int i = 0; i < entries; ++i) dictionary.add_entry(IndexSpec{0xFF, start, 1});
    ASSERT_EQ(load(dictionary), 0);
    EXPECT_EQ(index_table.main_count, entries);
    EXPECT_EQ(multi_search_item_count(), entries == 100 ? 100 : 0);
    EXPECT_EQ(has_multi_search_tables(), entries == 100);
  }
}

TEST_F(IndexTableTest, DamagedSectorsAreReadWithinTheirBounds) {
  // Random index tables and areas, with some entries made multi-search tables that point into
  // the damaged areas. Whatever is read, the counts and ranges stay inside the table.
  uint32_t seed = 12345;
  auto next_byte = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(seed >> 16);
  };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    Bytes bytes(4 * 2048);
    for (uint8_t& b : bytes) b = next_byte();
    bytes[0] = static_cast<uint8_t>(round % 2 ? 0x00 : 0x7F);  // keep most counts positive
    for (int k = 0; k < 127; k += 1 + next_byte() % 16) {
      size_t at = 16 + 16 * static_cast<size_t>(k);
      bytes[at] = 0xFF;
      disc_builder::put_be32(bytes, at + 2, 1 + next_byte() % 5);
    }
    testing::internal::CaptureStderr();
    ASSERT_EQ(load(bytes), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_LE(index_table.main_count, kIndexCapacity);
    EXPECT_GE(index_table.total_count, index_table.main_count);
    EXPECT_LE(index_table.total_count, kIndexCapacity);
    for (int n = 1; n <= multi_search_item_count(); ++n) {
      const MultiSearchItem* it = multi_search_item(n);
      EXPECT_GE(it->first, index_table.main_count);
      EXPECT_LE(it->first, it->end);
      EXPECT_LT(it->end, kIndexCapacity);
    }
    printed(print_multi_search_tables);
  }
}

TEST_F(IndexTableTest, AnItemWithoutEntriesSelectsAnEmptyIndexSet) {
  Dictionary dictionary;
  dictionary.add_entry(IndexSpec{0x30, 2, 1});
  dictionary.add_indexed_area(0xFF, multi_search_table_bytes({item("E", {})}));
  ASSERT_EQ(load(dictionary), 0);
  ASSERT_EQ(select_multi_search(1), 0);
  for (int s = 0; s < kSlotCount; ++s) EXPECT_EQ(index_slots.slot[s], nullptr);
  EXPECT_EQ(printed(print_search_kinds), "");
}

TEST(IndexName, EveryNamedIdentifierAndTheClassesOfTheOthers) {
  struct Case {
    int id;
    const char* name;  // UTF-8
  } cases[] = {
      {0x00, "本文データ"},
      {0x01, "メニュー表示データ"},
      {0x02, "著作権表示データ"},
      {0x03, "単語検索用見出しデータ"},
      {0x04, "前方一致かな検索用見出しデータ"},
      {0x05, "前方一致表記検索用見出しデータ"},
      {0x06, "後方一致かな検索用見出しデータ"},
      {0x07, "後方一致表記検索用見出しデータ"},
      {0x08, "前方一致英字検索用見出しデータ"},
      {0x09, "後方一致英字検索用見出しデータ"},
      {0x0A, "見出し条件，クロス検索用見出しデータ"},
      {0x0B, "数字検索用見出しデータ"},
      {0x20, "メニュー表示用データ２"},
      {0x21, "著作権表示データ２"},
      {0x23, "著作権表示データ３"},
      {0x24, "音データ用見出しデータ"},
      {0xD0, "図版データ"},
      {0xE0, "色表示用データ"},
      {0xF0, "暗証データ"},
      {0x30, "かな検索用インデックス"},
      {0x40, "英字検索用インデックス"},
      {0x50, "漢字検索用インデックス"},
      {0x60, "表記形検索用インデックス"},
      {0x70, "後方一致かな検索用インデックス"},
      {0x71, "後方一致表記形検索用インデックス"},
      {0x72, "後方一致英字検索用インデックス"},
      {0x80, "単語検索用インデックス"},
      {0x81, "見出し条件・クロス検索用インデックス"},
      {0x90, "前方一致かな検索用インデックス"},
      {0x91, "前方一致表記形検索用インデックス"},
      {0x92, "前方一致英字検索用インデックス"},
      {0xA0, "項目番号（数字）インデックス"},
      {0xB0, "ペ－ジ検索用インデックス"},
      {0xB1, "漢字総画数インデックス"},
      {0xFF, "複合インデックステ－ブル"},
      {0x25, "25 デ－タ"},
      {0x0C, "0c デ－タ"},
      {0x35, "35 階層化インデックス"},
      {0xA1, "a1 階層化インデックス"},
      {0xB2, "b2 非階層化インデックス"},
      {0xC0, "c0 非階層化インデックス"},
      {0xD1, "d1 図版デ－タ"},
      {0xE1, "e1 その他"},
      {0xF1, "f1 その他"},
      {0xF2, "f2 その他"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    IndexEntry entry;
    entry.id = static_cast<uint8_t>(c.id);
    EXPECT_EQ(std::string(index_name(entry)), sjis(c.name));
  }
  // The minus sign, not the prolonged sound mark.
  IndexEntry page;
  page.id = 0xB0;
  EXPECT_EQ(std::string(index_name(page)).substr(2, 2), "\x81\x7c");
}

TEST_F(IndexTableTest, SearchKindsNameTheFilledSlotsOnly) {
  struct Case {
    std::vector<uint8_t> ids;
    const char* expected;  // UTF-8
  } cases[] = {
      {{}, ""},
      {{0x90, 0x70, 0x30, 0x40}, "前方後方完全かな検索\n完全英字検索\n"},
      {{0x92, 0x72}, "前方後方英字検索\n"},
      {{0x71, 0x02}, "後方表記検索\n"},  // the copyright slot is not reported
      {{0x60, 0x91}, "前方完全表記検索\n"},
      {{0x50, 0xA0, 0x01}, "漢字検索\n数字検索\nメニュ－検索\n"},
      {{0x80, 0x81}, "単語検索\n見出し検索\n"},
  };
  for (const Case& c : cases) {
    Dictionary dictionary;
    for (uint8_t id : c.ids) dictionary.add_entry(IndexSpec{id, 2, 1});
    ASSERT_EQ(load(dictionary), 0);
    EXPECT_EQ(printed(print_search_kinds), sjis(c.expected));
  }
}

}  // namespace
