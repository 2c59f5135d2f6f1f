/*
 * Turns long-vowel letters into two plain ASCII letters inside the caller's buffer. Both walkers
 * decode a two-byte character to its code point, look it up in one shared table and overwrite the
 * two bytes on a hit, so the text keeps its length. They differ in the encoding they step through.
 */
#include "driver/long_vowel_letters.h"

#include <cstdint>

#include "base/jis_conversion.h"
#include "platform/sjis_utf8.h"

namespace {

struct LongVowelLetter {
  uint32_t code;
  char spelled[3];
};

const LongVowelLetter kLongVowelLetters[] = {
    {0x014D, "ou"}, {0x016B, "uu"}, {0x00E2, "aa"}, {0x00EE, "ii"}, {0x00EA, "ee"}, {0x00F4, "ou"},
    {0x014C, "OU"}, {0x016A, "UU"}, {0x00C2, "AA"}, {0x00CE, "II"}, {0x00CA, "EE"}, {0x00D4, "OU"},
    {0x0101, "aa"}, {0x012B, "ii"}, {0x0113, "ee"}, {0x0100, "AA"}, {0x012A, "II"}, {0x0112, "EE"},
};

const char* spelling_of(uint32_t code) {
  for (const LongVowelLetter& letter : kLongVowelLetters) {
    if (letter.code == code) return letter.spelled;
  }
  return nullptr;
}

}  // namespace

void spell_long_vowels_utf8(char* text) {
  unsigned char* s = reinterpret_cast<unsigned char*>(text);
  for (size_t i = 0; s[i] != 0; ++i) {
    // Every letter of the table is a two-byte sequence.
    if ((s[i] & 0xE0) != 0xC0 || (s[i + 1] & 0xC0) != 0x80) continue;
    // For example ō is C5 8D: 5 << 6 | 0x0D is 0x14D, which becomes ou.
    const char* spelled = spelling_of(static_cast<uint32_t>((s[i] & 0x1F) << 6 | (s[i + 1] & 0x3F)));
    if (spelled) {
      s[i] = static_cast<unsigned char>(spelled[0]);
      s[i + 1] = static_cast<unsigned char>(spelled[1]);
    }
    ++i;
  }
}

void spell_carried_long_vowels(char* line) {
  unsigned char* s = reinterpret_cast<unsigned char*>(line);
  for (size_t i = 0; s[i] != 0; ++i) {
    if (!is_sjis_lead(s[i]) || s[i + 1] == 0) continue;
    const char* spelled = spelling_of(carried_character(s[i], s[i + 1]));
    if (spelled) {
      s[i] = static_cast<unsigned char>(spelled[0]);
      s[i + 1] = static_cast<unsigned char>(spelled[1]);
    }
    // The trail byte is passed over even without a hit, since it could look like a lead byte
    // itself.
    ++i;
  }
}
