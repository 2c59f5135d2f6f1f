#include "search/completion.h"

#include <cstring>

#include "base/jis_codes.h"
#include "search/index_tree.h"
#include "search/key_class.h"
#include "search/key_normalisation.h"
#include "search/key_text.h"
#include "search/romaji.h"
#include "search/search.h"
#include "text/entry_text.h"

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

// The text of the entry whose written form is wanted; large, so it lives here.
EntryText entry;

// An index of normalised keys holds りんこ for りんご and capitals for an English word. The
// written form of heading i is its entry's heading line up to its first "【" (as in
// "りんご【林檎】"), when that normalises for the index to what the heading does.
void take_written_form(const IndexEntry& index, HeadingList* list, int i) {
  if (read_entry_text(list->positions[i], entry) != 0) return;
  uint32_t start = 0;
  uint32_t end = 0;
  entry_heading(entry, &start, &end);
  uint32_t cut = start;
  while (cut < end && !(static_cast<unsigned char>(entry.text[cut]) == 0x81 && cut + 1 < end &&
                        static_cast<unsigned char>(entry.text[cut + 1]) == 0x79)) {
    cut += is_sjis_lead(static_cast<unsigned char>(entry.text[cut])) && cut + 1 < end ? 2 : 1;
  }
  uint32_t n = cut - start;
  if (n == 0 || n >= static_cast<uint32_t>(kHeadingBytes)) return;
  char written[kHeadingBytes];
  memcpy(written, entry.text + start, n);
  written[n] = '\0';
  uint8_t written_key[kKeyBytes], heading_key[kKeyBytes];
  uint8_t written_normalised[kKeyBytes], heading_normalised[kKeyBytes];
  line_to_jis(written_key, written);
  line_to_jis(heading_key, list->headings[i]);
  normalise_key(written_normalised, written_key, index);
  normalise_key(heading_normalised, heading_key, index);
  if (keys_equal(written_normalised, heading_normalised)) heading_text(written_key, list->headings[i]);
}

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
  int from = list->count;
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
  // The texts are read after the walk, which the reads would disturb; two headings that come to
  // one written form are listed once.
  for (int i = from; i < list->count; ++i) take_written_form(index, list, i);
  int kept = from;
  for (int i = from; i < list->count; ++i) {
    bool seen = false;
    for (int k = 0; k < kept && !seen; ++k) seen = strcmp(list->headings[k], list->headings[i]) == 0;
    if (seen) continue;
    if (kept != i) {
      memcpy(list->headings[kept], list->headings[i], kHeadingBytes);
      list->positions[kept] = list->positions[i];
    }
    ++kept;
  }
  list->count = kept;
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
