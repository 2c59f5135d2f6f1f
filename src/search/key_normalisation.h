// Normalising a key to the style of the index about to be searched, and the English suffix
// variants tried when an exact English search finds nothing (declared in english_variants.h).
#pragma once

#include <cstdint>

#include "base/jis_conversion.h"
#include "dictionary/index_table.h"
#include "search/english_variants.h"

// Writes key (JIS codes ended by 0x0000) normalised to the style bytes of entry into destination,
// which must hold 162 bytes: each two-bit style field that is 0 switches its folding on (katakana
// to hiragana, small Latin letters to capitals, marks ・ ’ − deleted, ー to the preceding kana's
// vowel or, with field value 2, deleted; small kana enlarged; voicing and semi-voicing removed).
// At most 80 codes are written; deleted codes do not count. Codes no folding concerns pass
// unchanged. Never fails. Returns destination.
uint8_t* normalise_key(uint8_t* destination, const uint8_t* key, const IndexEntry& entry);
