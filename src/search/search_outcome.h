// What the search of one line in one dictionary came to, as a value: the search fills it and
// prints nothing; the front ends say it (the text lines and displays, or the objects of --json).
// Everything a front end needs is in the record, copied out of the search's working state, so it
// stays valid while the entries are shown and until the caller searches again into it.
#pragma once

#include <cstdint>

#include "base/jis_conversion.h"
#include "base/text_position.h"
#include "dictionary/index_table.h"
#include "search/guesses.h"

constexpr int kResultCapacity = 400;
// A line becomes a key of at most 80 codes, and every keyword takes one code at least.
constexpr int kMostLineKeywords = kKeyCodes;
constexpr int kFailureMessageRoom = 192;

// One keyword of the line, in the order searched.
struct KeywordOutcome {
  uint8_t keyword[kKeyBytes] = {};  // as cut from the line (JIS codes, ended by 0x0000)
  // The multi-search item its "n:" prefix selected (0: the standard index), or -1 when it had
  // none or named no item; with its title for the announcement of settings.serach_index.
  int16_t item = -1;
  char item_title[sizeof MultiSearchItem::title + 1] = {};
  bool searched = false;  // its search ended; false for the keyword whose read failed
  // The index its own search chose (none when no index fits it); its guesses name their own.
  bool has_index = false;
  IndexEntry index;
  // The first keyword: found = the entries it (or its guesses or nearest entry) left in the list.
  // A later keyword: found = the entries it (or its guesses) found, narrowed = the entries it
  // narrowed, kept = how many of them it found too.
  int found = 0;
  int narrowed = 0;
  int kept = 0;
  bool ambiguous = false;  // the first keyword found nothing and took its nearest entry
};

struct SearchOutcome {
  // The keywords searched: the first always; a later one while the entries left were above 0.
  int keyword_count = 0;
  KeywordOutcome keywords[kMostLineKeywords];
  bool several_keywords = false;  // the line held more than one keyword

  // The guesses that found entries, in the order made (each names its keyword's number).
  int guess_count = 0;
  SearchGuess guesses[kMostGuesses];

  // The index chosen for the keyword searched last (none when no index could be chosen).
  bool has_index = false;
  IndexEntry index;

  // The entries found: count positions; origin[i] is the number + 1 of the guess (of the first
  // keyword) that found entry i, 0 when the keyword itself found it. A guess of a later keyword
  // narrowed the whole list.
  int count = 0;
  TextPosition positions[kResultCapacity];
  uint8_t origin[kResultCapacity] = {};
  bool too_many = false;   // the first keyword stopped at kResultCapacity entries
  bool ambiguous = false;  // the first keyword found nothing; its nearest entry stands in the list

  // A sector read failed: the search stopped there, with no entries (not even a nearest one) and
  // no guess of the keyword it stopped at; failure is the source's complaint, already written to
  // standard error.
  bool read_failed = false;
  char failure[kFailureMessageRoom] = {};
};

// The guess that found entry i of outcome, or none (the keyword itself found it).
const SearchGuess* guess_of_entry(const SearchOutcome& outcome, int i);
