#include "base/text_words.h"

namespace {

// The line feed is white space too, so words after it are still found.
bool is_separator(unsigned char b) { return b == ',' || is_white_space(b); }

}  // namespace

int hex_digit(unsigned char b) {
  if (b >= '0' && b <= '9') return b - '0';
  if (b >= 'a' && b <= 'f') return b - 'a' + 10;
  if (b >= 'A' && b <= 'F') return b - 'A' + 10;
  return -1;
}

int split_words(int max, char** words, char* line) {
  int count = 0;
  char* p = line;
  while (count < max && *p) {
    while (*p && is_separator(static_cast<unsigned char>(*p))) ++p;
    if (*p == '\0' || *p == '#') break;
    if (*p == '"') {
      char* word = ++p;
      while (*p && *p != '"') ++p;
      words[count++] = word;
      if (*p == '\0') {
        // No closing quote: the word runs to the end of the line, without its line end.
        while (p > word && (p[-1] == '\n' || p[-1] == '\r')) *--p = '\0';
        break;
      }
      *p++ = '\0';
      continue;
    }
    words[count++] = p;
    while (*p && !is_separator(static_cast<unsigned char>(*p))) ++p;
    if (*p == '\0') break;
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

bool is_hex_digit(char c) { return hex_digit(static_cast<unsigned char>(c)) >= 0; }

uint16_t parse_hex(const char* text) {
  uint32_t value = 0;
  for (const char* p = text; is_hex_digit(*p); ++p) {
    value = ((value << 4) | static_cast<uint32_t>(hex_digit(static_cast<unsigned char>(*p)))) & 0xFFFF;
  }
  return static_cast<uint16_t>(value);
}
