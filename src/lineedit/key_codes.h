// Key codes of the line editor, read through the console: ESC followed by a key k gives
// 0x1B00 + k; an extended key (0 and its scan code) is mapped onto the cursor codes 0x1C-0x1F,
// Delete onto ESC V (0x1B56), and every other extended key onto kExtendedCode + its scan code
// (Home, End, the screen change; the rest have no action). One key can be pushed back so that
// the next read returns it first.
#pragma once

#include "platform/terminal_keys.h"

// Codes of extended keys that have no code of the old keyboard: above every key byte and ESC pair.
constexpr int kExtendedCode = 0x10000;
constexpr int kHomeCode = kExtendedCode + kScanHome;
constexpr int kEndCode = kExtendedCode + kScanEnd;
constexpr int kScreenChangeCode = kExtendedCode + kScanScreenChange;

struct KeyInput {
  int pushed_back = -1;  // -1 when no key waits
};

extern KeyInput key_input;

// No key pushed back.
void reset_key_input();

// The pushed-back key if there is one, else the next key of the console (read_key).
int next_key();

// Makes key (0..255) the next one next_key returns. A key already waiting is replaced.
void push_back_key(int key);

// The code of an extended key's scan code: the cursor codes, 0x1B56 for Delete, else
// kExtendedCode + scan code.
int extended_key_code(int scan_code);

// Reads one key code. ESC followed by an extended key gives that extended key's code (the ESC is
// dropped, as for any key but U or V), so that no NUL byte reaches the line.
int read_key_code();
