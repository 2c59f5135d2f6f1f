// The open dictionary's index table (its areas by one-byte identifier), the multi-search tables
// hanging on it, and the current index set of fifteen slots. The gaiji font areas it names are
// handed to the gaiji fonts (gaiji/gaiji_font.h).
#pragma once

#include <cstdint>

#include "disc/index_entry.h"

constexpr int kIndexCapacity = 127;
constexpr int kSlotCount = 15;

struct IndexTable {
  IndexEntry entries[kIndexCapacity];
  int16_t main_count = 0;
  int16_t total_count = 0;
};

// The identifiers of the fifteen slots, in slot order.
inline constexpr uint8_t kSlotIds[kSlotCount] = {
    kExactKanaIndex,      kExactEnglishIndex,  kKanjiIndex,      kExactNotationIndex, kSuffixKanaIndex,
    kSuffixNotationIndex, kSuffixEnglishIndex, kWordIndex,       kCrossIndex,         kPrefixKanaIndex,
    kPrefixNotationIndex, kPrefixEnglishIndex, kItemNumberIndex, kMenuArea,           kCopyrightArea};

struct IndexSlots {
  const IndexEntry* slot[kSlotCount] = {};  // the entry chosen for each identifier, or none
  int16_t range_first = 0;
  int16_t range_end = 0;
};

struct MultiSearchItem {
  MultiSearchItem* next = nullptr;
  int16_t first = 0;
  int16_t end = 0;  // exclusive
  char title[32] = {};
};

// The open dictionary's entries (main entries first, then those of every multi-search item) and
// the current index set; process-wide, overwritten by each load_index_table.
extern IndexTable index_table;
extern IndexSlots index_slots;

// The entry in the slot of identifier id, or none (also for an identifier without a slot).
const IndexEntry* slot_entry(uint8_t id);

// What load_index_table returns for a sector 1 that is no index table (kReadFailed of
// disc_file.h is -2).
constexpr int kNotADictionary = -3;

// Reads the open dictionary's index table (dictionary sector 1): up to 127 entries, fewer when the
// count (signed 16-bit, so 0x8000 and above is none) says so or an all-zero entry comes first.
// Then reads every multi-search table it names (0xFF; one that cannot be read is left out),
// hands the font areas (0xF1, 0xF2) to the gaiji fonts and selects the standard index.
// 0; -1 when dictionary sector 1 lies outside the file, kReadFailed (disc_file.h) when it cannot
// be read; kNotADictionary when the count is above 0 but none of those entries names an area that
// begins inside the sectors of an image file (dictionary_sector_count), as in a file that is no
// dictionary at all. On failure table, slots, font areas and multi-search tables stay as they
// were. read_failed (none allowed) is set when the table loaded but a read of a multi-search
// table failed (the source has said why), so that the table is left out.
int load_index_table(bool* read_failed = nullptr);

// Empties the slots and fills them from IndexTable positions first .. end-1 (a later entry with
// the same identifier wins; positions outside the table are passed over). Records the range.
void select_index_range(int16_t first, int16_t end);
// select_index_range(0, main_count).
void select_standard_index();

// Selects multi-search item n in the numbering below, or the standard index for n = 0. 0, or -1
// when there is no item n (negative, too large, or no tables), with the index set unchanged.
int select_multi_search(int16_t n);

// The display name of the entry's identifier, Shift-JIS. A fixed text, or "%02x <class>" in a
// static buffer that the next call overwrites. index_name gives it as written (the objects of
// --json carry it so in every language), shown_index_name in the user's language (the text
// output).
const char* index_name(const IndexEntry& entry);
const char* shown_index_name(const IndexEntry& entry);

// Prints up to four lines naming the search kinds the current slots offer (standard output).
void print_search_kinds();
// Prints every multi-search item in reading order: its title, then "\t%s\n" per index name.
void print_multi_search_tables();

// The multi-search items in their numbering (item 1 is the last item of the last table read):
// how many there are, whether any table was read, and item n (none when n is out of range).
int multi_search_item_count();
bool has_multi_search_tables();
const MultiSearchItem* multi_search_item(int n);

// Reads the multi-search table in the area of entry into positions total_count and up, and links
// it at the front of the tables. 0, or -1 when the area ends too soon, memory runs out or an item
// would bring the entries to position 127, or kReadFailed when a sector cannot be read; then
// nothing of the table remains and total_count is unchanged.
int read_multi_search_table(const IndexEntry& entry);
// Frees every multi-search item and table and empties the list; the entries stay.
void free_multi_search_tables();

// Test support: empty table, slots and multi-search tables.
void reset_index_table_state();
