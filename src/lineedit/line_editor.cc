// Stub until the line editor is built: a plain line read.
#include "lineedit/line_editor.h"
#include <cstring>
#include "platform/console.h"
char* edit_line(char* out, int) {
  if (!read_input_line(out, 128)) strcpy(out, "\n");
  return out;
}
void reset_line_editor_state() {}
