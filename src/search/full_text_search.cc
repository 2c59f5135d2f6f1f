#include "search/full_text_search.h"

#include <cstring>

#include "base/jis_conversion.h"
#include "dictionary/index_table.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "gaiji/gaiji_font.h"
#include "search/text_folding.h"

namespace {

constexpr uint8_t kBodyTextId = 0x00;
constexpr size_t kBlockBytes = kFullTextBlockSectors * kSectorSize;
// A match that begins before the end of a block but runs on is finished in the next block: the
// last kLookahead bytes of each block are scanned again there, with kBackRoom bytes before them
// for the look back over an entry's opening codes and a unit's arguments.
constexpr size_t kLookahead = 4096;
constexpr size_t kBackRoom = 64;
constexpr size_t kCarryBytes = kLookahead + kBackRoom;
constexpr size_t kVectorBytes = 16;
constexpr size_t kPadding = 2 * kVectorBytes;  // zeros after the data, for the last vector loads

uint8_t buffer[kCarryBytes + kBlockBytes + kPadding];

constexpr uint16_t kFirstCharacter = 0x2121;
constexpr uint16_t kFirstGaiji = 0xA121;
constexpr uint16_t kEndUnit = 0xFFFF;
constexpr uint16_t kLineEnd = 0x1F0A;
constexpr uint16_t kTextEnd = 0x1F03;
constexpr uint16_t kHeadingStart = 0x1F41;
constexpr uint16_t kUnrecordedHeading = 0x0201;
constexpr uint16_t kIndentation = 0x1F09;
constexpr uint16_t kHalfWidthOn = 0x1F04;
constexpr uint16_t kHalfWidthOff = 0x1F05;
constexpr uint8_t kRunMark = 0x1E;
constexpr int kEntryStartLookBack = 16;  // opening codes before a heading

// What a control code means to a match: markup to step over (with its argument bytes), a line
// end (one blank), the end of the text, a heading start, or a run of 0x1E pairs.
enum class Kind { markup, line_end, end, heading, run };

struct ControlRule {
  uint16_t code;
  uint8_t argument_bytes;
  Kind kind;
};

// Every control code the decoder knows, with the argument bytes it reads.
const ControlRule kControlRules[] = {
    {0x0000, 0, Kind::end},     {0x1F02, 0, Kind::markup}, {0x1F03, 0, Kind::end},
    {0x1F04, 0, Kind::markup},  {0x1F05, 0, Kind::markup}, {0x1F06, 0, Kind::markup},
    {0x1F07, 0, Kind::markup},  {0x1F09, 2, Kind::markup}, {0x1F0A, 0, Kind::line_end},
    {0x1F0E, 0, Kind::markup},  {0x1F0F, 0, Kind::markup}, {0x1F10, 0, Kind::markup},
    {0x1F11, 0, Kind::markup},  {0x1F12, 0, Kind::markup}, {0x1F13, 0, Kind::markup},
    {0x1F14, 0, Kind::run},     {0x1F15, 0, Kind::markup}, {0x1F16, 0, Kind::markup},
    {0x1F17, 0, Kind::markup},  {0x1F1A, 0, Kind::markup}, {0x1F1B, 0, Kind::markup},
    {0x1F32, 0, Kind::markup},  {0x1F33, 0, Kind::markup}, {0x1F41, 2, Kind::heading},
    {0x1F42, 0, Kind::markup},  {0x1F43, 0, Kind::markup}, {0x1F44, 10, Kind::markup},
    {0x1F45, 2, Kind::markup},  {0x1F46, 0, Kind::markup}, {0x1F47, 0, Kind::markup},
    {0x1F48, 10, Kind::markup}, {0x1F52, 6, Kind::markup}, {0x1F53, 8, Kind::markup},
    {0x1F61, 0, Kind::markup},  {0x1F62, 6, Kind::markup}, {0x1F63, 6, Kind::markup},
    {0x1F64, 6, Kind::markup},  {0x1F65, 0, Kind::markup}, {0x1F66, 6, Kind::markup},
    {0x1F67, 0, Kind::run},     {0x1F68, 0, Kind::markup}, {0x1FE0, 2, Kind::markup},
    {0x1FE1, 0, Kind::markup},  {0x1FE2, 2, Kind::markup}, {0x1FE3, 0, Kind::markup},
    {0x1FFE, 0, Kind::markup},  {0x1FFF, 0, Kind::markup},
};

const ControlRule* find_control_rule(uint16_t code) {
  for (const ControlRule& rule : kControlRules) {
    if (rule.code == code) return &rule;
  }
  return nullptr;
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

// The entry the scan is in.
struct Entry {
  uint64_t start = 0;         // byte in the area
  uint64_t first_match = 0;   // byte in the area of its first match
  bool line_end_seen = true;  // since its heading; the next heading then begins an entry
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
};

inline uint16_t unit_at(size_t i) { return static_cast<uint16_t>(buffer[i] << 8 | buffer[i + 1]); }

TextPosition area_position(const Scan& scan, uint64_t byte) {
  TextPosition position;
  position.sector = scan.area_first + static_cast<uint32_t>(byte / kSectorSize);
  position.offset = static_cast<uint16_t>(byte % kSectorSize);
  return position;
}

// A cursor that reads the text from a place on as the codes a match compares: folded characters,
// kBlank for a line end, the codes of a gaiji's mapped text, kUnmatchable, or kStop.
struct Cursor {
  size_t at;
  bool line_end_seen;  // in the entry, before the cursor
  uint16_t pending[kKeyCodes];
  int pending_count = 0;
  int pending_next = 0;
};

// Half-width mode at byte i: the last mode code since the entry's start (the decoder begins each
// entry in full width).
bool half_width_at(const Scan& scan, size_t i) {
  size_t floor = scan.entry.start > scan.base ? static_cast<size_t>(scan.entry.start - scan.base) : 0;
  while (i >= floor + 2) {
    i -= 2;
    uint16_t u = unit_at(i);
    if (u == kHalfWidthOn) return true;
    if (u == kHalfWidthOff) return false;
  }
  return false;
}

// The folded codes of the text a gaiji stands for, into the cursor's pending codes; false when it
// stands for none.
bool load_gaiji_text(const Scan& scan, size_t i, uint16_t code, Cursor& cursor) {
  if (half_width_at(scan, i)) code |= 0x0080;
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
      if (!load_gaiji_text(scan, here, u, cursor)) return kUnmatchable;
      continue;
    }
    const ControlRule* rule = find_control_rule(u);
    if (!rule) return kUnmatchable;  // shown as "?"
    switch (rule->kind) {
      case Kind::markup: cursor.at += rule->argument_bytes; break;
      case Kind::line_end: cursor.line_end_seen = true; return kBlank;
      case Kind::end: return kStop;
      case Kind::heading: {
        if (cursor.at + 2 > scan.end) return kStop;
        uint16_t argument = unit_at(cursor.at);
        cursor.at += 2;
        if (argument != kUnrecordedHeading && cursor.line_end_seen) return kStop;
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
    const ControlRule* rule = find_control_rule(u);
    if (rule && rule->argument_bytes >= d) return true;
  }
  return false;
}

// Whether word matches from the unit at byte i (a character, a line end or a gaiji).
bool word_matches_at(const Scan& scan, const FullTextWord& word, size_t i) {
  uint16_t u = unit_at(i);
  if (inside_argument(i)) return false;
  Cursor cursor;
  cursor.line_end_seen = scan.entry.line_end_seen;
  if (u >= kFirstGaiji) {
    Cursor text;
    if (!load_gaiji_text(scan, i, u, text)) return false;
    // A match may begin anywhere in the mapped text.
    for (int s = 0; s < text.pending_count; ++s) {
      if (text.pending[s] != word.codes[0]) continue;
      cursor = text;
      cursor.at = i + 2;
      cursor.line_end_seen = scan.entry.line_end_seen;
      cursor.pending_next = s + 1;
      if (rest_matches(scan, cursor, word, 1)) return true;
    }
    return false;
  }
  int first = u == kLineEnd ? kBlank : fold_text_code(u);
  if (first != word.codes[0]) return false;
  cursor.at = i + 2;
  if (u == kLineEnd) cursor.line_end_seen = true;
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

// A heading start at byte i: a new entry when a line end came since the last one. The entry
// begins with the codes that open it (an indentation, markup without arguments) right before the
// heading start, as the indexes point at it.
void begin_entry_at(Scan& scan, size_t i) {
  size_t start = i;
  for (int k = 0; k < kEntryStartLookBack; ++k) {
    if (start >= 4 && unit_at(start - 4) == kIndentation) {
      start -= 4;
      continue;
    }
    if (start < 2) break;
    uint16_t u = unit_at(start - 2);
    const ControlRule* rule = (u >> 8) == 0x1F ? find_control_rule(u) : nullptr;
    if (!rule || rule->kind != Kind::markup || rule->argument_bytes != 0) break;
    start -= 2;
  }
  scan.entry = Entry();
  scan.entry.start = scan.base + start;
  scan.entry.line_end_seen = false;
}

void visit_structure(Scan& scan, size_t i, uint16_t u) {
  if (u == kLineEnd || u == kTextEnd) {
    scan.entry.line_end_seen = true;
    return;
  }
  if (u != kHeadingStart || i + 4 > scan.end) return;
  if (unit_at(i + 2) == kUnrecordedHeading || !scan.entry.line_end_seen) return;
  begin_entry_at(scan, i);
}

// The unit at byte i, as the scan meets it in text order: the words it may begin, then what it
// says about the entries.
void visit_unit(Scan& scan, size_t i) {
  uint16_t u = unit_at(i);
  const FullTextQuery& query = *scan.query;
  for (int w = 0; w < query.word_count; ++w) {
    if (scan.entry.found & (1u << w)) continue;
    if (!is_first_code(scan.anchors[w], u)) continue;
    if (word_matches_at(scan, query.words[w], i)) record_match(scan, w, i);
  }
  visit_structure(scan, i, u);
}

// The filter in front of visit_unit: eight units at a time, compared as 16-bit lanes.
// Body text is big-endian; a lane holds a unit's bytes as they lie in memory.
typedef uint16_t Lanes __attribute__((vector_size(kVectorBytes)));
constexpr int kLanes = kVectorBytes / 2;

inline uint16_t as_lane(uint16_t code) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  return static_cast<uint16_t>(code >> 8 | code << 8);
#else
  return code;
#endif
}

inline Lanes load_lanes(size_t i) {
  Lanes v;
  memcpy(&v, buffer + i, sizeof v);
  return v;
}

inline uint8_t high_byte_of_lane(uint16_t lane) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  return static_cast<uint8_t>(lane & 0xFF);
#else
  return static_cast<uint8_t>(lane >> 8);
#endif
}

inline Lanes high_bytes(Lanes v) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  return v & static_cast<uint16_t>(0x00FF);
#else
  return v >> 8;
#endif
}

struct LaneFilter {
  Lanes first_a, first_b, second_a, second_b;
  bool has_second;
};

inline bool any_lane(Lanes m) {
  uint64_t halves[2];
  memcpy(halves, &m, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

void scan_range(Scan& scan, const LaneFilter* filters, size_t from, size_t to) {
  const int words = scan.query->word_count;
  const Lanes heading = Lanes{} + as_lane(kHeadingStart);
  const Lanes line_end = Lanes{} + as_lane(kLineEnd);
  const Lanes text_end = Lanes{} + as_lane(kTextEnd);
  size_t i = from;
  for (; i + kVectorBytes <= to; i += kVectorBytes) {
    Lanes v = load_lanes(i);
    Lanes next = load_lanes(i + 2);
    Lanes high = high_bytes(v);
    // A unit that is no plain character: a control code or a gaiji (high byte below 0x21 or
    // from 0xA1 on). Gaiji are always looked at, their mapped text may hold any word.
    Lanes next_high = high_bytes(next);
    Lanes next_plain =
        (Lanes)((next_high >= static_cast<uint16_t>(0x21)) & (next_high < static_cast<uint16_t>(0xA1)));
    Lanes marked =
        (Lanes)((v == heading) | (v == line_end) | (v == text_end) | (high >= static_cast<uint16_t>(0xA1)));
    for (int w = 0; w < words; ++w) {
      const LaneFilter& f = filters[w];
      Lanes first = (Lanes)((v == f.first_a) | (v == f.first_b));
      if (f.has_second) first &= (Lanes)((next == f.second_a) | (next == f.second_b)) | ~next_plain;
      marked |= first;
    }
    if (!any_lane(marked)) continue;
    uint16_t lanes[kLanes];
    memcpy(lanes, &marked, sizeof lanes);
    for (int k = 0; k < kLanes; ++k) {
      if (lanes[k]) visit_unit(scan, i + 2 * static_cast<size_t>(k));
    }
  }
  for (; i < to; i += 2) visit_unit(scan, i);
}

void prepare_anchors(Scan& scan, LaneFilter* filters) {
  const FullTextQuery& query = *scan.query;
  scan.all_words = 0;
  for (int w = 0; w < query.word_count; ++w) {
    const FullTextWord& word = query.words[w];
    WordAnchor& anchor = scan.anchors[w];
    anchor.first_count = fold_variants(word.codes[0], anchor.first);
    if (word.codes[0] == kBlank) anchor.first[anchor.first_count++] = kLineEnd;
    LaneFilter& f = filters[w];
    f.first_a = Lanes{} + as_lane(anchor.first[0]);
    f.first_b = Lanes{} + as_lane(anchor.first[anchor.first_count - 1]);
    if (anchor.first_count > 2) f.first_b = f.first_a;  // a blank's line end: not filtered here
    f.has_second = word.length > 1 && anchor.first_count <= 2;
    if (f.has_second) {
      anchor.second_count = fold_variants(word.codes[1], anchor.second);
      f.second_a = Lanes{} + as_lane(anchor.second[0]);
      f.second_b = Lanes{} + as_lane(anchor.second[anchor.second_count - 1]);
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
    scan_range(scan, filters, begin, limit);
    if (!last) {
      size_t keep_from = limit - kBackRoom;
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
    if (entry.id != kBodyTextId || entry.start == 0 || entry.length == 0) continue;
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
