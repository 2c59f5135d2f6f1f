#include "search/full_text_search.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/jis_conversion.h"
#include "dictionary/index_table.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "gaiji/gaiji_font.h"
#include "search/text_folding.h"
#include "text/control_codes.h"

namespace {

constexpr size_t kBlockBytes = kFullTextBlockSectors * kSectorSize;
// A match that begins before the end of a block but runs on is finished in the next block: the
// last kLookahead bytes of each block are scanned again there, with kBackRoom bytes before them
// for the look back over an entry's opening codes and a unit's arguments.
constexpr size_t kLookahead = 4096;
constexpr size_t kBackRoom = 64;
constexpr size_t kCarryBytes = kLookahead + kBackRoom;
constexpr size_t kPadding = 64;  // zeros after the data, for the last vector loads

uint8_t buffer[kCarryBytes + kBlockBytes + kPadding];

constexpr int kEntryStartLookBack = 16;  // opening codes before a heading

// What a control code means to a match: markup to step over (with its argument bytes), a line
// end (one blank), the end of the text, a heading start, or a run of 0x1E pairs.
enum class Kind { markup, line_end, end, heading, run };

Kind match_kind(const ControlCode& rule) {
  switch (rule.action) {
    case ControlAction::end: return Kind::end;
    case ControlAction::line_end: return Kind::line_end;
    case ControlAction::heading: return Kind::heading;
    case ControlAction::skip_run: return Kind::run;
    default: return Kind::markup;
  }
}

// Codes a match step gives besides folded characters.
constexpr int kStop = -1;               // the entry or the data ends: no match goes on
constexpr int kUnmatchable = 0x10000;   // a character no word holds (an unknown code, a bare gaiji)
constexpr int kBlank = kFullTextBlank;  // a line end

// One word's first code as the raw codes of the text, and its second (when it has one).
struct WordAnchor {
  uint16_t first[kFoldVariantCapacity + 1];
  int first_count = 0;
  uint16_t second[kFoldVariantCapacity];
  int second_count = 0;
};

constexpr uint64_t kUnknown = ~0ull;

// The entry of the last match. Entries are found only around matches: its heading start by a
// look back from the match, its end by a look ahead to the next entry's heading start (kUnknown
// when that lies beyond the data in the buffer).
struct Entry {
  uint64_t start = kUnknown;  // byte in the area
  uint64_t end = 0;           // byte in the area of the next entry's heading start
  uint64_t first_match = 0;   // byte in the area of its first match
  uint32_t found = 0;         // bit w: word w found
  bool counted = false;
};

struct Scan {
  const FullTextQuery* query;
  FullTextResult* result;
  WordAnchor anchors[kFullTextWordCapacity];
  uint32_t all_words;
  uint32_t area_first;  // dictionary sector of the area's start
  uint64_t base;        // byte in the area of buffer[0]
  size_t end;           // bytes of data in the buffer
  Entry entry;
  uint64_t start_before_buffer;  // start of the last entry begun before the buffer's data
};

inline uint16_t unit_at(size_t i) { return static_cast<uint16_t>(buffer[i] << 8 | buffer[i + 1]); }

TextPosition area_position(const Scan& scan, uint64_t byte) {
  TextPosition position;
  position.sector = scan.area_first + static_cast<uint32_t>(byte / kSectorSize);
  position.offset = static_cast<uint16_t>(byte % kSectorSize);
  return position;
}

// Whether the heading start at byte i begins an entry: a line end (or a text end) lies between
// it and the heading start before it, or none comes before it in the area. Read backwards over
// the units, which the layouts make short (the line end of the previous entry's last line comes
// right before its opening codes); a look back that reaches the start of the buffer without an
// answer takes it for an entry.
bool heading_begins_entry(size_t i) {
  while (i >= 2) {
    i -= 2;
    uint16_t u = unit_at(i);
    if (u == kLineEnd || u == kTextEnd) return true;
    if (u == kHeadingStart && unit_at(i + 2) != kUnrecordedHeading) return false;
  }
  return true;
}

// Whether the unit at byte i is a heading start that begins an entry.
bool entry_heading_at(const Scan& scan, size_t i) {
  if (unit_at(i) != kHeadingStart || i + 4 > scan.end) return false;
  return unit_at(i + 2) != kUnrecordedHeading && heading_begins_entry(i);
}

// A cursor that reads the text from a place on as the codes a match compares: folded characters,
// kBlank for a line end, the codes of a gaiji's mapped text, kUnmatchable, or kStop.
struct Cursor {
  size_t at;
  uint16_t pending[kKeyCodes];
  int pending_count = 0;
  int pending_next = 0;
};

// Half-width mode at byte i: the last mode code since the heading start before it (the decoder
// begins each entry in full width).
bool half_width_at(size_t i) {
  while (i >= 2) {
    i -= 2;
    uint16_t u = unit_at(i);
    if (u == kHalfWidthOn) return true;
    if (u == kHalfWidthOff || u == kHeadingStart) return false;
  }
  return false;
}

// The folded codes of the text a gaiji stands for, into the cursor's pending codes; false when it
// stands for none.
bool load_gaiji_text(size_t i, uint16_t code, Cursor& cursor) {
  if (half_width_at(i)) code |= 0x0080;
  const char* text = gaiji_text(code);
  if (!text) return false;
  uint8_t key[kKeyBytes];
  line_to_jis(key, text);
  cursor.pending_count = 0;
  cursor.pending_next = 0;
  for (int k = 0; key[2 * k] != 0 || key[2 * k + 1] != 0; ++k) {
    cursor.pending[cursor.pending_count++] =
        fold_text_code(static_cast<uint16_t>(key[2 * k] << 8 | key[2 * k + 1]));
  }
  return true;
}

int next_match_code(const Scan& scan, Cursor& cursor) {
  for (;;) {
    if (cursor.pending_next < cursor.pending_count) return cursor.pending[cursor.pending_next++];
    if (cursor.at + 2 > scan.end) return kStop;
    uint16_t u = unit_at(cursor.at);
    size_t here = cursor.at;
    cursor.at += 2;
    if (u >= kFirstCharacter && u < kFirstGaiji) return fold_text_code(u);
    if (u == kEndUnit) return kStop;
    if (u >= kFirstGaiji) {
      if (!load_gaiji_text(here, u, cursor)) return kUnmatchable;
      continue;
    }
    const ControlCode* rule = find_control_code(u);
    if (!rule) return kUnmatchable;  // shown as "?"
    switch (match_kind(*rule)) {
      case Kind::markup: cursor.at += rule->argument_bytes; break;
      case Kind::line_end: return kBlank;
      case Kind::end: return kStop;
      case Kind::heading: {
        if (cursor.at + 2 > scan.end) return kStop;
        uint16_t argument = unit_at(cursor.at);
        cursor.at += 2;
        if (argument != kUnrecordedHeading && heading_begins_entry(here)) return kStop;
        break;
      }
      case Kind::run:
        while (cursor.at + 2 <= scan.end && buffer[cursor.at] == kRunMark) cursor.at += 2;
        break;
    }
  }
}

// Whether the codes from the cursor on are word's codes from index j on.
bool rest_matches(const Scan& scan, Cursor& cursor, const FullTextWord& word, int j) {
  for (; j < word.length; ++j) {
    if (next_match_code(scan, cursor) != word.codes[j]) return false;
  }
  return true;
}

// Whether the unit at byte i is an argument byte pair of a control code before it.
bool inside_argument(size_t i) {
  for (size_t d = 2; d <= 10 && d <= i; d += 2) {
    uint16_t u = unit_at(i - d);
    if ((u >> 8) != 0x1F) continue;
    const ControlCode* rule = find_control_code(u);
    if (rule && rule->argument_bytes >= d) return true;
  }
  return false;
}

// Whether word matches from the unit at byte i (a character, a line end or a gaiji).
bool word_matches_at(const Scan& scan, const FullTextWord& word, size_t i) {
  uint16_t u = unit_at(i);
  if (inside_argument(i)) return false;
  Cursor cursor;
  if (u >= kFirstGaiji) {
    Cursor text;
    if (!load_gaiji_text(i, u, text)) return false;
    // A match may begin anywhere in the mapped text.
    for (int s = 0; s < text.pending_count; ++s) {
      if (text.pending[s] != word.codes[0]) continue;
      cursor = text;
      cursor.at = i + 2;
      cursor.pending_next = s + 1;
      if (rest_matches(scan, cursor, word, 1)) return true;
    }
    return false;
  }
  int first = u == kLineEnd ? kBlank : fold_text_code(u);
  if (first != word.codes[0]) return false;
  cursor.at = i + 2;
  return rest_matches(scan, cursor, word, 1);
}

void record_match(Scan& scan, int w, size_t i) {
  Entry& entry = scan.entry;
  if (entry.found == 0) entry.first_match = scan.base + i;
  entry.found |= 1u << w;
  if (entry.counted || entry.found != scan.all_words) return;
  entry.counted = true;
  FullTextResult& result = *scan.result;
  if (result.shown < kFullTextResultCapacity) {
    result.entries[result.shown] = area_position(scan, entry.start);
    result.first_matches[result.shown] = area_position(scan, entry.first_match);
    ++result.shown;
  }
  ++result.matched;
}

bool is_first_code(const WordAnchor& anchor, uint16_t u) {
  for (int k = 0; k < anchor.first_count; ++k) {
    if (anchor.first[k] == u) return true;
  }
  return u >= kFirstGaiji && u != kEndUnit;
}

// The start of the entry whose heading start is at byte i: the codes that open it (an
// indentation, markup without arguments) right before the heading start are its own, as the
// indexes point at it.
size_t entry_start(size_t i) {
  size_t start = i;
  for (int k = 0; k < kEntryStartLookBack; ++k) {
    if (start >= 4 && unit_at(start - 4) == kIndentation) {
      start -= 4;
      continue;
    }
    if (start < 2) break;
    uint16_t u = unit_at(start - 2);
    const ControlCode* rule = (u >> 8) == 0x1F ? find_control_code(u) : nullptr;
    if (!rule || match_kind(*rule) != Kind::markup || rule->argument_bytes != 0) break;
    start -= 2;
  }
  return start;
}

// The start of the entry that holds byte i: a look back to its heading start, or, when none lies
// in the buffer, the entry begun before it.
uint64_t start_of_entry_holding(const Scan& scan, size_t i) {
  for (size_t h = i & ~static_cast<size_t>(1); h >= 2;) {
    h -= 2;
    if (entry_heading_at(scan, h)) return scan.base + entry_start(h);
  }
  return scan.start_before_buffer;
}

// Byte (in the area) of the first entry heading start after byte i, or kUnknown when none lies in
// the buffer's data.
uint64_t next_entry_after(const Scan& scan, size_t i);

// Makes the entry that holds the match at byte i the scan's entry.
void enter_entry_of(Scan& scan, size_t i) {
  uint64_t start = start_of_entry_holding(scan, i);
  if (start != scan.entry.start) {
    scan.entry = Entry();
    scan.entry.start = start;
  }
  scan.entry.end = next_entry_after(scan, i);
}

// The unit at byte i, a possible first code of a word: a match makes its entry the scan's.
void visit_unit(Scan& scan, size_t i) {
  uint64_t at = scan.base + i;
  bool in_entry = at >= scan.entry.start && at < scan.entry.end;
  if (in_entry && scan.entry.counted) return;
  uint16_t u = unit_at(i);
  const FullTextQuery& query = *scan.query;
  for (int w = 0; w < query.word_count; ++w) {
    if (in_entry && (scan.entry.found & (1u << w))) continue;
    if (!is_first_code(scan.anchors[w], u)) continue;
    if (!word_matches_at(scan, query.words[w], i)) continue;
    if (!in_entry) {
      enter_entry_of(scan, i);
      in_entry = true;
    }
    record_match(scan, w, i);
  }
}

uint64_t next_entry_after(const Scan& scan, size_t i) {
  for (size_t h = (i & ~static_cast<size_t>(1)) + 2; h + 4 <= scan.end; h += 2) {
    if (entry_heading_at(scan, h)) return scan.base + h;
  }
  return kUnknown;
}

// The filter in front of visit_unit: the units of a vector compared as 16-bit lanes at once.
// Body text is big-endian; a lane holds a unit's bytes as they lie in memory.
constexpr uint16_t as_lane(uint16_t code) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  return static_cast<uint16_t>(code >> 8 | code << 8);
#else
  return code;
#endif
}

// The lanes that a unit's high byte (the first in memory) occupies.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr uint16_t kHighByteOfLane = 0x00FF;
#else
constexpr uint16_t kHighByteOfLane = 0xFF00;
#endif
constexpr uint16_t kFirstPlainHigh = as_lane(0x2100) & kHighByteOfLane;
constexpr uint16_t kFirstGaijiHigh = as_lane(0xA100) & kHighByteOfLane;

typedef uint16_t Lanes16 __attribute__((vector_size(16)));
typedef uint16_t Lanes32 __attribute__((vector_size(32)));

// A bit for each byte of a vector of lanes that are all ones or zero: the top bit of each byte.
#if defined(__x86_64__)
inline uint32_t byte_mask(const Lanes16& v) { return static_cast<uint32_t>(_mm_movemask_epi8((__m128i)v)); }
[[gnu::target("avx2")]] inline uint32_t byte_mask(const Lanes32& v) {
  return static_cast<uint32_t>(_mm256_movemask_epi8((__m256i)v));
}
#else
template <typename Lanes>
uint32_t byte_mask(const Lanes& v) {
  uint8_t bytes[sizeof v];
  memcpy(bytes, &v, sizeof v);
  uint32_t bits = 0;
  for (size_t k = 0; k < sizeof v; ++k) bits |= static_cast<uint32_t>(bytes[k] >> 7) << k;
  return bits;
}
#endif

// One word's lanes: its first code in both folded forms, its second (when it has one).
struct LaneFilter {
  uint16_t first_a, first_b, second_a, second_b;
  bool has_second;
};

// Marks the units of the vector at byte i that may begin a word (a first code followed by the
// word's second code or by a unit that is no plain character, that is a control code or a gaiji)
// and every gaiji, whose mapped text may hold any word; visits the marked ones in text order.
template <typename Lanes>
[[gnu::always_inline]] inline void filter_vector(Scan& scan, const LaneFilter* filters, int words, size_t i) {
  Lanes v, next;
  memcpy(&v, buffer + i, sizeof v);
  memcpy(&next, buffer + i + 2, sizeof next);
  Lanes high = v & kHighByteOfLane;
  Lanes next_high = next & kHighByteOfLane;
  Lanes next_plain = (Lanes)((next_high >= kFirstPlainHigh) & (next_high < kFirstGaijiHigh));
  Lanes marked = (Lanes)(high >= kFirstGaijiHigh);
  for (int w = 0; w < words; ++w) {
    const LaneFilter& f = filters[w];
    Lanes first = (Lanes)((v == f.first_a) | (v == f.first_b));
    if (f.has_second) first &= (Lanes)((next == f.second_a) | (next == f.second_b)) | ~next_plain;
    marked |= first;
  }
  // Two bits a lane, one a byte; the lanes are all ones or zero.
  for (uint32_t bits = byte_mask(marked); bits != 0; bits &= bits - 1) {
    int byte = __builtin_ctz(bits);
    bits &= bits - 1;
    visit_unit(scan, i + static_cast<size_t>(byte));
  }
}

template <typename Lanes>
[[gnu::always_inline]] inline size_t filter_vectors(Scan& scan, const LaneFilter* filters, size_t from,
                                                    size_t to) {
  const int words = scan.query->word_count;
  size_t i = from;
  for (; i + sizeof(Lanes) <= to; i += sizeof(Lanes)) filter_vector<Lanes>(scan, filters, words, i);
  return i;
}

size_t filter_plain(Scan& scan, const LaneFilter* filters, size_t from, size_t to) {
  return filter_vectors<Lanes16>(scan, filters, from, to);
}

// Twice the lanes where the processor has them: the scan is bound by these comparisons.
#if defined(__x86_64__)
[[gnu::target("avx2")]] size_t filter_wide(Scan& scan, const LaneFilter* filters, size_t from, size_t to) {
  return filter_vectors<Lanes32>(scan, filters, from, to);
}
bool wide_lanes() { return __builtin_cpu_supports("avx2"); }
#else
size_t filter_wide(Scan& scan, const LaneFilter* filters, size_t from, size_t to) {
  return filter_plain(scan, filters, from, to);
}
bool wide_lanes() { return false; }
#endif

void scan_range(Scan& scan, const LaneFilter* filters, size_t from, size_t to) {
  static const bool wide = wide_lanes();
  size_t i = wide ? filter_wide(scan, filters, from, to) : filter_plain(scan, filters, from, to);
  for (; i < to; i += 2) visit_unit(scan, i);
}

void prepare_anchors(Scan& scan, LaneFilter* filters) {
  const FullTextQuery& query = *scan.query;
  scan.all_words = 0;
  for (int w = 0; w < query.word_count; ++w) {
    const FullTextWord& word = query.words[w];
    WordAnchor& anchor = scan.anchors[w];
    anchor.first_count = fold_variants(word.codes[0], anchor.first);
    // A blank begins at a line end too.
    if (word.codes[0] == kBlank) anchor.first[anchor.first_count++] = kLineEnd;
    LaneFilter& f = filters[w];
    f.first_a = as_lane(anchor.first[0]);
    f.first_b = as_lane(anchor.first[anchor.first_count - 1]);
    f.has_second = word.length > 1;
    if (f.has_second) {
      anchor.second_count = fold_variants(word.codes[1], anchor.second);
      f.second_a = as_lane(anchor.second[0]);
      f.second_b = as_lane(anchor.second[anchor.second_count - 1]);
    }
    scan.all_words |= 1u << w;
  }
}

struct AreaScan {
  uint32_t first;  // dictionary sector
  uint32_t count;  // sectors
};

int scan_area(Scan& scan, const LaneFilter* filters, AreaScan area, const FullTextHooks& hooks,
              uint32_t* done, uint32_t total) {
  scan.area_first = area.first;
  scan.base = 0;
  scan.entry = Entry();
  scan.start_before_buffer = 0;
  size_t carried = 0;
  size_t begin = 0;
  for (uint32_t s = 0; s < area.count;) {
    uint32_t n = area.count - s < kFullTextBlockSectors ? area.count - s : kFullTextBlockSectors;
    uint32_t absolute = 0;
    if (!dictionary_sector_address(area.first + s, &absolute) ||
        read_sectors(absolute, n, buffer + carried) != 0) {
      scan.result->read_failed = true;
      return -1;
    }
    scan.end = carried + static_cast<size_t>(n) * kSectorSize;
    memset(buffer + scan.end, 0, kPadding);
    s += n;
    bool last = s == area.count;
    size_t limit = last ? scan.end : scan.end - kLookahead;
    // The entry of the last match may end in the data just read.
    if (scan.entry.end == kUnknown && begin >= 2) scan.entry.end = next_entry_after(scan, begin - 2);
    scan_range(scan, filters, begin, limit);
    if (!last) {
      size_t keep_from = limit - kBackRoom;
      scan.start_before_buffer = start_of_entry_holding(scan, keep_from);
      memmove(buffer, buffer + keep_from, scan.end - keep_from);
      scan.base += keep_from;
      carried = scan.end - keep_from;
      begin = kBackRoom;
    }
    *done += n;
    if (hooks.progress) hooks.progress(*done, total);
    if (hooks.stop_requested && hooks.stop_requested()) {
      scan.result->stopped = true;
      return -1;
    }
  }
  return 0;
}

// The body text areas of the open dictionary, each cut to what the source holds.
int body_areas(AreaScan* areas, int capacity) {
  uint32_t held = 0;
  bool known = dictionary_sector_count(&held) == 0;
  int n = 0;
  for (int k = 0; k < index_table.main_count && n < capacity; ++k) {
    const IndexEntry& entry = index_table.entries[k];
    if (entry.id != kBodyTextArea || entry.start == 0 || entry.length == 0) continue;
    AreaScan area = {entry.start, entry.length};
    if (known) {
      if (area.first > held) continue;
      if (area.count > held - area.first + 1) area.count = held - area.first + 1;
    }
    areas[n++] = area;
  }
  return n;
}

}  // namespace

int full_text_search(const FullTextQuery& query, const FullTextHooks& hooks, FullTextResult* result) {
  *result = FullTextResult();
  if (query.word_count <= 0) return 0;
  Scan scan;
  scan.query = &query;
  scan.result = result;
  LaneFilter filters[kFullTextWordCapacity];
  prepare_anchors(scan, filters);
  AreaScan areas[kIndexCapacity];
  int n = body_areas(areas, kIndexCapacity);
  uint32_t total = 0;
  for (int k = 0; k < n; ++k) total += areas[k].count;
  uint32_t done = 0;
  for (int k = 0; k < n; ++k) {
    if (scan_area(scan, filters, areas[k], hooks, &done, total) != 0) return -1;
  }
  return 0;
}
