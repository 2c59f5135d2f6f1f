// Completion of a typed word: the headings of the open dictionary that begin with it, found by a
// prefix search of the index the search would choose for the word, for Tab at the prompt and for
// --complete. A heading is an entry's key as its index holds it, in Shift-JIS (Latin letters and
// digits as ASCII).
#pragma once

#include <cstdint>

#include "base/jis_conversion.h"
#include "base/text_position.h"

// The most headings one completion gives.
constexpr int kMostCompletions = 1000;
// A heading of 80 codes in Shift-JIS and its NUL.
constexpr int kHeadingBytes = kKeyBytes - 1;

struct HeadingList {
  int count = 0;
  int more = 0;  // further headings the walk passed once count reached the most asked for
  char headings[kMostCompletions][kHeadingBytes];
  TextPosition positions[kMostCompletions];  // the first entry found with each heading
};

// Fills list with the distinct headings that begin with prefix (a Shift-JIS word; a leading "+"
// or "@" picks the word or cross index as in a search), at most `most` (1..kMostCompletions), in
// index order. A Latin prefix that spells kana as romaji also gets the kana headings its reading
// begins, after its own. An empty prefix, a suffix search ("*" first) and a prefix for which no
// index can be chosen give none; a read that fails (its message is out) ends the walk with what
// it found. Returns list->count.
int complete_headings(const char* prefix, int most, HeadingList* list);
