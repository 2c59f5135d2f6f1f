// Writes multi-search tables, the area of an index-table entry with identifier 0xFF: a 16-byte
// head with the item count at bytes 0-1, then per item a 32-byte head (entry count at byte 0, a
// title of up to 15 JIS codes at bytes 2-31) followed by its 16-byte index entries.
#pragma once

#include <cstdint>
#include <vector>

#include "disc/index_entry.h"
#include "disc_builder/disc_builder.h"

namespace disc_builder {

constexpr size_t kMultiSearchTitleBytes = 30;

struct MultiSearchItemSpec {
  std::vector<uint16_t> title;     // JIS codes, cut to 15; a shorter title ends with 0x0000
  std::vector<IndexSpec> entries;  // dictionary sectors of the item's search indexes
  int count_override = -1;         // >= 0: the entry count written at byte 0 instead
};

// The whole table. count_override >= 0 replaces the item count at bytes 0-1.
Bytes multi_search_table_bytes(const std::vector<MultiSearchItemSpec>& items, int count_override = -1);

}  // namespace disc_builder
