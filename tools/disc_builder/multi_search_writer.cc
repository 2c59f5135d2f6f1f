/*
 * Lays out a multi-search table in memory by appending each item's head and index entries to a
 * zeroed table head.
 */
#include "disc_builder/multi_search_writer.h"

#include <algorithm>

#include "disc_builder/catalog_writer.h"

namespace disc_builder {

namespace {

constexpr size_t kTableHeadBytes = 16;
constexpr size_t kItemHeadBytes = 32;

}  // namespace

Bytes multi_search_table_bytes(const std::vector<MultiSearchItemSpec>& items, int count_override) {
  Bytes out(kTableHeadBytes, 0);
  // An override changes only the number stated, while the items written stay the same.
  size_t count = count_override >= 0 ? static_cast<size_t>(count_override) : items.size();
  put_be16(out, 0, static_cast<uint16_t>(count));
  for (const MultiSearchItemSpec& item : items) {
    Bytes head(kItemHeadBytes, 0);
    size_t entries =
        item.count_override >= 0 ? static_cast<size_t>(item.count_override) : item.entries.size();
    head[0] = static_cast<uint8_t>(entries);
    Bytes title = title_field(item.title, kMultiSearchTitleBytes);
    // The title is copied whole, so it must not exceed 30 bytes to stay inside the head.
    std::copy(title.begin(), title.end(), head.begin() + 2);
    append(out, head);
    for (const IndexSpec& entry : item.entries) append(out, index_entry_bytes(entry));
  }
  return out;
}

}  // namespace disc_builder
