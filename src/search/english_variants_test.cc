#include "search/english_variants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/jis_conversion.h"

namespace {

std::vector<uint8_t> key_of(const std::string& line) {
  std::vector<uint8_t> key(kKeyBytes);
  line_to_jis(key.data(), line.c_str());
  return key;
}

// A key back as ASCII, for readable comparisons (full-width letters and digits narrowed).
std::string ascii_of(const uint8_t* key) {
  std::string text;
  for (const uint8_t* k = key; k[0] != 0 || k[1] != 0; k += 2) {
    uint16_t narrow = to_half_width(jis_to_sjis_code(uint16_t(k[0] << 8 | k[1])));
    text += narrow < 0x80 ? char(narrow) : '?';
  }
  return text;
}

// All variants of the word, after checking that each is a key of lower-case full-width letters.
std::vector<std::string> variants_of() {
  std::vector<std::string> found;
  for (const uint8_t* v = next_english_variant(); v != nullptr && found.size() < 10;
       v = next_english_variant()) {
    std::string text = ascii_of(v);
    EXPECT_EQ(ascii_of(key_of(text).data()), text);
    found.push_back(text);
  }
  return found;
}

TEST(EnglishVariants, FirstFittingRuleGivesItsReplacementsInOrder) {
  struct Case {
    const char* word;
    std::vector<std::string> variants;
  } cases[] = {
      {"studies", {"studie", "studi", "study"}},  // ies
      {"flies", {"flie", "fli", "fly"}},
      {"goes", {"goe", "go"}},                     // es
      {"cats", {"cat"}},                           // s
      {"tried", {"trie", "tri", "try"}},           // ied
      {"walked", {"walke", "walk"}},               // ed
      {"happiest", {"happie", "happi", "happy"}},  // iest
      {"best", {"be"}},                            // st
      {"happier", {"happie", "happi", "happy"}},   // ier
      {"larger", {"large", "larg"}},               // er
      {"bar", {"ba"}},                             // r
      {"running", {"runn", "runne"}},              // ing
      {"quickly", {"quick", "quickle"}},           // ly
      {"fly", {"f", "fle"}},
      {"CATS", {"cat"}},     // capitals fold to lower case
      {"ies", {"ie", "i"}},  // "ies" is not shorter than the word; "es" is
      {"es", {"e"}},
      {"car2s", {"car#2"}},  // a code that is no letter is kept as its bytes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(prepare_english_variants(key_of(c.word).data()), 1) << c.word;
    EXPECT_EQ(variants_of(), c.variants) << c.word;
    EXPECT_EQ(next_english_variant(), nullptr) << c.word << ": used up stays used up";
  }
}

TEST(EnglishVariants, NoRuleFits) {
  for (const char* word : {"s", "", "word", "sky", "\x82\xa0"}) {
    EXPECT_EQ(prepare_english_variants(key_of("cats").data()), 1);
    EXPECT_EQ(prepare_english_variants(key_of(word).data()), 0) << word;
    EXPECT_EQ(next_english_variant(), nullptr) << word << ": the earlier word is forgotten";
  }
}

TEST(EnglishVariants, ResetForgetsThePreparedWord) {
  ASSERT_EQ(prepare_english_variants(key_of("goes").data()), 1);
  reset_english_variants_state();
  EXPECT_EQ(next_english_variant(), nullptr);
}

TEST(EnglishVariants, LongKeysStayInsideTheWordBuffer) {
  // 79 kanji and an s: the 159-byte form fits "s"; its variant, read back as a typed line, is cut
  // to 80 codes.
  std::vector<uint8_t> key;
  for (int i = 0; i < 79; i++) key.insert(key.end(), {0x30, 0x21});  // 亜
  key.insert(key.end(), {0x23, 0x73, 0, 0});                         // ｓ
  ASSERT_EQ(prepare_english_variants(key.data()), 1);
  const uint8_t* variant = next_english_variant();
  ASSERT_NE(variant, nullptr);
  std::string expected;
  for (int i = 0; i < 40; i++) expected += "0!";  // 亜 is the bytes "0!", each widened again
  EXPECT_EQ(ascii_of(variant), expected);

  // 80 kanji fill the 160-byte form, so a further s is not taken in and no rule fits.
  key.clear();
  for (int i = 0; i < 80; i++) key.insert(key.end(), {0x30, 0x21});
  key.insert(key.end(), {0x23, 0x73, 0, 0});
  EXPECT_EQ(prepare_english_variants(key.data()), 0);
}

}  // namespace
