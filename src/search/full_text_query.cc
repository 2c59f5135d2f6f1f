/*
 * Turns a search line into words in two stages: parse_full_text_query cuts the line into byte
 * ranges at separators and quotes, and encode_word makes folded JIS codes of each range. A range
 * that encodes to nothing does not count as a word.
 */
#include "search/full_text_query.h"

#include <cstring>

#include "base/jis_conversion.h"
#include "search/text_folding.h"

namespace {

constexpr int kWordBytes = 2 * kFullTextWordCodes;

bool is_separator_at(const char* p) {
  unsigned char b = static_cast<unsigned char>(p[0]);
  if (b == ' ' || b == '\t') return true;
  return b == 0x81 && static_cast<unsigned char>(p[1]) == 0x40;
}

// Stepping by whole characters keeps a trail byte 0x81 followed by "@" (0x40) from being read as
// the ideographic space.
int character_bytes(const char* p) {
  unsigned char b = static_cast<unsigned char>(p[0]);
  return is_sjis_lead(b) && is_sjis_trail(static_cast<unsigned char>(p[1])) ? 2 : 1;
}

// Encodes the bytes text[0..n-1] into word: JIS codes, voicing marks joined, folded, blanks
// gathered. Bytes beyond what a key holds are cut.
void encode_word(const char* text, int n, FullTextWord* word) {
  char bytes[kWordBytes + 1];
  if (n > kWordBytes) n = kWordBytes;
  memcpy(bytes, text, static_cast<size_t>(n));
  bytes[n] = '\0';
  uint8_t key[kKeyBytes];
  line_to_jis(key, bytes);
  word->length = 0;
  for (int i = 0; key[2 * i] != 0 || key[2 * i + 1] != 0; ++i) {
    uint16_t code = static_cast<uint16_t>(key[2 * i] << 8 | key[2 * i + 1]);
    uint16_t joined = 0;
    // The code before the mark is already folded, so the joined code is folded again: ﾐｽﾞ ends as
    // the two codes of みず.
    if (word->length > 0 && join_voicing_mark(word->codes[word->length - 1], code, &joined)) {
      word->codes[word->length - 1] = fold_text_code(joined);
      continue;
    }
    code = fold_text_code(code);
    // Two blanks between cold and water add one code, giving ten in all.
    if (code == kFullTextBlank && (word->length == 0 || word->codes[word->length - 1] == kFullTextBlank))
      continue;
    word->codes[word->length++] = code;
  }
  while (word->length > 0 && word->codes[word->length - 1] == kFullTextBlank) --word->length;
}

}  // namespace

int parse_full_text_query(const char* line, FullTextQuery* query) {
  query->word_count = 0;
  const char* p = line;
  bool too_many = false;
  while (*p) {
    while (*p && is_separator_at(p)) p += character_bytes(p);
    if (!*p) break;
    const char* start = p;
    const char* end = nullptr;
    if (*p == '"') {
      start = ++p;
      while (*p && *p != '"') p += character_bytes(p);
      end = p;
      if (*p == '"') ++p;
    } else {
      while (*p && *p != '"' && !is_separator_at(p)) p += character_bytes(p);
      end = p;
    }
    if (query->word_count >= kFullTextWordCapacity) {
      too_many = true;
      break;
    }
    FullTextWord& word = query->words[query->word_count];
    encode_word(start, static_cast<int>(end - start), &word);
    // An uncounted word's slot is written over by the next one.
    if (word.length > 0) ++query->word_count;
  }
  return query->word_count == 0 || too_many ? -1 : 0;
}
