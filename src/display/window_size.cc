#include "display/window_size.h"

#include "base/settings.h"
#include "platform/console.h"
#include "platform/signals.h"

void follow_window_size(bool at_start) {
  if (!at_start && !take_window_change()) return;
  int cols = 0;
  int rows = 0;
  if (window_size(&cols, &rows)) take_window_size(cols, rows);
}

int drawn_columns() { return settings.cols - 1 < 1 ? 1 : settings.cols - 1; }
