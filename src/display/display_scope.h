// A display running: the outermost of nested displays hands the terminal back when it is done,
// and every text a display shows is opened through here, so that whether one of them could not
// be read is known when the outermost display is over.
#pragma once

#include "base/text_position.h"

// Runs one display for as long as it lives; the outermost writes the log out and hands the
// terminal back at its end (every display writes the log out).
struct DisplayScope {
  DisplayScope();
  ~DisplayScope();
  DisplayScope(const DisplayScope&) = delete;
  DisplayScope& operator=(const DisplayScope&) = delete;
};

// Opens a text a display shows, as open_text does (0, -1 or kReadFailed), noting a read that
// failed in the text shown before it or at this opening.
int open_shown_text(TextPosition position);

// Whether a text that the display run last (the outermost) showed could not be read, at its
// opening or on the way (the source has said why): the display itself goes on as for a text
// that ends or cannot be opened.
bool display_read_failed();

// Test support: no display running, no failure noted.
void reset_display_scope_state();
