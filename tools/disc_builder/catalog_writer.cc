/*
 * Serializes a disc's catalog and lays out the disc it describes. Each entry is a zeroed block of
 * fixed size with a few fields written at set offsets, and the catalog is a short head followed by
 * those blocks. build_disc works in two passes: it first predicts the label number of every file,
 * because the catalog must hold them and is itself the first file, then appends the files in that
 * same order.
 */
#include "disc_builder/catalog_writer.h"

#include <algorithm>

#include "disc_builder/body_text_writer.h"

namespace disc_builder {

namespace {

constexpr size_t kCatalogHeadBytes = 4;
constexpr size_t kTitleOffset = 2;
constexpr size_t kFileNumberOffset = 82;
constexpr size_t kFullFontOffset = 174;
constexpr size_t kHalfFontOffset = 358;

}  // namespace

Bytes title_field(const std::vector<uint16_t>& codes, size_t field_bytes) {
  Bytes field(field_bytes, 0);
  // An odd field_bytes rounds down, so put_be16 stays inside the field and never enlarges it.
  size_t count = std::min(codes.size(), field_bytes / 2);
  for (size_t i = 0; i < count; ++i) put_be16(field, 2 * i, codes[i]);
  return field;
}

Bytes catalog_entry_bytes(const CatalogEntrySpec& entry_fields) {
  Bytes entry(kCatalogEntryBytes, 0);
  Bytes title = title_field(entry_fields.title, kCatalogTitleBytes);
  // The 80 title bytes fill 2 to 81 and end right before the file number at 82.
  std::copy(title.begin(), title.end(), entry.begin() + kTitleOffset);
  put_be16(entry, kFileNumberOffset, entry_fields.file_number);
  put_be16(entry, kFullFontOffset, entry_fields.full_font);
  put_be16(entry, kHalfFontOffset, entry_fields.half_font);
  return entry;
}

Bytes catalog_bytes(const std::vector<CatalogEntrySpec>& entries, int count_override) {
  Bytes out(kCatalogHeadBytes, 0);
  size_t count = count_override >= 0 ? static_cast<size_t>(count_override) : entries.size();
  put_be16(out, 2, static_cast<uint16_t>(count));
  for (const CatalogEntrySpec& entry_fields : entries) append(out, catalog_entry_bytes(entry_fields));
  return out;
}

DiscImage build_disc(const std::vector<DiscDictionary>& dictionaries, std::string_view catalog_name) {
  // Label numbers follow the order the files are added in: the catalog first.
  std::vector<CatalogEntrySpec> entries;
  // Labels count from 1 and the catalog takes 1. A dictionary with only a half-width font gets 2
  // and 3, so the next one starts at 4.
  uint16_t next_label = 2;
  for (const DiscDictionary& dictionary : dictionaries) {
    CatalogEntrySpec entry_fields;
    entry_fields.title = jis_codes_from_utf8(dictionary.title);
    entry_fields.file_number = next_label++;
    if (!dictionary.full_font.empty()) entry_fields.full_font = next_label++;
    if (!dictionary.half_font.empty()) entry_fields.half_font = next_label++;
    entries.push_back(entry_fields);
  }
  DiscImage disc;
  // From here on the order and the font conditions must match the numbering loop, or catalog
  // entries would point at the wrong files.
  disc.append_file(catalog_name, catalog_bytes(entries));
  for (size_t i = 0; i < dictionaries.size(); ++i) {
    const DiscDictionary& dictionary = dictionaries[i];
    std::string number = std::to_string(i + 1);
    disc.append_file("DICT" + number, dictionary.contents);
    if (!dictionary.full_font.empty()) disc.append_file("FULL" + number, dictionary.full_font);
    if (!dictionary.half_font.empty()) disc.append_file("HALF" + number, dictionary.half_font);
  }
  return disc;
}

}  // namespace disc_builder
