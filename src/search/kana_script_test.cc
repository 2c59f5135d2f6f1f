/*
 * Checks the script conversion on whole keywords and the style test on single style bytes. Each
 * keyword goes from UTF-8 to Shift-JIS, into a key, through to_kana_script and back to Shift-JIS
 * text, so a wrong count and a wrong code are reported separately.
 */
#include "search/kana_script.h"

#include <gtest/gtest.h>

#include <string>

#include "base/jis_conversion.h"
#include "run_kot.h"

namespace {

using testing_support::sjis;

TEST(KanaScript, EachKanaTurnsIntoTheOtherScriptAndNothingElseChanges) {
  struct Case {
    const char* key;  // UTF-8
    KanaScript script;
    const char* out;
    int changed;
  } cases[] = {
      {"アザワラウ", KanaScript::hiragana, "あざわらう", 5},
      {"あざわらう", KanaScript::katakana, "アザワラウ", 5},
      {"ァッン", KanaScript::hiragana, "ぁっん", 3},  // the first and last shared cells
      {"ヴヵヶ", KanaScript::hiragana, "ヴヵヶ", 0},  // no hiragana codes for these
      {"カード", KanaScript::hiragana, "かーど", 2},  // ー belongs to both
      {"漢字かなカナ", KanaScript::hiragana, "漢字かなかな", 2},
      {"漢字かなカナ", KanaScript::katakana, "漢字カナカナ", 2},
      {"かな", KanaScript::hiragana, "かな", 0},
      {"ABC", KanaScript::katakana, "ＡＢＣ", 0},
  };
  for (const Case& c : cases) {
    uint8_t key[kKeyBytes], out[kKeyBytes];
    line_to_jis(key, sjis(c.key).c_str());
    EXPECT_EQ(to_kana_script(out, key, c.script), c.changed) << c.key;
    char text[kKeyBytes + 2];
    // A limit of 160 bytes covers all 80 codes a key can hold, and text has room for the two zero
    // bytes after them.
    jis_to_sjis(text, out, kKeyBytes - 2);
    EXPECT_EQ(std::string(text), sjis(c.out)) << c.key;
  }
}

TEST(KanaScript, OnlyAKatakanaFieldOtherThanZeroKeepsTheScriptsApart) {
  // The top two bits of these are 0, 0, 1, 2 and 3; 0x3F sets every bit below the field and must
  // still count as 0.
  const uint8_t firsts[] = {0x00, 0x3F, 0x41, 0x80, 0xC0};
  const bool apart[] = {false, false, true, true, true};
  for (int i = 0; i < 5; ++i) {
    IndexEntry entry;
    entry.style[0] = firsts[i];
    EXPECT_EQ(keeps_scripts_apart(entry), apart[i]) << int(firsts[i]);
  }
}

}  // namespace
