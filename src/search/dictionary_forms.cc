#include "search/dictionary_forms.h"

#include <cstring>

#include "search/key_text.h"

namespace {

// Conjugation kinds: the verb and adjective classes and the inflected forms rules lead through.
constexpr uint16_t kV1 = 1 << 0;    // ichidan verb (食べる)
constexpr uint16_t kV5 = 1 << 1;    // godan verb (書く)
constexpr uint16_t kVK = 1 << 2;    // 来る
constexpr uint16_t kVS = 1 << 3;    // する, and nouns + する
constexpr uint16_t kAdj = 1 << 4;   // i-adjective, and the -ない and -たい forms that inflect like one
constexpr uint16_t kMasu = 1 << 5;  // polite -ます form
constexpr uint16_t kTe = 1 << 6;    // te-form
constexpr uint16_t kTa = 1 << 7;    // past form
constexpr uint16_t kNoun = 1 << 8;  // the noun of a する verb
constexpr uint16_t kNa = 1 << 10;   // the stem of a na-adjective (きれい), which no rule undoes further
// The word as typed, which may be any of them. Forms that end a word (imperative, volitional,
// conditional, ません, the adverb and noun forms of an adjective) are undone only there: a
// dictionary form reached by another rule is in none of them (行った → 行く, never → 行い).
constexpr uint16_t kTyped = 1 << 9;
constexpr uint16_t kAny = 0x03FF;

// The rule texts are written in UTF-8 and kept in Shift-JIS, as the words they are compared with
// are: the compiler converts them. They use hiragana and the two kanji below; any other
// character stops the compilation (a call of the function that is not constexpr).
struct KanjiCode {
  char32_t unicode;
  uint16_t sjis;
};
constexpr KanjiCode kRuleKanji[] = {
    {U'来', 0x9788},
    {U'行', 0x8D73},
};
// Hiragana follow one another in both codes: ぁ is Shift-JIS 0x829F, ん 0x82F1.
constexpr char32_t kFirstHiragana = U'ぁ';
constexpr char32_t kLastHiragana = U'ん';

// Not constexpr: the compiler cannot evaluate a call of it.
void character_not_in_rule_texts() {}

consteval uint16_t rule_character_sjis(char32_t c) {
  if (c >= kFirstHiragana && c <= kLastHiragana) return static_cast<uint16_t>(0x829F + (c - kFirstHiragana));
  for (const KanjiCode& kanji : kRuleKanji) {
    if (kanji.unicode == c) return kanji.sjis;
  }
  character_not_in_rule_texts();
  return 0;
}

// Converts the UTF-8 text (three-byte characters only, at most kLongestRuleText) into out.
consteval void rule_text_sjis(const char8_t* utf8, char* out) {
  int n = 0;
  for (int i = 0; utf8[i] != 0; i += 3) {
    if ((utf8[i] & 0xF0) != 0xE0 || n == 2 * kLongestRuleText) character_not_in_rule_texts();
    char32_t c =
        static_cast<char32_t>(((utf8[i] & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F));
    uint16_t sjis = rule_character_sjis(c);
    out[n++] = static_cast<char>(sjis >> 8);
    out[n++] = static_cast<char>(sjis & 0xFF);
  }
  out[n] = '\0';
}

consteval FormRule rule(const char8_t* ending, const char8_t* replacement, uint16_t from, uint16_t to,
                        const char* reason) {
  FormRule r{};
  rule_text_sjis(ending, r.ending);
  rule_text_sjis(replacement, r.replacement);
  r.from = from;
  r.to = to;
  r.reason = reason;
  return r;
}

}  // namespace

// Written from the conjugation tables of Japanese grammars: for each form, one row per verb class
// whose ending it changes. Rows whose form is also reached through a chain of shorter rows come
// first (causative passive before passive and causative), so the direct reading is the one named.
// 来る written in kanji inflects, to the eye, like an ichidan verb (来ます, 来た, 来ない), so the
// ichidan rows undo it; only its imperative 来い needs a row of its own.
constexpr FormRule kFormRules[] = {
    rule(u8"ます", u8"る", kMasu, kV1, "polite"),
    rule(u8"います", u8"う", kMasu, kV5, "polite"),
    rule(u8"きます", u8"く", kMasu, kV5, "polite"),
    rule(u8"ぎます", u8"ぐ", kMasu, kV5, "polite"),
    rule(u8"します", u8"す", kMasu, kV5, "polite"),
    rule(u8"ちます", u8"つ", kMasu, kV5, "polite"),
    rule(u8"にます", u8"ぬ", kMasu, kV5, "polite"),
    rule(u8"びます", u8"ぶ", kMasu, kV5, "polite"),
    rule(u8"みます", u8"む", kMasu, kV5, "polite"),
    rule(u8"ります", u8"る", kMasu, kV5, "polite"),
    rule(u8"します", u8"する", kMasu, kVS, "polite"),
    rule(u8"きます", u8"くる", kMasu, kVK, "polite"),
    rule(u8"ました", u8"ます", kTa, kMasu, "past"),
    rule(u8"ません", u8"ます", kTyped, kMasu, "negative"),
    rule(u8"ませんでした", u8"ます", kTa, kMasu, "negative, past"),
    rule(u8"ましょう", u8"ます", kTyped, kMasu, "volitional"),
    rule(u8"た", u8"る", kTa, kV1, "past"),
    rule(u8"いた", u8"く", kTa, kV5, "past"),
    rule(u8"いだ", u8"ぐ", kTa, kV5, "past"),
    rule(u8"した", u8"す", kTa, kV5, "past"),
    rule(u8"った", u8"つ", kTa, kV5, "past"),
    rule(u8"った", u8"る", kTa, kV5, "past"),
    rule(u8"った", u8"う", kTa, kV5, "past"),
    rule(u8"んだ", u8"ぬ", kTa, kV5, "past"),
    rule(u8"んだ", u8"ぶ", kTa, kV5, "past"),
    rule(u8"んだ", u8"む", kTa, kV5, "past"),
    rule(u8"いった", u8"いく", kTa, kV5, "past"),
    rule(u8"行った", u8"行く", kTa, kV5, "past"),
    rule(u8"した", u8"する", kTa, kVS, "past"),
    rule(u8"きた", u8"くる", kTa, kVK, "past"),
    rule(u8"かった", u8"い", kTa, kAdj, "past"),
    rule(u8"て", u8"る", kTe, kV1, "te-form"),
    rule(u8"いて", u8"く", kTe, kV5, "te-form"),
    rule(u8"いで", u8"ぐ", kTe, kV5, "te-form"),
    rule(u8"して", u8"す", kTe, kV5, "te-form"),
    rule(u8"って", u8"つ", kTe, kV5, "te-form"),
    rule(u8"って", u8"る", kTe, kV5, "te-form"),
    rule(u8"って", u8"う", kTe, kV5, "te-form"),
    rule(u8"んで", u8"ぬ", kTe, kV5, "te-form"),
    rule(u8"んで", u8"ぶ", kTe, kV5, "te-form"),
    rule(u8"んで", u8"む", kTe, kV5, "te-form"),
    rule(u8"いって", u8"いく", kTe, kV5, "te-form"),
    rule(u8"行って", u8"行く", kTe, kV5, "te-form"),
    rule(u8"して", u8"する", kTe, kVS, "te-form"),
    rule(u8"きて", u8"くる", kTe, kVK, "te-form"),
    rule(u8"くて", u8"い", kTe, kAdj, "te-form"),
    rule(u8"たら", u8"た", kTyped, kTa, "conditional"),
    rule(u8"だら", u8"だ", kTyped, kTa, "conditional"),
    rule(u8"ている", u8"て", kV1, kTe, "-te iru"),
    rule(u8"でいる", u8"で", kV1, kTe, "-te iru"),
    rule(u8"てる", u8"て", kV1, kTe, "-te iru"),
    rule(u8"でる", u8"で", kV1, kTe, "-te iru"),
    rule(u8"ない", u8"る", kAdj, kV1, "negative"),
    rule(u8"わない", u8"う", kAdj, kV5, "negative"),
    rule(u8"かない", u8"く", kAdj, kV5, "negative"),
    rule(u8"がない", u8"ぐ", kAdj, kV5, "negative"),
    rule(u8"さない", u8"す", kAdj, kV5, "negative"),
    rule(u8"たない", u8"つ", kAdj, kV5, "negative"),
    rule(u8"なない", u8"ぬ", kAdj, kV5, "negative"),
    rule(u8"ばない", u8"ぶ", kAdj, kV5, "negative"),
    rule(u8"まない", u8"む", kAdj, kV5, "negative"),
    rule(u8"らない", u8"る", kAdj, kV5, "negative"),
    rule(u8"しない", u8"する", kAdj, kVS, "negative"),
    rule(u8"こない", u8"くる", kAdj, kVK, "negative"),
    rule(u8"くない", u8"い", kAdj, kAdj, "negative"),
    rule(u8"させられる", u8"る", kV1, kV1, "causative passive"),
    rule(u8"わせられる", u8"う", kV1, kV5, "causative passive"),
    rule(u8"かせられる", u8"く", kV1, kV5, "causative passive"),
    rule(u8"がせられる", u8"ぐ", kV1, kV5, "causative passive"),
    rule(u8"させられる", u8"す", kV1, kV5, "causative passive"),
    rule(u8"たせられる", u8"つ", kV1, kV5, "causative passive"),
    rule(u8"なせられる", u8"ぬ", kV1, kV5, "causative passive"),
    rule(u8"ばせられる", u8"ぶ", kV1, kV5, "causative passive"),
    rule(u8"ませられる", u8"む", kV1, kV5, "causative passive"),
    rule(u8"らせられる", u8"る", kV1, kV5, "causative passive"),
    rule(u8"わされる", u8"う", kV1, kV5, "causative passive"),
    rule(u8"かされる", u8"く", kV1, kV5, "causative passive"),
    rule(u8"がされる", u8"ぐ", kV1, kV5, "causative passive"),
    rule(u8"たされる", u8"つ", kV1, kV5, "causative passive"),
    rule(u8"なされる", u8"ぬ", kV1, kV5, "causative passive"),
    rule(u8"ばされる", u8"ぶ", kV1, kV5, "causative passive"),
    rule(u8"まされる", u8"む", kV1, kV5, "causative passive"),
    rule(u8"らされる", u8"る", kV1, kV5, "causative passive"),
    rule(u8"させられる", u8"する", kV1, kVS, "causative passive"),
    rule(u8"こさせられる", u8"くる", kV1, kVK, "causative passive"),
    rule(u8"させる", u8"る", kV1, kV1, "causative"),
    rule(u8"わせる", u8"う", kV1, kV5, "causative"),
    rule(u8"かせる", u8"く", kV1, kV5, "causative"),
    rule(u8"がせる", u8"ぐ", kV1, kV5, "causative"),
    rule(u8"させる", u8"す", kV1, kV5, "causative"),
    rule(u8"たせる", u8"つ", kV1, kV5, "causative"),
    rule(u8"なせる", u8"ぬ", kV1, kV5, "causative"),
    rule(u8"ばせる", u8"ぶ", kV1, kV5, "causative"),
    rule(u8"ませる", u8"む", kV1, kV5, "causative"),
    rule(u8"らせる", u8"る", kV1, kV5, "causative"),
    rule(u8"させる", u8"する", kV1, kVS, "causative"),
    rule(u8"こさせる", u8"くる", kV1, kVK, "causative"),
    rule(u8"られる", u8"る", kV1, kV1 | kV5, "passive or potential"),
    rule(u8"こられる", u8"くる", kV1, kVK, "passive or potential"),
    rule(u8"われる", u8"う", kV1, kV5, "passive"),
    rule(u8"かれる", u8"く", kV1, kV5, "passive"),
    rule(u8"がれる", u8"ぐ", kV1, kV5, "passive"),
    rule(u8"される", u8"す", kV1, kV5, "passive"),
    rule(u8"たれる", u8"つ", kV1, kV5, "passive"),
    rule(u8"なれる", u8"ぬ", kV1, kV5, "passive"),
    rule(u8"ばれる", u8"ぶ", kV1, kV5, "passive"),
    rule(u8"まれる", u8"む", kV1, kV5, "passive"),
    rule(u8"される", u8"する", kV1, kVS, "passive"),
    rule(u8"れる", u8"る", kV1, kV1 | kV5, "potential"),
    rule(u8"える", u8"う", kV1, kV5, "potential"),
    rule(u8"ける", u8"く", kV1, kV5, "potential"),
    rule(u8"げる", u8"ぐ", kV1, kV5, "potential"),
    rule(u8"せる", u8"す", kV1, kV5, "potential"),
    rule(u8"てる", u8"つ", kV1, kV5, "potential"),
    rule(u8"ねる", u8"ぬ", kV1, kV5, "potential"),
    rule(u8"べる", u8"ぶ", kV1, kV5, "potential"),
    rule(u8"める", u8"む", kV1, kV5, "potential"),
    rule(u8"これる", u8"くる", kV1, kVK, "potential"),
    rule(u8"よう", u8"る", kTyped, kV1, "volitional"),
    rule(u8"おう", u8"う", kTyped, kV5, "volitional"),
    rule(u8"こう", u8"く", kTyped, kV5, "volitional"),
    rule(u8"ごう", u8"ぐ", kTyped, kV5, "volitional"),
    rule(u8"そう", u8"す", kTyped, kV5, "volitional"),
    rule(u8"とう", u8"つ", kTyped, kV5, "volitional"),
    rule(u8"のう", u8"ぬ", kTyped, kV5, "volitional"),
    rule(u8"ぼう", u8"ぶ", kTyped, kV5, "volitional"),
    rule(u8"もう", u8"む", kTyped, kV5, "volitional"),
    rule(u8"ろう", u8"る", kTyped, kV5, "volitional"),
    rule(u8"しよう", u8"する", kTyped, kVS, "volitional"),
    rule(u8"こよう", u8"くる", kTyped, kVK, "volitional"),
    rule(u8"すれば", u8"する", kTyped, kVS, "conditional"),
    rule(u8"れば", u8"る", kTyped, kV1 | kV5, "conditional"),
    rule(u8"えば", u8"う", kTyped, kV5, "conditional"),
    rule(u8"けば", u8"く", kTyped, kV5, "conditional"),
    rule(u8"げば", u8"ぐ", kTyped, kV5, "conditional"),
    rule(u8"せば", u8"す", kTyped, kV5, "conditional"),
    rule(u8"てば", u8"つ", kTyped, kV5, "conditional"),
    rule(u8"ねば", u8"ぬ", kTyped, kV5, "conditional"),
    rule(u8"べば", u8"ぶ", kTyped, kV5, "conditional"),
    rule(u8"めば", u8"む", kTyped, kV5, "conditional"),
    rule(u8"ければ", u8"い", kTyped, kAdj, "conditional"),
    rule(u8"たい", u8"る", kAdj, kV1, "desire"),
    rule(u8"いたい", u8"う", kAdj, kV5, "desire"),
    rule(u8"きたい", u8"く", kAdj, kV5, "desire"),
    rule(u8"ぎたい", u8"ぐ", kAdj, kV5, "desire"),
    rule(u8"したい", u8"す", kAdj, kV5, "desire"),
    rule(u8"ちたい", u8"つ", kAdj, kV5, "desire"),
    rule(u8"にたい", u8"ぬ", kAdj, kV5, "desire"),
    rule(u8"びたい", u8"ぶ", kAdj, kV5, "desire"),
    rule(u8"みたい", u8"む", kAdj, kV5, "desire"),
    rule(u8"りたい", u8"る", kAdj, kV5, "desire"),
    rule(u8"したい", u8"する", kAdj, kVS, "desire"),
    rule(u8"きたい", u8"くる", kAdj, kVK, "desire"),
    rule(u8"ろ", u8"る", kTyped, kV1, "imperative"),
    rule(u8"よ", u8"る", kTyped, kV1, "imperative"),
    rule(u8"え", u8"う", kTyped, kV5, "imperative"),
    rule(u8"け", u8"く", kTyped, kV5, "imperative"),
    rule(u8"げ", u8"ぐ", kTyped, kV5, "imperative"),
    rule(u8"せ", u8"す", kTyped, kV5, "imperative"),
    rule(u8"て", u8"つ", kTyped, kV5, "imperative"),
    rule(u8"ね", u8"ぬ", kTyped, kV5, "imperative"),
    rule(u8"べ", u8"ぶ", kTyped, kV5, "imperative"),
    rule(u8"め", u8"む", kTyped, kV5, "imperative"),
    rule(u8"れ", u8"る", kTyped, kV5, "imperative"),
    rule(u8"しろ", u8"する", kTyped, kVS, "imperative"),
    rule(u8"せよ", u8"する", kTyped, kVS, "imperative"),
    rule(u8"こい", u8"くる", kTyped, kVK, "imperative"),
    rule(u8"来い", u8"来る", kTyped, kVK, "imperative"),
    rule(u8"く", u8"い", kTyped, kAdj, "adverb"),
    rule(u8"さ", u8"い", kTyped, kAdj, "noun form"),
    rule(u8"する", u8"", kVS, kNoun, "noun of a suru verb"),
    rule(u8"な", u8"", kTyped, kNa, "na-adjective"),
};
const int kFormRuleCount = static_cast<int>(sizeof kFormRules / sizeof kFormRules[0]);

namespace {

constexpr int kRuleCount = static_cast<int>(sizeof kFormRules / sizeof kFormRules[0]);

constexpr uint8_t text_bytes(const char* text) {
  uint8_t n = 0;
  while (text[n]) ++n;
  return n;
}

// Worked out by the compiler from the table: the byte lengths of each rule's ending and
// replacement, and the rules in table order by the last byte of their ending, so that a form is
// tried only against the rules whose ending could end it.
struct RuleIndex {
  uint8_t ending[kRuleCount];
  uint8_t replacement[kRuleCount];
  int16_t first_by_last_byte[256];  // -1: no rule
  int16_t next_by_last_byte[kRuleCount];
};

constexpr RuleIndex kRuleIndex = [] {
  RuleIndex index{};
  for (int b = 0; b < 256; ++b) index.first_by_last_byte[b] = -1;
  int16_t last_of[256];
  for (int b = 0; b < 256; ++b) last_of[b] = -1;
  for (int r = 0; r < kRuleCount; ++r) {
    index.ending[r] = text_bytes(kFormRules[r].ending);
    index.replacement[r] = text_bytes(kFormRules[r].replacement);
    index.next_by_last_byte[r] = -1;
    int b = static_cast<unsigned char>(kFormRules[r].ending[index.ending[r] - 1]);
    if (last_of[b] < 0)
      index.first_by_last_byte[b] = static_cast<int16_t>(r);
    else
      index.next_by_last_byte[last_of[b]] = static_cast<int16_t>(r);
    last_of[b] = static_cast<int16_t>(r);
  }
  return index;
}();

// The last codes of a word in Shift-JIS, so each rule's ending is compared as it is written.
struct WordTail {
  char bytes[2 * kLongestRuleText];
  int length;  // bytes in use: the last length / 2 characters of the word
};

WordTail tail_of(const uint8_t* word, int length) {
  WordTail tail;
  int first = length > kLongestRuleText ? length - kLongestRuleText : 0;
  tail.length = 2 * (length - first);
  for (int i = first; i < length; ++i) {
    uint16_t sjis = jis_to_sjis_code(key_code(word, i));
    tail.bytes[2 * (i - first)] = static_cast<char>(sjis >> 8);
    tail.bytes[2 * (i - first) + 1] = static_cast<char>(sjis & 0xFF);
  }
  return tail;
}

// An ichidan verb ends in -iru or -eru: the code before its る is an i- or e-row kana, or a kanji
// (食べる, 見る, 来る). A form of ichidan rows alone whose stem ends otherwise is no verb.
bool can_end_ichidan_stem(uint16_t code) {
  static const uint8_t kIAndERows[] = {
      0x24, 0x2D, 0x2E, 0x37, 0x38, 0x41, 0x42, 0x4B, 0x52, 0x53, 0x54, 0x5F, 0x6A, 0x28,
      0x31, 0x32, 0x3B, 0x3C, 0x46, 0x47, 0x4D, 0x58, 0x59, 0x5A, 0x61, 0x6C};  // い き ぎ し じ ち ぢ に ひ
                                                                                // び ぴ み り, え け ... れ
  if (code >= 0x3021) return true;
  if ((code & 0xFF00) != 0x2400 && (code & 0xFF00) != 0x2500) return false;
  for (uint8_t cell : kIAndERows) {
    if ((code & 0xFF) == cell) return true;
  }
  return false;
}

// Writes into out the form of word (length codes, its tail as given) undone by rule, when it
// applies. Returns 0, or -1.
int undo_rule(const uint8_t* word, int length, const WordTail& tail, int r, uint8_t* out) {
  const FormRule& rule = kFormRules[r];
  int ending_bytes = kRuleIndex.ending[r];
  int replacement_bytes = kRuleIndex.replacement[r];
  if (ending_bytes > tail.length) return -1;
  const char* end = tail.bytes + tail.length;
  // From the end: most rules that share the last character differ in the one before.
  for (int k = 1; k <= ending_bytes; ++k) {
    if (end[-k] != rule.ending[ending_bytes - k]) return -1;
  }
  int stem = length - ending_bytes / 2;
  int replacement_length = replacement_bytes / 2;
  if (stem == 0 && replacement_length < 2) return -1;
  if (stem + replacement_length == 0 || stem + replacement_length > kKeyCodes) return -1;
  if (rule.to == kV1 && replacement_bytes == 2 &&
      !can_end_ichidan_stem(stem > 0 ? key_code(word, stem - 1) : 0))
    return -1;
  for (int i = 0; i < stem; ++i) set_key_code(out, i, key_code(word, i));
  const unsigned char* replacement = reinterpret_cast<const unsigned char*>(rule.replacement);
  for (int i = 0; i < replacement_length; ++i) {
    set_key_code(out, stem + i,
                 sjis_to_jis(static_cast<uint16_t>((replacement[2 * i] << 8) | replacement[2 * i + 1])));
  }
  end_key(out, stem + replacement_length);
  return 0;
}

int chain_length(const DictionaryForms& forms, int i) {
  int n = 0;
  for (int k = i; forms.forms[k].parent >= 0; k = forms.forms[k].parent) ++n;
  return n;
}

bool already_found(const DictionaryForms& forms, const uint8_t* key, int length) {
  for (int k = 0; k < forms.count; ++k) {
    if (forms.forms[k].length == length && keys_equal(forms.forms[k].key, key)) return true;
  }
  return false;
}

}  // namespace

int find_dictionary_forms(const uint8_t* word, DictionaryForms* forms) {
  forms->count = 1;
  DictionaryForm& first = forms->forms[0];
  copy_key(first.key, word);
  first.length = key_length(first.key);
  first.parent = -1;
  first.rule = -1;
  first.kinds = kAny;
  for (int i = 0; i < forms->count; ++i) {
    if (chain_length(*forms, i) >= kMostRulesInChain) continue;
    int length = forms->forms[i].length;
    WordTail tail = tail_of(forms->forms[i].key, length);
    if (tail.length == 0) continue;
    int last_byte = static_cast<unsigned char>(tail.bytes[tail.length - 1]);
    for (int r = kRuleIndex.first_by_last_byte[last_byte]; r >= 0 && forms->count < kMostDictionaryForms;
         r = kRuleIndex.next_by_last_byte[r]) {
      const FormRule& rule = kFormRules[r];
      if ((forms->forms[i].kinds & rule.from) == 0) continue;
      DictionaryForm& next = forms->forms[forms->count];
      if (undo_rule(forms->forms[i].key, length, tail, r, next.key) != 0) continue;
      next.length = key_length(next.key);
      if (already_found(*forms, next.key, next.length)) continue;
      next.parent = i;
      next.rule = r;
      next.kinds = rule.to;
      ++forms->count;
    }
  }
  return forms->count;
}

void dictionary_form_reasons(const DictionaryForms& forms, int i, char* text, int room) {
  if (room <= 0) return;
  text[0] = '\0';
  size_t used = 0;
  for (int k = i; k >= 0 && forms.forms[k].rule >= 0; k = forms.forms[k].parent) {
    const char* reason = kFormRules[forms.forms[k].rule].reason;
    size_t length = strlen(reason) + (used ? 2 : 0);
    if (used + length + 1 > static_cast<size_t>(room)) return;
    if (used) memcpy(text + used, ", ", 2);
    memcpy(text + used + (used ? 2 : 0), reason, strlen(reason) + 1);
    used += length;
  }
}
