// The scrolling full-screen view: texts read lazily into one numbering of stored lines, a screen
// of them at a time with a status row, moved by keys; Tab and back-tab highlight the references,
// Enter follows the highlighted one and Left goes back to where the view was before.
#pragma once

#include "base/text_position.h"

// The view of the texts at positions[0..count), read lazily as one text. lines_ready is not 0
// when the first text is already open and its first lines stored. Nothing is drawn when count is
// 0 or less, or the first text cannot be opened.
void full_screen_view(const TextPosition* positions, int count, int lines_ready);

// Line n of the view's one text (the texts at positions, opened lazily from index *next on; *next
// grows with each text opened). Returns the line, "\n" beyond the end of the last text, or none
// when the store has lost its lines or a text cannot be opened.
const char* view_line(int n, const TextPosition* positions, int* next, int count);
