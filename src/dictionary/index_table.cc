/*
 * Loads the index table of the open dictionary and answers lookups on it. load_index_table decodes
 * the main entries of sector 1 into index_table, then appends the entries of each multi-search
 * table behind them and keeps the items, each a title and a position range, in linked lists under
 * multi. The selection functions fill index_slots from one such range, either the main entries or
 * a single item, and slot_entry and print_search_kinds see just that selection. Slots are pointers
 * into index_table.entries, so a load overwrites what they point to and must end by selecting
 * again. The state is process-wide and has no locking.
 */
#include "dictionary/index_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/jis_conversion.h"
#include "base/settings.h"
#include "disc/big_endian.h"
#include "disc/disc_file.h"
#include "gaiji/gaiji_font.h"
#include "platform/message_catalog.h"

constinit IndexTable index_table{};
constinit IndexSlots index_slots{};

namespace {

// An item head is a count byte, one byte that is not used here, and 30 title bytes from offset 2,
// which together make the 32.
constexpr int kItemHeadBytes = 32;
constexpr int kItemTitleBytes = 30;

// Tables and items are allocated with calloc and released with free. A table owns its items. The
// entries themselves are not owned: they lie in index_table, and an item just records their range.
struct MultiSearchTable {
  MultiSearchTable* next;
  MultiSearchItem* items;  // last-read item first
};

// The multi-search tables of the open dictionary, last-read table first.
struct MultiSearchState {
  MultiSearchTable* tables = nullptr;
};

constinit MultiSearchState multi{};

// The names are Shift-JIS bytes marked with N_, so the table holds the untranslated text and
// name_of_index translates at the time of use.
struct IndexNameRow {
  uint8_t id;
  const char* name;
};

// Searched in this order; the first row with the identifier gives the name.
const IndexNameRow kIndexNames[] = {
    {kBodyTextArea, N_("\x96\x7b\x95\xb6\x83\x66\x81\x5b\x83\x5e")},  // 本文データ
    {kMenuArea,
     N_("\x83\x81\x83\x6a\x83\x85\x81\x5b\x95\x5c\x8e\xa6\x83\x66\x81\x5b\x83\x5e")},  // メニュー表示データ
    {kCopyrightArea,
     N_("\x92\x98\x8d\xec\x8c\xa0\x95\x5c\x8e\xa6\x83\x66\x81\x5b\x83\x5e")},  // 著作権表示データ
    {0x03, N_("\x92\x50\x8c\xea\x8c\x9f\x8d\xf5\x97\x70\x8c\xa9\x8f\x6f\x82\xb5\x83\x66\x81\x5b\x83"
              "\x5e")},  // 単語検索用見出しデータ
    {0x04, N_("\x91\x4f\x95\xfb\x88\xea\x92\x76\x82\xa9\x82\xc8\x8c\x9f\x8d\xf5\x97\x70\x8c\xa9\x8f\x6f\x82"
              "\xb5\x83\x66\x81\x5b\x83\x5e")},  // 前方一致かな検索用見出しデータ
    {0x05, N_("\x91\x4f\x95\xfb\x88\xea\x92\x76\x95\x5c\x8b\x4c\x8c\x9f\x8d\xf5\x97\x70\x8c\xa9\x8f\x6f\x82"
              "\xb5\x83\x66\x81\x5b\x83\x5e")},  // 前方一致表記検索用見出しデータ
    {0x06, N_("\x8c\xe3\x95\xfb\x88\xea\x92\x76\x82\xa9\x82\xc8\x8c\x9f\x8d\xf5\x97\x70\x8c\xa9\x8f\x6f\x82"
              "\xb5\x83\x66\x81\x5b\x83\x5e")},  // 後方一致かな検索用見出しデータ
    {0x07, N_("\x8c\xe3\x95\xfb\x88\xea\x92\x76\x95\x5c\x8b\x4c\x8c\x9f\x8d\xf5\x97\x70\x8c\xa9\x8f\x6f\x82"
              "\xb5\x83\x66\x81\x5b\x83\x5e")},  // 後方一致表記検索用見出しデータ
    {0x08, N_("\x91\x4f\x95\xfb\x88\xea\x92\x76\x89\x70\x8e\x9a\x8c\x9f\x8d\xf5\x97\x70\x8c\xa9\x8f\x6f\x82"
              "\xb5\x83\x66\x81\x5b\x83\x5e")},  // 前方一致英字検索用見出しデータ
    {0x09, N_("\x8c\xe3\x95\xfb\x88\xea\x92\x76\x89\x70\x8e\x9a\x8c\x9f\x8d\xf5\x97\x70\x8c\xa9\x8f\x6f\x82"
              "\xb5\x83\x66\x81\x5b\x83\x5e")},  // 後方一致英字検索用見出しデータ
    {0x0A,
     N_("\x8c\xa9\x8f\x6f\x82\xb5\x8f\xf0\x8c\x8f\x81\x43\x83\x4e\x83\x8d\x83\x58\x8c\x9f\x8d\xf5\x97"
        "\x70\x8c\xa9\x8f\x6f\x82\xb5\x83\x66\x81\x5b\x83\x5e")},  // 見出し条件，クロス検索用見出しデータ
    {0x0B, N_("\x90\x94\x8e\x9a\x8c\x9f\x8d\xf5\x97\x70\x8c\xa9\x8f\x6f\x82\xb5\x83\x66\x81\x5b\x83"
              "\x5e")},  // 数字検索用見出しデータ
    {0x20, N_("\x83\x81\x83\x6a\x83\x85\x81\x5b\x95\x5c\x8e\xa6\x97\x70\x83\x66\x81\x5b\x83\x5e\x82"
              "\x51")},  // メニュー表示用データ２
    {0x21,
     N_("\x92\x98\x8d\xec\x8c\xa0\x95\x5c\x8e\xa6\x83\x66\x81\x5b\x83\x5e\x82\x51")},  // 著作権表示データ２
    {0x23,
     N_("\x92\x98\x8d\xec\x8c\xa0\x95\x5c\x8e\xa6\x83\x66\x81\x5b\x83\x5e\x82\x52")},  // 著作権表示データ３
    {0x24, N_("\x89\xb9\x83\x66\x81\x5b\x83\x5e\x97\x70\x8c\xa9\x8f\x6f\x82\xb5\x83\x66\x81\x5b\x83"
              "\x5e")},                                                   // 音データ用見出しデータ
    {kFirstPictureArea, N_("\x90\x7d\x94\xc5\x83\x66\x81\x5b\x83\x5e")},  // 図版データ
    {kColourArea, N_("\x90\x46\x95\x5c\x8e\xa6\x97\x70\x83\x66\x81\x5b\x83\x5e")},  // 色表示用データ
    {kPasswordArea, N_("\x88\xc3\x8f\xd8\x83\x66\x81\x5b\x83\x5e")},                // 暗証データ
    {kExactKanaIndex,
     N_("\x82\xa9\x82\xc8\x8c\x9f\x8d\xf5\x97\x70\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83"
        "\x58")},  // かな検索用インデックス
    {kExactEnglishIndex,
     N_("\x89\x70\x8e\x9a\x8c\x9f\x8d\xf5\x97\x70\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83"
        "\x58")},  // 英字検索用インデックス
    {kKanjiIndex, N_("\x8a\xbf\x8e\x9a\x8c\x9f\x8d\xf5\x97\x70\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83"
                     "\x58")},  // 漢字検索用インデックス
    {kExactNotationIndex,
     N_("\x95\x5c\x8b\x4c\x8c\x60\x8c\x9f\x8d\xf5\x97\x70\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83"
        "\x58")},  // 表記形検索用インデックス
    {kSuffixKanaIndex,
     N_("\x8c\xe3\x95\xfb\x88\xea\x92\x76\x82\xa9\x82\xc8\x8c\x9f\x8d\xf5\x97\x70\x83\x43\x83\x93\x83"
        "\x66\x83\x62\x83\x4e\x83\x58")},  // 後方一致かな検索用インデックス
    {kSuffixNotationIndex,
     N_("\x8c\xe3\x95\xfb\x88\xea\x92\x76\x95\x5c\x8b\x4c\x8c\x60\x8c\x9f\x8d\xf5\x97\x70\x83\x43\x83"
        "\x93\x83\x66\x83\x62\x83\x4e\x83\x58")},  // 後方一致表記形検索用インデックス
    {kSuffixEnglishIndex,
     N_("\x8c\xe3\x95\xfb\x88\xea\x92\x76\x89\x70\x8e\x9a\x8c\x9f\x8d\xf5\x97\x70\x83\x43\x83\x93\x83"
        "\x66\x83\x62\x83\x4e\x83\x58")},  // 後方一致英字検索用インデックス
    {kWordIndex, N_("\x92\x50\x8c\xea\x8c\x9f\x8d\xf5\x97\x70\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83"
                    "\x58")},  // 単語検索用インデックス
    {kCrossIndex,
     N_("\x8c\xa9\x8f\x6f\x82\xb5\x8f\xf0\x8c\x8f\x81\x45\x83\x4e\x83\x8d\x83\x58\x8c\x9f\x8d\xf5\x97"
        "\x70\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83\x58")},  // 見出し条件・クロス検索用インデックス
    {kPrefixKanaIndex,
     N_("\x91\x4f\x95\xfb\x88\xea\x92\x76\x82\xa9\x82\xc8\x8c\x9f\x8d\xf5\x97\x70\x83\x43\x83\x93\x83"
        "\x66\x83\x62\x83\x4e\x83\x58")},  // 前方一致かな検索用インデックス
    {kPrefixNotationIndex,
     N_("\x91\x4f\x95\xfb\x88\xea\x92\x76\x95\x5c\x8b\x4c\x8c\x60\x8c\x9f\x8d\xf5\x97\x70\x83\x43\x83"
        "\x93\x83\x66\x83\x62\x83\x4e\x83\x58")},  // 前方一致表記形検索用インデックス
    {kPrefixEnglishIndex,
     N_("\x91\x4f\x95\xfb\x88\xea\x92\x76\x89\x70\x8e\x9a\x8c\x9f\x8d\xf5\x97\x70\x83\x43\x83\x93\x83"
        "\x66\x83\x62\x83\x4e\x83\x58")},  // 前方一致英字検索用インデックス
    {kItemNumberIndex,
     N_("\x8d\x80\x96\xda\x94\xd4\x8d\x86\x81\x69\x90\x94\x8e\x9a\x81\x6a\x83\x43\x83\x93\x83\x66\x83"
        "\x62\x83\x4e\x83\x58")},  // 項目番号（数字）インデックス
    {0xB0, N_("\x83\x79\x81\x7c\x83\x57\x8c\x9f\x8d\xf5\x97\x70\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83"
              "\x58")},  // ペ－ジ検索用インデックス
    {0xB1, N_("\x8a\xbf\x8e\x9a\x91\x8d\x89\xe6\x90\x94\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83"
              "\x58")},  // 漢字総画数インデックス
    {0xB1, N_("\x8a\xbf\x8e\x9a\x95\x94\x8e\xf1\x90\x94\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83"
              "\x58")},  // 漢字部首数インデックス
    {kMultiSearchArea,
     N_("\x95\xa1\x8d\x87\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83\x58\x83\x65\x81\x7c\x83\x75\x83"
        "\x8b")},  // 複合インデックステ－ブル
};

struct ClassName {
  uint8_t high_digit_last;  // the row serves high digits up to this one
  const char* name;
};

// Rows must stay in ascending order of high_digit_last, because the lookup takes the first row
// that reaches the digit. Identifier 0x35 has high digit 3, passes over the row for 2 and lands on
// the row for 0xA. The last row reaches 0xF, so every one-byte identifier finds a class.
const ClassName kClassNames[] = {
    {0x2, N_("\x83\x66\x81\x7c\x83\x5e")},  // デ－タ
    {0xA,
     N_("\x8a\x4b\x91\x77\x89\xbb\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83\x58")},  // 階層化インデックス
    {0xC,
     N_("\x94\xf1\x8a\x4b\x91\x77\x89\xbb\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83\x58")},  // 非階層化インデックス
    {0xD, N_("\x90\x7d\x94\xc5\x83\x66\x81\x7c\x83\x5e")},  // 図版デ－タ
    {0xF, N_("\x82\xbb\x82\xcc\x91\xbc")},                  // その他
};

// One line of the search-kind listing: a format and, per "%s", the slot identifier and its word.
struct KindWord {
  uint8_t id;
  const char* word;
};

// word_count gives the number of words in use. The rest of the array is zero-filled with null word
// pointers, so loops must stop at word_count.
struct KindLine {
  const char* format;
  int word_count;
  KindWord words[5];
};

const char kPrefix[] = N_("\x91\x4f\x95\xfb");  // 前方
const char kSuffix[] = N_("\x8c\xe3\x95\xfb");  // 後方
const char kExact[] = N_("\x8a\xae\x91\x53");   // 完全

// In the first three lines the words are prefixes to a fixed ending and newline in the format. In
// the last line each word brings its own newline, so an unfilled slot leaves no blank line behind.
const KindLine kKindLines[] = {
    {N_("%s%s%s\x82\xa9\x82\xc8\x8c\x9f\x8d\xf5\n"),
     3,
     {{kPrefixKanaIndex, kPrefix}, {kSuffixKanaIndex, kSuffix}, {kExactKanaIndex, kExact}}},  // かな検索
    {N_("%s%s%s\x89\x70\x8e\x9a\x8c\x9f\x8d\xf5\n"),
     3,
     {{kPrefixEnglishIndex, kPrefix},
      {kSuffixEnglishIndex, kSuffix},
      {kExactEnglishIndex, kExact}}},  // 英字検索
    {N_("%s%s%s\x95\x5c\x8b\x4c\x8c\x9f\x8d\xf5\n"),
     3,
     {{kPrefixNotationIndex, kPrefix},
      {kSuffixNotationIndex, kSuffix},
      {kExactNotationIndex, kExact}}},  // 表記検索
    {N_("%s%s%s%s%s"),
     5,
     {{kKanjiIndex, N_("\x8a\xbf\x8e\x9a\x8c\x9f\x8d\xf5\n")},                  // 漢字検索
      {kWordIndex, N_("\x92\x50\x8c\xea\x8c\x9f\x8d\xf5\n")},                   // 単語検索
      {kCrossIndex, N_("\x8c\xa9\x8f\x6f\x82\xb5\x8c\x9f\x8d\xf5\n")},          // 見出し検索
      {kItemNumberIndex, N_("\x90\x94\x8e\x9a\x8c\x9f\x8d\xf5\n")},             // 数字検索
      {kMenuArea, N_("\x83\x81\x83\x6a\x83\x85\x81\x7c\x8c\x9f\x8d\xf5\n")}}},  // メニュ－検索
};

bool all_zero(const uint8_t* bytes, int n) {
  for (int i = 0; i < n; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

// The next pointer is taken before the free, since the node may not be read afterwards.
void free_items(MultiSearchItem* item) {
  while (item) {
    MultiSearchItem* next = item->next;
    free(item);
    item = next;
  }
}

void free_table(MultiSearchTable* table) {
  free_items(table->items);
  free(table);
}

// Relinks the nodes in place and returns the new head, so it needs no memory and cannot fail.
// Applying it twice restores the original order, which print_multi_search_tables relies on.
template <typename Node>
Node* reverse_list(Node* node) {
  Node* reversed = nullptr;
  while (node) {
    Node* next = node->next;
    node->next = reversed;
    reversed = node;
    node = next;
  }
  return reversed;
}

// Turns the dictionary-relative start, counted from 1, into an absolute sector, and the length
// into an inclusive last sector. With disc_file.first at 0, an entry with start 5 and length 3
// gives sectors 4 to 6.
void record_font_area(GaijiFontArea& area, const IndexEntry& entry) {
  area.first = entry.start + disc_file.first - 1;
  area.last = area.first + entry.length - 1;
}

// Reads n bytes of the byte stream. 0; -1 when the file ends first; kReadFailed.
int read_whole(uint8_t* buffer, int n) {
  int read = read_stream_bytes(buffer, n);
  if (read == kReadFailed) return kReadFailed;
  return read == n ? 0 : -1;
}

// Reads one item head and its entries into positions *next and up and puts the item at the
// front of the table. 0, or -1 (short read, no memory, or the entries would reach position 127),
// or kReadFailed.
int read_item(MultiSearchTable* table, int* next) {
  uint8_t head[kItemHeadBytes];
  if (int read = read_whole(head, kItemHeadBytes); read != 0) return read;
  int n = head[0];
  // The check comes before anything is allocated or stored, so a refused item writes no entry.
  // From position 120 an item of 6 entries is accepted (126) and one of 7 is refused (127). When
  // the main entries already fill all 127 positions, even an item without entries is refused.
  if (*next + n >= kIndexCapacity) return -1;
  auto* item = static_cast<MultiSearchItem*>(calloc(1, sizeof(MultiSearchItem)));
  if (!item) return -1;
  // Thirty bytes are fifteen two-byte codes, so a sixteenth is cut off. The 32-byte title leaves
  // room for the terminator after them.
  jis_to_sjis(item->title, head + 2, kItemTitleBytes);
  // The range is fixed from the claimed count before the entries are read. It can be trusted later
  // only because a short read makes the caller discard the whole table. Both values stay below
  // 127, so the narrowing loses nothing.
  item->first = static_cast<int16_t>(*next);
  item->end = static_cast<int16_t>(*next + n);
  item->next = table->items;
  table->items = item;  // freed with the table when its entries come up short
  for (int k = 0; k < n; ++k) {
    uint8_t bytes[kIndexEntryBytes];
    if (int read = read_whole(bytes, kIndexEntryBytes); read != 0) return read;
    index_table.entries[(*next)++] = decode_index_entry(bytes);
  }
  return 0;
}

void print_item(const MultiSearchItem& item) {
  printf("%s\n", item.title);
  // The name may sit in a static buffer that the next call overwrites, so each one is printed
  // before the next is asked for.
  for (int i = item.first; i < item.end && i < kIndexCapacity; ++i) {
    if (i >= 0) printf("\t%s\n", shown_index_name(index_table.entries[i]));
  }
}

// Whether one of the entries load_index_table takes from the table names an area that begins
// inside the image file (an image cut short keeps the areas that run past its end). Any other
// sector 1 (a file that is no dictionary) fails this; a drive, whose size is not known, passes.
bool names_area_inside(const uint8_t* table, int16_t count) {
  uint32_t sectors = 0;
  if (dictionary_sector_count(&sectors) != 0) return true;
  // The bounds and the stop at an all-zero entry must match the loop in load_index_table, so that
  // the decision rests on the same entries that get loaded.
  for (int k = 0; k < count && k < kIndexCapacity; ++k) {
    const uint8_t* bytes = table + kIndexTableHeadBytes + kIndexEntryBytes * k;
    if (all_zero(bytes, kIndexEntryBytes)) break;
    IndexEntry entry = decode_index_entry(bytes);
    // Dictionary sectors are numbered from 1, so the last one equals the sector count and start 0
    // lies outside.
    if (entry.start >= 1 && entry.start <= sectors) return true;
  }
  return false;
}

}  // namespace

// kSlotIds and index_slots.slot run in parallel, so the position of the identifier is the position
// of its entry. The result depends on the current selection and is null both for an empty slot and
// for an identifier without one.
const IndexEntry* slot_entry(uint8_t id) {
  for (int s = 0; s < kSlotCount; ++s) {
    if (kSlotIds[s] == id) return index_slots.slot[s];
  }
  return nullptr;
}

// The failure returns all come before the first write to index_table, which is what keeps the
// previous dictionary usable. *read_failed is set to true on a failed read but never cleared here,
// so the caller must start it at false.
int load_index_table(bool* read_failed) {
  if (int read = read_dictionary_sector(1); read != 0) return read;
  // Every main entry is taken out of the sector before the multi-search tables reuse the buffer.
  int16_t count = static_cast<int16_t>(get_be16(sector_buffer));
  // A count of zero or below skips this test and loads as an empty table. A positive count whose
  // first entry is all zero is refused for an image file, as no entry is left to name an area.
  if (count > 0 && !names_area_inside(sector_buffer, count)) return kNotADictionary;
  int16_t stored = 0;
  // The capacity bound also keeps the reads inside the sector: a 16-byte head and 127 entries of
  // 16 bytes make exactly 2048 bytes.
  while (stored < count && stored < kIndexCapacity) {
    const uint8_t* bytes = sector_buffer + kIndexTableHeadBytes + kIndexEntryBytes * stored;
    if (all_zero(bytes, kIndexEntryBytes)) break;
    index_table.entries[stored] = decode_index_entry(bytes);
    ++stored;
  }
  index_table.main_count = stored;
  // This must be set before the multi-search tables are read, because read_multi_search_table
  // places its entries from total_count on.
  index_table.total_count = stored;

  free_multi_search_tables();
  // A new dictionary never inherits the font areas of the previous one.
  GaijiFontAreas areas;
  // The loop ends at stored, not at the growing total_count, so a multi-search identifier found
  // inside an item is kept as an entry but not followed. Tables therefore cannot nest or loop.
  for (int i = 0; i < stored; ++i) {
    const IndexEntry entry = index_table.entries[i];
    if (entry.id == kMultiSearchArea) {
      // A table that cannot be read is simply missing.
      if (read_multi_search_table(entry) == kReadFailed && read_failed) *read_failed = true;
    } else if (entry.id == kFullFontArea) {
      record_font_area(areas.full, entry);
      // Bit 1 marks the full font area and bit 2 the half one, so 3 means both. When an identifier
      // repeats, the later entry replaces the earlier area.
      areas.present |= 1;
    } else if (entry.id == kHalfFontArea) {
      record_font_area(areas.half, entry);
      areas.present |= 2;
    }
  }
  // Called even when present is 0, since that is how the fonts of the previous dictionary are
  // dropped.
  take_gaiji_font_areas(areas);
  select_standard_index();
  return 0;
}

// Needs total_count to be current. It reads through the shared byte stream, in which head, items
// and entries follow one another without gaps and may cross sector boundaries, so the reads must
// stay in this order.
int read_multi_search_table(const IndexEntry& entry) {
  if (int opened = open_byte_stream(entry.start, 0); opened != 0) return opened;
  uint8_t head[kIndexTableHeadBytes];
  if (int read = read_whole(head, kIndexTableHeadBytes); read != 0) return read;
  auto* table = static_cast<MultiSearchTable*>(calloc(1, sizeof(MultiSearchTable)));
  if (!table) return -1;

  // The count is signed: 0x8000 becomes negative, the loop does not run, and the table is linked
  // without items.
  int16_t item_count = static_cast<int16_t>(get_be16(head));
  // Positions are claimed in a local and written back to total_count only after the last item
  // succeeds. If a table starting at 120 fails, the next one starts at 120 again and overwrites
  // whatever entries the failed one left.
  int next = index_table.total_count;
  for (int k = 0; k < item_count; ++k) {
    if (int read = read_item(table, &next); read != 0) {
      free_table(table);
      return read;
    }
  }
  table->next = multi.tables;
  multi.tables = table;
  index_table.total_count = static_cast<int16_t>(next);
  return 0;
}

// total_count and the slots are left alone, but pointers obtained from multi_search_item become
// invalid.
void free_multi_search_tables() {
  while (multi.tables) {
    MultiSearchTable* next = multi.tables->next;
    free_table(multi.tables);
    multi.tables = next;
  }
}

void select_index_range(int16_t first, int16_t end) {
  // Clearing all slots first is needed because the loop writes only the identifiers it meets.
  // Otherwise entries of the former selection would show through.
  index_slots = IndexSlots();
  index_slots.range_first = first;
  index_slots.range_end = end;
  for (int i = first; i < end; ++i) {
    if (i < 0 || i >= kIndexCapacity) continue;
    const IndexEntry& entry = index_table.entries[i];
    for (int s = 0; s < kSlotCount; ++s) {
      if (kSlotIds[s] == entry.id) {
        // Overwriting without a check is what makes the later entry win. With 0x90 at positions 0
        // and 2, the slot ends up pointing at position 2. The pointer refers to the table entry
        // itself, not to a copy.
        index_slots.slot[s] = &entry;
        break;
      }
    }
  }
}

void select_standard_index() { select_index_range(0, index_table.main_count); }

int multi_search_item_count() {
  int count = 0;
  for (const MultiSearchTable* table = multi.tables; table; table = table->next) {
    for (const MultiSearchItem* item = table->items; item; item = item->next) ++count;
  }
  return count;
}

// A table without items counts here, so this can be true while multi_search_item_count returns 0.
bool has_multi_search_tables() { return multi.tables != nullptr; }

// Walks the lists from the front, where the last-read table and item stand. If the first table
// holds A and B and the second holds C, item 1 is C, 2 is B and 3 is A. The item still belongs to
// its table and lives until the tables are freed.
const MultiSearchItem* multi_search_item(int n) {
  if (n < 1) return nullptr;
  int number = 0;
  for (const MultiSearchTable* table = multi.tables; table; table = table->next) {
    for (const MultiSearchItem* item = table->items; item; item = item->next) {
      if (++number == n) return item;
    }
  }
  return nullptr;
}

// Number 0 stands for the main entries, so real items begin at 1. The item is looked up before the
// slots are touched, which keeps the current selection when the number does not exist.
int select_multi_search(int16_t n) {
  if (n == 0) {
    select_standard_index();
    return 0;
  }
  const MultiSearchItem* item = multi_search_item(n);
  if (!item) return -1;
  select_index_range(item->first, item->end);
  return 0;
}

namespace {

// The name of the index, in the user's language when shown is true.
const char* name_of_index(const IndexEntry& entry, bool shown, char* formatted, size_t room) {
  for (const IndexNameRow& row : kIndexNames) {
    if (row.id == entry.id) return shown ? _(row.name) : row.name;
  }
  int high = entry.id >> 4;
  const char* class_name = "";
  for (const ClassName& row : kClassNames) {
    if (high <= row.high_digit_last) {
      class_name = shown ? _(row.name) : row.name;
      break;
    }
  }
  snprintf(formatted, room, "%02x %s", entry.id, class_name);
  return formatted;
}

}  // namespace

const char* index_name(const IndexEntry& entry) {
  // This buffer is separate from the one in shown_index_name, so a result of one function survives
  // a call of the other. Two results of the same function cannot be held at once.
  static char formatted[64];
  return name_of_index(entry, false, formatted, sizeof formatted);
}

const char* shown_index_name(const IndexEntry& entry) {
  static char formatted[64];
  return name_of_index(entry, true, formatted, sizeof formatted);
}

void print_search_kinds() {
  for (const KindLine& line : kKindLines) {
    // Words of empty slots stay empty strings and vanish from the line. With the prefix and exact
    // kana slots filled, the first line prints those two words and then its ending.
    const char* args[5] = {"", "", "", "", ""};
    bool any = false;
    for (int w = 0; w < line.word_count; ++w) {
      if (slot_entry(line.words[w].id)) {
        args[w] = _(line.words[w].word);
        any = true;
      }
    }
    // All five arguments are passed even to formats with three "%s", as printf ignores surplus
    // arguments. The text from message_text serves as the format, so it must not ask for more than
    // these five strings.
    if (any) printf(message_text(line.format), args[0], args[1], args[2], args[3], args[4]);
  }
}

// The lists are really relinked while this runs, so item numbers are reversed until the last step,
// and leaving early would keep them so. With tables C and then B, A in the lists, the output is A,
// B, C.
void print_multi_search_tables() {
  // Reading order is the reverse of the lists: turn them round, print, and turn them back.
  multi.tables = reverse_list(multi.tables);
  for (MultiSearchTable* table = multi.tables; table; table = table->next) {
    table->items = reverse_list(table->items);
    for (const MultiSearchItem* item = table->items; item; item = item->next) print_item(*item);
    table->items = reverse_list(table->items);
  }
  multi.tables = reverse_list(multi.tables);
}

// Table and slots are cleared together because the slots point into the table.
void reset_index_table_state() {
  free_multi_search_tables();
  index_table = IndexTable();
  index_slots = IndexSlots();
}
