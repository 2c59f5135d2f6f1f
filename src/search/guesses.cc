#include "search/guesses.h"

#include <cstdio>
#include <cstring>

#include "search/dictionary_forms.h"
#include "search/kana_script.h"
#include "search/key_class.h"
#include "search/key_text.h"
#include "search/romaji.h"

namespace {

// The keyword in its parts: a "+" or "@" before it, a wildcard at either end, and the word
// between (codes first .. end-1). A part that is missing is 0.
struct KeywordParts {
  uint16_t mark = 0;
  uint16_t leading = 0;
  uint16_t trailing = 0;
  int first = 0;
  int end = 0;
};

// One run of the guesses for a keyword.
struct GuessRun {
  const uint8_t* keyword;
  int keyword_number;
  const GuessSearcher* searcher;
  KeywordParts parts;
  int found = 0;
};

struct GuessState {
  int count = 0;
  SearchGuess guesses[kMostGuesses];
  uint8_t word[kKeyBytes];      // the keyword's word, without its mark and wildcards
  uint8_t key[kKeyBytes];       // the key of the attempt being searched
  uint8_t other[kKeyBytes];     // the word in the other kana script
  uint8_t hiragana[kKeyBytes];  // the word with its katakana as hiragana, for the dictionary forms
  RomajiReadings readings;
  DictionaryForms forms;
};

constinit GuessState state{};

bool is_wildcard(uint16_t code) { return code == kFullAsterisk || code == kWaveDash; }

KeywordParts split_keyword(const uint8_t* keyword) {
  KeywordParts parts;
  int n = key_length(keyword);
  int i = 0;
  if (i < n && (key_code(keyword, i) == kFullPlus || key_code(keyword, i) == kFullAt))
    parts.mark = key_code(keyword, i++);
  if (i < n && is_wildcard(key_code(keyword, i))) parts.leading = key_code(keyword, i++);
  if (n > i && is_wildcard(key_code(keyword, n - 1))) parts.trailing = key_code(keyword, --n);
  parts.first = i;
  parts.end = n;
  return parts;
}

// The key of word with the keyword's mark and wildcards around it, into state.key.
const uint8_t* with_parts(const KeywordParts& parts, const uint8_t* word) {
  int n = 0;
  if (parts.mark) set_key_code(state.key, n++, parts.mark);
  if (parts.leading) set_key_code(state.key, n++, parts.leading);
  int length = key_length(word);
  for (int i = 0; i < length && n < kKeyCodes; ++i) set_key_code(state.key, n++, key_code(word, i));
  if (parts.trailing && n < kKeyCodes) set_key_code(state.key, n++, parts.trailing);
  end_key(state.key, n);
  return state.key;
}

// Searches key for the run; records the guess when it finds entries. Returns what it found.
int attempt(GuessRun& run, const uint8_t* key, uint8_t index_id, const char* reason) {
  if (state.count >= kMostGuesses || run.searcher->full()) return 0;
  GuessAttempt guess_attempt{key, index_id, state.count};
  IndexEntry index;
  int found = run.searcher->search(guess_attempt, &index);
  if (found <= 0) return 0;
  SearchGuess& guess = state.guesses[state.count++];
  guess.keyword_number = run.keyword_number;
  copy_key(guess.keyword, run.keyword);
  copy_key(guess.searched, key);
  snprintf(guess.reason, sizeof guess.reason, "%s", reason);
  guess.index = index;
  guess.found = found;
  run.found += found;
  return found;
}

// A wildcard the index choice took as an ordinary character (a mixed key, or a kanji key where
// the dictionary has no kanji index): a prefix or suffix search in the notation indexes.
int guess_wildcard(GuessRun& run, const IndexEntry* chosen, bool partial_match) {
  const KeywordParts& parts = run.parts;
  if (partial_match || (!parts.leading && !parts.trailing)) return 0;
  if (chosen && (chosen->id == kWordIndex || chosen->id == kCrossIndex)) return 0;
  KeyClass word_class = class_of_codes(run.keyword, parts.first, parts.end);
  bool kanji_without_index = word_class == KeyClass::kanji && !slot_entry(kKanjiIndex);
  if (word_class != KeyClass::mixed && !kanji_without_index) return 0;
  uint8_t id = parts.trailing ? kPrefixNotationIndex : kSuffixNotationIndex;
  if (!slot_entry(id)) return 0;
  return attempt(run, state.word, id, parts.trailing ? "prefix search" : "suffix search");
}

int guess_kana_script(GuessRun& run, const IndexEntry* chosen) {
  if (!chosen || !keeps_scripts_apart(*chosen)) return 0;
  if (to_kana_script(state.other, state.word, KanaScript::hiragana) > 0 &&
      attempt(run, with_parts(run.parts, state.other), 0, "hiragana") > 0)
    return run.found;
  if (to_kana_script(state.other, state.word, KanaScript::katakana) > 0 &&
      attempt(run, with_parts(run.parts, state.other), 0, "katakana") > 0)
    return run.found;
  return 0;
}

// The plain reading in hiragana and katakana, the loanword reading in katakana with ー and the
// reading of ou as おお, then the long-vowel readings in hiragana: katakana words write their long
// vowels with ー, which the romaji spells with "-" or with a doubled vowel.
int guess_romaji(GuessRun& run) {
  if (state.readings.count == 0) return 0;
  const uint8_t* plain = state.readings.keys[0];
  if (attempt(run, with_parts(run.parts, plain), 0, "romaji") > 0) return run.found;
  to_kana_script(state.other, plain, KanaScript::katakana);
  if (attempt(run, with_parts(run.parts, state.other), 0, "romaji, katakana") > 0) return run.found;
  // A loanword's doubled vowels are its long vowels, which katakana writes with ー.
  if (state.readings.has_long_marks) {
    to_kana_script(state.other, state.readings.long_marks, KanaScript::katakana);
    if (attempt(run, with_parts(run.parts, state.other), 0, "romaji, katakana, long vowels") > 0)
      return run.found;
  }
  if (state.readings.has_double_o &&
      attempt(run, with_parts(run.parts, state.readings.double_o), 0, "romaji, long vowels") > 0)
    return run.found;
  for (int r = 1; r < state.readings.count; ++r) {
    if (attempt(run, with_parts(run.parts, state.readings.keys[r]), 0, "romaji, long vowels") > 0)
      return run.found;
  }
  return 0;
}

// Adds text to the reason (kGuessReasonRoom bytes), as much as fits.
void append_reason(char* reason, const char* text) {
  size_t used = strlen(reason);
  size_t length = strlen(text);
  if (used + length >= static_cast<size_t>(kGuessReasonRoom)) length = kGuessReasonRoom - 1 - used;
  memcpy(reason + used, text, length);
  reason[used + length] = '\0';
}

// Every dictionary form of word that finds entries contributes.
void guess_dictionary_forms(GuessRun& run, const uint8_t* word, const char* source_reason) {
  int count = find_dictionary_forms(word, &state.forms);
  for (int f = 1; f < count; ++f) {
    char reasons[kGuessReasonRoom];
    dictionary_form_reasons(state.forms, f, reasons, sizeof reasons);
    char reason[kGuessReasonRoom] = {};
    if (source_reason[0]) {
      append_reason(reason, source_reason);
      append_reason(reason, ", ");
    }
    append_reason(reason, reasons);
    attempt(run, with_parts(run.parts, state.forms.forms[f].key), 0, reason);
  }
}

}  // namespace

int run_guesses(const uint8_t* keyword, const IndexEntry* chosen, bool partial_match, int keyword_number,
                const GuessSearcher& searcher) {
  GuessRun run{keyword, keyword_number, &searcher, split_keyword(keyword)};
  const KeywordParts& parts = run.parts;
  if (parts.end <= parts.first) return 0;
  for (int i = parts.first; i < parts.end; ++i)
    set_key_code(state.word, i - parts.first, key_code(keyword, i));
  end_key(state.word, parts.end - parts.first);

  if (guess_wildcard(run, chosen, partial_match) > 0) return run.found;
  if (guess_kana_script(run, chosen) > 0) return run.found;
  read_romaji(state.word, &state.readings);
  if (guess_romaji(run) > 0) return run.found;
  guess_dictionary_forms(run, state.word, "");
  if (to_kana_script(state.hiragana, state.word, KanaScript::hiragana) > 0)
    guess_dictionary_forms(run, state.hiragana, "hiragana");
  if (state.readings.count > 0) guess_dictionary_forms(run, state.readings.keys[0], "romaji");
  return run.found;
}

int guess_joined_words(const uint8_t* words, const uint8_t* joined, const GuessSearcher& searcher) {
  GuessRun run{words, 0, &searcher, KeywordParts{}};
  return attempt(run, joined, 0, "words joined");
}

int guess_count() { return state.count; }

const SearchGuess& guess_at(int i) { return state.guesses[i]; }

void forget_guesses() { state.count = 0; }

void reset_guess_state() { state = GuessState(); }
