// The open dictionary's two gaiji fonts (16x16 and 8x16 dots), their bitmaps drawn as rows of
// "#" and "-", and the text that stands for a gaiji in displayed text.
//
// The fonts' places live in gaiji_font_areas, written only here: first and last absolute sector
// (last 0: absent) and first code. The index table load hands over the areas it names; the
// dictionary's opening hands over its font files. A font's first sector holds width (byte 8), height
// (byte 9), first code (bytes 10-11) and character count (bytes 12-13, signed); the bitmaps follow
// from its second sector, 64 full-width (32 bytes) or 128 half-width (16 bytes) to a sector.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kFullBitmapBytes = 32;
constexpr int kHalfBitmapBytes = 16;

// One gaiji font: its first and last absolute sector (last 0: absent) and its first code.
struct GaijiFontArea {
  uint32_t first = 0;
  uint32_t last = 0;
  uint16_t first_code = 0;
  int file = -1;  // the font file of its own (disc/font_file.h) that holds it, or -1: the source
  uint32_t whole_glyphs = 0xFFFFFFFF;  // the bitmaps a font file cut short still holds whole
};

struct GaijiFontAreas {
  uint8_t present = 0;  // bit 0: the index table names 0xF1 (full width); bit 1: 0xF2 (half width)
  GaijiFontArea full = {0, 0, 0xA121};
  GaijiFontArea half = {0, 0, 0xA1A1};
};

// The open dictionary's font areas (read freely; written through the functions below).
extern GaijiFontAreas gaiji_font_areas;

// Takes the font areas that a newly loaded index table names (present 0 when it names none), in
// place of the previous dictionary's.
void take_gaiji_font_areas(const GaijiFontAreas& areas);

// Takes the font files (disc label numbers, 0 for none) of the dictionary just opened, for
// relocate_gaiji_fonts.
void take_gaiji_font_files(uint16_t full_font_file, uint16_t half_font_file);

// Sets both fonts of the open dictionary. When the index table named font areas, those are kept
// (a font without its presence bit becomes absent, one forgotten since is restored) and the
// arguments are ignored; otherwise each non-zero argument is a disc file label number whose file
// becomes that font (the current disc file stays). A font whose label or first sector cannot be
// read becomes absent; otherwise its first code is read from the header (half width: bit 7 of the
// low byte set). 0, or kReadFailed (disc_file.h) when the disc's source failed a read of a label
// or a first sector (it has said why).
int locate_gaiji_fonts(uint16_t full_font_file, uint16_t half_font_file);

// Takes a gaiji font file of its own (as other tools write them beside a dictionary file): the
// font layout from its first sector on, the header's character width (16 or 8) saying whether it
// is the full-width or the half-width font. Every later locate_gaiji_fonts makes it that font,
// in place of what the dictionary has. shown is the name for messages. 0; -1 after
// "kot: %s: %s\n" (the system's text) when it cannot be opened, or "kot: %s: not a gaiji font
// file\n" when its width is neither, its header claims no character or the file holds no whole
// bitmap. A file that ends before the header's last character gives "kot: %s: %d of %d glyphs
// missing: the file is cut short\n" and keeps the bitmaps it holds whole (0).
int take_gaiji_font_file(const char* path, const char* shown);

// locate_gaiji_fonts with the font files taken last (none before any was taken), and its result.
int relocate_gaiji_fonts();

// Marks both fonts absent. The places the index table gave are remembered, so that a later
// locate_gaiji_fonts of the same dictionary finds its own fonts again.
void forget_gaiji_fonts();

// Prints "Code : %04X\n" and height rows of width "#" (1 bit) and "-" (0 bit), most significant
// bit leftmost, rows (width + 7) / 8 bytes apart. bitmap must hold (width + 7) / 8 * height bytes.
void show_gaiji_bitmap(uint16_t code, int width, int height, const uint8_t* bitmap);

// Whether dot (x, y) of a bitmap of width (>= 0) dots, rows (width + 7) / 8 bytes apart, is ink;
// a dot whose byte lies beyond length bytes is not.
bool bitmap_dot(const uint8_t* bitmap, size_t length, int width, int x, int y);

// The same with only length bytes of bitmap readable: dots whose byte lies beyond are drawn "-".
void show_gaiji_bitmap(uint16_t code, int width, int height, const uint8_t* bitmap, size_t length);

// Draws every character of the full-width font, then of the half-width font, with the width and
// height of each font's header. A font stops at its first unreadable sector, at its last sector,
// or when its header's count is used up.
void dump_gaiji_fonts();

// The same, each character handed to sink instead of drawn (its bitmap has length bytes
// readable).
using GaijiBitmapSink = void (*)(uint16_t code, int width, int height, const uint8_t* bitmap, size_t length);
void dump_gaiji_fonts(GaijiBitmapSink sink);

// Where the bitmap of code lies in the present font of its width: 0 with *sector (absolute) and
// *offset; -1 when the font is absent, the code lies before the font's first code, or the sector
// lies outside the font, with *sector and *offset unchanged. Nothing is read.
int locate_gaiji_bitmap(uint16_t code, uint32_t* sector, int* offset);

// Draws the bitmap of code (0xA121..0xFEFE; bit 7 of the low byte picks the half-width font),
// relocating the fonts first when both are absent. 0, or -1 with nothing drawn for a code out of
// range (nothing read then), a code not in the fonts, or a failed read.
int show_gaiji(uint16_t code);

// The mapped text (its escapes shown as their characters, replacement_escapes.h), "[%04X]" when a
// map file is defined, or none. The bracketed or shown text stays valid until the next call.
const char* gaiji_text(uint16_t code);

// Test support: forgets the shown text, the font areas and the font files.
void reset_gaiji_font_state();
