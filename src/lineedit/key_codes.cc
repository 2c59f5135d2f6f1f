/*
 * Turns raw console bytes into single integer codes, taking each byte through next_key so that a
 * waiting pushed-back key is used before the console is read again.
 */
#include "lineedit/key_codes.h"

#include "platform/console.h"

constinit KeyInput key_input{};

namespace {

struct ScanCodeMapping {
  int scan_code;
  int code;
};

const ScanCodeMapping kScanCodes[] = {
    {0x48, 0x1E},    // up arrow
    {0x4B, 0x1D},    // left arrow
    {0x4D, 0x1C},    // right arrow
    {0x50, 0x1F},    // down arrow
    {0x53, 0x1B56},  // Delete, as ESC V
};

constexpr int kEscape = 0x1B;

}  // namespace

void reset_key_input() { key_input = KeyInput{}; }

int next_key() {
  if (key_input.pushed_back >= 0) {
    int key = key_input.pushed_back;
    key_input.pushed_back = -1;
    return key;
  }
  return read_key() & 0xFF;
}

void push_back_key(int key) { key_input.pushed_back = key & 0xFF; }

int extended_key_code(int scan_code) {
  for (const ScanCodeMapping& mapping : kScanCodes) {
    if (mapping.scan_code == scan_code) return mapping.code;
  }
  return kExtendedCode + scan_code;
}

int read_key_code() {
  int key = next_key();
  if (key == kEscape) {
    key = next_key();
    if (key != 0) return (kEscape << 8) + key;
  }
  // A zero read after ESC also arrives here, so 1B 00 53 takes a third key and gives 0x1B56, just
  // as 00 53 does.
  if (key == 0) return extended_key_code(next_key());
  return key;
}
