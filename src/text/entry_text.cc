#include "text/entry_text.h"

#include "disc/disc_file.h"
#include "text/decoder.h"

namespace {

constexpr int kNestingCapacity = 16;
constexpr int kEmptyItemMark = 0x819E;  // ◇, as the menu shows an item without text

// The reader's place while one text is read: the marks still open.
struct Reading {
  EntryText* out;
  bool line_start = true;
  uint32_t line_begin = 0;  // where the current line began, before its indentation
  bool line_has_text = false;
  bool emphasis_open = false;
  uint32_t emphasis_start = 0;
  uint32_t open_references[kNestingCapacity];
  int reference_depth = 0;
  uint32_t open_items[kNestingCapacity];
  int item_depth = 0;
  uint32_t gaiji_start = 0;
  bool in_gaiji = false;  // the codes are a gaiji's replacement: characters, whatever their value
};

// Appends one byte; false when the buffer is full (the text is then cut).
bool put(Reading& r, char byte) {
  EntryText& out = *r.out;
  if (out.length >= kEntryTextBytes) {
    out.cut = true;
    return false;
  }
  out.text[out.length++] = byte;
  return true;
}

bool put_character(Reading& r, int c) {
  r.line_has_text = true;
  // A two-byte character is never cut in half.
  if (c > 0xFF && r.out->length + 2 > kEntryTextBytes) {
    r.out->cut = true;
    return false;
  }
  if (c > 0xFF && !put(r, static_cast<char>(c >> 8))) return false;
  return put(r, static_cast<char>(c & 0xFF));
}

void close_emphasis(Reading& r) {
  EntryText& out = *r.out;
  if (!r.emphasis_open) return;
  r.emphasis_open = false;
  if (r.emphasis_start == out.length) return;
  if (out.emphasis_count >= kEntryMarkCapacity) {
    out.cut = true;
    return;
  }
  out.emphasis[out.emphasis_count++] = {r.emphasis_start, out.length};
}

// Ends the innermost open reference or item (kept in links, count), its text "mark" when empty.
void end_link(Reading& r, uint32_t* open, int& depth, TextLink* links, int& count, int mark) {
  if (depth == 0) return;
  uint32_t start = open[--depth];
  if (start == r.out->length) put_character(r, mark);
  if (count >= kEntryMarkCapacity) {
    r.out->cut = true;
    return;
  }
  links[count++] = {{start, r.out->length}, last_target()};
}

void start_link(Reading& r, uint32_t* open, int& depth) {
  if (depth < kNestingCapacity) open[depth++] = r.out->length;
}

void end_gaiji(Reading& r) {
  EntryText& out = *r.out;
  if (out.gaiji_count >= kEntryMarkCapacity) {
    out.cut = true;
    return;
  }
  out.gaiji[out.gaiji_count++] = {{r.gaiji_start, out.length}, last_gaiji_code()};
}

// Handles one code; false when the text cannot take more.
bool take_code(Reading& r, int c) {
  EntryText& out = *r.out;
  if (r.in_gaiji && c != kCodeGaijiEnd) return put_character(r, c);
  if (c == kCodeLineEnd) {
    r.line_start = true;
    return put(r, '\n');
  }
  if (r.line_start) {
    r.line_start = false;
    r.line_begin = out.length;
    r.line_has_text = false;
    for (int i = 0; i < text_indent(); ++i) {
      if (!put(r, ' ')) return false;
    }
  }
  switch (c) {
    case kCodeEmphasisOn:
      if (!r.emphasis_open) {
        r.emphasis_open = true;
        r.emphasis_start = out.length;
      }
      return true;
    case kCodeEmphasisOff: close_emphasis(r); return true;
    case kCodeReferenceStart: start_link(r, r.open_references, r.reference_depth); return true;
    case kCodeReferenceEnd:
      end_link(r, r.open_references, r.reference_depth, out.references, out.reference_count, '#');
      return true;
    case kCodeCandidateStart: start_link(r, r.open_items, r.item_depth); return true;
    case kCodeCandidateEnd:
      end_link(r, r.open_items, r.item_depth, out.items, out.item_count, kEmptyItemMark);
      return true;
    case kCodeGaijiStart:
      r.gaiji_start = out.length;
      r.in_gaiji = true;
      return true;
    case kCodeGaijiEnd:
      r.in_gaiji = false;
      end_gaiji(r);
      return true;
    default: return put_character(r, c);
  }
}

}  // namespace

int read_entry_text(TextPosition position, EntryText& out) {
  out.length = 0;
  out.cut = false;
  out.emphasis_count = out.reference_count = out.item_count = out.gaiji_count = 0;
  set_gaiji_marks(true);
  int opened = open_text(position);
  if (opened != 0) {
    set_gaiji_marks(false);
    return opened == kReadFailed ? kReadFailed : -1;
  }
  Reading r;
  r.out = &out;
  for (int c = next_text_code(); c >= 0; c = next_text_code()) {
    if (!take_code(r, c)) break;
  }
  // Blanks of indentation that the next entry's heading began, before the character that ended
  // the text, are no line of it.
  if (!r.line_start && !r.line_has_text) {
    out.length = r.line_begin;
    if (r.emphasis_start > out.length) r.emphasis_start = out.length;
  }
  close_emphasis(r);
  set_gaiji_marks(false);
  return text_read_failed() ? kReadFailed : 0;
}

void entry_heading(const EntryText& entry, uint32_t* start, uint32_t* end) {
  uint32_t i = 0;
  while (i < entry.length && entry.text[i] == ' ') ++i;
  *start = i;
  while (i < entry.length && entry.text[i] != '\n') ++i;
  *end = i;
}
