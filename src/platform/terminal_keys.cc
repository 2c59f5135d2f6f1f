#include "platform/terminal_keys.h"

#include <cstring>

namespace {

constexpr int kLongestSequence = 16;

// A sequence after ESC in its normal form: "[" then the first parameter and "~" for the keys
// that end with a tilde; "[" or "O" and the final letter for the others (parameters such as
// modifiers dropped); "[[" and a letter for the function keys of the Linux console.
struct KeySequence {
  const char* tail;
  int key;
};

constexpr int X(int scan) { return kExtendedKey + scan; }

const KeySequence kKeySequences[] = {
    {"[A", 0x1E},
    {"[B", 0x1F},
    {"[C", 0x1C},
    {"[D", 0x1D},
    {"OA", 0x1E},
    {"OB", 0x1F},
    {"OC", 0x1C},
    {"OD", 0x1D},
    {"[H", X(kScanHome)},
    {"OH", X(kScanHome)},
    {"[1~", X(kScanHome)},
    {"[7~", X(kScanHome)},
    {"[F", X(kScanEnd)},
    {"OF", X(kScanEnd)},
    {"[4~", X(kScanEnd)},
    {"[8~", X(kScanEnd)},
    {"[2~", X(kScanInsert)},
    {"[3~", X(kScanDelete)},
    {"[5~", X(kScanPageUp)},
    {"[6~", X(kScanPageDown)},
    {"[Z", X(kScanBackTab)},
    {"OP", X(0x3B)},
    {"OQ", X(0x3C)},
    {"OR", X(0x3D)},
    {"OS", X(0x3E)},
    {"[11~", X(0x3B)},
    {"[12~", X(0x3C)},
    {"[13~", X(0x3D)},
    {"[14~", X(0x3E)},
    {"[15~", X(0x3F)},
    {"[17~", X(0x40)},
    {"[18~", X(0x41)},
    {"[19~", X(0x42)},
    {"[20~", X(0x43)},
    {"[21~", X(0x44)},
    {"[[A", X(0x3B)},
    {"[[B", X(0x3C)},
    {"[[C", X(0x3D)},
    {"[[D", X(0x3E)},
    {"[[E", X(0x3F)},
};

int lookup(const char* tail) {
  for (const KeySequence& sequence : kKeySequences) {
    if (strcmp(sequence.tail, tail) == 0) return sequence.key;
  }
  return -1;
}

// The rest of a control sequence after "ESC [": parameter bytes, intermediate bytes, the final
// byte. Returns the normal form's key, or -1 (unknown, cut off or too long: dropped). A byte that
// cannot belong to a sequence ends it as cut off.
int read_control_sequence(RawByteReader read_byte, int first) {
  char parameters[kLongestSequence + 1];
  int length = 0;
  bool too_long = false;
  for (int count = 0;; ++count) {
    int b = count == 0 ? first : read_byte(kEscapeWaitMs);
    if (b < 0) return -1;
    if (count == 0 && b == '[') {
      // Linux console function keys: ESC [ [ letter.
      int letter = read_byte(kEscapeWaitMs);
      if (letter < 0) return -1;
      char tail[4] = {'[', '[', static_cast<char>(letter), '\0'};
      return lookup(tail);
    }
    if (b >= 0x20 && b <= 0x3F) {
      // The whole sequence is read even when it is too long for any key, so that none of it
      // is taken for typed keys.
      if (length < kLongestSequence)
        parameters[length++] = static_cast<char>(b);
      else
        too_long = true;
      continue;
    }
    if (b < 0x40 || b > 0x7E || too_long) return -1;
    char tail[kLongestSequence + 3];
    int t = 0;
    tail[t++] = '[';
    if (b == '~') {
      for (int i = 0; i < length && parameters[i] >= '0' && parameters[i] <= '9'; ++i)
        tail[t++] = parameters[i];
    }
    tail[t++] = static_cast<char>(b);
    tail[t] = '\0';
    return lookup(tail);
  }
}

}  // namespace

int decode_escape_sequence(RawByteReader read_byte, int* unread) {
  *unread = -1;
  int next = read_byte(kEscapeWaitMs);
  if (next < 0) return 0x1B;
  if (next != '[' && next != 'O') {
    *unread = next;
    return 0x1B;
  }
  int second = read_byte(kEscapeWaitMs);
  if (second < 0) {
    *unread = next;
    return 0x1B;
  }
  if (next == '[') return read_control_sequence(read_byte, second);
  char tail[3] = {'O', static_cast<char>(second), '\0'};
  return lookup(tail);
}
