#include "display/window_size.h"

#include "base/jis_conversion.h"
#include "base/settings.h"
#include "display/line_store.h"
#include "platform/console.h"
#include "platform/signals.h"
#include "platform/sjis_utf8.h"

void follow_window_size(bool at_start) {
  if (!at_start && !take_window_change()) return;
  int cols = 0;
  int rows = 0;
  if (window_size(&cols, &rows)) take_window_size(cols, rows);
}

int drawn_columns() { return settings.cols - 1 < 1 ? 1 : settings.cols - 1; }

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
