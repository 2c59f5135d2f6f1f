/*
 * Converts gaiji replacement texts both ways: one loop turns escapes into Shift-JIS characters or
 * the codes that carry the rest, the other turns such codes back into escapes. Both walk the input
 * a character at a time, take a two-byte character whole, and stop before one that would leave no
 * byte for the closing NUL.
 */
#include "gaiji/replacement_escapes.h"

#include <cstdint>
#include <cstring>

#include "base/jis_conversion.h"
#include "base/text_words.h"
#include "platform/sjis_utf8.h"

namespace {

// The character named by the escape at text (a backslash), with *length its bytes; 0 when no
// escape begins there.
uint32_t escaped_character(const char* text, size_t* length) {
  int digits = text[1] == 'u' ? 4 : text[1] == 'U' ? 8 : 0;
  if (digits == 0) return 0;
  uint32_t code = 0;
  for (int i = 0; i < digits; ++i) {
    // The closing NUL is no hexadecimal digit, so a short escape returns here before the loop
    // reads past it.
    int digit = hex_digit(static_cast<unsigned char>(text[2 + i]));
    if (digit < 0) return 0;
    code = (code << 4) | static_cast<uint32_t>(digit);
  }
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  *length = 2 + static_cast<size_t>(digits);
  return code;
}

}  // namespace

const char* shown_replacement(const char* replacement, bool utf8, char* out, size_t room) {
  size_t written = 0;
  for (size_t i = 0; replacement[i] != '\0';) {
    unsigned char b = static_cast<unsigned char>(replacement[i]);
    if (is_sjis_lead(b) && replacement[i + 1] != '\0') {
      // One byte stays free for the NUL: with room 4, a second pair finds 2 + 2 >= 4 and ends the
      // copy.
      if (written + 2 >= room) break;
      out[written++] = replacement[i];
      out[written++] = replacement[i + 1];
      i += 2;
      continue;
    }
    size_t length = 0;
    uint32_t code = b == '\\' ? escaped_character(replacement + i, &length) : 0;
    if (code == 0) {
      if (written + 1 >= room) break;
      out[written++] = replacement[i++];
      continue;
    }
    char character[2];
    size_t n = static_cast<size_t>(utf8 ? unicode_to_sjis_carrying(code, character)
                                        : unicode_to_sjis(code, character));
    if (written + n >= room) break;
    memcpy(out + written, character, n);
    written += n;
    i += length;
  }
  out[written] = '\0';
  return out;
}

const char* escape_carried_characters(const char* text, char* out, size_t room) {
  size_t written = 0;
  for (size_t i = 0; text[i] != '\0';) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    // A lead byte with nothing after it counts as one byte, so i never steps over the NUL.
    size_t n = is_sjis_lead(b) && text[i + 1] != '\0' ? 2 : 1;
    uint32_t code = n == 2 ? carried_character(b, static_cast<unsigned char>(text[i + 1])) : 0;
    char escape[kUnicodeEscapeRoom];
    if (code != 0) {
      unicode_escape(code, escape);
    } else {
      memcpy(escape, text + i, n);
      escape[n] = '\0';
    }
    size_t length = strlen(escape);
    if (written + length >= room) break;
    memcpy(out + written, escape, length);
    written += length;
    i += n;
  }
  out[written] = '\0';
  return out;
}
