// The folding of body-text characters for full-text search: two JIS X 0208 codes that the user
// means as one character fold to the same code. Latin letters lose their case (to capitals) and
// katakana become the hiragana of the same cell. Width needs no folding here: body text holds
// JIS codes only (its half-width forms are a display mode), and typed half-width characters are
// widened when the words are encoded.
#pragma once

#include <cstdint>

// The folded form of a JIS code; codes no rule concerns come back unchanged.
uint16_t fold_text_code(uint16_t code);

// The raw codes of body text that fold to folded (a folded code): writes them to raw (room for
// kFoldVariantCapacity) and returns how many (at least 1, folded itself first).
constexpr int kFoldVariantCapacity = 2;
int fold_variants(uint16_t folded, uint16_t* raw);

// Joins a kana and a following voicing mark ゛ (0x212B) or semi-voicing mark ゜ (0x212C), as
// typed half-width katakana arrive, into the voiced kana: writes the code and returns 1, or
// returns 0 (the pair has no joined form).
int join_voicing_mark(uint16_t kana, uint16_t mark, uint16_t* joined);
