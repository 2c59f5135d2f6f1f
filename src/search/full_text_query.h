// The words of a full-text search: a line of words separated by blanks (a part in double quotes
// is one word with its blanks), each encoded once into folded JIS X 0208 codes, the form the scan
// compares body text in.
#pragma once

#include <cstdint>

#include "base/jis_codes.h"

constexpr int kFullTextWordCapacity = 8;
constexpr int kFullTextWordCodes = 80;
constexpr uint16_t kFullTextBlank = kIdeographicSpace;  // a blank in a word; a line end in the text is one

struct FullTextWord {
  uint16_t codes[kFullTextWordCodes];  // folded (text_folding.h)
  int length = 0;
};

struct FullTextQuery {
  FullTextWord words[kFullTextWordCapacity];
  int word_count = 0;
};

// Splits line (zero-terminated Shift-JIS) into words: ASCII blanks, tabs and the ideographic
// space separate, double quotes group (an unclosed quote runs to the end). Each word becomes JIS
// codes as a search line does (ASCII and half-width katakana widened, at most 80 codes; a
// half-width voicing mark joined to its kana), folded; inside a word every run of blanks is one
// blank and blanks at its ends are dropped. 0; -1 when the line holds no word (empty, only
// blanks, only quotes) or more than kFullTextWordCapacity words; *query is filled either way.
int parse_full_text_query(const char* line, FullTextQuery* query);
