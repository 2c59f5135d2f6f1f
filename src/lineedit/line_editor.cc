#include "lineedit/line_editor.h"

#include <cstdio>
#include <cstring>

#include "lineedit/edit_buffers.h"
#include "lineedit/history_ring.h"
#include "lineedit/key_codes.h"
#include "lineedit/line_characters.h"
#include "platform/console.h"
#include "platform/signals.h"
#include "platform/terminal_control.h"

namespace {

constexpr int kBackspace = 0x08;
constexpr int kBell = 0x07;
constexpr int kReturn = 0x0D;
constexpr int kUp = 0x1E;
constexpr int kDown = 0x1F;
constexpr int kWidestLine = 126;  // the limit never passes 125: line, line feed, NUL in 127
constexpr int kOutBytes = 127;

constexpr int kPromptRoom = 16;

struct LineEditorState {
  bool scripted_keys = false;
  char prompt[kPromptRoom] = {};  // what the caller wrote before the line, drawn again with it
};

constinit LineEditorState editor_state{};

// One call of edit_line: the line in the current buffer, its length c and cursor p, the viewed
// history line a, the search prefix length e.
struct LineEdit {
  char* line;
  int limit;
  int c;
  int p;
  int a;
  int e;
  int previous_code;
  bool accepted;
};

void put(int byte) { put_console_byte(byte); }

void put_repeated(int byte, int count) {
  for (int i = 0; i < count; ++i) put(byte);
}

void put_bytes(const char* bytes, int from, int to) {
  for (int i = from; i < to; ++i) put(static_cast<unsigned char>(bytes[i]));
}

void bell() { put(kBell); }

// The columns of the line's bytes [from, to) on the screen.
int columns(const LineEdit& edit, int from, int to) { return line_columns(edit.line, edit.c, from, to); }

// Leaves the cursor where the input begins, the line blanked on the screen.
void erase_on_screen(const LineEdit& edit) {
  put_repeated(kBackspace, columns(edit, 0, edit.p));
  put_repeated(' ', columns(edit, 0, edit.c));
  put_repeated(kBackspace, columns(edit, 0, edit.c));
}

// Copies the history line at a into the line from its start, whole characters up to the limit.
void show_history_line(LineEdit& edit) {
  erase_on_screen(edit);
  char history[LineHistory::kLongestLine];
  int length = copy_history_line(edit.a, history, sizeof history);
  int taken = 0;
  while (taken < length) {
    int width = character_width(history, length, taken);
    if (taken + width > edit.limit) break;
    taken += width;
  }
  memcpy(edit.line, history, taken);
  edit.c = edit.p = taken;
  put_bytes(edit.line, 0, edit.c);
}

// Replaces the line from the cursor on with the history line at a from the same byte on; the
// cursor stays.
void refill_from_cursor(LineEdit& edit) {
  int old_columns = columns(edit, edit.p, edit.c);
  put_repeated(' ', old_columns);
  put_repeated(kBackspace, old_columns);
  char history[LineHistory::kLongestLine];
  int length = copy_history_line(edit.a, history, sizeof history);
  int taken = edit.p;
  int i = 0;
  while (i < length) {
    int width = character_width(history, length, i);
    if (i + width <= edit.p) {
      i += width;
      continue;
    }
    if (i + width > edit.limit) break;
    if (i < edit.p) {
      edit.line[edit.p] = ' ';  // the half of a double-byte character that lies past the cursor
    } else {
      memcpy(edit.line + i, history + i, width);
    }
    i += width;
    taken = i;
  }
  edit.c = taken;
  put_bytes(edit.line, edit.p, edit.c);
  put_repeated(kBackspace, columns(edit, edit.p, edit.c));
}

void end_of_line(LineEdit& edit, int) {
  while (edit.c < edit.limit && edit.line[edit.c] != '\n' && edit.line[edit.c] != '\0') ++edit.c;
  put_bytes(edit.line, edit.p, edit.c);
  edit.p = edit.c;
}

void swap_buffers(LineEdit& edit, int) {
  erase_on_screen(edit);
  edit.c = edit.p = swap_edit_buffers(edit.c);
  edit.line = current_edit_buffer();
  put_bytes(edit.line, 0, edit.c);
}

void next_history_line_key(LineEdit& edit, int) {
  if (edit.a == line_history.end) {
    bell();
    return;
  }
  edit.a = next_history_line(edit.a);
  refill_from_cursor(edit);
}

void previous_history_line_key(LineEdit& edit, int) {
  if (edit.a == line_history.start) {
    bell();
    return;
  }
  edit.a = previous_history_line(edit.a);
  refill_from_cursor(edit);
}

void delete_before_cursor(LineEdit& edit, int) {
  if (edit.p == 0) return;
  int start = previous_character_start(edit.line, edit.c, edit.p);
  int width = edit.p - start;
  int gone = columns(edit, start, edit.p);
  memmove(edit.line + start, edit.line + edit.p, edit.c - edit.p);
  edit.c -= width;
  edit.p = start;
  put_repeated(kBackspace, gone);
  put_bytes(edit.line, edit.p, edit.c);
  put_repeated(' ', gone);
  put_repeated(kBackspace, columns(edit, edit.p, edit.c) + gone);
}

void delete_at_cursor(LineEdit& edit, int) {
  if (edit.p >= edit.c) return;
  int width = character_width(edit.line, edit.c, edit.p);
  int gone = columns(edit, edit.p, edit.p + width);
  memmove(edit.line + edit.p, edit.line + edit.p + width, edit.c - edit.p - width);
  edit.c -= width;
  put_bytes(edit.line, edit.p, edit.c);
  put_repeated(' ', gone);
  put_repeated(kBackspace, columns(edit, edit.p, edit.c) + gone);
}

void start_of_text(LineEdit& edit, int) {
  put_repeated(kBackspace, columns(edit, 0, edit.p));
  edit.p = 0;
}

// Unlike Ctrl-A, never further than the text being edited.
void end_of_text(LineEdit& edit, int) {
  put_bytes(edit.line, edit.p, edit.c);
  edit.p = edit.c;
}

// Ctrl-L, and the screen after a stop or a change of the window: the row from its start, the
// prompt and the line, the cursor where it was.
void redraw_line(LineEdit& edit, int) {
  put(kReturn);
  for (const char* sequence = terminal_control_text(TerminalControl::erase_to_row_end); *sequence; ++sequence)
    put(*sequence);
  for (const char* prompt = editor_state.prompt; *prompt; ++prompt) put(static_cast<unsigned char>(*prompt));
  put_bytes(edit.line, 0, edit.c);
  put_repeated(kBackspace, columns(edit, edit.p, edit.c));
}

void clear_line(LineEdit& edit, int) {
  erase_on_screen(edit);
  edit.c = edit.p = 0;
}

void cursor_right(LineEdit& edit, int) {
  if (edit.p >= edit.c) return;
  int width = character_width(edit.line, edit.c, edit.p);
  put_bytes(edit.line, edit.p, edit.p + width);
  edit.p += width;
}

void cursor_left(LineEdit& edit, int) {
  if (edit.p == 0) return;
  int start = previous_character_start(edit.line, edit.c, edit.p);
  put_repeated(kBackspace, columns(edit, start, edit.p));
  edit.p = start;
}

bool begins_with_prefix(const LineEdit& edit, int a) {
  char history[LineHistory::kLongestLine];
  int length = copy_history_line(a, history, sizeof history);
  return length >= edit.e && memcmp(history, edit.line, edit.e) == 0;
}

// The text before the cursor at the first of a run of arrow presses is the prefix for the run.
void start_search(LineEdit& edit) {
  if (edit.previous_code != kUp && edit.previous_code != kDown) edit.e = edit.p;
}

void search_backwards(LineEdit& edit, int) {
  start_search(edit);
  while (edit.a != line_history.start) {
    edit.a = previous_history_line(edit.a);
    if (begins_with_prefix(edit, edit.a)) {
      show_history_line(edit);
      return;
    }
  }
  bell();
}

void search_forwards(LineEdit& edit, int) {
  start_search(edit);
  for (;;) {
    if (edit.a == line_history.end) {
      bell();
      return;
    }
    edit.a = next_history_line(edit.a);
    if (begins_with_prefix(edit, edit.a)) {
      show_history_line(edit);
      return;
    }
  }
}

void accept_line(LineEdit& edit, int) {
  edit.line[edit.c++] = '\n';
  remember_line(edit.line, edit.c);
  put_bytes(edit.line, edit.p, edit.c);
  put(kReturn);
  edit.line[edit.c] = '\0';
  edit.accepted = true;
}

// Any key without an action of its own: the character goes in at the cursor. A lead byte takes
// the next key as its trail when it is one; otherwise that key is pushed back and read next.
void insert_character(LineEdit& edit, int code) {
  char character[2];
  int width = 1;
  int byte = code & 0xFF;
  character[0] = static_cast<char>(byte);
  if (is_lead_byte(static_cast<unsigned char>(byte))) {
    int key = next_key();
    if (is_trail_byte(static_cast<unsigned char>(key))) {
      character[1] = static_cast<char>(key);
      width = 2;
    } else {
      push_back_key(key);
    }
  }
  if (edit.c + width >= edit.limit) {
    bell();
    return;
  }
  int old_p = edit.p;
  memmove(edit.line + edit.p + width, edit.line + edit.p, edit.c - edit.p);
  memcpy(edit.line + edit.p, character, width);
  edit.c += width;
  edit.p += width;
  put_bytes(edit.line, old_p, edit.c);
  put_repeated(kBackspace, columns(edit, edit.p, edit.c));
}

struct KeyAction {
  int code;
  void (*act)(LineEdit& edit, int code);
};

const KeyAction kKeyActions[] = {
    {0x01, end_of_line},                // Ctrl-A
    {0x1B55, end_of_line},              // ESC U
    {0x04, swap_buffers},               // Ctrl-D
    {0x0B, swap_buffers},               // Ctrl-K
    {0x05, next_history_line_key},      // Ctrl-E
    {0x17, next_history_line_key},      // Ctrl-W
    {0x08, delete_before_cursor},       // Backspace, Ctrl-H
    {0x0D, accept_line},                // Enter, Ctrl-M
    {0x12, previous_history_line_key},  // Ctrl-R
    {0x16, previous_history_line_key},  // Ctrl-V
    {0x18, clear_line},                 // Ctrl-X
    {0x1C, cursor_right},               // right arrow, Ctrl-backslash
    {0x1D, cursor_left},                // left arrow, Ctrl-right-bracket
    {kUp, search_backwards},            // up arrow, Ctrl-caret
    {kDown, search_forwards},           // down arrow, Ctrl-underscore
    {0x1B56, delete_at_cursor},         // Delete, ESC V
    {kHomeCode, start_of_text},         // Home
    {kEndCode, end_of_text},            // End
    {0x0C, redraw_line},                // Ctrl-L
    {kScreenChangeCode, redraw_line},   // after a stop or a change of the window
};

// A control byte has no column on a terminal (or moves the cursor, or would end the line early),
// and an extended key without an action types nothing.
bool types_nothing(int code) {
  if (code >= kExtendedCode) return true;
  int byte = code & 0xFF;
  return byte < 0x20 || byte == 0x7F;
}

void handle_key_code(LineEdit& edit, int code) {
  for (const KeyAction& action : kKeyActions) {
    if (action.code == code) {
      action.act(edit, code);
      return;
    }
  }
  if (!types_nothing(code)) insert_character(edit, code);
}

// The plain read used when keys cannot come from a terminal: one line, cut to fit out, the
// rest of a longer line dropped so that it never turns into a line of its own.
char* read_plain_line(char* out) {
  constexpr int kRoom = kOutBytes - 1;  // room for a line feed added to a cut line
  if (!read_input_line(out, kRoom)) {
    strcpy(out, "\n");
    return nullptr;
  }
  size_t length = strlen(out);
  if (length > 0 && out[length - 1] == '\n') return out;
  drop_rest_if_cut(out, kRoom);
  out[length] = '\n';
  out[length + 1] = '\0';
  return out;
}

}  // namespace

int line_limit(int w) {
  if (w < kMinimumEditWidth) w = kMinimumEditWidth;
  if (w > kWidestLine) w = kWidestLine;
  return w - 1;
}

char* edit_line(char* out, int w) {
  if (!editor_state.scripted_keys && !is_terminal(0)) return read_plain_line(out);
  LineEdit edit;
  edit.line = current_edit_buffer();
  edit.limit = line_limit(w);
  edit.c = edit.p = edit.e = 0;
  edit.a = line_history.end;
  edit.previous_code = 0;
  edit.accepted = false;
  set_text_at_end("\n");  // an end while the line is typed leaves it on a row of its own
  while (!edit.accepted) {
    int code = read_key_code();
    if (key_input_ended()) {  // nobody is left to type the Enter
      set_text_at_end(nullptr);
      end_key_input();
      strcpy(out, "\n");
      return nullptr;
    }
    handle_key_code(edit, code);
    edit.previous_code = code;
  }
  set_text_at_end(nullptr);
  end_key_input();  // the terminal's own settings while the line is worked on
  memcpy(out, edit.line, edit.c + 1);
  return out;
}

void reset_line_editor_state() {
  reset_edit_buffers();
  reset_line_history();
  reset_key_input();
  editor_state = LineEditorState{};
}

void set_scripted_keys(bool on) { editor_state.scripted_keys = on; }

void set_line_prompt(const char* prompt) {
  snprintf(editor_state.prompt, sizeof editor_state.prompt, "%s", prompt);
}
