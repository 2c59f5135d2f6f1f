#include "display/window_size.h"

#include <cstdint>

#include "base/settings.h"
#include "platform/console.h"
#include "platform/signals.h"

namespace {

int16_t within_16_bits(int n) { return static_cast<int16_t>(n > INT16_MAX ? INT16_MAX : n); }

// Takes a window's size as cols and line, each only where it follows the window and the size is
// at least 1.
void take_window_size(int cols, int rows) {
  if (settings.cols_from_window && cols >= 1) settings.cols = within_16_bits(cols);
  if (settings.line_from_window && rows >= 1) settings.line = within_16_bits(rows);
}

}  // namespace

void follow_window_size(bool at_start) {
  if (!at_start && !take_window_change()) return;
  int cols = 0;
  int rows = 0;
  if (window_size(&cols, &rows)) take_window_size(cols, rows);
}

int drawn_columns() { return settings.cols - 1 < 1 ? 1 : settings.cols - 1; }
