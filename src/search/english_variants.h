// Other forms of an English word, tried in turn when an exact English search finds nothing: the
// first suffix rule that fits the word ("ies", "es", "s", "ied", "ed", "iest", "st", "ier", "er",
// "r", "ing", "ly") hands out its replacements one by one.
#pragma once

#include <cstdint>

// Takes key (JIS codes ended by a code whose high byte is 0) as a lower-case ASCII word, at most
// 160 bytes: full-width Latin letters become a..z, any other code is kept as its two bytes.
// Returns 1 when a suffix rule fits (the suffix is shorter than the word and ends it), else 0;
// either way the variants of an earlier key are forgotten.
int prepare_english_variants(const uint8_t* key);

// The next variant of the prepared word as a key of lower-case full-width letters, in a buffer of
// this unit that the next call overwrites; none (nullptr) when no rule fitted or the fitted
// rule's replacements are used up.
const uint8_t* next_english_variant();

// Test support: forgets the prepared word.
void reset_english_variants_state();
