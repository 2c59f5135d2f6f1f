// The search driver: one line of keywords becomes an exact, prefix or suffix search in the index
// chosen for each keyword; the first keyword collects up to 400 entries, later ones narrow them.
//
// Keyword syntax (after the line is turned into JIS codes): blanks, tabs and "=" separate
// keywords; "+" and "@" begin a keyword of their own (word index 0x80, cross index 0x81); "*" or
// the wave dash at the start asks for a suffix match, at the end for a prefix match; "n:" at the
// start searches the keyword in multi-search item n (0: the standard index).
#pragma once

#include <cstdint>

#include "base/text_position.h"
#include "dictionary/index_table.h"
#include "search/guesses.h"
#include "search/search_outcome.h"

struct ResultList {
  TextPosition positions[kResultCapacity];
  int count = 0;
  bool ambiguous = false;  // the first keyword found nothing; its nearest entry stands in the list
};

extern ResultList result_list;

// The whole search of one line (Shift-JIS text, zero-terminated) in the open dictionary: the
// first keyword fills result_list, each further keyword narrows it while entries are left.
// Prints nothing: outcome receives what happened (search_outcome.h). Returns the count left in
// result_list (and in outcome), or -1 when a sector read failed: the search stopped there with
// an empty list, and outcome records the failure and the keywords searched up to it.
int search_keywords(const char* line, SearchOutcome& outcome);

// Copies the keyword at source (a key of JIS codes) into destination (162 bytes), skipping the
// separators around it; a leading "+" or "@" is kept and ends no keyword, a later one ends it.
// Returns the place of the next keyword, or of the key's end.
const uint8_t* next_keyword(uint8_t* destination, const uint8_t* source);

// Picks the index of the current index set for the working key by its class and wildcard, and
// edits the key in place: wildcards, "+" and "@" that steer the choice are removed, and the codes
// are reversed for a suffix index. Sets the partial-match flag (search_partial_match) on only for
// a prefix or suffix search in a prefix or suffix index. Returns none when no slot fits; the key
// is then left as edited so far.
const IndexEntry* choose_index(uint8_t* working_key);
bool search_partial_match();

// The index a prefix search of the key would use: the one choose_index picks for the key with a
// trailing wildcard, also for a mixed key (where the syntax reads a typed wildcard as a
// character); a leading "+" or "@" is taken as choose_index takes it. The key is not reversed
// and the partial-match flag is not set. None when no slot fits.
const IndexEntry* choose_prefix_index(uint8_t* working_key);

// Prepares the keyword (multi-search prefix, index choice, normalisation) and begins the walk of
// the chosen index. The index set in use before the call is in use again afterwards on every
// path. 0, or -1 when no item n, no index or no walk (the chosen index is then none when no index
// could be chosen).
int start_search(const uint8_t* keyword);

// The search of a line's first keyword into result_list (at most 400, a position reached twice
// in a row stored once, English suffix variants when the exact English index was chosen and gave
// nothing, also when its walk could not begin; then, unless settings.no_guess, the guesses of
// guesses.h; else the nearest entry of the keyword's own walk as the ambiguous result).
// The variants and guesses are made from the word without its "n:" prefix and are searched in
// the index set the prefix named. Returns the count; kReadFailed (disc_file.h) and an empty list
// when a read failed, after which no guess runs.
int first_search(const uint8_t* keyword);

// Keeps of result_list's first count positions those that keyword finds too, moved to the front
// (the most recently matched first); the list is sorted by position first. When the keyword
// finds nothing, its guesses narrow instead (unless settings.no_guess). hits receives the number
// of entries the keyword (or its guesses) found. Returns the number kept; kReadFailed and an
// empty list when a read failed.
int and_search(const uint8_t* keyword, int count, int* hits);

// Test support: empty result list, no chosen index, no partial match.
void reset_search_state();
