// Key codes of the line editor, read through the console: ESC followed by a key k gives
// 0x1B00 + k; an extended key (0 and its scan code) is mapped onto the cursor codes 0x1C-0x1F,
// Delete onto ESC V (0x1B56), and every other extended key onto a space. One key can be pushed
// back so that the next read returns it first.
#pragma once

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

// The code of an extended key's scan code: the cursor codes, 0x1B56 for Delete, else 0x20.
int extended_key_code(int scan_code);

// Reads one key code. ESC followed by an extended key gives that extended key's code (the ESC is
// dropped, as for any key but U or V), so that no NUL byte reaches the line.
int read_key_code();
