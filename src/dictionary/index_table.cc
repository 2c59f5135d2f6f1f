// Stub until the index table is built.
#include "dictionary/index_table.h"
IndexTable index_table;
IndexSlots index_slots;
GaijiFontAreas gaiji_font_areas;
const IndexEntry* slot_entry(uint8_t) { return nullptr; }
int load_index_table() { return 0; }
void select_index_range(int16_t, int16_t) {}
void select_standard_index() {}
int select_multi_search(int16_t) { return -1; }
const char* index_name(const IndexEntry&) { return ""; }
void print_search_kinds() {}
void print_multi_search_tables() {}
int multi_search_item_count() { return 0; }
bool has_multi_search_tables() { return false; }
const MultiSearchItem* multi_search_item(int) { return nullptr; }
int read_multi_search_table(const IndexEntry&) { return -1; }
void free_multi_search_tables() {}
void reset_index_table_state() {}
