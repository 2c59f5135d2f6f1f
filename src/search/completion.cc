#include "search/completion.h"

#include <cstring>

#include "base/jis_codes.h"
#include "search/index_tree.h"
#include "search/key_class.h"
#include "search/key_normalisation.h"
#include "search/key_text.h"
#include "search/romaji.h"
#include "search/search.h"

namespace {

// A walk of a short prefix passes every heading below it; counting those beyond the list stops
// here, which a person reading "more" does not need exceeded.
constexpr int kMostCounted = 100000;

// The full-width digits and Latin letters, which headings show as ASCII.
bool shown_as_ascii(uint16_t code) {
  return (code >= kFullZero && code <= kFullNine) || (code >= kFullCapitalA && code <= kFullCapitalZ) ||
         (code >= kFullSmallA && code <= kFullSmallZ);
}

// The heading text of an index key: Shift-JIS, with digits and Latin letters as ASCII.
void heading_text(const uint8_t* key, char* text) {
  int n = key_length(key);
  int used = 0;
  for (int i = 0; i < n; ++i) {
    uint16_t code = key_code(key, i);
    if (shown_as_ascii(code)) {
      text[used++] = static_cast<char>(code - 0x2300);
      continue;
    }
    if (code < 0x2121 || code > 0x7E7E) break;  // as jis_to_sjis: no character past this
    uint16_t sjis = jis_to_sjis_code(code);
    text[used++] = static_cast<char>(sjis >> 8);
    text[used++] = static_cast<char>(sjis & 0xFF);
  }
  text[used] = '\0';
}

bool is_wildcard(uint16_t code) { return code == kFullAsterisk || code == kWaveDash; }

bool listed(const HeadingList& list, const char* heading) {
  for (int i = 0; i < list.count; ++i) {
    if (strcmp(list.headings[i], heading) == 0) return true;
  }
  return false;
}

// Walks the prefix search of word (a keyword of JIS codes) and adds its headings to list.
void add_headings(const uint8_t* word, int most, HeadingList* list) {
  uint8_t working[kKeyBytes];
  copy_key(working, word);
  int n = key_length(working);
  while (n > 0 && is_wildcard(key_code(working, n - 1))) --n;
  uint16_t first = key_code(working, 0);
  bool marked = first == kFullPlus || first == kFullAt;
  if (n <= (marked ? 1 : 0)) return;
  end_key(working, n);
  const IndexEntry* chosen = choose_prefix_index(working);
  if (!chosen) return;
  IndexEntry index = *chosen;
  uint8_t normalised[kKeyBytes];
  normalise_key(normalised, working, index);
  // Every index is sorted by key, so a prefix walk works in an exact index too.
  if (begin_index_search(index, normalised, working, true) != 0) return;
  char last[kHeadingBytes] = "";
  int counted = 0;
  while (next_hit() == 0 && counted < kMostCounted) {
    uint8_t key[kKeyBytes];
    hit_key(key);
    char heading[kHeadingBytes];
    heading_text(key, heading);
    if (heading[0] == '\0' || strcmp(heading, last) == 0) continue;
    memcpy(last, heading, sizeof last);
    if (list->count < most) {
      if (listed(*list, heading)) continue;
      memcpy(list->headings[list->count], heading, sizeof heading);
      list->positions[list->count] = hit_position();
      ++list->count;
    } else {
      ++list->more;
      ++counted;
    }
  }
}

}  // namespace

int complete_headings(const char* prefix, int most, HeadingList* list) {
  list->count = 0;
  list->more = 0;
  if (most < 1) return 0;
  if (most > kMostCompletions) most = kMostCompletions;
  uint8_t line[kKeyBytes];
  line_to_jis(line, prefix);
  uint8_t word[kKeyBytes];
  next_keyword(word, line);
  if (is_wildcard(key_code(word, 0))) return 0;
  add_headings(word, most, list);
  if (class_of_codes(word, 0, key_length(word)) == KeyClass::alphabetic) {
    RomajiReadings readings;
    if (read_romaji(word, &readings) > 0) add_headings(readings.keys[0], most, list);
  }
  return list->count;
}
