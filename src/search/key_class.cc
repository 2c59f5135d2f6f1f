/*
 * Sorts JIS codes into classes by range and folds the classes of a key's codes into one.
 * class_of_codes walks the key, passes over neutral marks, looks up each remaining code with
 * class_of and gives the result to add_class, which carries the class so far from code to code.
 */
#include "search/key_class.h"

#include "base/jis_codes.h"
#include "search/key_text.h"

namespace {

struct ClassRange {
  uint16_t first;
  uint16_t last;
  KeyClass key_class;
};

const ClassRange kClassRanges[] = {
    {kFullCapitalA, kFullCapitalZ, KeyClass::alphabetic},
    {kFullSmallA, kFullSmallZ, KeyClass::alphabetic},
    {0x2621, 0x2638, KeyClass::alphabetic},  // Greek capitals
    {0x2641, 0x2658, KeyClass::alphabetic},  // Greek small letters
    {0x2721, 0x2741, KeyClass::alphabetic},  // Cyrillic capitals
    {0x2751, 0x2771, KeyClass::alphabetic},  // Cyrillic small letters
    {0x2421, 0x2476, KeyClass::kana},        // hiragana
    {0x2521, 0x2576, KeyClass::kana},        // katakana
    {kLongVowelMark, kLongVowelMark, KeyClass::kana},
    {kVoicedMark, kSemiVoicedMark, KeyClass::kana},
    {kFullZero, kFullNine, KeyClass::digit},
    {0x3021, 0xFFFF, KeyClass::kanji},
};

const uint16_t kNeutralCodes[] = {kIdeographicSpace, kApostrophe, kMinusSign, kMiddleDot};

}  // namespace

KeyClass class_of(uint16_t code) {
  for (const ClassRange& range : kClassRanges) {
    if (code >= range.first && code <= range.last) return range.key_class;
  }
  return KeyClass::other;
}

bool is_neutral(uint16_t code) {
  for (uint16_t neutral : kNeutralCodes) {
    if (code == neutral) return true;
  }
  return false;
}

KeyClass add_class(KeyClass so_far, KeyClass code_class) {
  // Tested before the none case, so a key that opens with a code of class other becomes mixed at
  // once instead of taking that class.
  if (code_class == KeyClass::other) return KeyClass::mixed;
  if (so_far == KeyClass::none) return code_class;
  if (code_class != so_far && !(so_far == KeyClass::digit && code_class == KeyClass::alphabetic))
    return KeyClass::mixed;
  return so_far;
}

KeyClass class_of_codes(const uint8_t* key, int first, int end) {
  KeyClass key_class = KeyClass::none;
  // Mixed is final, since add_class has no way out of it, so the walk can stop there.
  for (int i = first; i < end && key_class != KeyClass::mixed; ++i) {
    uint16_t code = key_code(key, i);
    // The neutral test has to come first: the blank 0x2121 fits no range, so class_of would make
    // the key mixed.
    if (!is_neutral(code)) key_class = add_class(key_class, class_of(code));
  }
  return key_class;
}
