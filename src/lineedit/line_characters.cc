/*
 * Splits a line into characters by testing a byte together with its successor; character_width
 * decides, and the other walks advance by its result.
 */
#include "lineedit/line_characters.h"

#include "platform/sjis_utf8.h"

bool is_lead_byte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool is_trail_byte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

int character_width(const char* line, int length, int at) {
  if (at < 0 || at >= length) return 0;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(line);
  if (at + 1 < length && is_lead_byte(bytes[at]) && is_trail_byte(bytes[at + 1])) return 2;
  return 1;
}

int line_columns(const char* line, int length, int from, int to) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(line);
  int columns = 0;
  for (int i = from; i < to && i < length;) {
    int width = character_width(line, length, i);
    // The second byte is read only for width 2, which already guarantees that i + 1 is below
    // length.
    columns += width == 2 ? sjis_pair_columns(bytes[i], bytes[i + 1]) : 1;
    i += width;
  }
  return columns;
}

int previous_character_start(const char* line, int length, int at) {
  if (at > length) at = length;
  int start = 0;
  int i = 0;
  // For 82 A0 41, at = 3 visits starts 0 and 2 and returns 2; at = 2 stops after the pair and
  // returns 0.
  while (i < at) {
    start = i;
    i += character_width(line, length, i);
  }
  return start;
}
