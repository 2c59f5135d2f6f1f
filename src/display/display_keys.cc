/*
 * Finds a key's action by scanning the groups in order, first match winning, and flushes any open
 * log before waiting for a key.
 */
#include "display/display_keys.h"

#include <cstdio>

#include "base/settings.h"
#include "platform/console.h"

KeyAction action_of(const KeyGroup* groups, int n, int key) {
  for (int g = 0; g < n; ++g) {
    if (key >= kExtendedKey) {
      if (groups[g].extended == key) return groups[g].action;
      continue;
    }
    for (const char* k = groups[g].keys; *k; ++k) {
      // Where char is signed, bytes from 0x80 up would be negative and never equal key without the
      // cast.
      if (static_cast<unsigned char>(*k) == key) return groups[g].action;
    }
  }
  return KeyAction::none;
}

int view_key() {
  if (settings.log) fflush(settings.log);
  return read_display_key();
}

int display_key() {
  int key = view_key();
  while (key == kExtendedKey + kScanBackTab) key = read_display_key();
  return key;
}
