/*
 * Splits a line into words in place and converts single words to lower case or from hexadecimal.
 * The words point into the caller's line, where NULs replace the separators, so the line must be
 * writable and outlive them.
 */
#include "driver/text_words.h"

namespace {

bool is_separator(unsigned char b) { return b == ',' || (is_white_space(b) && b != '\n'); }

int hex_digit(unsigned char b) {
  if (b >= '0' && b <= '9') return b - '0';
  if (b >= 'a' && b <= 'f') return b - 'a' + 10;
  if (b >= 'A' && b <= 'F') return b - 'A' + 10;
  return -1;
}

}  // namespace

int split_words(int max, char** words, char* line) {
  int count = 0;
  char* p = line;
  while (count < max && *p) {
    while (*p && (is_separator(static_cast<unsigned char>(*p)) || *p == '\n')) {
      // A line feed is passed over as white space once nothing is stored at it.
      ++p;
    }
    // A # ends the line only where a word would begin; a#b stays one word.
    if (*p == '\0' || *p == '#') break;
    // Quotes keep separators, and "" gives an empty word; without a closing quote the word runs to
    // the NUL.
    if (*p == '"') {
      char* word = ++p;
      while (*p && *p != '"') ++p;
      words[count++] = word;
      if (*p == '\0') break;
      *p++ = '\0';
      continue;
    }
    words[count++] = p;
    while (*p && !is_separator(static_cast<unsigned char>(*p)) && *p != '\n') ++p;
    if (*p == '\0') break;
    if (*p == '\n') {
      *p = '\0';
      break;
    }
    *p++ = '\0';
  }
  return count;
}

char* lowercase_ascii(char* text) {
  for (char* p = text; *p; ++p) {
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  }
  return text;
}

uint16_t parse_hex(const char* text) {
  uint32_t value = 0;
  for (const char* p = text; hex_digit(static_cast<unsigned char>(*p)) >= 0; ++p) {
    // The mask keeps the last four digits: 12345 gives 0x2345.
    value = ((value << 4) | static_cast<uint32_t>(hex_digit(static_cast<unsigned char>(*p)))) & 0xFFFF;
  }
  return static_cast<uint16_t>(value);
}
