/*
 * Turns glyphs drawn as text rows into packed bitmaps and puts them behind a header sector. The
 * header takes forced values where they are set and otherwise derives them from the font size and
 * the glyph count.
 */
#include "disc_builder/gaiji_font_writer.h"

namespace disc_builder {

namespace {
constexpr int kGlyphRows = 16;
}

int GaijiFont::add_glyph(const GlyphRows& rows) {
  glyphs.push_back(rows);
  return static_cast<int>(glyphs.size()) - 1;
}

Bytes glyph_bitmap(const GlyphRows& rows, int bytes_per_row) {
  Bytes out(static_cast<size_t>(kGlyphRows * bytes_per_row), 0);
  for (size_t y = 0; y < rows.size() && y < kGlyphRows; ++y) {
    const std::string& row = rows[y];
    for (size_t x = 0; x < row.size() && x < static_cast<size_t>(bytes_per_row) * 8; ++x) {
      // The leftmost dot is the high bit: x = 15 sets 0x01 in the row's second byte.
      if (row[x] == '#') out[y * bytes_per_row + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  return out;
}

Bytes GaijiFont::bytes() const {
  Bytes out(kSector, 0);
  int size = half_width ? 8 : 16;
  out[8] = width.value_or(static_cast<uint8_t>(size));
  out[9] = height.value_or(static_cast<uint8_t>(kGlyphRows));
  put_be16(out, 10, first_code);
  // A negative count is stored in two's complement, so -3 becomes 0xFFFD.
  put_be16(out, 12, static_cast<uint16_t>(count.value_or(static_cast<int16_t>(glyphs.size()))));
  Bytes bitmaps;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    // Bitmaps never straddle a sector; the sizes divide 2048, so they simply follow each other.
    append(bitmaps, glyph_bitmap(glyphs[i], bitmap_bytes() / kGlyphRows));
  }
  // Skipped without glyphs, since padding an empty vector would add a blank sector.
  if (!bitmaps.empty()) append(out, pad_to_sectors(bitmaps));
  return out;
}

}  // namespace disc_builder
