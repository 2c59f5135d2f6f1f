#include "display/display_scope.h"

#include <cstdio>

#include "base/settings.h"
#include "disc/disc_file.h"
#include "platform/console.h"
#include "text/decoder.h"

namespace {

struct DisplayScopeState {
  int depth = 0;  // displays running; only the outermost hands the terminal back
  // The outermost display running or run last: whether it opened a text, and whether a text it
  // showed could not be read (at its opening, or on the way).
  bool text_open = false;
  bool read_failed = false;
};

constinit DisplayScopeState scope{};

// Notes whether the text shown last ended at a read that failed; it is being left.
void note_read_failure() {
  if (scope.text_open && text_read_failed()) scope.read_failed = true;
}

}  // namespace

DisplayScope::DisplayScope() {
  if (scope.depth++ > 0) return;
  scope.text_open = false;
  scope.read_failed = false;
}

DisplayScope::~DisplayScope() {
  if (settings.log) fflush(settings.log);
  if (--scope.depth > 0) return;
  note_read_failure();
  end_key_input();
}

int open_shown_text(TextPosition position) {
  note_read_failure();
  int opened = open_text(position);
  scope.text_open = true;
  if (opened == kReadFailed) scope.read_failed = true;
  return opened;
}

bool display_read_failed() { return scope.read_failed; }

void reset_display_scope_state() { scope = DisplayScopeState(); }
