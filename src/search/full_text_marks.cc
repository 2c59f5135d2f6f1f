#include "search/full_text_marks.h"

#include "base/jis_conversion.h"
#include "search/text_folding.h"

namespace {

constexpr uint16_t kUnmatchable = 0xFFFF;  // a byte that is no character (a control byte)

// The text as folded codes, each with the byte it begins at; starts[count] is the end.
struct FoldedText {
  uint16_t codes[kEntryTextBytes];
  uint32_t starts[kEntryTextBytes + 1];
  int count = 0;
};

constinit FoldedText folded{};

uint16_t code_of_byte(unsigned char b) {
  if ((b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF)) return sjis_to_jis(to_full_width(b));
  return kUnmatchable;
}

void fold_text(const char* text, uint32_t length) {
  folded.count = 0;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  uint32_t i = 0;
  while (i < length && folded.count < static_cast<int>(kEntryTextBytes)) {
    uint32_t start = i;
    unsigned char b = bytes[i];
    uint16_t code = kUnmatchable;
    if (b == '\n') {
      // A line end and the next line's indentation are one blank.
      code = kFullTextBlank;
      ++i;
      while (i < length && bytes[i] == ' ') ++i;
    } else if (is_sjis_lead(b) && i + 1 < length && is_sjis_trail(bytes[i + 1])) {
      code = fold_text_code(sjis_to_jis(static_cast<uint16_t>(b << 8 | bytes[i + 1])));
      i += 2;
    } else {
      code = code_of_byte(b);
      ++i;
      uint16_t joined = 0;
      // Half-width kana are written with their voicing marks apart.
      if (folded.count > 0 && join_voicing_mark(folded.codes[folded.count - 1], code, &joined)) {
        folded.codes[folded.count - 1] = fold_text_code(joined);
        continue;
      }
      code = fold_text_code(code);
    }
    folded.codes[folded.count] = code;
    folded.starts[folded.count] = start;
    ++folded.count;
  }
  folded.starts[folded.count] = i;
}

bool word_at(const FullTextWord& word, int k) {
  if (k + word.length > folded.count) return false;
  for (int j = 0; j < word.length; ++j) {
    if (folded.codes[k + j] != word.codes[j]) return false;
  }
  return true;
}

}  // namespace

int find_text_matches(const char* text, uint32_t length, const FullTextQuery& query, TextSpan* matches,
                      int capacity) {
  fold_text(text, length);
  int n = 0;
  int next_free[kFullTextWordCapacity] = {};  // the first code each word may match again at
  for (int k = 0; k < folded.count && n < capacity; ++k) {
    for (int w = 0; w < query.word_count && n < capacity; ++w) {
      const FullTextWord& word = query.words[w];
      if (k < next_free[w] || !word_at(word, k)) continue;
      matches[n].start = folded.starts[k];
      matches[n].end = folded.starts[k + word.length];
      ++n;
      next_free[w] = k + word.length;
    }
  }
  return n;
}
