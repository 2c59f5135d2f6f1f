#include "base/settings.h"

#include <cstdint>

Settings settings;

void reset_settings() { settings = Settings(); }

namespace {

int16_t within_16_bits(int n) { return static_cast<int16_t>(n > INT16_MAX ? INT16_MAX : n); }

}  // namespace

void take_window_size(int cols, int rows) {
  if (settings.cols_from_window && cols >= 1) settings.cols = within_16_bits(cols);
  if (settings.line_from_window && rows >= 1) settings.line = within_16_bits(rows);
}
