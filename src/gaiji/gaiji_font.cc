#include "gaiji/gaiji_font.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/settings.h"
#include "disc/big_endian.h"
#include "disc/disc_file.h"
#include "disc/font_file.h"
#include "disc/sector_source.h"
#include "gaiji/gaiji_map.h"
#include "gaiji/replacement_escapes.h"
#include "platform/message_catalog.h"

constinit GaijiFontAreas gaiji_font_areas{};

namespace {

// A map line or a typed replacement is at most a few hundred bytes, and an escape never grows
// into more bytes than it has.
constexpr size_t kShownTextRoom = 1024;

struct GaijiFontState {
  uint8_t buffer[kSectorSize] = {};  // every font sector read lands here
  char text[kShownTextRoom] = {};    // the shown mapping or "[XXXX]" handed out by gaiji_text
  // The index table's font places as they were before forget_gaiji_fonts cleared them, so that a
  // later locate (command gaiji, bitmap) finds the dictionary's own fonts again.
  GaijiFontArea forgotten[2] = {};
  uint16_t font_files[2] = {};  // the open dictionary's, for relocate_gaiji_fonts
  GaijiFontArea own[2] = {};    // fonts in files of their own (file -1: none), by width
};

constinit GaijiFontState state{};

constexpr uint16_t kHalfBit = 0x0080;
constexpr uint16_t kFirstGaiji = 0xA121;
constexpr uint16_t kLastGaiji = 0xFEFE;
constexpr int kCellsPerRow = 94;

// How each font is laid out and drawn; the full-width font comes first in the dump.
struct FontShape {
  GaijiFontArea* area;
  uint8_t presence_bit;
  uint16_t code_bit;  // set in every code of the font
  int bitmap_bytes;   // distance between bitmaps in a sector
  int width;          // dots used by show_gaiji
};

const FontShape kShapes[] = {
    {&gaiji_font_areas.full, 0x01, 0, kFullBitmapBytes, 16},
    {&gaiji_font_areas.half, 0x02, kHalfBit, kHalfBitmapBytes, 8},
};

const FontShape& shape_of(uint16_t code) { return kShapes[(code & kHalfBit) ? 1 : 0]; }

bool is_present(const GaijiFontArea& area) { return area.last != 0; }

// The code that follows code: the next cell, or cell 0x21 of the next row after cell 0x7E.
uint16_t next_code(uint16_t code) {
  unsigned row = code >> 8, cell = code & 0xFF;
  if (cell >= 0x7E) {
    row = (row + 1) & 0xFF;
    cell = 0x21;
  } else {
    ++cell;
  }
  return static_cast<uint16_t>((row << 8) | cell);
}

// Reads sector s of the font's area into the gaiji buffer. 0; -1 when its font file cannot be
// read, kReadFailed when the disc's source cannot.
int read_font_sector(const GaijiFontArea& area, uint32_t s) {
  if (area.file >= 0) return read_font_file_sector(area.file, s, state.buffer);
  return read_cached_sectors(s, 1, state.buffer) == 0 ? 0 : kReadFailed;
}

// Reads the font's header sector and takes its first code. A failed read makes it absent. 0, or
// what read_font_sector returned.
int read_first_code(const FontShape& shape) {
  GaijiFontArea& area = *shape.area;
  if (!is_present(area)) return 0;
  if (int read = read_font_sector(area, area.first); read != 0) {
    area.last = 0;
    return read;
  }
  area.first_code = static_cast<uint16_t>(get_be16(state.buffer + 10) | shape.code_bit);
  return 0;
}

void dump_font(const FontShape& shape, GaijiBitmapSink sink) {
  const GaijiFontArea& area = *shape.area;
  if (!is_present(area)) return;
  if (read_font_sector(area, area.first) != 0) return;
  int width = state.buffer[8];
  int height = state.buffer[9];
  uint16_t code = static_cast<uint16_t>(get_be16(state.buffer + 10) & ~shape.code_bit);
  int remaining = static_cast<int16_t>(get_be16(state.buffer + 12));
  if (static_cast<uint32_t>(remaining) > area.whole_glyphs) remaining = static_cast<int>(area.whole_glyphs);
  const int per_sector = kSectorSize / shape.bitmap_bytes;
  // 64-bit, so that a last sector of 0xFFFFFFFF cannot wrap the loop.
  for (uint64_t s = static_cast<uint64_t>(area.first) + 1; s <= area.last && remaining > 0; ++s) {
    if (read_font_sector(area, static_cast<uint32_t>(s)) != 0) return;
    for (int i = 0; i < per_sector && remaining > 0; ++i) {
      size_t offset = static_cast<size_t>(i) * shape.bitmap_bytes;
      sink(static_cast<uint16_t>(code | shape.code_bit), width, height, state.buffer + offset,
           kSectorSize - offset);
      code = next_code(code);
      --remaining;
    }
  }
}

}  // namespace

int locate_gaiji_fonts(uint16_t full_font_file, uint16_t half_font_file) {
  bool read_failed = false;
  if (gaiji_font_areas.present != 0) {
    for (int i = 0; i < 2; ++i) {
      const FontShape& shape = kShapes[i];
      GaijiFontArea& area = *shape.area;
      const GaijiFontArea& forgotten = state.forgotten[i];
      if (!(gaiji_font_areas.present & shape.presence_bit))
        area.last = 0;
      else if (area.last == 0 && forgotten.last != 0 && forgotten.first == area.first)
        area.last = forgotten.last;
    }
  } else {
    const uint16_t files[] = {full_font_file, half_font_file};
    for (int i = 0; i < 2; ++i) {
      GaijiFontArea& area = *kShapes[i].area;
      area.last = 0;
      area.file = -1;
      DiscFile font;
      if (files[i] == 0) continue;
      if (int found = find_file_label(files[i], &font); found != 0) {
        if (found == kReadFailed) read_failed = true;
        continue;
      }
      area.first = font.first;
      area.last = font.last;
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (state.own[i].file >= 0) *kShapes[i].area = state.own[i];
  }
  for (const FontShape& shape : kShapes) {
    if (read_first_code(shape) == kReadFailed) read_failed = true;
  }
  return read_failed ? kReadFailed : 0;
}

int take_gaiji_font_file(const char* path, const char* shown) {
  int file = open_font_file(path);
  if (file < 0) {
    fprintf(stderr, _("kot: %s: %s\n"), shown, strerror(errno));
    return -1;
  }
  uint32_t sectors = font_file_sector_count(file);
  if (sectors == 0) {
    fprintf(stderr, _("kot: %s: not a gaiji font file\n"), shown);
    return -1;
  }
  if (read_font_file_sector(file, 0, state.buffer) != 0) return -1;
  int width = state.buffer[8];
  int font = width == 16 ? 0 : width == 8 ? 1 : -1;
  int characters = static_cast<int16_t>(get_be16(state.buffer + 12));
  // The bitmaps follow the header sector back to back (none straddles a sector).
  uint64_t size = font_file_size(file);
  uint64_t whole = font >= 0 && size > kSectorSize ? (size - kSectorSize) / kShapes[font].bitmap_bytes : 0;
  if (font < 0 || characters <= 0 || whole == 0) {
    fprintf(stderr, _("kot: %s: not a gaiji font file\n"), shown);
    return -1;
  }
  if (whole < static_cast<uint64_t>(characters)) {
    fprintf(stderr, _("kot: %s: %d of %d glyphs missing: the file is cut short\n"), shown,
            characters - static_cast<int>(whole), characters);
  }
  state.own[font].first = 0;
  state.own[font].last = sectors - 1;
  state.own[font].file = file;
  state.own[font].whole_glyphs = static_cast<uint32_t>(whole);
  return 0;
}

void take_gaiji_font_areas(const GaijiFontAreas& areas) { gaiji_font_areas = areas; }

void take_gaiji_font_files(uint16_t full_font_file, uint16_t half_font_file) {
  state.font_files[0] = full_font_file;
  state.font_files[1] = half_font_file;
}

int relocate_gaiji_fonts() { return locate_gaiji_fonts(state.font_files[0], state.font_files[1]); }

void forget_gaiji_fonts() {
  for (int i = 0; i < 2; ++i) {
    GaijiFontArea& area = *kShapes[i].area;
    if (area.last != 0) state.forgotten[i] = area;
    area.last = 0;
  }
}

bool bitmap_dot(const uint8_t* bitmap, size_t length, int width, int x, int y) {
  size_t row_bytes = static_cast<size_t>(width + 7) / 8;
  size_t at = static_cast<size_t>(y) * row_bytes + static_cast<size_t>(x / 8);
  return at < length && (bitmap[at] & (0x80 >> (x % 8))) != 0;
}

void show_gaiji_bitmap(uint16_t code, int width, int height, const uint8_t* bitmap, size_t length) {
  printf(_("Code : %04X\n"), code);
  if (width < 0) width = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) putchar(bitmap_dot(bitmap, length, width, x, y) ? '#' : '-');
    putchar('\n');
  }
}

void show_gaiji_bitmap(uint16_t code, int width, int height, const uint8_t* bitmap) {
  size_t rows = height > 0 ? static_cast<size_t>(height) : 0;
  size_t row_bytes = width > 0 ? static_cast<size_t>(width + 7) / 8 : 0;
  show_gaiji_bitmap(code, width, height, bitmap, rows * row_bytes);
}

void dump_gaiji_fonts(GaijiBitmapSink sink) {
  for (const FontShape& shape : kShapes) dump_font(shape, sink);
}

void dump_gaiji_fonts() { dump_gaiji_fonts(show_gaiji_bitmap); }

int locate_gaiji_bitmap(uint16_t code, uint32_t* sector, int* offset) {
  const FontShape& shape = shape_of(code);
  const GaijiFontArea& area = *shape.area;
  if (!is_present(area) || code < area.first_code) return -1;
  int first = area.first_code;
  int n = ((code >> 8) - (first >> 8)) * kCellsPerRow + ((code & 0xFF) - (first & 0xFF));
  if (n < 0) return -1;  // a first code whose cell is out of its range
  if (static_cast<uint32_t>(n) >= area.whole_glyphs) return -1;
  const int per_sector = kSectorSize / shape.bitmap_bytes;
  uint64_t s = static_cast<uint64_t>(area.first) + 1 + static_cast<uint64_t>(n / per_sector);
  if (s < area.first || s > area.last) return -1;
  *sector = static_cast<uint32_t>(s);
  *offset = (n % per_sector) * shape.bitmap_bytes;
  return 0;
}

int show_gaiji(uint16_t code) {
  if (code < kFirstGaiji || code > kLastGaiji) return -1;
  if (!is_present(gaiji_font_areas.full) && !is_present(gaiji_font_areas.half)) relocate_gaiji_fonts();
  uint32_t sector;
  int offset;
  if (locate_gaiji_bitmap(code, &sector, &offset) != 0) return -1;
  if (read_font_sector(*shape_of(code).area, sector) != 0) return -1;
  const FontShape& shape = shape_of(code);
  show_gaiji_bitmap(code, shape.width, 16, state.buffer + offset, kSectorSize - static_cast<size_t>(offset));
  return 0;
}

const char* gaiji_text(uint16_t code) {
  const char* mapped = find_gaiji_mapping(code);
  if (mapped) return shown_replacement(mapped, settings.utf8, state.text, sizeof state.text);
  if (!map_file_name()) return nullptr;
  snprintf(state.text, sizeof state.text, "[%04X]", code);
  return state.text;
}

void reset_gaiji_font_state() {
  state = GaijiFontState();
  gaiji_font_areas = GaijiFontAreas();
}
