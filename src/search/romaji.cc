#include "search/romaji.h"

#include <cstring>

#include "base/jis_codes.h"
#include "search/key_text.h"

namespace {

constexpr uint16_t kHiraganaRow = 0x2400;
constexpr uint16_t kSmallTsu = 0x2443;
constexpr uint16_t kSyllabicN = 0x2473;
constexpr uint16_t kLengtheningU = 0x2426;  // う (full size): an o or u spelled long, as in tokyo
constexpr uint16_t kO = 0x242A;             // お, for an ou spelled long as おお
constexpr int kWordRoom = kKeyCodes + 1;

// A spelling and the hiragana cells it stands for (row 0x24; 0 ends them).
struct Syllable {
  const char* letters;
  uint8_t cells[3];
};

const Syllable kSyllables[] = {
    // あ い う え お
    {"a", {0x22}},
    {"i", {0x24}},
    {"u", {0x26}},
    {"e", {0x28}},
    {"o", {0x2A}},
    // か き く け こ きゃ きゅ きょ
    {"ka", {0x2B}},
    {"ki", {0x2D}},
    {"ku", {0x2F}},
    {"ke", {0x31}},
    {"ko", {0x33}},
    {"kya", {0x2D, 0x63}},
    {"kyu", {0x2D, 0x65}},
    {"kyo", {0x2D, 0x67}},
    // が ぎ ぐ げ ご ぎゃ ぎゅ ぎょ
    {"ga", {0x2C}},
    {"gi", {0x2E}},
    {"gu", {0x30}},
    {"ge", {0x32}},
    {"go", {0x34}},
    {"gya", {0x2E, 0x63}},
    {"gyu", {0x2E, 0x65}},
    {"gyo", {0x2E, 0x67}},
    // さ し し す せ そ しゃ しゅ しぇ しょ しゃ しゅ しぇ しょ
    {"sa", {0x35}},
    {"si", {0x37}},
    {"shi", {0x37}},
    {"su", {0x39}},
    {"se", {0x3B}},
    {"so", {0x3D}},
    {"sha", {0x37, 0x63}},
    {"shu", {0x37, 0x65}},
    {"she", {0x37, 0x27}},
    {"sho", {0x37, 0x67}},
    {"sya", {0x37, 0x63}},
    {"syu", {0x37, 0x65}},
    {"sye", {0x37, 0x27}},
    {"syo", {0x37, 0x67}},
    // ざ じ じ ず ぜ ぞ じゃ じゅ じぇ じょ じゃ じゅ じぇ じょ じゃ じゅ じぇ じょ
    {"za", {0x36}},
    {"zi", {0x38}},
    {"ji", {0x38}},
    {"zu", {0x3A}},
    {"ze", {0x3C}},
    {"zo", {0x3E}},
    {"ja", {0x38, 0x63}},
    {"ju", {0x38, 0x65}},
    {"je", {0x38, 0x27}},
    {"jo", {0x38, 0x67}},
    {"zya", {0x38, 0x63}},
    {"zyu", {0x38, 0x65}},
    {"zye", {0x38, 0x27}},
    {"zyo", {0x38, 0x67}},
    {"jya", {0x38, 0x63}},
    {"jyu", {0x38, 0x65}},
    {"jye", {0x38, 0x27}},
    {"jyo", {0x38, 0x67}},
    // た ち ち つ つ て と ちゃ ちゅ ちぇ ちょ ちゃ ちゅ ちぇ ちょ ちゃ ちゅ ちぇ ちょ つぁ つぃ つぇ つぉ
    {"ta", {0x3F}},
    {"ti", {0x41}},
    {"chi", {0x41}},
    {"tu", {0x44}},
    {"tsu", {0x44}},
    {"te", {0x46}},
    {"to", {0x48}},
    {"cha", {0x41, 0x63}},
    {"chu", {0x41, 0x65}},
    {"che", {0x41, 0x27}},
    {"cho", {0x41, 0x67}},
    {"tya", {0x41, 0x63}},
    {"tyu", {0x41, 0x65}},
    {"tye", {0x41, 0x27}},
    {"tyo", {0x41, 0x67}},
    {"cya", {0x41, 0x63}},
    {"cyu", {0x41, 0x65}},
    {"cye", {0x41, 0x27}},
    {"cyo", {0x41, 0x67}},
    {"tsa", {0x44, 0x21}},
    {"tsi", {0x44, 0x23}},
    {"tse", {0x44, 0x27}},
    {"tso", {0x44, 0x29}},
    // だ ぢ づ で ど ぢゃ ぢゅ ぢょ
    {"da", {0x40}},
    {"di", {0x42}},
    {"du", {0x45}},
    {"de", {0x47}},
    {"do", {0x49}},
    {"dya", {0x42, 0x63}},
    {"dyu", {0x42, 0x65}},
    {"dyo", {0x42, 0x67}},
    // な に ぬ ね の にゃ にゅ にょ
    {"na", {0x4A}},
    {"ni", {0x4B}},
    {"nu", {0x4C}},
    {"ne", {0x4D}},
    {"no", {0x4E}},
    {"nya", {0x4B, 0x63}},
    {"nyu", {0x4B, 0x65}},
    {"nyo", {0x4B, 0x67}},
    // は ひ ふ ふ へ ほ ひゃ ひゅ ひょ ふぁ ふぃ ふぇ ふぉ
    {"ha", {0x4F}},
    {"hi", {0x52}},
    {"hu", {0x55}},
    {"fu", {0x55}},
    {"he", {0x58}},
    {"ho", {0x5B}},
    {"hya", {0x52, 0x63}},
    {"hyu", {0x52, 0x65}},
    {"hyo", {0x52, 0x67}},
    {"fa", {0x55, 0x21}},
    {"fi", {0x55, 0x23}},
    {"fe", {0x55, 0x27}},
    {"fo", {0x55, 0x29}},
    // ば び ぶ べ ぼ びゃ びゅ びょ
    {"ba", {0x50}},
    {"bi", {0x53}},
    {"bu", {0x56}},
    {"be", {0x59}},
    {"bo", {0x5C}},
    {"bya", {0x53, 0x63}},
    {"byu", {0x53, 0x65}},
    {"byo", {0x53, 0x67}},
    // ぱ ぴ ぷ ぺ ぽ ぴゃ ぴゅ ぴょ
    {"pa", {0x51}},
    {"pi", {0x54}},
    {"pu", {0x57}},
    {"pe", {0x5A}},
    {"po", {0x5D}},
    {"pya", {0x54, 0x63}},
    {"pyu", {0x54, 0x65}},
    {"pyo", {0x54, 0x67}},
    // ま み む め も みゃ みゅ みょ
    {"ma", {0x5E}},
    {"mi", {0x5F}},
    {"mu", {0x60}},
    {"me", {0x61}},
    {"mo", {0x62}},
    {"mya", {0x5F, 0x63}},
    {"myu", {0x5F, 0x65}},
    {"myo", {0x5F, 0x67}},
    // や ゆ いぇ よ
    {"ya", {0x64}},
    {"yu", {0x66}},
    {"ye", {0x24, 0x27}},
    {"yo", {0x68}},
    // ら り る れ ろ りゃ りゅ りょ
    {"ra", {0x69}},
    {"ri", {0x6A}},
    {"ru", {0x6B}},
    {"re", {0x6C}},
    {"ro", {0x6D}},
    {"rya", {0x6A, 0x63}},
    {"ryu", {0x6A, 0x65}},
    {"ryo", {0x6A, 0x67}},
    // わ うぃ うぇ を
    {"wa", {0x6F}},
    {"wi", {0x26, 0x23}},
    {"we", {0x26, 0x27}},
    {"wo", {0x72}},
    // ぁ ぃ ぅ ぇ ぉ ぁ ぃ ぅ ぇ ぉ
    {"xa", {0x21}},
    {"xi", {0x23}},
    {"xu", {0x25}},
    {"xe", {0x27}},
    {"xo", {0x29}},
    {"la", {0x21}},
    {"li", {0x23}},
    {"lu", {0x25}},
    {"le", {0x27}},
    {"lo", {0x29}},
    // ゃ ゅ ょ ゃ ゅ ょ ゎ ゎ
    {"xya", {0x63}},
    {"xyu", {0x65}},
    {"xyo", {0x67}},
    {"lya", {0x63}},
    {"lyu", {0x65}},
    {"lyo", {0x67}},
    {"xwa", {0x6E}},
    {"lwa", {0x6E}},
    // っ っ っ っ
    {"xtu", {0x43}},
    {"ltu", {0x43}},
    {"xtsu", {0x43}},
    {"ltsu", {0x43}},
};

bool is_vowel(char c) { return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o'; }
bool is_letter(char c) { return c >= 'a' && c <= 'z'; }

// The word as lower-case ASCII ("'" for ’, "-" for the minus sign); false for any other code.
bool ascii_word(const uint8_t* word, char* ascii) {
  int n = key_length(word);
  for (int i = 0; i < n; ++i) {
    uint16_t code = key_code(word, i);
    if (code >= kFullCapitalA && code <= kFullCapitalZ) {
      ascii[i] = static_cast<char>('a' + (code - kFullCapitalA));
    } else if (code >= kFullSmallA && code <= kFullSmallZ) {
      ascii[i] = static_cast<char>('a' + (code - kFullSmallA));
    } else if (code == kApostrophe) {
      ascii[i] = '\'';
    } else if (code == kMinusSign) {
      ascii[i] = '-';
    } else {
      return false;
    }
  }
  ascii[n] = '\0';
  return n > 0;
}

// The longest spelling at text, or none.
const Syllable* match_syllable(const char* text) {
  const Syllable* best = nullptr;
  size_t best_length = 0;
  for (const Syllable& syllable : kSyllables) {
    if (syllable.letters[0] != text[0]) continue;
    size_t length = strlen(syllable.letters);
    if (length > best_length && strncmp(text, syllable.letters, length) == 0) {
      best = &syllable;
      best_length = length;
    }
  }
  return best;
}

// What plain_reading notes about each code.
struct CodeNotes {
  bool long_vowel_may_follow;  // it ends an o or u syllable with a consonant (tokyo)
  bool doubles_vowel;          // a lone vowel that repeats the vowel before it (koohii), or u after o
  bool u_after_o;              // that lone vowel is a u after an o (ou, as ō is spelled)
};

// The plain reading of ascii into codes, with notes on each code. Returns the number of codes,
// or -1.
int plain_reading(const char* ascii, uint16_t* codes, CodeNotes* notes) {
  int n = 0;
  char previous_vowel = 0;  // the vowel the last syllable ended with, 0 after ん, っ and ー
  for (int at = 0; ascii[at];) {
    // Every code takes at least one letter, so 80 letters never make more than 80 codes.
    if (n > kKeyCodes) return -1;
    const char* here = ascii + at;
    char next = here[1];
    if (here[0] == '-') {
      notes[n] = {};
      previous_vowel = 0;
      codes[n++] = kLongVowelMark;
      ++at;
      continue;
    }
    if (here[0] == '\'') {  // a separator, as in kon'ya
      ++at;
      continue;
    }
    bool syllabic_n = false;
    int take = 1;
    if (here[0] == 'n' && !is_vowel(next) && next != 'y') {
      syllabic_n = true;
      // nn is one ん, unless a vowel or y follows and the second n begins the next syllable.
      if (next == '\'' || (next == 'n' && !is_vowel(here[2]) && here[2] != 'y')) take = 2;
    } else if (here[0] == 'm' && (next == 'b' || next == 'p')) {
      syllabic_n = true;  // shimbun
    }
    if (syllabic_n) {
      notes[n] = {};
      previous_vowel = 0;
      codes[n++] = kSyllabicN;
      at += take;
      continue;
    }
    bool doubled =
        is_letter(here[0]) && !is_vowel(here[0]) && (next == here[0] || (here[0] == 't' && next == 'c'));
    if (doubled) {  // kitte, matcha
      notes[n] = {};
      previous_vowel = 0;
      codes[n++] = kSmallTsu;
      ++at;
      continue;
    }
    const Syllable* syllable = match_syllable(here);
    if (!syllable) return -1;
    size_t length = strlen(syllable->letters);
    for (int k = 0; k < 3 && syllable->cells[k] != 0; ++k) {
      notes[n] = {};
      codes[n++] = static_cast<uint16_t>(kHiraganaRow | syllable->cells[k]);
    }
    char vowel = syllable->letters[length - 1];
    char after = here[length];
    // "tou" and "too" already spell the long vowel; a small kana (xtu, lyo) has none.
    bool small = here[0] == 'x' || here[0] == 'l';
    CodeNotes& last = notes[n - 1];
    last.long_vowel_may_follow = length > 1 && !small && (vowel == 'o' || vowel == 'u') && after != 'u' &&
                                 after != 'o' && after != '-';
    bool lone_vowel = length == 1 && is_vowel(vowel);
    last.u_after_o = lone_vowel && vowel == 'u' && previous_vowel == 'o';
    last.doubles_vowel = lone_vowel && (vowel == previous_vowel || last.u_after_o);
    previous_vowel = small ? 0 : vowel;
    at += static_cast<int>(length);
  }
  return n <= kKeyCodes ? n : -1;
}

// The plain codes with every code noted by which replaced by code, into key. False when none is.
bool replaced_reading(const uint16_t* codes, const CodeNotes* notes, int n, bool CodeNotes::*which,
                      uint16_t code, uint8_t* key) {
  bool any = false;
  for (int i = 0; i < n; ++i) {
    bool replace = notes[i].*which;
    set_key_code(key, i, replace ? code : codes[i]);
    any = any || replace;
  }
  end_key(key, n);
  return any;
}

}  // namespace

int read_romaji(const uint8_t* word, RomajiReadings* readings) {
  readings->count = 0;
  readings->has_long_marks = false;
  readings->has_double_o = false;
  char ascii[kWordRoom];
  uint16_t codes[kKeyCodes + 2];  // room for the last syllable of two codes
  CodeNotes notes[kKeyCodes + 2];
  if (!ascii_word(word, ascii)) return 0;
  int n = plain_reading(ascii, codes, notes);
  if (n <= 0) return 0;
  readings->has_long_marks =
      replaced_reading(codes, notes, n, &CodeNotes::doubles_vowel, kLongVowelMark, readings->long_marks);
  readings->has_double_o = replaced_reading(codes, notes, n, &CodeNotes::u_after_o, kO, readings->double_o);
  int room = kMostRomajiReadings - (readings->has_long_marks ? 1 : 0) - (readings->has_double_o ? 1 : 0);
  int marked[kKeyCodes];
  int marked_count = 0;
  for (int i = 0; i < n; ++i) {
    if (notes[i].long_vowel_may_follow) marked[marked_count++] = i;
  }
  // Reading v lengthens the marked syllable k when bit k of v is set; v = 0 is the plain one.
  for (uint32_t v = 0; readings->count < room; ++v) {
    if (marked_count < 32 && v >= (1u << marked_count)) break;
    uint8_t* key = readings->keys[readings->count];
    int written = 0;
    int k = 0;
    for (int i = 0; i < n && written <= kKeyCodes; ++i) {
      if (written < kKeyCodes) set_key_code(key, written, codes[i]);
      ++written;
      if (k < marked_count && marked[k] == i) {
        if (k < 32 && ((v >> k) & 1)) {
          if (written < kKeyCodes) set_key_code(key, written, kLengtheningU);
          ++written;
        }
        ++k;
      }
    }
    if (written > kKeyCodes) break;  // the lengthened readings no longer fit a key
    end_key(key, written);
    ++readings->count;
  }
  return readings->count;
}
