#include "display/pager.h"

#include <cstdio>

#include "base/settings.h"
#include "disc/disc_file.h"
#include "display/line_store.h"
#include "display/window_size.h"
#include "platform/console.h"
#include "platform/signals.h"
#include "platform/terminal_control.h"
#include "text/decoder.h"
#include "text/reference_record.h"

namespace {

constexpr int kEscape = 0x1B;
constexpr int kScreenChangeKey = kExtendedKey + kScanScreenChange;

// What the menu selection shows in one screen row: the highlighted candidate (-1 for none) and
// the line number. (-3, -1) matches no real row, so every row is drawn after a reset.
struct MenuRow {
  int highlight = -3;
  int line = -1;
};

struct PagerState {
  MenuRow rows[kMenuRowCapacity];
  int depth = 0;  // displays running; only the outermost hands the terminal back
  // The menu selection offers the kept references: the menu text holds no candidate.
  bool reference_items = false;
  // The outermost display running or run last: whether it opened a text, and whether a text it
  // showed could not be read (at its opening, or on the way).
  bool text_open = false;
  bool read_failed = false;
};

PagerState pager;

// Notes whether the text shown last ended at a read that failed; it is being left.
void note_read_failure() {
  if (pager.text_open && text_read_failed()) pager.read_failed = true;
}

// Every text a display shows is opened here (0, -1 or kReadFailed as open_text).
int open_shown_text(TextPosition position) {
  note_read_failure();
  int opened = open_text(position);
  pager.text_open = true;
  if (opened == kReadFailed) pager.read_failed = true;
  return opened;
}

// Key groups of the menu selection and the full-screen view: the bytes that do one action, and
// the one extended key that does it too (0 for none).
enum class KeyAction {
  none,
  next,
  previous,
  choose,
  leave,
  line_forward,
  line_back,
  page_forward,
  page_back,
  copy_to_log,
  follow,
  redraw,
  next_reference,
  previous_reference,
  go_back
};

struct KeyGroup {
  const char* keys;
  int extended;
  KeyAction action;
};

const KeyGroup kMenuKeys[] = {
    {"\x04\x0e\x1c\x1f DJNdjn", 0, KeyAction::next},
    {"\x08\x0b\x10\x15\x1d\x1eKPUkpu", 0, KeyAction::previous},
    {"\x0a\x0d", 0, KeyAction::choose},
    {"\x11\x1bQq", 0, KeyAction::leave},
    {"\x0c", kScreenChangeKey, KeyAction::redraw},
};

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

// The action of key in a table of n groups. Key bytes are never 0, so the end of a group's text
// cannot match; an extended key matches only its own entry.
KeyAction action_of(const KeyGroup* groups, int n, int key) {
  for (int g = 0; g < n; ++g) {
    if (key >= kExtendedKey) {
      if (groups[g].extended == key) return groups[g].action;
      continue;
    }
    for (const char* k = groups[g].keys; *k; ++k) {
      if (static_cast<unsigned char>(*k) == key) return groups[g].action;
    }
  }
  return KeyAction::none;
}

// One item of the menu selection, a candidate or a reference: where it begins and ends in the
// stored lines, and where it leads.
struct MenuItem {
  int start_line;
  int start_column;
  int end_line;
  int end_column;  // exclusive
  TextPosition target;
};

int menu_item_count() { return pager.reference_items ? kept_reference_count() : candidate_count(); }

MenuItem reference_item(const TextReference& r) {
  return {r.start_line, r.start_column, r.end_line, r.end_column, r.target};
}

MenuItem menu_item(int k) {
  if (pager.reference_items) return reference_item(kept_reference(k));
  const MenuCandidate& c = candidate(k);
  return {c.start_line, c.start_column, c.end_line, c.end_column, c.target};
}

// The bytes [*from, *to) of line j that lie inside item (from >= to when none do).
void item_span(const MenuItem& item, int j, int* from, int* to) {
  constexpr int kPastTheLine = kLineBufferBytes;
  *from = j > item.start_line ? 0 : j == item.start_line ? item.start_column : kPastTheLine;
  *to = j > item.end_line ? 0 : j == item.end_line ? item.end_column : kPastTheLine;
}

// Where displayed lines go outside the full-screen view: the console rules with colours, the
// standard output as a plain stream without.
FILE* text_destination() { return settings.extcolor ? nullptr : stdout; }

// The rows the menu selection uses: the row cache bounds them, and at least the status row.
int menu_rows() {
  int rows = settings.line;
  if (rows > kMenuRowCapacity) rows = kMenuRowCapacity;
  if (rows < 1) rows = 1;
  return rows;
}

// Every wait for a key of the full-screen view: what was shown is in the log by then.
int view_key() {
  if (settings.log) fflush(settings.log);
  return read_display_key();
}

// The same for the prompts and the menu, which have no use for back-tab: it is passed over, as
// it was before the view gave it a meaning.
int display_key() {
  int key = view_key();
  while (key == kExtendedKey + kScanBackTab) key = read_display_key();
  return key;
}

// Writes prompt and waits for a key; after a stop or a change of the window the prompt is written
// again and the wait goes on. Returns the key.
int prompt_key(const char* prompt) {
  for (;;) {
    fputs(prompt, stdout);
    fflush(stdout);
    set_text_at_end(
        terminal_control_text(TerminalControl::erase_row));  // an end here erases the prompt as a key would
    int key = display_key();
    set_text_at_end(nullptr);
    if (key != kScreenChangeKey) return key;
    follow_window_size(false);
    write_terminal_control(TerminalControl::erase_row);
  }
}

// The pause before a line is written: j counts the lines since the last pause. The line written
// right after a pause is the first of the new screen, so every screen shows line - 1 new lines.
// Returns -1 when ESC was pressed at the prompt.
int pause_step(int& j) {
  follow_window_size(false);
  ++j;
  if (j < settings.line) return 0;
  j = 1;
  if (!settings.pause) return 0;
  int key = prompt_key("--- more ---");
  fputs("\r            \r", stdout);
  fflush(stdout);
  return key == kEscape ? -1 : 0;
}

void hit_return_prompt() {
  prompt_key("Hit Return Key >");
  fputs("\r                 \r", stdout);
  fflush(stdout);
}

int entries_body(const TextPosition* positions, int count) {
  int j = 0;
  for (int i = 0; i < count; ++i) {
    if (open_shown_text(positions[i]) != 0) return -1;
    reset_line_store(0);
    while (char* line = next_display_line()) {
      if (pause_step(j) != 0) return -1;
      write_display_line(line, text_destination());
      if (settings.log) write_display_line(line, settings.log);
    }
  }
  return 0;
}

// Builds lines until built reaches limit or the text ends. Returns whether the text ended.
bool build_lines(int& built, int limit) {
  while (built < limit) {
    if (!next_display_line()) return true;
    ++built;
  }
  return false;
}

int block_body(TextPosition position, bool menu) {
  bool stored = false;
  for (;;) {
    if (open_shown_text(position) != 0) return -1;
    reset_line_store(menu ? 1 : 0);
    if (!menu) break;
    int built = 0;
    bool ended = build_lines(built, kMenuCandidateLines);
    if (!line_store_storing()) {
      fputs("Menu Memory Alloc Error\n", stderr);
      return -1;
    }
    // Without candidates the references are the items, unless the selection's lines hold none of
    // them or a candidate after all: then the text is shown as it is.
    bool references = candidate_count() == 0;
    if (references && kept_reference_count() == 0) {
      stored = true;
      break;
    }
    if (!ended) ended = build_lines(built, kBlockLineLimit);
    if (!line_store_storing()) {
      fputs("Menu Memory Alloc Error\n", stderr);
      return -1;
    }
    if (references && candidate_count() > 0) {
      stored = true;
      break;
    }
    // A candidate still open where reading stopped has no end and no target: it does not exist.
    if (!ended) drop_open_marks();
    pager.reference_items = references;
    int k = menu_select(0, 0);
    if (k < 0) return -1;
    show_block(menu_item(k).target, menu);
    // The chosen item replaced the decoder's text and the store: read the menu again.
  }

  if (settings.pager) {
    full_screen_view(&position, 1, menu ? 1 : 0);
    return 0;
  }
  int j = 0;
  for (int i = 0; i < kBlockLineLimit; ++i) {
    const char* line = nullptr;
    if (stored) {
      line = stored_line(i);
      if (!line) {
        stored = false;
        set_line_store_storing(false);
        free_line_store();
      }
    }
    if (!stored) {
      line = next_display_line();
      if (!line) break;
    }
    if (settings.log) write_display_line(line, settings.log);
    if (pause_step(j) != 0) return -1;
    write_display_line(line, text_destination());
  }
  if (settings.pause) hit_return_prompt();
  return 0;
}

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
  ViewPlace place;  // what is shown now
  int next = 1;     // the next of the place's texts to open
  int shown = 0;    // the line in the top row
  ViewPlace back[kViewBackSteps];
  int back_count = 0;
};

// What view_line gives beyond the end of the last text.
const char kPastTheEnd[] = "\n";

int text_rows() { return settings.line - 1; }

const char* line_of(View& view, int n) {
  if (view.place.followed) return view_line(n, &view.place.target, &view.next, 1);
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
  const TextPosition* texts = place.followed ? &view.place.target : view.list;
  if (open_shown_text(texts[0]) != 0) return false;
  reset_line_store(1);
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
  remember_place(view);
  if (open_place(view, target)) return true;
  return open_place(view, view.back[--view.back_count]);
}

void view_body(const TextPosition* positions, int count, int lines_ready) {
  if (count <= 0) return;
  if (!lines_ready) {
    if (open_shown_text(positions[0]) != 0) return;
    reset_line_store(1);
  }
  View view;
  view.list = positions;
  view.list_count = count;
  int& top = view.place.top;
  bool going = draw_view(view, 0);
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
  if (!line_store_storing()) fputs("Memory Alloc Error\n", stderr);
}

// Runs one display; the outermost hands the terminal back when it is done.
struct DisplayScope {
  DisplayScope() {
    if (pager.depth++ > 0) return;
    pager.text_open = false;
    pager.read_failed = false;
  }
  ~DisplayScope() {
    if (settings.log) fflush(settings.log);
    if (--pager.depth > 0) return;
    note_read_failure();
    end_key_input();
  }
};

}  // namespace

int show_entries(const TextPosition* positions, int count) {
  DisplayScope scope;
  return entries_body(positions, count);
}

int show_block(TextPosition position, bool menu) {
  DisplayScope scope;
  return block_body(position, menu);
}

void full_screen_view(const TextPosition* positions, int count, int lines_ready) {
  DisplayScope scope;
  view_body(positions, count, lines_ready);
}

int menu_select(int top, int k) {
  int rows = menu_rows();
  for (int r = 0; r < rows; ++r) pager.rows[r] = MenuRow();
  int n = menu_item_count();
  if (n <= 0) return -1;
  for (;;) {
    top = draw_menu_screen(top, k);
    switch (action_of(kMenuKeys, sizeof kMenuKeys / sizeof kMenuKeys[0], display_key())) {
      case KeyAction::redraw:
        follow_window_size(false);
        for (MenuRow& row : pager.rows) row = MenuRow();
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
    int h = c.start_line <= j && j <= c.end_line ? k : -1;
    if (pager.rows[r].highlight == h && pager.rows[r].line == j) continue;
    pager.rows[r].highlight = h;
    pager.rows[r].line = j;
    move_terminal_cursor(r + 1, 1);
    const char* line = stored_line(j);
    if (!line) {
      write_terminal_control(TerminalControl::erase_to_row_end);
      continue;
    }
    char cut[kLineBufferBytes];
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
    if (reversing) write_terminal_control(TerminalControl::normal_video);
    if (line[x] == '\n') write_terminal_control(TerminalControl::erase_to_row_end);
  }
  move_terminal_cursor(rows, 1);
  write_terminal_control(TerminalControl::erase_to_row_end);
  fflush(stdout);
  return top;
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

bool display_read_failed() { return pager.read_failed; }

void reset_pager_state() { pager = PagerState(); }
