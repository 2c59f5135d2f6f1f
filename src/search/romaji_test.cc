#include "search/romaji.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_kot.h"

namespace {

using testing_support::sjis;

std::string sjis_of(const uint8_t* key) {
  char text[kKeyBytes + 2];
  jis_to_sjis(text, key, kKeyBytes - 2);
  return text;
}

// The readings of word (typed ASCII) as Shift-JIS texts.
std::vector<std::string> readings_of(const std::string& word) {
  uint8_t key[kKeyBytes];
  line_to_jis(key, word.c_str());
  RomajiReadings readings;
  std::vector<std::string> out;
  int count = read_romaji(key, &readings);
  EXPECT_EQ(count, readings.count);
  for (int i = 0; i < readings.count; ++i) out.push_back(sjis_of(readings.keys[i]));
  return out;
}

TEST(Romaji, PlainReadingsOfEachSystemsSpellings) {
  struct Case {
    const char* word;
    const char* kana;  // UTF-8
  } cases[] = {
      {"ringo", "りんご"},
      {"azawarau", "あざわらう"},
      {"AzaWarau", "あざわらう"},  // either case
      {"shinbun", "しんぶん"},     // Hepburn
      {"sinbun", "しんぶん"},      // Kunrei
      {"shimbun", "しんぶん"},     // m before b
      {"chikatetsu", "ちかてつ"},
      {"tikatetu", "ちかてつ"},
      {"fujisan", "ふじさん"},
      {"huzisan", "ふじさん"},
      {"shashin", "しゃしん"},
      {"syasin", "しゃしん"},
      {"benkyou", "べんきょう"},
      {"benkyoo", "べんきょお"},  // long vowels are searched as written
      {"tyotto", "ちょっと"},
      {"jouzu", "じょうず"},
      {"zyouzu", "じょうず"},
      {"jyouzu", "じょうず"},
      {"kitte", "きって"},  // doubled consonants
      {"zasshi", "ざっし"},
      {"matcha", "まっちゃ"},
      {"kon'ya", "こんや"},        // ん before y and vowels
      {"konnyaku", "こんにゃく"},  // nn before a vowel or y: ん, then the syllable of n
      {"konya", "こにゃ"},
      {"kinen", "きねん"},
      {"kin'en", "きんえん"},
      {"konnichiha", "こんにちは"},
      {"hon", "ほん"},
      {"honn", "ほん"},
      {"xtu", "っ"},  // small kana of input methods
      {"ltu", "っ"},
      {"xya", "ゃ"},
      {"lyo", "ょ"},
      {"fa-suto", "ふぁーすと"},  // "-" for the long-vowel mark
      {"wo", "を"},
      {"dya", "ぢゃ"},
      {"tsuduku", "つづく"},  // Nihon-shiki du for づ
  };
  for (const Case& c : cases) {
    std::vector<std::string> readings = readings_of(c.word);
    ASSERT_FALSE(readings.empty()) << c.word;
    EXPECT_EQ(readings[0], sjis(c.kana)) << c.word;
  }
}

TEST(Romaji, WordsThatDoNotSpellKanaCompletely) {
  const char* words[] = {"xylophonez", "dog", "study", "rhythm", "q", "abc1", "kyt", "ta*", ""};
  for (const char* word : words) EXPECT_TRUE(readings_of(word).empty()) << word;
}

TEST(Romaji, LongVowelsWrittenWithoutMarks) {
  struct Case {
    const char* word;
    std::vector<const char*> readings;  // UTF-8, in order
  } cases[] = {
      {"tokyo", {"ときょ", "とうきょ", "ときょう", "とうきょう"}},
      {"kyoto", {"きょと", "きょうと", "きょとう", "きょうとう"}},
      {"sushi", {"すし", "すうし"}},
      {"toukyou", {"とうきょう"}},  // spelled out already: nothing to add
      {"tookyoo", {"とおきょお"}},
      {"sa-bisu", {"さーびす", "さーびすう"}},
      {"ai", {"あい"}},     // a lone vowel has no consonant before it
      {"kaxtu", {"かっ"}},  // a small kana is no syllable of its own to lengthen
      {"lyo", {"ょ"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected;
    for (const char* reading : c.readings) expected.push_back(sjis(reading));
    EXPECT_EQ(readings_of(c.word), expected) << c.word;
  }
}

TEST(Romaji, LoanwordReadingsOfDoubledVowelsAndOfOu) {
  struct Case {
    const char* word;
    const char* long_marks;  // UTF-8, hiragana with ー; "" for none
    const char* double_o;    // UTF-8; "" for none
    size_t readings;         // the other readings, which share the sixteen
  } cases[] = {
      {"koohii", "こーひー", "", 1},
      {"kouhii", "こーひー", "こおひい", 1},  // kōhī
      {"oukii", "おーきー", "おおきい", 1},   // ōkii
      {"baa", "ばー", "", 1},
      {"kyoo", "きょー", "", 1},
      {"sa-bisu", "", "", 2},
      {"ai", "", "", 1},
      {"kokokokokoko", "", "", 16},
      {"kokokokokokoo", "ここここここー", "", 15},
      {"kokokokokokou", "ここここここー", "ここここここお", 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    uint8_t key[kKeyBytes];
    line_to_jis(key, c.word);
    RomajiReadings readings;
    read_romaji(key, &readings);
    EXPECT_EQ(readings.has_long_marks ? sjis_of(readings.long_marks) : "", sjis(c.long_marks));
    EXPECT_EQ(readings.has_double_o ? sjis_of(readings.double_o) : "", sjis(c.double_o));
    EXPECT_EQ(static_cast<size_t>(readings.count), c.readings);
  }
}

TEST(Romaji, AtMostSixteenReadingsAndNoneLongerThanAKey) {
  EXPECT_EQ(readings_of("kokokokokoko").size(), 16u);
  std::string long_word;
  for (int i = 0; i < 40; ++i) long_word += "ko";  // 80 letters, 40 kana: every reading fits
  EXPECT_EQ(readings_of(long_word).size(), 16u);
  std::string longest(80, 'a');  // 80 kana: the lengthened readings no longer fit
  EXPECT_EQ(readings_of(longest).size(), 1u);
}

}  // namespace
