#include "display/line_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/jis_conversion.h"
#include "base/settings.h"
#include "platform/sjis_utf8.h"
#include "platform/terminal_control.h"
#include "text/decoder.h"
#include "text/reference_record.h"

namespace {

struct LineRecord {
  LineRecord* newer;
  LineRecord* older;
  // 32-bit: the full-screen view reads a whole result list into one numbering, which can pass
  // 32767 lines; a wrapped number would no longer be found.
  int32_t number;
  char text[1];  // allocated to the line's length and its NUL
};

struct LineStoreState {
  char buffer[kLineBufferBytes] = {};
  LineRecord* current = nullptr;
  int32_t next_number = 0;
  bool storing = false;
  int fail_countdown = 0;  // test hook: the allocation that brings it to 0 fails
};

constinit LineStoreState store{};

LineRecord* allocate_record(size_t length) {
  if (store.fail_countdown > 0 && --store.fail_countdown == 0) return nullptr;
  return static_cast<LineRecord*>(malloc(offsetof(LineRecord, text) + length + 1));
}

}  // namespace

void reset_line_store(int keep) {
  free_line_store();
  reset_reference_record();
  store.next_number = 0;
  store.storing = keep != 0;
}

char* next_display_line() {
  char* line = build_display_line(store.buffer, settings.cols - 1, store.next_number);
  if (!line) {
    drop_open_marks();
    return nullptr;
  }
  if (!store.storing) return store.buffer;
  size_t length = strlen(store.buffer);
  LineRecord* record = allocate_record(length);
  if (!record) {
    store.storing = false;
    free_line_store();
    return store.buffer;
  }
  record->number = store.next_number++;
  memcpy(record->text, store.buffer, length + 1);
  // The displays build only when current is the newest record; walking there first keeps the
  // list in line order even if one did not.
  LineRecord* last = store.current;
  while (last && last->newer) last = last->newer;
  record->older = last;
  record->newer = nullptr;
  if (last) last->newer = record;
  store.current = record;
  return store.buffer;
}

char* stored_line(int n) {
  LineRecord* record = store.current;
  if (!record) return nullptr;
  while (record->number > n) {
    if (!record->older) {
      store.current = record;
      return nullptr;
    }
    record = record->older;
  }
  while (record->number < n) {
    if (!record->newer) {
      store.current = record;
      return nullptr;
    }
    record = record->newer;
  }
  store.current = record;
  memcpy(store.buffer, record->text, strlen(record->text) + 1);
  return store.buffer;
}

void free_line_store() {
  LineRecord* record = store.current;
  if (!record) return;
  while (record->older) record = record->older;
  while (record) {
    LineRecord* newer = record->newer;
    free(record);
    record = newer;
  }
  store.current = nullptr;
}

bool line_store_storing() { return store.storing; }
void set_line_store_storing(bool on) { store.storing = on; }

namespace {

struct ByteRule {
  unsigned char byte;
  const char* text;
};

// How one destination writes a line: the bytes with their own text, below which value any other
// byte is dropped, and whether the rest of the row is erased before a line feed (the console).
struct OutputRules {
  const ByteRule* rules;
  int count;
  unsigned char lowest_written;
  bool erase_before_line_feed;
};

// Outside the attributes the text goes back to the terminal's own colour: white would vanish on a
// light background.
const ByteRule kConsoleColourRules[] = {
    {0x01, terminal_control_text(TerminalControl::green_text)},
    {0x02, terminal_control_text(TerminalControl::default_text_colour)},
    {0x03, terminal_control_text(TerminalControl::cyan_text)},
    {0x04, terminal_control_text(TerminalControl::default_text_colour)},
};
const ByteRule kStreamTexRules[] = {{0x01, "\\bold{"}, {0x02, "}"}, {0x03, "\\slide{"}, {0x04, "}"}};

const OutputRules kConsoleColour = {kConsoleColourRules, 4, 0x00, true};
const OutputRules kConsolePlain = {nullptr, 0, 0x0B, true};
const OutputRules kStreamTex = {kStreamTexRules, 4, 0x00, false};
const OutputRules kStreamPlain = {nullptr, 0, 0x0A, false};

// The bytes of one line on their way out: the line leaves in one write to the stream, so that a
// converting stream (UTF-8) takes it whole instead of byte by byte.
struct LineOutput {
  FILE* out = nullptr;
  char bytes[1024];
  size_t n = 0;
};

void add(LineOutput& line, const char* text, size_t length) {
  if (line.n + length > sizeof line.bytes) {
    fwrite(line.bytes, 1, line.n, line.out);
    line.n = 0;
  }
  memcpy(line.bytes + line.n, text, length);
  line.n += length;
}

void add(LineOutput& line, const char* text) { add(line, text, strlen(text)); }

// Writes line under rules, the bytes [from, to) in reverse video (none when from >= to).
void write_line(const char* line, FILE* out, const OutputRules* rules, int from, int to) {
  LineOutput output;
  output.out = out;
  bool reversing = false;
  for (int x = 0; line[x] != '\0'; ++x) {
    unsigned char b = static_cast<unsigned char>(line[x]);
    // The reverse video ends before the line's erase, which would otherwise fill the row with it.
    bool reverse = x >= from && x < to && b != '\n';
    if (reverse != reversing) {
      add(output,
          terminal_control_text(reverse ? TerminalControl::reverse_video : TerminalControl::normal_video));
      reversing = reverse;
    }
    if (b == '\n' && rules->erase_before_line_feed) {
      add(output, terminal_control_text(TerminalControl::erase_to_row_end));
      add(output, "\n");
      continue;
    }
    const char* text = nullptr;
    for (int k = 0; k < rules->count; ++k) {
      if (rules->rules[k].byte == b) text = rules->rules[k].text;
    }
    if (text)
      add(output, text);
    else if (b >= rules->lowest_written)
      add(output, &line[x], 1);
  }
  if (reversing) add(output, terminal_control_text(TerminalControl::normal_video));
  fwrite(output.bytes, 1, output.n, out);
}

const OutputRules* console_rules() { return settings.extcolor ? &kConsoleColour : &kConsolePlain; }

}  // namespace

void write_display_line(const char* line, FILE* destination) {
  if (!line) return;
  if (destination)
    write_line(line, destination, settings.tex ? &kStreamTex : &kStreamPlain, 0, 0);
  else
    write_line(line, stdout, console_rules(), 0, 0);
}

void write_highlighted_line(const char* line, int from, int to) {
  if (line) write_line(line, stdout, console_rules(), from, to);
}

void fail_line_allocation_after(int n) { store.fail_countdown = n > 0 ? n : 0; }

void reset_line_store_state() {
  free_line_store();
  reset_reference_record();
  store = LineStoreState();
}

const char* cut_to_columns(const char* line, int columns, char* buffer) {
  int used = 0;
  int n = 0;
  bool cut = false;
  for (int i = 0; line[i] != '\0' && n < kLineBufferBytes - 2; ++i) {
    unsigned char b = static_cast<unsigned char>(line[i]);
    if (b < 0x20) {  // markers and the line feed take no column
      buffer[n++] = line[i];
      continue;
    }
    int width = is_sjis_lead(b) && line[i + 1] != '\0' ? 2 : 1;
    // A character carried for one Shift-JIS lacks may take fewer columns than its two bytes.
    int shown = width == 2 ? sjis_pair_columns(b, static_cast<unsigned char>(line[i + 1])) : 1;
    if (used + shown > columns) {
      cut = true;
      i += width - 1;
      continue;
    }
    for (int k = 0; k < width; ++k) buffer[n++] = line[i + k];
    used += shown;
    i += width - 1;
  }
  if (!cut) return line;
  buffer[n] = '\0';
  return buffer;
}
