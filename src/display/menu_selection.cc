/*
 * Runs the selection as a loop: draw the screen, wait for a key, move the item index and draw
 * again, until a key chooses or leaves. Lines come from the line store and items from the
 * decoder's records, so both must be filled before menu_select is called. The state in menu
 * outlives that call, and menu_item uses it to look up the index returned.
 */
#include "display/menu_selection.h"

#include <cstdio>

#include "base/settings.h"
#include "display/display_keys.h"
#include "display/line_store.h"
#include "display/window_size.h"
#include "platform/terminal_control.h"
#include "text/decoder.h"

namespace {

// What the menu selection shows in one screen row: the highlighted item (-1 for none) and the
// line number. (-3, -1) matches no real row, so every row is drawn after a reset.
struct MenuRow {
  int highlight = -3;
  int line = -1;
};

struct MenuSelectionState {
  MenuRow rows[kMenuRowCapacity];
  // The menu selection offers the kept references: the menu text holds no candidate.
  bool reference_items = false;
};

constinit MenuSelectionState menu{};

// The space after \x1f is a key of its own and also ends the hex escape, which would otherwise
// take in the D.
const KeyGroup kMenuKeys[] = {
    {"\x04\x0e\x1c\x1f DJNdjn", 0, KeyAction::next},
    {"\x08\x0b\x10\x15\x1d\x1eKPUkpu", 0, KeyAction::previous},
    {"\x0a\x0d", 0, KeyAction::choose},
    {"\x11\x1bQq", 0, KeyAction::leave},
    {"\x0c", kScreenChangeKey, KeyAction::redraw},
};

int menu_item_count() { return menu.reference_items ? kept_reference_count() : candidate_count(); }

// The rows the menu selection uses: the row cache bounds them, and at least the status row.
int menu_rows() {
  int rows = settings.line;
  if (rows > kMenuRowCapacity) rows = kMenuRowCapacity;
  if (rows < 1) rows = 1;
  return rows;
}

}  // namespace

MenuItem reference_item(const TextReference& r) {
  return {r.start_line, r.start_column, r.end_line, r.end_column, r.target};
}

void item_span(const MenuItem& item, int j, int* from, int* to) {
  constexpr int kPastTheLine = kLineBufferBytes;
  *from = j > item.start_line ? 0 : j == item.start_line ? item.start_column : kPastTheLine;
  *to = j > item.end_line ? 0 : j == item.end_line ? item.end_column : kPastTheLine;
}

MenuItem menu_item(int k) {
  if (menu.reference_items) return reference_item(kept_reference(k));
  const MenuCandidate& c = candidate(k);
  return {c.start_line, c.start_column, c.end_line, c.end_column, c.target};
}

int menu_select(int top, int k, bool references) {
  menu.reference_items = references;
  int rows = menu_rows();
  for (int r = 0; r < rows; ++r) menu.rows[r] = MenuRow();
  int n = menu_item_count();
  // draw_menu_screen reads item k without checking it, so an empty menu has to end here.
  if (n <= 0) return -1;
  for (;;) {
    top = draw_menu_screen(top, k);
    switch (action_of(kMenuKeys, sizeof kMenuKeys / sizeof kMenuKeys[0], display_key())) {
      case KeyAction::redraw:
        follow_window_size(false);
        // The whole cache is forgotten, not just the rows in use, since the next draw may use
        // more.
        for (MenuRow& row : menu.rows) row = MenuRow();
        break;
      case KeyAction::next: k = k + 1 >= n ? 0 : k + 1; break;
      case KeyAction::previous: k = k - 1 < 0 ? n - 1 : k - 1; break;
      case KeyAction::choose: fflush(stdout); return k;
      case KeyAction::leave: fflush(stdout); return -1;
      default: break;
    }
  }
}

int draw_menu_screen(int top, int k) {
  const int rows = menu_rows();
  const MenuItem c = menu_item(k);
  while (c.start_line < top) --top;
  while (c.end_line - top >= rows - 1) ++top;
  for (int r = 0; r < rows - 1; ++r) {
    int j = top + r;
    // The item's index is kept rather than a flag, so moving between two items on the same line
    // still redraws it.
    int h = c.start_line <= j && j <= c.end_line ? k : -1;
    if (menu.rows[r].highlight == h && menu.rows[r].line == j) continue;
    menu.rows[r].highlight = h;
    menu.rows[r].line = j;
    move_terminal_cursor(r + 1, 1);
    const char* line = stored_line(j);
    if (!line) {
      write_terminal_control(TerminalControl::erase_to_row_end);
      continue;
    }
    char cut[kLineBufferBytes];
    // Bytes before the cut keep their places, so the item's byte positions still hold in the
    // shorter line.
    line = cut_to_columns(line, drawn_columns(), cut);
    int from = 0;
    int to = 0;
    item_span(c, j, &from, &to);
    bool reversing = false;
    int x = 0;
    for (; line[x] != '\0' && line[x] != '\n'; ++x) {
      bool at_end = x >= to;
      if (!reversing && x >= from && !at_end) {
        write_terminal_control(TerminalControl::reverse_video);
        reversing = true;
      } else if (reversing && at_end) {
        write_terminal_control(TerminalControl::normal_video);
        reversing = false;
      }
      // Marker bytes keep their places but print nothing: the menu shows no colours.
      if (static_cast<unsigned char>(line[x]) >= 0x20) putchar(line[x]);
    }
    // A span that reaches the end of the line is closed here, before the erase, which could
    // otherwise fill the row in reverse video.
    if (reversing) write_terminal_control(TerminalControl::normal_video);
    if (line[x] == '\n') write_terminal_control(TerminalControl::erase_to_row_end);
  }
  move_terminal_cursor(rows, 1);
  write_terminal_control(TerminalControl::erase_to_row_end);
  fflush(stdout);
  return top;
}

void reset_menu_selection_state() { menu = MenuSelectionState(); }
