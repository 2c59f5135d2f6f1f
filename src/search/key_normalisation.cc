#include "search/key_normalisation.h"

#include "base/jis_codes.h"

namespace {

// The two-bit fields of an index's three style bytes; a field whose value is 0 is switched on.
enum StyleField : uint8_t {
  kKatakana,
  kLowerCase,
  kMarks,
  kLongVowel,
  kDoubleConsonant,
  kContractedSound,
  kSmallVowel,
  kVoicedConsonant,
  kSemiVoiced,
  kStyleFieldCount
};

struct FieldPlace {
  uint8_t byte;
  uint8_t shift;
};

constexpr FieldPlace kFieldPlaces[kStyleFieldCount] = {
    {0, 6}, {0, 4}, {0, 2}, {0, 0},  // katakana, lower case, marks, long vowel
    {1, 6}, {1, 4}, {1, 2}, {1, 0},  // double consonant, contracted sound, small vowel, voiced
    {2, 6},                          // semi-voiced
};

// Marks deleted when their field is on: ・ ’ and the minus sign.
constexpr uint16_t kMarkCodes[] = {kMiddleDot, kApostrophe, kMinusSign};

// Kana cell foldings in the order they apply; each rule sees the cell left by the ones before.
struct CellRule {
  StyleField field;
  uint8_t from;
  uint8_t to;
};

constexpr CellRule kCellRules[] = {
    {kDoubleConsonant, 0x43, 0x44},  // っ → つ
    {kContractedSound, 0x63, 0x64},  // ゃ → や
    {kContractedSound, 0x65, 0x66},  // ゅ → ゆ
    {kContractedSound, 0x67, 0x68},  // ょ → よ
    {kSmallVowel, 0x21, 0x22},       // ぁ → あ
    {kSmallVowel, 0x23, 0x24},       // ぃ → い
    {kSmallVowel, 0x25, 0x26},       // ぅ → う
    {kSmallVowel, 0x27, 0x28},       // ぇ → え
    {kSmallVowel, 0x29, 0x2A},       // ぉ → お
    {kVoicedConsonant, 0x2C, 0x2B},  // が → か
    {kVoicedConsonant, 0x2E, 0x2D},  // ぎ → き
    {kVoicedConsonant, 0x30, 0x2F},  // ぐ → く
    {kVoicedConsonant, 0x32, 0x31},  // げ → け
    {kVoicedConsonant, 0x34, 0x33},  // ご → こ
    {kVoicedConsonant, 0x36, 0x35},  // ざ → さ
    {kVoicedConsonant, 0x38, 0x37},  // じ → し
    {kVoicedConsonant, 0x3A, 0x39},  // ず → す
    {kVoicedConsonant, 0x3C, 0x3B},  // ぜ → せ
    {kVoicedConsonant, 0x3E, 0x3D},  // ぞ → そ
    {kVoicedConsonant, 0x40, 0x3F},  // だ → た
    {kVoicedConsonant, 0x42, 0x41},  // ぢ → ち
    {kVoicedConsonant, 0x45, 0x44},  // づ → つ
    {kVoicedConsonant, 0x47, 0x46},  // で → て
    {kVoicedConsonant, 0x49, 0x48},  // ど → と
    {kVoicedConsonant, 0x50, 0x4F},  // ば → は
    {kVoicedConsonant, 0x53, 0x52},  // び → ひ
    {kVoicedConsonant, 0x56, 0x55},  // ぶ → ふ
    {kVoicedConsonant, 0x59, 0x58},  // べ → へ
    {kVoicedConsonant, 0x5C, 0x5B},  // ぼ → ほ
    {kSemiVoiced, 0x51, 0x4F},       // ぱ → は
    {kSemiVoiced, 0x54, 0x52},       // ぴ → ひ
    {kSemiVoiced, 0x57, 0x55},       // ぷ → ふ
    {kSemiVoiced, 0x5A, 0x58},       // ぺ → へ
    {kSemiVoiced, 0x5D, 0x5B},       // ぽ → ほ
};

// The vowel that ー stands for after a kana, by the kana's cell. Cells not listed (small kana,
// voiced and semi-voiced kana, ヴ ヵ ヶ) have none.
struct VowelGroup {
  uint8_t cell;
  uint8_t vowel;
};

constexpr VowelGroup kVowelGroups[] = {
    {0x22, 0x22}, {0x2B, 0x22}, {0x35, 0x22}, {0x3F, 0x22}, {0x4A, 0x22},  // あ か さ た な
    {0x4F, 0x22}, {0x5E, 0x22}, {0x64, 0x22}, {0x69, 0x22}, {0x6F, 0x22},  // は ま や ら わ
    {0x24, 0x24}, {0x2D, 0x24}, {0x37, 0x24}, {0x41, 0x24}, {0x4B, 0x24},  // い き し ち に
    {0x52, 0x24}, {0x5F, 0x24}, {0x6A, 0x24}, {0x70, 0x24},                // ひ み り ゐ
    {0x26, 0x26}, {0x2F, 0x26}, {0x39, 0x26}, {0x44, 0x26}, {0x4C, 0x26},  // う く す つ ぬ
    {0x55, 0x26}, {0x60, 0x26}, {0x66, 0x26}, {0x6B, 0x26},                // ふ む ゆ る
    {0x28, 0x28}, {0x31, 0x28}, {0x3B, 0x28}, {0x46, 0x28}, {0x4D, 0x28},  // え け せ て ね
    {0x58, 0x28}, {0x61, 0x28}, {0x6C, 0x28}, {0x71, 0x28},                // へ め れ ゑ
    {0x2A, 0x2A}, {0x33, 0x2A}, {0x3D, 0x2A}, {0x48, 0x2A}, {0x4E, 0x2A},  // お こ そ と の
    {0x5B, 0x2A}, {0x62, 0x2A}, {0x68, 0x2A}, {0x6D, 0x2A}, {0x72, 0x2A},  // ほ も よ ろ を
    {0x73, 0x73},                                                          // ん
};

bool is_kana(uint16_t code) {
  return (code >= 0x2421 && code <= 0x2476) || (code >= 0x2521 && code <= 0x2576);
}

bool is_mark(uint16_t code) {
  for (uint16_t mark : kMarkCodes)
    if (code == mark) return true;
  return false;
}

// For each cell the one rule that folds it, as its place in kCellRules + 1 (0: none). Every cell
// is the "from" of one rule at most and no rule folds into a cell a later rule folds further, so
// the first rule that fits is the only one that applies; looked up, as every kana of every key
// searched passes here.
struct CellRuleIndex {
  uint8_t rule_of[128];
};

constexpr CellRuleIndex kCellRuleIndex = [] {
  CellRuleIndex index{};
  for (int r = static_cast<int>(sizeof kCellRules / sizeof kCellRules[0]) - 1; r >= 0; --r)
    index.rule_of[kCellRules[r].from & 0x7F] = static_cast<uint8_t>(r + 1);
  return index;
}();

uint8_t fold_cell(uint8_t cell, const bool on[kStyleFieldCount]) {
  int r = kCellRuleIndex.rule_of[cell & 0x7F];
  if (r == 0 || (cell & 0x80)) return cell;
  const CellRule& rule = kCellRules[r - 1];
  return on[rule.field] ? rule.to : cell;
}

// The vowel cell for ー after prev, or 0 when prev is no kana with a vowel.
uint8_t vowel_after(uint16_t prev) {
  if (!is_kana(prev)) return 0;
  for (const VowelGroup& group : kVowelGroups)
    if (group.cell == (prev & 0xFF)) return group.vowel;
  return 0;
}

}  // namespace

uint8_t* normalise_key(uint8_t* destination, const uint8_t* key, const IndexEntry& entry) {
  uint8_t field[kStyleFieldCount];
  bool on[kStyleFieldCount];
  for (int f = 0; f < kStyleFieldCount; f++) {
    field[f] = uint8_t((entry.style[kFieldPlaces[f].byte] >> kFieldPlaces[f].shift) & 3);
    on[f] = field[f] == 0;
  }

  uint16_t prev = 0;
  int written = 0;
  for (const uint8_t* k = key; written < kKeyCodes * 2; k += 2) {
    uint16_t c = uint16_t(k[0] << 8 | k[1]);
    if (c == 0) break;
    if (on[kLowerCase] && c >= kFullSmallA && c <= kFullSmallZ) c = uint16_t(c - kFullSmallA + kFullCapitalA);
    if (on[kKatakana] && c >= 0x2521 && c <= 0x2576) c = uint16_t(0x2400 | (c & 0xFF));
    if (on[kMarks] && is_mark(c)) continue;
    if (is_kana(c)) c = uint16_t((c & 0xFF00) | fold_cell(uint8_t(c & 0xFF), on));
    if (c == kLongVowelMark) {
      if (field[kLongVowel] == 2) continue;
      uint8_t vowel = on[kLongVowel] ? vowel_after(prev) : 0;
      if (vowel != 0) c = uint16_t((prev & 0xFF00) | vowel);
    }
    destination[written] = uint8_t(c >> 8);
    destination[written + 1] = uint8_t(c & 0xFF);
    written += 2;
    prev = c;
  }
  destination[written] = 0;
  destination[written + 1] = 0;
  return destination;
}
