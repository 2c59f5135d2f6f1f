// A whole text read for programs rather than for the screen: plain Shift-JIS text, its own line
// ends as line feeds, not wrapped at the screen width, each line beginning with the blanks of its
// indentation, no markers; beside it the places of its emphasised runs, references, menu items
// and gaiji, as byte offsets into the text.
#pragma once

#include <cstdint>

#include "base/text_position.h"

constexpr uint32_t kEntryTextBytes = 32768;
constexpr int kEntryMarkCapacity = 256;

// Bytes start .. end - 1 of the text.
struct TextSpan {
  uint32_t start = 0;
  uint32_t end = 0;
};

// A reference or a menu item: its text and where it leads.
struct TextLink {
  TextSpan span;
  TextPosition target;
};

struct TextGaiji {
  TextSpan span;  // the replacement shown: the mapped text or the placeholder
  uint16_t code;  // bit 7 of the low byte set for a half-width gaiji
};

struct EntryText {
  char text[kEntryTextBytes];
  uint32_t length = 0;
  bool cut = false;  // the text went on beyond the buffer (or a table) and was cut there
  TextSpan emphasis[kEntryMarkCapacity];
  int emphasis_count = 0;
  TextLink references[kEntryMarkCapacity];
  int reference_count = 0;
  TextLink items[kEntryMarkCapacity];
  int item_count = 0;
  TextGaiji gaiji[kEntryMarkCapacity];
  int gaiji_count = 0;
};

// Reads the text at position to its end (as the displays end it: at the next entry's heading
// unless settings.noseparate) into out. An empty reference shows "#" and an empty menu item the
// mark the menu shows. A gaiji's replacement is text, control bytes in it included. The decoder's other state
// is that of the text afterwards. 0; -1 when the text cannot be opened (out is then empty);
// kReadFailed (disc_file.h) when a sector of it could not be read, at its opening or on the way
// (out then holds what was read).
int read_entry_text(TextPosition position, EntryText& out);

// The first line of the text without its indentation: *start and *end (exclusive) in out.text.
void entry_heading(const EntryText& entry, uint32_t* start, uint32_t* end);
