// The other kana script of a keyword: katakana written as hiragana and hiragana as katakana, for
// the indexes whose style keeps the two scripts apart.
#pragma once

#include <cstdint>

#include "dictionary/index_table.h"

enum class KanaScript { hiragana, katakana };

// True when the index's style leaves katakana as they are (its katakana field is not 0), so a
// keyword in one script does not find the keys written in the other.
bool keeps_scripts_apart(const IndexEntry& index);

// Writes key (ended by 0x0000) into destination (162 bytes) with every kana of the other script
// turned into script: katakana ァ..ン become hiragana ぁ..ん (ヴ ヵ ヶ, which have no hiragana
// code, stay), hiragana ぁ..ん become katakana. Every other code is copied. Returns the number
// of codes changed (0: the key has no kana of the other script).
int to_kana_script(uint8_t* destination, const uint8_t* key, KanaScript script);
