#include "display/pager.h"

#include <cstdio>

#include "base/settings.h"
#include "display/display_keys.h"
#include "display/display_scope.h"
#include "display/full_screen_view.h"
#include "display/line_store.h"
#include "display/menu_selection.h"
#include "display/window_size.h"
#include "platform/message_catalog.h"
#include "platform/signals.h"
#include "platform/terminal_control.h"
#include "text/decoder.h"
#include "text/reference_record.h"

namespace {

// Where displayed lines go outside the full-screen view: the console rules with colours, the
// standard output as a plain stream without.
FILE* text_destination() { return settings.extcolor ? nullptr : stdout; }

// Writes prompt and waits for a key; after a stop or a change of the window the prompt is written
// again and the wait goes on. Returns the key.
int prompt_key(const char* prompt) {
  for (;;) {
    fputs(prompt, stdout);
    fflush(stdout);
    // An end here erases the prompt as a key would.
    set_text_at_end(terminal_control_text(TerminalControl::erase_row));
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
  int key = prompt_key(_("--- more ---"));
  fputs("\r            \r", stdout);
  fflush(stdout);
  return key == kEscape ? -1 : 0;
}

void hit_return_prompt() {
  prompt_key(_("Hit Return Key >"));
  fputs("\r                 \r", stdout);
  fflush(stdout);
}

int lines_body(int count, const char* (*line)(int n)) {
  int j = 0;
  for (int n = 0; n < count; ++n) {
    const char* text = line(n);
    if (pause_step(j) != 0) return -1;
    write_display_line(text, text_destination());
    if (settings.log) write_display_line(text, settings.log);
  }
  return 0;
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
      fputs(_("Menu Memory Alloc Error\n"), stderr);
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
      fputs(_("Menu Memory Alloc Error\n"), stderr);
      return -1;
    }
    if (references && candidate_count() > 0) {
      stored = true;
      break;
    }
    // A candidate still open where reading stopped has no end and no target: it does not exist.
    if (!ended) drop_open_marks();
    int k = menu_select(0, 0, references);
    if (k < 0) return -1;
    int shown = has_target(menu_item(k).target) ? show_block(menu_item(k).target, menu) : -1;
    // An item's text written without a pause or the view would be drawn over by the menu at
    // once: where items wait, it waits for a key first (an item that was a menu has ended with a
    // key of its own).
    if (shown == 0 && !settings.pause && !settings.pager && settings.item_waits) hit_return_prompt();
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

}  // namespace

int show_entries(const TextPosition* positions, int count) {
  DisplayScope scope;
  return entries_body(positions, count);
}

int show_lines(int count, const char* (*line)(int n)) {
  DisplayScope scope;
  return lines_body(count, line);
}

int show_block(TextPosition position, bool menu) {
  DisplayScope scope;
  // A menu written into a pipe or a file is its text, as the view falls back to plain lines,
  // where the selection's cursor codes would only garble it.
  if (settings.menu_as_text) menu = false;
  return block_body(position, menu);
}
