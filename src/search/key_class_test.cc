/*
 * Checks the classification from the bottom up: single codes, the neutral marks, one step of
 * add_class, and then class_of_codes over whole keys, which relies on the other three. The tests
 * share no state, and each runs a table of cases whose failure message names the case.
 */
#include "search/key_class.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "search/key_text.h"

namespace {

// Cases sit on the ends of the ranges and just outside them, where a bound that is off by one
// would show: 0x235A is still a letter, 0x235B is not. The gaps between rows matter too, as 0x3020
// is other and 0x3021 kanji.
TEST(KeyClass, EachCodeHasTheClassOfItsRange) {
  struct Case {
    uint16_t code;
    KeyClass key_class;
  } cases[] = {
      {0x2341, KeyClass::alphabetic},                            // Ａ
      {0x235A, KeyClass::alphabetic},                            // Ｚ
      {0x235B, KeyClass::other},                                 // past Ｚ
      {0x2360, KeyClass::other},                                 // before ａ
      {0x2361, KeyClass::alphabetic},                            // ａ
      {0x237A, KeyClass::alphabetic},                            // ｚ
      {0x2621, KeyClass::alphabetic},                            // Α
      {0x2658, KeyClass::alphabetic},                            // ω
      {0x2639, KeyClass::other},                                 // past Ω
      {0x2721, KeyClass::alphabetic},                            // А
      {0x2771, KeyClass::alphabetic},                            // я
      {0x2742, KeyClass::other},                                 // past Я
      {0x2330, KeyClass::digit},                                 // ０
      {0x2339, KeyClass::digit},                                 // ９
      {0x232F, KeyClass::other},                                 // before ０
      {0x2421, KeyClass::kana},                                  // ぁ
      {0x2473, KeyClass::kana},                                  // ん
      {0x2476, KeyClass::kana},                                  // the last code of the hiragana row
      {0x2477, KeyClass::other},      {0x2521, KeyClass::kana},  // ァ
      {0x2576, KeyClass::kana},                                  // ヶ
      {0x213C, KeyClass::kana},                                  // ー
      {0x212B, KeyClass::kana},                                  // ゛
      {0x212C, KeyClass::kana},                                  // ゜
      {0x2141, KeyClass::other},                                 // ～
      {0x2121, KeyClass::other},                                 // ideographic space
      {0x3020, KeyClass::other},                                 // before 亜
      {0x3021, KeyClass::kanji},                                 // 亜
      {0x7426, KeyClass::kanji},                                 // the last kanji
      {0xA121, KeyClass::kanji},                                 // a gaiji code
      {0x0000, KeyClass::other},
  };
  for (const Case& c : cases) EXPECT_EQ(class_of(c.code), c.key_class) << std::hex << c.code;
}

TEST(KeyClass, NeutralMarksAreTheBlankApostropheMinusAndMiddleDot) {
  for (uint16_t code : {0x2121, 0x2147, 0x215D, 0x2126}) EXPECT_TRUE(is_neutral(code)) << std::hex << code;
  // 0x213C is the long vowel mark, which counts as kana and so must not be passed over like the
  // minus 0x215D; 0x2125 is the code right before the middle dot.
  for (uint16_t code : {0x213C, 0x2125, 0x2141, 0x2122, 0x2341})
    EXPECT_FALSE(is_neutral(code)) << std::hex << code;
}

// The result depends on the order of the arguments: letters after a digit leave the key a digit
// key, as in 1st, but a digit after letters makes it mixed. A first code of class other gives
// mixed as well, and mixed followed by kana stays mixed.
TEST(KeyClass, AddingAClass) {
  struct Case {
    KeyClass so_far;
    KeyClass code_class;
    KeyClass result;
  } cases[] = {
      {KeyClass::none, KeyClass::kana, KeyClass::kana},
      {KeyClass::none, KeyClass::other, KeyClass::mixed},
      {KeyClass::kana, KeyClass::kana, KeyClass::kana},
      {KeyClass::kana, KeyClass::kanji, KeyClass::mixed},
      {KeyClass::kanji, KeyClass::kana, KeyClass::mixed},
      {KeyClass::digit, KeyClass::alphabetic, KeyClass::digit},  // 1st, 2nd
      {KeyClass::alphabetic, KeyClass::digit, KeyClass::mixed},
      {KeyClass::digit, KeyClass::kana, KeyClass::mixed},
      {KeyClass::alphabetic, KeyClass::other, KeyClass::mixed},
      {KeyClass::mixed, KeyClass::kana, KeyClass::mixed},
  };
  for (const Case& c : cases) {
    // KeyClass is a scoped enum with no stream output of its own, so the message prints the
    // numbers of its values.
    EXPECT_EQ(add_class(c.so_far, c.code_class), c.result)
        << static_cast<int>(c.so_far) << " + " << static_cast<int>(c.code_class);
  }
}

// The range runs from first up to but not including end, so the case from 1 to 3 leaves out the
// leading kanji and finds kana; starting at 0 the same key would be mixed. A key of neutral marks
// alone gives none, just like an empty range.
TEST(KeyClass, ClassOfCodesPassesOverNeutralMarks) {
  struct Case {
    std::vector<uint16_t> codes;
    int first;
    int end;
    KeyClass key_class;
  } cases[] = {
      {{}, 0, 0, KeyClass::none},
      {{0x2126, 0x2121}, 0, 2, KeyClass::none},                   // ・ and a blank only
      {{0x2422, 0x2424}, 0, 2, KeyClass::kana},                   // あい
      {{0x2361, 0x2147, 0x2362}, 0, 3, KeyClass::alphabetic},     // ａ’ｂ
      {{0x2331, 0x2373, 0x2374}, 0, 3, KeyClass::digit},          // １ｓｔ
      {{0x2361, 0x2331}, 0, 2, KeyClass::mixed},                  // ａ１
      {{0x2422, 0x3021}, 0, 2, KeyClass::mixed},                  // あ亜
      {{0x3021, 0x2422, 0x2424}, 1, 3, KeyClass::kana},           // the codes after 亜
      {{0x2422, 0x215D, 0x2141, 0x2424}, 0, 4, KeyClass::mixed},  // ～ is no neutral mark
  };
  for (const Case& c : cases) {
    uint8_t key[kKeyBytes];
    // With no codes the loop writes nothing and only the end is set; class_of_codes then gets 0
    // and 0 and returns none without reading a code.
    for (size_t i = 0; i < c.codes.size(); ++i) set_key_code(key, static_cast<int>(i), c.codes[i]);
    end_key(key, static_cast<int>(c.codes.size()));
    EXPECT_EQ(class_of_codes(key, c.first, c.end), c.key_class) << c.codes.size() << " codes";
  }
}

}  // namespace
