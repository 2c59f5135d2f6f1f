// The scrolling full-screen view: texts read lazily into one numbering of stored lines, a screen
// of them at a time with a status row, moved by keys; Tab and back-tab highlight the references,
// Enter follows the highlighted one and Left goes back to where the view was before.
#pragma once

#include "base/text_position.h"

// The view of the texts at positions[0..count), read lazily as one text. lines_ready is not 0
// when the first text is already open and its first lines stored. Nothing is drawn when count is
// 0 or less, or the first text cannot be opened.
void full_screen_view(const TextPosition* positions, int count, int lines_ready);

// A list shown in the view in place of texts: count display lines (markers as the decoder writes
// them), line n of them from line(n), and keep_references, which keeps the list's references
// (text/reference_record.h, numbered by the list's lines) each time the list is shown.
struct ViewList {
  int count;
  const char* (*line)(int n);
  void (*keep_references)();
};

// The view of a list whose references lead to texts: the keys of the view; Tab, Shift-Tab and
// Enter follow a reference to its text, and Left comes back to the list. Nothing is drawn when
// the list is empty.
void full_screen_list(const ViewList& list);

// Line n of the view's one text (the texts at positions, opened lazily from index *next on; *next
// grows with each text opened). Returns the line, "\n" beyond the end of the last text, or none
// when the store has lost its lines or a text cannot be opened.
const char* view_line(int n, const TextPosition* positions, int* next, int count);
