// The screen follows the terminal's window: its size goes into the settings where they follow it.
#pragma once

// At start (at_start true) and after each change of the window (else nothing): takes the
// window's size into settings.cols and settings.line where they follow the window
// (cols_from_window, line_from_window) and the size is at least 1; kept within 16 bits. The only
// writer of the two besides the driver.
void follow_window_size(bool at_start);

// Rows written in the full-screen view and the menu are cut to this many text columns, so that a
// line built for a wider window never runs over the window's edge: settings.cols - 1, at least 1.
int drawn_columns();
