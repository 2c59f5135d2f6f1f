// Writes disc catalogs ("CATALOG1" / "CATALOG2"): a 4-byte head with the entry count at bytes
// 2-3, then 542-byte entries with a 40-code JIS title and the label numbers of the dictionary
// file and its two gaiji font files. build_disc lays out a whole disc of dictionaries with one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "disc_builder/disc_builder.h"

namespace disc_builder {

constexpr size_t kCatalogEntryBytes = 542;
constexpr size_t kCatalogTitleBytes = 80;

// The title field's bytes for JIS codes: cut to 40 codes; a shorter title ends with 0x0000.
Bytes title_field(const std::vector<uint16_t>& codes, size_t field_bytes);

struct CatalogEntrySpec {
  std::vector<uint16_t> title;  // JIS codes (jis_codes_from_utf8 / jis_codes_from_sjis)
  uint16_t file_number = 0;     // label number of the dictionary file
  uint16_t full_font = 0;       // label number of the full-width font file, 0 for none
  uint16_t half_font = 0;       // label number of the half-width font file, 0 for none
};

// One 542-byte catalog entry.
Bytes catalog_entry_bytes(const CatalogEntrySpec& entry_fields);

// The catalog file: the head, then every entry. count_override >= 0 replaces the count written
// at bytes 2-3 (damage tests).
Bytes catalog_bytes(const std::vector<CatalogEntrySpec>& entries, int count_override = -1);

// One dictionary to place on a disc.
struct DiscDictionary {
  std::string title;  // UTF-8
  Bytes contents;     // the dictionary file, e.g. Dictionary::bytes()
  Bytes full_font;    // the full-width gaiji font file; empty for none
  Bytes half_font;    // the half-width gaiji font file; empty for none
};

// A disc whose label 1 is the catalog (named catalog_name) and whose next labels are, for each
// dictionary in order, its file ("DICT1", "DICT2", ...) and then its font files ("FULL1",
// "HALF1", ...) when it has them. The catalog lists the dictionaries in the given order.
DiscImage build_disc(const std::vector<DiscDictionary>& dictionaries,
                     std::string_view catalog_name = "CATALOG1");

}  // namespace disc_builder
