// The open dictionary's index table (its areas by one-byte identifier), the multi-search tables
// hanging on it, the current index set of fifteen slots, and the two gaiji font areas.
#pragma once

#include <cstdint>

constexpr int kIndexCapacity = 127;
constexpr int kSlotCount = 15;

struct IndexEntry {
  uint8_t id = 0;
  uint8_t style[3] = {};
  uint32_t start = 0;   // first dictionary sector of the area
  uint32_t length = 0;  // number of sectors
};

struct IndexTable {
  IndexEntry entries[kIndexCapacity];
  int16_t main_count = 0;
  int16_t total_count = 0;
};

// The identifiers of the fifteen slots, in slot order.
inline constexpr uint8_t kSlotIds[kSlotCount] = {0x30, 0x40, 0x50, 0x60, 0x70, 0x71, 0x72, 0x80,
                                                 0x81, 0x90, 0x91, 0x92, 0xA0, 0x01, 0x02};

struct IndexSlots {
  const IndexEntry* slot[kSlotCount] = {};  // the entry chosen for each identifier, or none
  int16_t range_first = 0;
  int16_t range_end = 0;
};

// One gaiji font: its first and last absolute sector (last 0: absent) and its first code.
struct GaijiFontArea {
  uint32_t first = 0;
  uint32_t last = 0;
  uint16_t first_code = 0;
};

struct GaijiFontAreas {
  uint8_t present = 0;  // bit 0: the index table names 0xF1 (full width); bit 1: 0xF2 (half width)
  GaijiFontArea full = {0, 0, 0xA121};
  GaijiFontArea half = {0, 0, 0xA1A1};
};

struct MultiSearchItem {
  MultiSearchItem* next = nullptr;
  int16_t first = 0;
  int16_t end = 0;  // exclusive
  char title[32] = {};
};

extern IndexTable index_table;
extern IndexSlots index_slots;
extern GaijiFontAreas gaiji_font_areas;

// The entry in the slot of identifier id, or none (also for an identifier without a slot).
const IndexEntry* slot_entry(uint8_t id);

// Reads the open dictionary's index table and its multi-search tables and selects the standard
// index. 0, or -1 when dictionary sector 1 cannot be read (then nothing changes).
int load_index_table();

// Fills the slots from IndexTable positions first .. end-1.
void select_index_range(int16_t first, int16_t end);
void select_standard_index();

// Selects multi-search item n (the standard index for 0). 0, or -1 when there is no item n.
int select_multi_search(int16_t n);

// The display name of the entry's identifier (a static buffer for formatted names).
const char* index_name(const IndexEntry& entry);

void print_search_kinds();
void print_multi_search_tables();

// The multi-search items in their numbering (item 1 is the last item of the last table read):
// how many there are, whether any table was read, and item n (none when n is out of range).
int multi_search_item_count();
bool has_multi_search_tables();
const MultiSearchItem* multi_search_item(int n);

int read_multi_search_table(const IndexEntry& entry);
void free_multi_search_tables();

// Test support: empty table, slots, font areas and multi-search tables.
void reset_index_table_state();
