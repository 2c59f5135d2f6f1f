// Romaji: a word of Latin letters read as kana, in the spellings of Hepburn, Kunrei and
// Nihon-shiki and those of input methods (shi si, chi ti, tsu tu, fu hu, ji zi, sha sya, xtu ltu
// xya for small kana, doubled consonants for っ, n nn n' for ん, "-" for ー).
#pragma once

#include <cstdint>

#include "base/jis_conversion.h"

// Most readings of one word: the plain one and those with long vowels spelled out.
constexpr int kMostRomajiReadings = 16;

struct RomajiReadings {
  int count = 0;
  uint8_t keys[kMostRomajiReadings][kKeyBytes];  // hiragana keys ended by 0x0000
  // The readings of a loanword and of a long o, counted in the sixteen: every doubled vowel
  // (koohii, and ou, which kōhī becomes) written with ー, to be tried in katakana (コーヒー), and
  // every ou written おお (ōkii: おおきい); each only when the word has such a vowel.
  bool has_long_marks = false;
  uint8_t long_marks[kKeyBytes];
  bool has_double_o = false;
  uint8_t double_o[kKeyBytes];
};

// Reads word (JIS codes ended by 0x0000: full-width Latin letters of either case, ’ and the
// minus sign) as kana. readings->keys[0] is the plain reading in hiragana (ー for "-"); after it
// come the readings in which an o or u after a consonant, written without a mark as in "tokyo",
// stands for a long vowel (おう, うう), in a fixed order, up to 16 readings in all with the
// loanword readings beside them. Returns the count of readings->keys, or 0 when the word does not
// spell kana completely (then readings->count is 0 and no loanword reading is set either).
int read_romaji(const uint8_t* word, RomajiReadings* readings);
