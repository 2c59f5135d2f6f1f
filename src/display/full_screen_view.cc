#include "display/full_screen_view.h"

#include <cstdio>

#include "base/settings.h"
#include "display/display_keys.h"
#include "display/display_scope.h"
#include "display/line_store.h"
#include "display/menu_selection.h"
#include "display/pager.h"
#include "display/window_size.h"
#include "platform/message_catalog.h"
#include "platform/terminal_control.h"
#include "text/decoder.h"
#include "text/reference_record.h"

namespace {

const KeyGroup kViewKeys[] = {
    {"\x0a\x0d", 0, KeyAction::follow},  // one line forward when no reference is highlighted
    {"\x15\x18\x1fJUXjux", 0, KeyAction::line_forward},
    {"\x04\x05\x0b\x1e"
     "DEKdek",
     0, KeyAction::line_back},
    {"\x03\x06\x0e CFNcfn", kExtendedKey + kScanPageDown, KeyAction::page_forward},
    {"\x02\x08\x10\x12"
     "BPRbpr",
     kExtendedKey + kScanPageUp, KeyAction::page_back},
    {"\x11\x1bQq", 0, KeyAction::leave},
    {"\x13LSls", 0, KeyAction::copy_to_log},
    {"\x09", 0, KeyAction::next_reference},
    {"", kExtendedKey + kScanBackTab, KeyAction::previous_reference},
    {"\x1d", 0, KeyAction::go_back},
    {"\x0c", kScreenChangeKey, KeyAction::redraw},
};

// The status row of the full-screen view: row line, and row 1 on a screen of less.
int status_row() { return settings.line < 1 ? 1 : settings.line; }

// How far ahead of the screen the view reads for the next reference.
constexpr int kReferenceLookahead = kBlockLineLimit;
// How many places the view remembers for going back.
constexpr int kViewBackSteps = 32;

// A place of the view: its texts (the list it was opened with, or the target of a followed
// reference), the top line and the highlighted reference (-1 for none).
struct ViewPlace {
  bool followed = false;
  TextPosition target;
  int top = 0;
  int highlight = -1;
};

struct View {
  const TextPosition* list;
  int list_count;
  const ViewList* lines = nullptr;  // a list of lines shown instead of the texts of list
  ViewPlace place;                  // what is shown now
  int next = 1;                     // the next of the place's texts to open
  int shown = 0;                    // the line in the top row
  ViewPlace back[kViewBackSteps];
  int back_count = 0;
};

// What view_line gives beyond the end of the last text.
const char kPastTheEnd[] = "\n";

int text_rows() { return settings.line - 1; }

const char* line_of(View& view, int n) {
  if (view.place.followed) return view_line(n, &view.place.target, &view.next, 1);
  if (view.lines) return n >= 0 && n < view.lines->count ? view.lines->line(n) : kPastTheEnd;
  return view_line(n, view.list, &view.next, view.list_count);
}

// Writes line n into screen row r, the highlighted reference in reverse video.
void write_view_row(const View& view, int r, int n, const char* text) {
  move_terminal_cursor(r + 1, 1);
  char cut[kLineBufferBytes];
  text = cut_to_columns(text, drawn_columns(), cut);
  int from = 0;
  int to = 0;
  if (view.place.highlight >= 0)
    item_span(reference_item(kept_reference(view.place.highlight)), n, &from, &to);
  if (from < to)
    write_highlighted_line(text, from, to);
  else
    write_display_line(text, nullptr);
}

// Draws text rows 0 .. line - 2 with lines first + r, then the status row. Returns false when a
// line is missing (the view ends).
bool draw_view(View& view, int first) {
  for (int r = 0; r < text_rows(); ++r) {
    const char* line = line_of(view, first + r);
    if (!line) return false;
    write_view_row(view, r, first + r, line);
  }
  move_terminal_cursor(status_row(), 1);
  write_terminal_control(TerminalControl::erase_to_row_end);
  fflush(stdout);
  return true;
}

// Brings the screen from shown to the place's top, by a full redraw (colours on) or by deleting
// and inserting rows (colours off). Returns false when a line is missing.
bool scroll_view(View& view) {
  const int line = settings.line;
  const int top = view.place.top;
  int& shown = view.shown;
  if (line - 1 <= 0) {
    shown = top;  // no text rows to draw
    return true;
  }
  if (settings.extcolor) {
    if (shown == top) return true;
    if (!draw_view(view, top)) return false;
    shown = top;
    return true;
  }
  while (shown < top) {
    ++shown;
    const char* text = line_of(view, shown + line - 2);
    if (!text) return false;
    write_terminal_control(TerminalControl::delete_top_row);
    write_view_row(view, line - 2, shown + line - 2, text);
    fflush(stdout);
  }
  while (shown > top) {
    --shown;
    const char* text = line_of(view, shown);
    if (!text) return false;
    write_terminal_control(TerminalControl::insert_top_row);
    write_view_row(view, 0, shown, text);
    move_terminal_cursor(line, 1);
    write_terminal_control(TerminalControl::erase_to_row_end);
    fflush(stdout);
  }
  return true;
}

// Draws again the rows of the screen that show reference k (none: nothing). Returns false when
// a line is missing.
bool redraw_reference(View& view, int k) {
  if (k < 0) return true;
  const TextReference& reference = kept_reference(k);
  bool drawn = false;
  for (int r = 0; r < text_rows(); ++r) {
    int n = view.shown + r;
    if (n < reference.start_line || n > reference.end_line) continue;
    const char* text = line_of(view, n);
    if (!text) return false;
    write_view_row(view, r, n, text);
    drawn = true;
  }
  if (drawn) {
    move_terminal_cursor(status_row(), 1);
    fflush(stdout);
  }
  return true;
}

bool on_screen(const TextReference& reference, int top) {
  return reference.end_line >= top && reference.start_line < top + text_rows();
}

// The first kept reference from index k on that begins on line from or later, reading the view's
// texts on (at most kReferenceLookahead lines past the screen) until one has ended; -1 for none.
int find_reference(View& view, int k, int from) {
  const int last = view.place.top + text_rows() + kReferenceLookahead;
  bool read_all = false;
  for (int n = view.place.top;; ++n) {
    for (; k < kept_reference_count(); ++k) {
      if (kept_reference(k).start_line >= from) return k;
    }
    if (read_all || n > last) return -1;
    const char* text = line_of(view, n);
    if (!text) return -1;
    read_all = text == kPastTheEnd;
  }
}

// Highlights reference k and moves the top so that the reference is on the screen.
void highlight_reference(View& view, int k) {
  const TextReference& reference = kept_reference(k);
  int rows = text_rows() < 1 ? 1 : text_rows();
  int& top = view.place.top;
  view.place.highlight = k;
  if (reference.start_line < top) top = reference.start_line;
  if (reference.end_line >= top + rows) top = reference.end_line - rows + 1;
  if (top > reference.start_line) top = reference.start_line;
}

// Tab: the reference after the highlighted one, or with none the first on the screen or below.
void next_reference(View& view) {
  int h = view.place.highlight;
  int k = h >= 0 ? find_reference(view, h + 1, 0) : find_reference(view, 0, view.place.top);
  if (k >= 0) highlight_reference(view, k);
}

// Back-tab: the reference before the highlighted one, or with none the last that begins on the
// screen or above it.
void previous_reference(View& view) {
  int h = view.place.highlight;
  int k = h - 1;
  if (h < 0) {
    int bottom = view.place.top + text_rows() - 1;
    for (k = kept_reference_count() - 1; k >= 0 && kept_reference(k).start_line > bottom; --k) {
    }
  }
  if (k >= 0) highlight_reference(view, k);
}

// Shows the texts of place from their first line on, as far as the place's top and highlight
// need. Returns false when its first text cannot be opened or a line is missing.
bool open_place(View& view, const ViewPlace& place) {
  view.place = place;
  if (!place.followed && view.lines) {
    reset_line_store(1);
    view.lines->keep_references();
  } else {
    const TextPosition* texts = place.followed ? &view.place.target : view.list;
    if (open_shown_text(texts[0]) != 0) return false;
    reset_line_store(1);
  }
  view.next = 1;
  // The same texts give the same lines and references again.
  if (place.highlight >= 0 && find_reference(view, place.highlight, 0) != place.highlight)
    view.place.highlight = -1;
  view.shown = view.place.top;
  return draw_view(view, view.shown);
}

void remember_place(View& view) {
  if (view.back_count == kViewBackSteps) {
    for (int i = 1; i < kViewBackSteps; ++i) view.back[i - 1] = view.back[i];
    --view.back_count;
  }
  view.back[view.back_count++] = view.place;
}

// Enter on a highlighted reference: its target, from its first line. When the target cannot be
// shown, the view stays where it was. Returns false when the view cannot go on.
bool follow_reference(View& view) {
  ViewPlace target;
  target.followed = true;
  target.target = kept_reference(view.place.highlight).target;
  if (!has_target(target.target)) return true;  // a reference to nowhere is not followed
  remember_place(view);
  if (open_place(view, target)) return true;
  return open_place(view, view.back[--view.back_count]);
}

// The keys of the view until the user leaves it, from the first screen on (going: it is drawn).
void run_view(View& view, bool going);

void view_body(const TextPosition* positions, int count, int lines_ready) {
  if (count <= 0) return;
  if (!lines_ready) {
    if (open_shown_text(positions[0]) != 0) return;
    reset_line_store(1);
  }
  View view;
  view.list = positions;
  view.list_count = count;
  run_view(view, draw_view(view, 0));
}

void list_view_body(const ViewList& list) {
  if (list.count <= 0) return;
  View view;
  view.list = nullptr;
  view.list_count = 0;
  view.lines = &list;
  run_view(view, open_place(view, ViewPlace()));
}

void run_view(View& view, bool going) {
  int& top = view.place.top;
  while (going) {
    if (!scroll_view(view)) break;
    KeyAction action = action_of(kViewKeys, sizeof kViewKeys / sizeof kViewKeys[0], view_key());
    // Page moves of at least one line, whatever the screen height.
    int page = settings.line - 3;
    if (page < 1) page = 1;
    int highlight = view.place.highlight;
    switch (action) {
      case KeyAction::follow:
        if (highlight < 0)
          ++top;
        else
          going = follow_reference(view);
        break;
      case KeyAction::line_forward: ++top; break;
      case KeyAction::line_back:
        if (top > 0) --top;
        break;
      case KeyAction::page_forward: top += page; break;
      case KeyAction::page_back: top = top - page < 0 ? 0 : top - page; break;
      case KeyAction::leave: going = false; break;
      case KeyAction::copy_to_log:
        if (!settings.log) break;
        for (int r = 0; going && r < settings.line - 1; ++r) {
          const char* line = line_of(view, top + r);
          if (line)
            write_display_line(line, settings.log);
          else
            going = false;
        }
        break;
      case KeyAction::next_reference: next_reference(view); break;
      case KeyAction::previous_reference: previous_reference(view); break;
      case KeyAction::go_back:
        if (view.back_count > 0) going = open_place(view, view.back[--view.back_count]);
        break;
      case KeyAction::redraw:
        follow_window_size(false);
        view.shown = top;
        going = draw_view(view, top);
        break;
      default: break;
    }
    if (action == KeyAction::follow || action == KeyAction::go_back) continue;  // drawn afresh
    // A highlight scrolled off the screen is let go: Enter goes one line on again.
    int& now = view.place.highlight;
    if (now >= 0 && !on_screen(kept_reference(now), top)) now = -1;
    // The rows now on the screen of the reference the highlight left and of the one it reached;
    // rows that come into view as the screen moves are drawn with the highlight anyway.
    if (now != highlight) going = redraw_reference(view, highlight) && redraw_reference(view, now);
  }
  // The prompt, or the shell's, starts on a clean row.
  move_terminal_cursor(status_row(), 1);
  write_terminal_control(TerminalControl::erase_to_row_end);
  fflush(stdout);
  if (!line_store_storing()) fputs(_("Memory Alloc Error\n"), stderr);
}

}  // namespace

void full_screen_view(const TextPosition* positions, int count, int lines_ready) {
  DisplayScope scope;
  view_body(positions, count, lines_ready);
}

void full_screen_list(const ViewList& list) {
  DisplayScope scope;
  list_view_body(list);
}

const char* view_line(int n, const TextPosition* positions, int* next, int count) {
  if (!line_store_storing()) return nullptr;
  for (;;) {
    if (const char* line = stored_line(n)) return line;
    if (next_display_line()) {
      // A line that could not be stored ends the view rather than being built again and again.
      if (!line_store_storing()) return nullptr;
      continue;
    }
    if (*next >= count) return kPastTheEnd;
    if (open_shown_text(positions[*next]) != 0) return nullptr;
    ++*next;
  }
}
