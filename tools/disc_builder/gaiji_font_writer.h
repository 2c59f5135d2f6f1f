// Gaiji font areas and font files for test discs and dictionaries: a header sector (width at byte
// 8, height at byte 9, first code at bytes 10-11, character count at bytes 12-13, big-endian),
// then the bitmaps in code order, full width 32 bytes each (64 to a sector), half width 16 bytes
// each (128 to a sector). Bitmaps are given as text rows of "#" (ink) and "-".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "disc_builder/disc_builder.h"

namespace disc_builder {

using GlyphRows = std::vector<std::string>;

struct GaijiFont {
  bool half_width = false;
  // Header fields; width and height default to the font's size (16 or 8 by 16), the count to the
  // number of glyphs. Any value can be forced, nonsense included (a negative count).
  std::optional<uint8_t> width;
  std::optional<uint8_t> height;
  uint16_t first_code = 0xA121;
  std::optional<int16_t> count;
  std::vector<GlyphRows> glyphs;

  int bitmap_bytes() const { return half_width ? 16 : 32; }
  int per_sector() const { return static_cast<int>(kSector) / bitmap_bytes(); }
  // Appends a glyph; returns its index.
  int add_glyph(const GlyphRows& rows);
  // The header sector and the bitmap sectors (at least the header).
  Bytes bytes() const;
};

// One bitmap of 16 rows, bytes_per_row bytes each: "#" sets a bit, most significant bit first;
// missing rows and dots are 0, any character but "#" is 0.
Bytes glyph_bitmap(const GlyphRows& rows, int bytes_per_row);

}  // namespace disc_builder
