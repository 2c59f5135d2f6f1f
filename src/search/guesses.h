// Guesses: what a keyword that finds nothing is searched as instead, before its nearest entry is
// taken. In this order, until one finds entries: a wildcard on a mixed key as a prefix or suffix
// search in the notation indexes; the other kana script, where the index keeps the two apart;
// the kana that Latin letters spell as romaji (hiragana, then katakana, then with long vowels);
// and the dictionary forms a conjugated ending can come from, of the keyword and of the kana of
// the earlier guesses, every form that finds entries contributing; and for a line of several
// English words that find nothing together, the words joined. Each guess that finds entries
// is recorded, so it can be announced and told apart from the keyword's own finds.
#pragma once

#include <cstdint>

#include "base/jis_conversion.h"
#include "dictionary/index_table.h"

constexpr int kMostGuesses = 32;
constexpr int kGuessReasonRoom = 96;

// One guess that found entries.
struct SearchGuess {
  int keyword_number;             // 0 for a line's first keyword, 1 for the next, ...
  uint8_t keyword[kKeyBytes];     // the keyword as typed (JIS codes, ended by 0x0000)
  uint8_t searched[kKeyBytes];    // what was searched instead (JIS codes, ended by 0x0000)
  char reason[kGuessReasonRoom];  // why, in words: "romaji", "causative passive, past"
  IndexEntry index;               // the index searched
  int found;                      // the entries the walk found
};

// One key to search for a guess.
struct GuessAttempt {
  const uint8_t* key;  // JIS codes, ended by 0x0000: the keyword's other form, its "+" or "@" and
                       // wildcards kept
  uint8_t index_id;    // 0: the index the key's own form chooses; else the prefix or suffix index
                       // (0x91, 0x71) to search the key in for a partial match, with no wildcard
  int number;          // the guess number this attempt gets when it finds entries
};

// The search behind the guesses, given by the search driver: searches attempt in the current
// index set and takes what it finds as the keyword's; returns the number of entries found (0 for
// none, for a key already searched and for one that could not be searched) with the index
// searched in *index. full() is true when no more entries can be taken.
struct GuessSearcher {
  int (*search)(const GuessAttempt& attempt, IndexEntry* index);
  bool (*full)();
};

// Tries the guesses for keyword (JIS codes without a multi-search prefix) that found nothing in
// chosen (none when no index could be chosen; partial_match as it was searched). Records each
// guess that finds entries under keyword_number. Returns the entries found by all of them.
int run_guesses(const uint8_t* keyword, const IndexEntry* chosen, bool partial_match, int keyword_number,
                const GuessSearcher& searcher);

// Several English words that found nothing together, as the one word a dictionary writes
// without blanks (ice cream: icecream): searches joined through searcher as a guess of the first
// keyword and records it, when it finds entries, with words (the line's keywords as typed) as
// its keyword. Returns the entries found.
int guess_joined_words(const uint8_t* words, const uint8_t* joined, const GuessSearcher& searcher);

// The guesses recorded since the last forget_guesses, in the order they were made.
int guess_count();
const SearchGuess& guess_at(int i);

// Starts a new search line: no guesses recorded.
void forget_guesses();

// Test support: no guesses recorded.
void reset_guess_state();
