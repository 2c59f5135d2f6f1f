#include "search/search.h"

#include <algorithm>
#include <cstdio>

#include "base/jis_codes.h"
#include "base/jis_conversion.h"
#include "base/settings.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "search/guesses.h"
#include "search/index_tree.h"
#include "search/key_class.h"
#include "search/key_normalisation.h"
#include "search/key_text.h"

constinit ResultList result_list{};

namespace {

// A key searched for a keyword already, so a guess that comes to the same is not searched again.
struct SeenKey {
  uint8_t id;
  uint8_t length;  // codes, and the last of them: most keys differ in one or the other
  uint16_t last;
  uint8_t key[kKeyBytes];
};
constexpr int kMostSeenKeys = 48;

struct SearchState {
  IndexEntry chosen;
  bool has_chosen = false;
  bool partial_match = false;
  int last_walk_result = -1;  // what next_hit returned last
  TextPosition beyond;        // the entry of the last walk that ended beyond its key
  int16_t item = -1;          // the multi-search item the keyword's own search selected, or -1
  uint8_t line_key[kKeyBytes] = {};
  uint8_t keyword[kKeyBytes] = {};
  uint8_t working_key[kKeyBytes] = {};
  uint8_t normalised_key[kKeyBytes] = {};
  // Guesses: the guess that brought each stored position (its number + 1, 0 for none), the
  // keyword being searched (0 for the line's first), the keys a keyword's guesses have searched,
  // and the place of a narrowing keyword's guesses in the list.
  uint8_t origin[kResultCapacity] = {};
  int keyword_number = 0;
  int seen_count = 0;
  SeenKey seen[kMostSeenKeys];
  int and_count = 0;
  int and_matched = 0;
  bool guess_read_failed = false;  // a read of a guess's walk failed: no further guess runs
  int first_outcome_guess = 0;     // the first recorded guess that the line's outcome names
};

constinit SearchState state{};

bool is_separator(uint16_t code) { return code == kIdeographicSpace || code == kFullEquals; }
bool is_wildcard(uint16_t code) { return code == kFullAsterisk || code == kWaveDash; }
bool is_digit(uint16_t code) { return code >= kFullZero && code <= kFullNine; }

// Removes code i of the key, moving the rest (and its terminator) down.
void remove_code(uint8_t* key, int i) {
  for (int k = i;; ++k) {
    key[2 * k] = key[2 * k + 2];
    key[2 * k + 1] = key[2 * k + 3];
    if (key_code(key, k) == 0) return;
  }
}

void reverse_codes(uint8_t* key) {
  int n = 0;
  while (n < kKeyCodes && key_code(key, n) != 0) ++n;
  for (int a = 0, b = n - 1; a < b; ++a, --b) {
    uint8_t high = key[2 * a], low = key[2 * a + 1];
    key[2 * a] = key[2 * b];
    key[2 * a + 1] = key[2 * b + 1];
    key[2 * b] = high;
    key[2 * b + 1] = low;
  }
}

enum Wildcard { kNoWildcard = 0, kTrailing = 1, kLeading = 2 };

// The slots tried for a key class, by wildcard, then its fall-back; 0 ends a list.
struct IndexChoice {
  KeyClass key_class;
  uint8_t by_wildcard[3][2];
  uint8_t fallback;
  bool then_as_mixed;
};

const IndexChoice kIndexChoices[] = {
    {KeyClass::kana,
     {{kExactKanaIndex, 0}, {kPrefixKanaIndex, kExactKanaIndex}, {kSuffixKanaIndex, kExactKanaIndex}},
     kPrefixKanaIndex,
     true},
    {KeyClass::alphabetic,
     {{kExactEnglishIndex, 0},
      {kPrefixEnglishIndex, kExactEnglishIndex},
      {kSuffixEnglishIndex, kExactEnglishIndex}},
     kPrefixEnglishIndex,
     true},
    {KeyClass::kanji, {{kKanjiIndex, 0}, {kKanjiIndex, 0}, {kKanjiIndex, 0}}, 0, true},
    {KeyClass::digit, {{kItemNumberIndex, 0}, {kItemNumberIndex, 0}, {kItemNumberIndex, 0}}, 0, true},
    {KeyClass::mixed,
     {{kExactNotationIndex, 0},
      {kPrefixNotationIndex, kExactNotationIndex},
      {kSuffixNotationIndex, kExactNotationIndex}},
     kPrefixNotationIndex,
     false},
};

const IndexChoice& choice_for(KeyClass key_class) {
  for (const IndexChoice& choice : kIndexChoices) {
    if (choice.key_class == key_class) return choice;
  }
  return kIndexChoices[sizeof kIndexChoices / sizeof kIndexChoices[0] - 1];  // mixed, or no class
}

const IndexEntry* pick_index(KeyClass key_class, Wildcard wildcard) {
  const IndexChoice& choice = choice_for(key_class);
  for (uint8_t id : choice.by_wildcard[wildcard]) {
    if (id != 0 && slot_entry(id)) return slot_entry(id);
  }
  if (choice.fallback != 0 && slot_entry(choice.fallback)) return slot_entry(choice.fallback);
  if (choice.then_as_mixed) return pick_index(KeyClass::mixed, wildcard);
  return nullptr;
}

bool is_suffix_index(uint8_t id) { return id >= kSuffixKanaIndex && id <= kSuffixEnglishIndex; }
bool is_prefix_or_suffix_index(uint8_t id) {
  return is_suffix_index(id) || (id >= kPrefixKanaIndex && id <= kPrefixEnglishIndex);
}

// Stores the hits of the walk in progress after those already in the list, up to 400, dropping a
// position equal to the one stored last; origin marks the guess they came by (0 for none).
// 0, or kReadFailed when a page of the walk could not be read.
int collect_hits(uint8_t origin = 0) {
  while (result_list.count < kResultCapacity) {
    int result = next_hit();
    state.last_walk_result = result;
    if (result == 1) state.beyond = hit_position();
    if (result == kReadFailed) return kReadFailed;
    if (result != 0) return 0;
    TextPosition position = hit_position();
    int count = result_list.count;
    if (count > 0 && result_list.positions[count - 1] == position) continue;
    state.origin[result_list.count] = origin;
    result_list.positions[result_list.count++] = position;
  }
  return 0;
}

bool position_before(const TextPosition& a, const TextPosition& b) {
  if (a.sector != b.sector) return a.sector < b.sector;
  return a.offset < b.offset;
}

// The place of position among positions first .. end-1 (sorted), or -1.
int find_position(const TextPosition* positions, int first, int end, const TextPosition& position) {
  int low = first, high = end;
  while (low < high) {
    int middle = low + (high - low) / 2;
    if (position_before(positions[middle], position)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return (low < end && positions[low] == position) ? low : -1;
}

// The codes of the keyword's multi-search prefix (leading digits and "："), with the digits'
// value in n (kept from growing once past 0x7FFF); 0 when the keyword has no colon after its
// digits, which then belong to the keyword.
int multi_search_prefix(const uint8_t* keyword, int32_t* n) {
  int i = 0;
  *n = 0;
  while (is_digit(key_code(keyword, i))) {
    if (*n <= 0x7FFF) *n = *n * 10 + (key_code(keyword, i) - kFullZero);
    ++i;
  }
  return key_code(keyword, i) == kFullColon ? i + 1 : 0;
}

// Selects multi-search item n (0: the standard index) that a search has already found, without
// the announcement.
void select_item_quietly(int16_t n) {
  if (n == 0) {
    select_standard_index();
    return;
  }
  const MultiSearchItem* item = multi_search_item(n);
  if (item) select_index_range(item->first, item->end);
}

// Sorts the first count positions of the list by position, carrying each one's origin along.
void sort_results(int count) {
  TextPosition* positions = result_list.positions;
  if (guess_count() == 0) {
    std::sort(positions, positions + count, position_before);
    return;
  }
  struct Stored {
    TextPosition position;
    uint8_t origin;
  };
  Stored stored[kResultCapacity];
  for (int i = 0; i < count; ++i) stored[i] = {positions[i], state.origin[i]};
  std::sort(stored, stored + count,
            [](const Stored& a, const Stored& b) { return position_before(a.position, b.position); });
  for (int i = 0; i < count; ++i) {
    positions[i] = stored[i].position;
    state.origin[i] = stored[i].origin;
  }
}

// Matches the hits of the walk in progress against list positions matched .. count-1 (sorted),
// moving each one found to the front. *hits receives the number of hits; *matched grows by the
// matches. 0, or kReadFailed when a page of the walk could not be read.
int match_hits(int count, int* matched, int* hits) {
  TextPosition* positions = result_list.positions;
  *hits = 0;
  for (;;) {
    int result = next_hit();
    if (result == kReadFailed) return kReadFailed;
    if (result != 0) return 0;
    TextPosition hit = hit_position();
    ++*hits;
    int p = find_position(positions, *matched, count, hit);
    if (p < 0) continue;
    uint8_t origin = state.origin[p];
    for (int k = p; k > 0; --k) {
      positions[k] = positions[k - 1];
      state.origin[k] = state.origin[k - 1];
    }
    positions[0] = hit;
    state.origin[0] = origin;
    ++*matched;
  }
}

// Remembers that the keyword being searched has searched key in index id. False when it had.
bool first_time_searched(uint8_t id, const uint8_t* key) {
  int length = key_length(key);
  uint16_t last = length > 0 ? key_code(key, length - 1) : 0;
  for (int i = 0; i < state.seen_count; ++i) {
    const SeenKey& seen = state.seen[i];
    if (seen.id == id && seen.length == length && seen.last == last && keys_equal(seen.key, key))
      return false;
  }
  if (state.seen_count < kMostSeenKeys) {
    SeenKey& seen = state.seen[state.seen_count++];
    seen.id = id;
    seen.length = static_cast<uint8_t>(length);
    seen.last = last;
    copy_key(seen.key, key);
  }
  return true;
}

// Begins the walk of one guess, after the same preparation as a keyword's (the current index set
// is the keyword's): 0; -1 when no index fits, the key was searched already or the walk cannot
// begin; kReadFailed when its first page could not be read.
int begin_guess(const GuessAttempt& attempt, IndexEntry* index) {
  next_keyword(state.working_key, attempt.key);
  const IndexEntry* chosen = nullptr;
  if (attempt.index_id != 0) {
    chosen = slot_entry(attempt.index_id);
    if (chosen && is_suffix_index(chosen->id)) reverse_codes(state.working_key);
    state.partial_match = true;
  } else {
    chosen = choose_index(state.working_key);
  }
  if (!chosen) return -1;
  *index = *chosen;
  normalise_key(state.normalised_key, state.working_key, *chosen);
  if (!first_time_searched(chosen->id, state.normalised_key)) return -1;
  return begin_index_search(*chosen, state.normalised_key, state.working_key, state.partial_match);
}

// A failed read during the guesses stops them.
int search_guess_for_first(const GuessAttempt& attempt, IndexEntry* index) {
  int begun = begin_guess(attempt, index);
  int before = result_list.count;
  if (begun == 0) begun = collect_hits(static_cast<uint8_t>(attempt.number + 1));
  if (begun == kReadFailed) state.guess_read_failed = true;
  return begun == 0 ? result_list.count - before : 0;
}
bool first_list_full() { return result_list.count >= kResultCapacity || state.guess_read_failed; }

int search_guess_for_narrowing(const GuessAttempt& attempt, IndexEntry* index) {
  int hits = 0;
  int begun = begin_guess(attempt, index);
  if (begun == 0) begun = match_hits(state.and_count, &state.and_matched, &hits);
  if (begun == kReadFailed) state.guess_read_failed = true;
  return begun == 0 ? hits : 0;
}
bool guess_read_failed() { return state.guess_read_failed; }
const GuessSearcher kFirstKeywordGuesses = {search_guess_for_first, first_list_full};
const GuessSearcher kNarrowingGuesses = {search_guess_for_narrowing, guess_read_failed};

// What a keyword's own search left, kept while its guesses search.
struct OwnSearch {
  IndexEntry chosen;
  bool has_chosen;
  bool partial_match;
  int last_walk_result;
  TextPosition beyond;
  uint8_t normalised_key[kKeyBytes];
};

OwnSearch own_search() {
  OwnSearch own = {state.chosen,           state.has_chosen, state.partial_match,
                   state.last_walk_result, state.beyond,     {}};
  copy_key(own.normalised_key, state.normalised_key);
  return own;
}

void restore_own_search(const OwnSearch& own) {
  state.chosen = own.chosen;
  state.has_chosen = own.has_chosen;
  state.partial_match = own.partial_match;
  state.last_walk_result = own.last_walk_result;
  state.beyond = own.beyond;
}

// Runs the guesses for keyword in the index set its multi-search prefix names (selected quietly;
// none for an item that does not exist), given what its own search chose. Returns what they
// found, or kReadFailed when a read of theirs failed.
int guess_keyword(const uint8_t* keyword, const OwnSearch& own, const GuessSearcher& searcher) {
  int32_t n = 0;
  int prefix = multi_search_prefix(keyword, &n);
  if (prefix > 0 && (n > 0x7FFF || (n != 0 && !multi_search_item(static_cast<int16_t>(n))))) return 0;
  int16_t first = index_slots.range_first;
  int16_t end = index_slots.range_end;
  if (prefix > 0) select_item_quietly(static_cast<int16_t>(n));
  // The keyword's own key counts as searched.
  state.seen_count = 0;
  state.guess_read_failed = false;
  if (own.has_chosen) first_time_searched(own.chosen.id, own.normalised_key);
  int found = run_guesses(keyword + 2 * prefix, own.has_chosen ? &own.chosen : nullptr, own.partial_match,
                          state.keyword_number, searcher);
  if (prefix > 0) select_index_range(first, end);
  return state.guess_read_failed ? kReadFailed : found;
}

// What is left of a search whose sector read failed: nothing, not even a nearest entry, so that
// the failure is never taken for "not found"; the failure has said why, or is reported here.
// The guesses of the keywords searched before stay: they were made. Returns kReadFailed.
int give_up_after_failed_read() {
  report_unreported_read_failure();
  result_list.count = 0;
  result_list.ambiguous = false;
  state.last_walk_result = -1;
  return kReadFailed;
}

}  // namespace

const uint8_t* next_keyword(uint8_t* destination, const uint8_t* source) {
  int i = 0;
  while (is_separator(key_code(source, i))) ++i;
  int written = 0;
  uint16_t code = key_code(source, i);
  if (code == kFullPlus || code == kFullAt) {
    destination[0] = source[2 * i];
    destination[1] = source[2 * i + 1];
    written = 1;
    ++i;
  }
  for (;; ++i) {
    code = key_code(source, i);
    if (code == 0 || is_separator(code) || code == kFullPlus || code == kFullAt) break;
    if (written < kKeyCodes) {
      destination[2 * written] = source[2 * i];
      destination[2 * written + 1] = source[2 * i + 1];
      ++written;
    }
  }
  destination[2 * written] = 0;
  destination[2 * written + 1] = 0;
  while (is_separator(key_code(source, i))) ++i;
  return source + 2 * i;
}

const IndexEntry* choose_index(uint8_t* working_key) {
  KeyClass key_class = KeyClass::none;
  Wildcard wildcard = kNoWildcard;
  state.partial_match = false;
  int i = 0;
  while (key_class != KeyClass::mixed) {
    uint16_t code = key_code(working_key, i);
    if (code == 0) break;
    if (is_neutral(code)) {
      ++i;
      continue;
    }
    if ((code == kFullAt || code == kFullPlus) && key_class == KeyClass::none) {
      remove_code(working_key, i);
      const IndexEntry* word = slot_entry(code == kFullAt ? kCrossIndex : kWordIndex);
      if (word) return word;
      continue;
    }
    KeyClass code_class = class_of(code);
    if (is_wildcard(code)) {
      if (key_class == KeyClass::none && wildcard == kNoWildcard) {
        remove_code(working_key, i);
        wildcard = kLeading;
        state.partial_match = true;
        continue;
      }
      if (key_code(working_key, i + 1) == 0) {
        remove_code(working_key, i);
        wildcard = kTrailing;
        state.partial_match = true;
        break;
      }
      code_class = KeyClass::other;
    }
    key_class = add_class(key_class, code_class);
    ++i;
  }
  const IndexEntry* index = pick_index(key_class, wildcard);
  if (!index) return nullptr;
  if (is_suffix_index(index->id)) reverse_codes(working_key);
  state.partial_match = state.partial_match && is_prefix_or_suffix_index(index->id);
  return index;
}

bool search_partial_match() { return state.partial_match; }

const IndexEntry* choose_prefix_index(uint8_t* working_key) {
  uint16_t first = key_code(working_key, 0);
  if (first == kFullAt || first == kFullPlus) return choose_index(working_key);
  return pick_index(class_of_codes(working_key, 0, key_length(working_key)), kTrailing);
}

int start_search(const uint8_t* keyword) {
  state.has_chosen = false;
  int16_t first = index_slots.range_first;
  int16_t end = index_slots.range_end;
  int32_t n = 0;
  int prefix = multi_search_prefix(keyword, &n);
  if (prefix > 0) {
    // A number past the 16-bit range names no item.
    if (n > 0x7FFF || select_multi_search(static_cast<int16_t>(n)) != 0) return -1;
    state.item = static_cast<int16_t>(n);
  }
  next_keyword(state.working_key, keyword + 2 * prefix);
  const IndexEntry* index = choose_index(state.working_key);
  if (index) {
    state.chosen = *index;
    state.has_chosen = true;
    normalise_key(state.normalised_key, state.working_key, state.chosen);
  }
  if (prefix > 0) select_index_range(first, end);
  if (!index) return -1;
  return begin_index_search(state.chosen, state.normalised_key, state.working_key, state.partial_match);
}

int first_search(const uint8_t* keyword) {
  result_list.ambiguous = false;
  result_list.count = 0;
  state.last_walk_result = -1;
  state.item = -1;
  forget_guesses();
  // A walk that cannot begin because the word sorts after every key of a branched index still
  // leaves room for its shorter forms ("zoos" after the last key "zoo"), so the variants are
  // tried whenever the exact English index was chosen.
  int walked = start_search(keyword);
  if (walked == 0) walked = collect_hits();
  if (walked == kReadFailed) return give_up_after_failed_read();
  OwnSearch own = own_search();
  // The variants come from the word as searched (without its "n:" prefix, wildcards, "+" or
  // "@") and are searched in the same index set, which is not announced again.
  if (result_list.count == 0 && state.has_chosen && state.chosen.id == kExactEnglishIndex &&
      prepare_english_variants(state.working_key)) {
    int16_t first = index_slots.range_first;
    int16_t end = index_slots.range_end;
    int32_t n = 0;
    int prefix = multi_search_prefix(keyword, &n);
    if (prefix > 0) select_item_quietly(static_cast<int16_t>(n));
    for (const uint8_t* variant = next_english_variant(); variant; variant = next_english_variant()) {
      walked = start_search(variant);
      if (walked == 0) walked = collect_hits();
      if (walked == kReadFailed) break;
    }
    if (prefix > 0) select_index_range(first, end);
    if (walked == kReadFailed) return give_up_after_failed_read();
  }
  if (result_list.count == 0 && !settings.no_guess) {
    // The nearest entry, should every guess fail, is the one of the keyword's own walk.
    OwnSearch described = own_search();
    int guessed = guess_keyword(keyword, own, kFirstKeywordGuesses);
    restore_own_search(described);
    if (guessed == kReadFailed) return give_up_after_failed_read();
  }
  if (result_list.count == 0 && state.last_walk_result == 1) {
    result_list.positions[0] = state.beyond;
    state.origin[0] = 0;  // the keyword's own walk, not a guess of an earlier search
    result_list.count = 1;
    result_list.ambiguous = true;
  }
  return result_list.count;
}

int and_search(const uint8_t* keyword, int count, int* hits) {
  *hits = 0;
  state.item = -1;
  int matched = 0;
  int walked = start_search(keyword);
  if (walked == 0) {
    sort_results(count);
    walked = match_hits(count, &matched, hits);
  }
  if (walked == kReadFailed) return give_up_after_failed_read();
  if (*hits == 0 && !settings.no_guess) {
    OwnSearch own = own_search();
    if (walked != 0) sort_results(count);
    state.and_count = count;
    state.and_matched = matched;
    int guessed = guess_keyword(keyword, own, kNarrowingGuesses);
    matched = state.and_matched;
    restore_own_search(own);
    if (guessed == kReadFailed) return give_up_after_failed_read();
    *hits = guessed;
  }
  return matched;
}

namespace {

// Copies the keyword just searched into the outcome's next keyword record.
KeywordOutcome& record_keyword(SearchOutcome& outcome) {
  KeywordOutcome& k = outcome.keywords[outcome.keyword_count++];
  copy_key(k.keyword, state.keyword);
  k.item = state.item;
  k.item_title[0] = '\0';
  if (state.item > 0) {
    const MultiSearchItem* item = multi_search_item(state.item);
    snprintf(k.item_title, sizeof k.item_title, "%.*s", static_cast<int>(sizeof item->title), item->title);
  }
  k.searched = false;
  k.has_index = state.has_chosen;
  if (state.has_chosen) k.index = state.chosen;
  k.ambiguous = false;
  k.found = k.narrowed = k.kept = 0;
  return k;
}

// Fills the rest of the outcome from the search's state once the line is searched.
int finish_outcome(SearchOutcome& outcome, int count, bool read_failed) {
  outcome.has_index = state.has_chosen;
  if (state.has_chosen) outcome.index = state.chosen;
  // A keyword whose read failed made no guess that counts.
  int searched = outcome.keyword_count - (read_failed ? 1 : 0);
  outcome.guess_count = 0;
  for (int g = state.first_outcome_guess; g < guess_count(); ++g) {
    if (guess_at(g).keyword_number < searched) outcome.guesses[outcome.guess_count++] = guess_at(g);
  }
  outcome.read_failed = read_failed;
  outcome.failure[0] = '\0';
  if (read_failed) {
    snprintf(outcome.failure, sizeof outcome.failure, "%s", last_read_failure());
    count = 0;
  }
  result_list.count = count;
  outcome.count = count;
  for (int i = 0; i < count; ++i) {
    outcome.positions[i] = result_list.positions[i];
    outcome.origin[i] = state.origin[i];
  }
  outcome.too_many = count >= kResultCapacity;
  outcome.ambiguous = result_list.ambiguous;
  return read_failed ? -1 : count;
}

bool is_latin_letter(uint16_t code) {
  return (code >= kFullCapitalA && code <= kFullCapitalZ) || (code >= kFullSmallA && code <= kFullSmallZ);
}

// The keywords of the line key joined into joined, when there are two or more and each is Latin
// letters only (English words, no marks or wildcards) and they fit one key.
bool join_english_words(const uint8_t* line_key, uint8_t* joined) {
  int words = 0, n = 0;
  uint8_t word[kKeyBytes];
  for (const uint8_t* rest = line_key; key_code(rest, 0) != 0; ++words) {
    rest = next_keyword(word, rest);
    int length = key_length(word);
    if (length == 0 || n + length > kKeyCodes) return false;
    for (int i = 0; i < length; ++i) {
      if (!is_latin_letter(key_code(word, i))) return false;
      set_key_code(joined, n++, key_code(word, i));
    }
  }
  end_key(joined, n);
  return words >= 2;
}

// The words of a line that found nothing together, searched as one word. When that finds
// entries, they are the line's, found by the first keyword's guess: outcome then holds that one
// keyword. Returns the count found (0: the list is as it was), or kReadFailed.
int search_joined_words(SearchOutcome& outcome) {
  uint8_t joined[kKeyBytes];
  if (!join_english_words(state.line_key, joined)) return 0;
  // The nearest entry of the first keyword stands in the list while nothing better is found.
  bool ambiguous = result_list.ambiguous;
  TextPosition nearest = result_list.positions[0];
  uint8_t nearest_origin = state.origin[0];
  result_list.count = 0;
  result_list.ambiguous = false;
  int first_guess = guess_count();
  OwnSearch own = own_search();
  state.seen_count = 0;
  state.guess_read_failed = false;
  state.keyword_number = 0;
  int found = guess_joined_words(state.line_key, joined, kFirstKeywordGuesses);
  restore_own_search(own);
  if (state.guess_read_failed) return give_up_after_failed_read();
  if (found <= 0) {
    if (ambiguous) {
      result_list.positions[0] = nearest;
      state.origin[0] = nearest_origin;
      result_list.count = 1;
      result_list.ambiguous = true;
    }
    return 0;
  }
  copy_key(state.keyword, joined);
  outcome.keyword_count = 0;
  outcome.several_keywords = false;
  KeywordOutcome& k = record_keyword(outcome);
  k.searched = true;
  k.found = result_list.count;
  state.first_outcome_guess = first_guess;
  return result_list.count;
}

// The search of the line into outcome; the count, or -1 after a failed read.
int search_line(const char* line, SearchOutcome& outcome) {
  state.first_outcome_guess = 0;
  line_to_jis(state.line_key, line);
  const uint8_t* rest = next_keyword(state.keyword, state.line_key);
  outcome.keyword_count = 0;
  outcome.several_keywords = key_code(rest, 0) != 0;
  state.keyword_number = 0;
  int count = first_search(state.keyword);
  KeywordOutcome& first = record_keyword(outcome);
  if (count < 0) return finish_outcome(outcome, 0, true);
  first.searched = true;
  first.found = count;
  first.ambiguous = result_list.ambiguous;
  while (count > 0 && key_code(rest, 0) != 0 && outcome.keyword_count < kMostLineKeywords) {
    rest = next_keyword(state.keyword, rest);
    ++state.keyword_number;
    int hits = 0;
    int kept = and_search(state.keyword, count, &hits);
    KeywordOutcome& later = record_keyword(outcome);
    if (kept < 0) return finish_outcome(outcome, 0, true);
    later.searched = true;
    later.found = hits;
    later.narrowed = count;
    later.kept = kept;
    count = kept;
  }
  if (!settings.no_guess && outcome.several_keywords && (count == 0 || result_list.ambiguous)) {
    int joined = search_joined_words(outcome);
    if (joined == kReadFailed) return finish_outcome(outcome, 0, true);
    if (joined > 0) count = joined;
  }
  return finish_outcome(outcome, count, false);
}

}  // namespace

int search_keywords(const char* line, SearchOutcome& outcome) {
  hold_read_complaints(true);
  int count = search_line(line, outcome);
  hold_read_complaints(false);
  return count;
}

void reset_search_state() {
  result_list = ResultList();
  state = SearchState();
  reset_index_tree_state();
  reset_guess_state();
}
