#include "driver/full_text_list.h"

#include <cstdio>
#include <cstring>

#include "base/jis_conversion.h"
#include "platform/message_catalog.h"
#include "search/full_text_marks.h"
#include "text/entry_text.h"
#include "text/reference_record.h"

namespace {

constexpr int kLineBytes = 162;
constexpr int kLeastWidth = 20;
constexpr int kMostWidth = kLineBytes - 8;  // room for two markers, a line feed and the NUL
constexpr int kListLines = 2 * kFullTextResultCapacity;
constexpr int kNumberRoom = 8;  // "400. "

struct FullTextList {
  char lines[kListLines][kLineBytes];
  TextPosition targets[kFullTextResultCapacity];
  int heading_columns[kFullTextResultCapacity];  // where each heading begins after its number
  int count = 0;
  EntryText entry;
  TextSpan matches[kTextMatchCapacity];
};

constinit FullTextList list{};

const char* list_line(int n) { return n >= 0 && n < list.count ? list.lines[n] : "\n"; }

void keep_list_references() {
  for (int k = 0; 2 * k + 1 < list.count; ++k) {
    TextReference reference;
    reference.start_line = 2 * k;
    reference.start_column = static_cast<int16_t>(list.heading_columns[k]);
    reference.end_line = 2 * k + 1;
    const char* second = list.lines[2 * k + 1];
    reference.end_column = static_cast<int16_t>(strcspn(second, "\n"));
    reference.enclosing = -1;
    reference.target = list.targets[k];
    keep_reference(reference);
  }
}

ViewList view_list = {0, list_line, keep_list_references};

// The length of the Shift-JIS character at text[i] (of n bytes).
uint32_t character_bytes(const char* text, uint32_t i, uint32_t n) {
  unsigned char b = static_cast<unsigned char>(text[i]);
  if (is_sjis_lead(b) && i + 1 < n && is_sjis_trail(static_cast<unsigned char>(text[i + 1]))) return 2;
  return 1;
}

// Appends bytes from .. to - 1 of text to line (at *length) as shown: control bytes (which a
// line of the display would take for markers) become blanks.
void append_shown(char* line, int* length, const char* text, uint32_t from, uint32_t to) {
  for (uint32_t i = from; i < to; ++i) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    line[(*length)++] = b < 0x20 ? ' ' : static_cast<char>(b);
  }
}

// The end of the characters of text from from on that fit width bytes, never past limit.
uint32_t fitting_end(const char* text, uint32_t from, uint32_t limit, int width) {
  uint32_t i = from;
  while (i < limit) {
    uint32_t d = character_bytes(text, i, limit);
    if (static_cast<int>(i + d - from) > width) break;
    i += d;
  }
  return i;
}

void make_heading_line(int k, int width) {
  char* line = list.lines[list.count];
  int length = snprintf(line, kNumberRoom, "%d. ", k + 1);
  list.heading_columns[k] = length;
  uint32_t start = 0;
  uint32_t end = 0;
  entry_heading(list.entry, &start, &end);
  append_shown(line, &length, list.entry.text, start,
               fitting_end(list.entry.text, start, end, width - length));
  line[length++] = '\n';
  line[length] = '\0';
  ++list.count;
}

// The line of the entry's text that holds the match, the match between the emphasis markers;
// a line too long for width is shown from a little before the match.
void make_match_line(const TextSpan& match, int width) {
  const char* text = list.entry.text;
  uint32_t n = list.entry.length;
  uint32_t line_start = match.start;
  while (line_start > 0 && text[line_start - 1] != '\n') --line_start;
  uint32_t line_end = match.start;
  while (line_end < n && text[line_end] != '\n') ++line_end;
  uint32_t from = line_start;
  if (fitting_end(text, from, line_end, width) < match.end) {
    // Start a third of the width before the match, on a character of the line.
    while (from<match.start&& static_cast<int>(match.start - from)> width / 3)
      from += character_bytes(text, from, n);
  }
  uint32_t to = fitting_end(text, from, line_end, width);
  uint32_t mark_end = match.end < to ? match.end : to;
  char* line = list.lines[list.count];
  int length = 0;
  append_shown(line, &length, text, from, match.start);
  line[length++] = 0x01;
  append_shown(line, &length, text, match.start, mark_end);
  line[length++] = 0x02;
  append_shown(line, &length, text, mark_end, to);
  line[length++] = '\n';
  line[length] = '\0';
  ++list.count;
}

}  // namespace

int make_full_text_list(const FullTextResult& result, const FullTextQuery& query, int width) {
  if (width < kLeastWidth) width = kLeastWidth;
  if (width > kMostWidth) width = kMostWidth;
  list.count = 0;
  view_list.count = 0;
  for (int k = 0; k < result.shown; ++k) {
    if (read_entry_text(result.entries[k], list.entry) != 0) return -1;
    list.targets[k] = result.entries[k];
    make_heading_line(k, width);
    int found = find_text_matches(list.entry.text, list.entry.length, query, list.matches, 1);
    TextSpan match = {0, 0};
    if (found > 0) match = list.matches[0];
    make_match_line(match, width);
    view_list.count = list.count;
  }
  return 0;
}

const ViewList& full_text_list() { return view_list; }

void write_full_text_report(const FullTextResult& result) {
  if (result.matched == 0) {
    fputs(_("<<< \x8c\xa9\x93\x96\x82\xbd\x82\xe8\x82\xdc\x82\xb9\x82\xf1 >>\n"), stdout);  // 見当たりません
    return;
  }
  // <<< %d 項目が一致しました（%d 項目を表示） >>
  printf(P_("<<< %d \x8d\x80\x96\xda\x82\xaa\x88\xea\x92v\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81i%d "
            "\x8d\x80\x96\xda\x82\xf0\x95\x5c\x8e\xa6\x81j >>\n",
            result.matched),
         result.matched, result.shown);
}

void write_full_text_usage() {
  fputs(_("Usage: /text WORD ... (\"words in quotes\" are one word with its blanks)\n"), stderr);
}

void reset_full_text_list_state() {
  list.count = 0;
  view_list.count = 0;
}
