#include "search/key_normalisation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "run_kot.h"

namespace {

using Codes = std::vector<uint16_t>;

constexpr uint16_t kLong = 0x213C;  // ー

// The key of a Japanese (UTF-8) text, as the search builds it from a typed line.
Codes jis(const std::string& utf8) {
  std::string text = testing_support::sjis(utf8);
  uint8_t key[kKeyBytes];
  line_to_jis(key, text.c_str());
  Codes codes;
  for (const uint8_t* k = key; k[0] != 0 || k[1] != 0; k += 2) codes.push_back(uint16_t(k[0] << 8 | k[1]));
  return codes;
}

std::vector<uint8_t> key_bytes(const Codes& codes) {
  std::vector<uint8_t> bytes;
  for (uint16_t c : codes) {
    bytes.push_back(uint8_t(c >> 8));
    bytes.push_back(uint8_t(c & 0xFF));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

// Normalises codes for an index of the given style bytes; also checks that nothing is written
// past the 162-byte destination.
Codes normalise(const Codes& codes, uint8_t s1, uint8_t s2, uint8_t s3) {
  IndexEntry entry;
  entry.style[0] = s1;
  entry.style[1] = s2;
  entry.style[2] = s3;
  std::vector<uint8_t> key = key_bytes(codes);
  uint8_t destination[kKeyBytes + 8];
  memset(destination, 0xEE, sizeof destination);
  EXPECT_EQ(normalise_key(destination, key.data(), entry), destination);
  for (size_t i = kKeyBytes; i < sizeof destination; i++)
    EXPECT_EQ(destination[i], 0xEE) << "written past the key";
  Codes out;
  for (const uint8_t* d = destination; d[0] != 0 || d[1] != 0; d += 2)
    out.push_back(uint16_t(d[0] << 8 | d[1]));
  return out;
}

// Every field at 1 (off); each case switches on the fields it is about by clearing them.
constexpr uint8_t kOff = 0x55;

TEST(NormaliseKey, EachFieldOnItsOwn) {
  struct Case {
    uint8_t s1, s2, s3;
    const char* key;
    const char* expected;
  } cases[] = {
      {kOff, kOff, kOff, "カタカナがっゃぁぱａ・ー", "カタカナがっゃぁぱａ・ー"},
      {0x15, kOff, kOff, "カタカナとかな", "かたかなとかな"},
      {0x45, kOff, kOff, "ａｂｃＡＢＣ", "ＡＢＣＡＢＣ"},
      {0x51, kOff, kOff, "ア・イ’ウ－エ", "アイウエ"},
      {0x54, kOff, kOff, "カーかー", "カアかあ"},
      {0x56, kOff, kOff, "カードー", "カド"},
      {kOff, 0x15, kOff, "っッ", "つツ"},
      {kOff, 0x45, kOff, "ゃゅょャュョ", "やゆよヤユヨ"},
      {kOff, 0x51, kOff, "ぁぃぅぇぉァィゥェォヵヶ", "あいうえおアイウエオヵヶ"},
      {kOff, 0x54, kOff, "がぎぐげござじずぜぞだぢづでどばびぶべぼ",
       "かきくけこさしすせそたちつてとはひふへほ"},
      {kOff, 0x54, kOff, "ガギグゲゴザジズゼゾダヂヅデドバビブベボ",
       "カキクケコサシスセソタチツテトハヒフヘホ"},
      {kOff, 0x54, kOff, "ヴぱパ", "ヴぱパ"},
      {kOff, kOff, 0x15, "ぱぴぷぺぽパピプペポば", "はひふへほハヒフヘホば"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(normalise(jis(c.key), c.s1, c.s2, c.s3), jis(c.expected))
        << c.key << " " << int(c.s1) << " " << int(c.s2) << " " << int(c.s3);
}

TEST(NormaliseKey, OnlyValueZeroSwitchesAFieldOn) {
  // Value 2 deletes ー but switches no other field on; value 3 is off like 1.
  struct Case {
    uint8_t style;
    const char* expected;
  } cases[] = {
      {0x00, "かあと"},
      {0x55, "カード"},
      {0xAA, "カド"},
      {0xFF, "カード"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(normalise(jis("カード"), c.style, c.style, c.style), jis(c.expected)) << int(c.style);
}

TEST(NormaliseKey, AllFieldsOn) {
  struct Case {
    const char* key;
    const char* expected;
  } cases[] = {
      {"カード", "かあと"},  // カ→か, ー after か → あ, ド→ど→と
      {"ガー", "かあ"},      // the vowel comes from the code already folded
      {"カ・ー", "かあ"},    // a deleted mark leaves the preceding kana in place
      {"カーー", "かああ"},  // ー after a replaced ー
      {"ーー", "ーー"},      // no preceding kana
      {"ａーｂ", "ＡーＢ"}, {"漢字ａ", "漢字Ａ"}, {"パーティー", "はあていい"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalise(jis(c.key), 0, 0, 0), jis(c.expected)) << c.key;
}

TEST(NormaliseKey, KatakanaFoldingGivesCodesPastTheHiraganaRow) {
  // ヴ ヵ ヶ have no hiragana of their own; folded they become 0x2474..0x2476 and ヴ keeps its
  // voicing, since no voiced-cell rule covers it.
  Codes folded = {0x2474, 0x2475, 0x2476};
  EXPECT_EQ(normalise(jis("ヴヵヶ"), 0x15, kOff, kOff), folded);
  EXPECT_EQ(normalise(jis("ヴヵヶ"), 0, 0, 0), folded);
}

TEST(NormaliseKey, LongVowelTakesTheVowelOfEveryGroupedKana) {
  struct Group {
    const char* kana;
    uint8_t vowel;
  } groups[] = {
      {"あかさたなはまやらわ", 0x22}, {"いきしちにひみりゐ", 0x24},   {"うくすつぬふむゆる", 0x26},
      {"えけせてねへめれゑ", 0x28},   {"おこそとのほもよろを", 0x2A}, {"ん", 0x73},
  };
  for (const auto& g : groups) {
    for (uint16_t hiragana : jis(g.kana)) {
      for (uint16_t kana : {hiragana, uint16_t(hiragana + 0x100)}) {
        Codes expected = {kana, uint16_t((kana & 0xFF00) | g.vowel)};
        EXPECT_EQ(normalise({kana, kLong}, 0x54, kOff, kOff), expected) << std::hex << kana;
      }
    }
  }
}

TEST(NormaliseKey, LongVowelStaysAfterKanaWithoutAVowelGroup) {
  for (const char* key :
       {"ぁー", "っー", "ゃー", "がー", "ぱー", "ヴー", "ヵー", "ヶー", "ゎー", "漢ー", "ａー", "・ー"})
    EXPECT_EQ(normalise(jis(key), 0x54, kOff, kOff), jis(key)) << key;
  // The three codes past ん.
  for (uint16_t code : {0x2474, 0x2475, 0x2476})
    EXPECT_EQ(normalise({code, kLong}, 0x54, kOff, kOff), (Codes{code, kLong}));
}

TEST(NormaliseKey, KeepsAtMost80CodesAndDeletedMarksDoNotCount) {
  Codes long_key(81, 0x2361);
  EXPECT_EQ(normalise(long_key, 0, 0, 0), Codes(80, 0x2341));

  Codes with_marks;
  for (int i = 0; i < 80; i++) {
    with_marks.push_back(0x3021);
    if (i % 16 == 0) with_marks.push_back(0x2126);  // ・
  }
  EXPECT_EQ(normalise(with_marks, 0, 0, 0), Codes(80, 0x3021));
  EXPECT_EQ(normalise(with_marks, kOff, kOff, kOff).size(), 80u);
}

TEST(NormaliseKey, EmptyKey) { EXPECT_EQ(normalise({}, 0, 0, 0), Codes{}); }

}  // namespace
