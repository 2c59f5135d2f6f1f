// Full-text search: the entries of the open dictionary whose body text holds every word of a
// query, found by scanning the body text area (identifier 0x00) in its own 2-byte codes, with no
// index. The scan reads blocks of sectors into one fixed buffer (no copy of the text is kept),
// looks only at 2-byte units at even offsets, steps over control codes and their arguments,
// lets a match run across markup and a line end (one blank) but never across the end of an
// entry, and reads a gaiji as its mapped text. Entries and their starts come from the text's own
// heading codes, the starts as the dictionary's indexes give them (after the previous entry's
// last line end).
#pragma once

#include <cstdint>

#include "base/text_position.h"
#include "search/full_text_query.h"

constexpr int kFullTextResultCapacity = 400;
constexpr uint32_t kFullTextBlockSectors = 128;

struct FullTextResult {
  TextPosition entries[kFullTextResultCapacity];        // the matching entries' starts, text order
  TextPosition first_matches[kFullTextResultCapacity];  // where the first match of each begins
  int shown = 0;                                        // entries kept (at most kFullTextResultCapacity)
  int matched = 0;                                      // every matching entry, kept or not
  bool stopped = false;      // the stop hook asked the scan to end; the counts are those so far
  bool read_failed = false;  // a sector could not be read (the source said why); counts so far
};

// What the caller gives the scan: progress after each block (sectors scanned so far of all) and
// whether to stop (asked after each block). Either may be none.
struct FullTextHooks {
  void (*progress)(uint32_t sectors_done, uint32_t sectors_total) = nullptr;
  bool (*stop_requested)() = nullptr;
};

// Scans the open dictionary's body text areas (every main index-table entry 0x00, in table order,
// each cut to the sectors the source holds) for query into *result. 0; -1 when the scan could not
// finish (a failed read, or a stop), *result then holding what was found before.
int full_text_search(const FullTextQuery& query, const FullTextHooks& hooks, FullTextResult* result);
