// Normalising a key to the style of the index about to be searched, and the English suffix
// variants tried when an exact English search finds nothing.
#pragma once

#include <cstdint>

#include "dictionary/index_table.h"

// destination holds 162 bytes. Returns destination.
uint8_t* normalise_key(uint8_t* destination, const uint8_t* key, const IndexEntry& entry);

// 1 when a suffix rule fits the key (then next_english_variant hands out its variants), else 0.
int prepare_english_variants(const uint8_t* key);

// The next variant as a key (a static buffer), or none when used up or no rule fitted.
const uint8_t* next_english_variant();
