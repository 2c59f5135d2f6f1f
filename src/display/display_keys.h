// How the displays wait for keys: the key groups of the menu selection and the full-screen view,
// and the wait itself (with the log written out first).
#pragma once

#include "platform/terminal_keys.h"

constexpr int kEscape = 0x1B;
constexpr int kScreenChangeKey = kExtendedKey + kScanScreenChange;

// What a key does in the menu selection or the full-screen view.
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

// The bytes that do one action, and the one extended key that does it too (0 for none).
struct KeyGroup {
  const char* keys;
  int extended;
  KeyAction action;
};

// The action of key in a table of n groups; KeyAction::none when no group has it. Key bytes are
// never 0, so the end of a group's text cannot match; an extended key matches only its own entry.
KeyAction action_of(const KeyGroup* groups, int n, int key);

// Every wait for a key of the full-screen view: what was shown is in the log by then. Returns the
// key as read_display_key gives it.
int view_key();

// The same for the prompts and the menu, which have no use for back-tab: it is passed over, as
// it was before the view gave it a meaning.
int display_key();
