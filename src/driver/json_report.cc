#include "driver/json_report.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/settings.h"
#include "base/system_reason.h"
#include "dictionary/catalog.h"
#include "dictionary/index_table.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "driver/commands.h"
#include "driver/full_text_list.h"
#include "driver/heading_completion.h"
#include "driver/outcome_lines.h"
#include "driver/selected_search.h"
#include "gaiji/gaiji_font.h"
#include "platform/console.h"
#include "platform/json_output.h"
#include "platform/message_catalog.h"
#include "platform/sjis_utf8.h"
#include "search/full_text_marks.h"
#include "search/search_outcome.h"
#include "text/entry_text.h"

namespace {

struct JsonReportState {
  bool searched = false;  // a search line ran
  bool found = false;     // a search found an entry (not only a nearest one)
  bool failed = false;    // a read failed
  EntryText entry;
  uint32_t code_points[kEntryTextBytes + 1];
};

constinit JsonReportState report{};

// The number of the open dictionary in the dictionary list (0 when none is open).
int current_number() {
  const DictionaryRecord* current = current_dictionary();
  for (int n = 1; n <= dictionary_count(); ++n) {
    if (dictionary_record(n) == current) return n;
  }
  return 0;
}

void write_dictionary(int number) {
  json_key("dictionary");
  json_begin_object();
  json_key("number");
  json_number(number);
  json_key("title");
  const DictionaryRecord* record = dictionary_record(number);
  json_sjis_string(record ? record->title : "");
  json_end_object();
}

void write_position(TextPosition position) {
  json_key("position");
  json_begin_object();
  json_key("sector");
  json_number(position.sector);
  json_key("offset");
  json_number(position.offset);
  json_end_object();
}

// start, end and text of a span of the entry read last.
void write_span(const TextSpan& span) {
  json_key("start");
  json_number(report.code_points[span.start]);
  json_key("end");
  json_number(report.code_points[span.end]);
  json_key("text");
  json_sjis_string(report.entry.text + span.start, span.end - span.start);
}

void write_links(const char* name, const TextLink* links, int count) {
  json_key(name);
  json_begin_array();
  for (int i = 0; i < count; ++i) {
    json_begin_object();
    write_span(links[i].span);
    if (has_target(links[i].target)) {
      write_position(links[i].target);
    } else {
      json_key("position");  // a reference whose position could not be read
      json_null();
    }
    json_end_object();
  }
  json_end_array();
}

// The fields of the text read last: text, emphasis, references, gaiji (and the menu's items).
void write_text_fields(bool with_items) {
  const EntryText& e = report.entry;
  json_key("text");
  json_sjis_string(e.text, e.length, report.code_points);
  json_key("emphasis");
  json_begin_array();
  for (int i = 0; i < e.emphasis_count; ++i) {
    json_begin_object();
    write_span(e.emphasis[i]);
    json_end_object();
  }
  json_end_array();
  write_links("references", e.references, e.reference_count);
  json_key("gaiji");
  json_begin_array();
  for (int i = 0; i < e.gaiji_count; ++i) {
    json_begin_object();
    // The code as the text shows it unmapped and the map command takes it.
    json_key("code");
    json_hex4(e.gaiji[i].code);
    json_key("half");
    json_bool((e.gaiji[i].code & 0x0080u) != 0);
    write_span(e.gaiji[i].span);
    json_end_object();
  }
  json_end_array();
  // A menu without item marks offers its references as the items, as the menu selection does.
  if (with_items && e.item_count > 0) write_links("items", e.items, e.item_count);
  if (with_items && e.item_count == 0) write_links("items", e.references, e.reference_count);
  if (e.cut) {
    json_key("cut");
    json_bool(true);
  }
}

void write_query(const char* query, size_t n) {
  json_key("query");
  json_utf8_string(query, n);
}

// The error object of a search line (query), of a dictionary (number from 1), or of an input
// line that is not searched (neither).
void write_error(const char* query, size_t n, int number, const char* message) {
  report.failed = true;
  json_begin_object();
  if (query) write_query(query, n);
  if (number > 0) write_dictionary(number);
  json_key("result");
  json_sjis_string("error");
  json_key("message");
  json_sjis_string(message);
  json_end_object();
  json_end_line();
}

// Reads the text at position into report.entry. 0; -1 when it cannot be opened or a read failed
// on the way, with the error object written.
int read_text_or_report(const char* query, size_t n, int number, TextPosition position) {
  int read = read_entry_text(position, report.entry);
  if (read == 0) return 0;
  char message[192];
  if (read == kReadFailed) {
    snprintf(message, sizeof message, "%s", last_read_failure());
  } else {
    snprintf(message, sizeof message, "Can't read the text at %u:%u", static_cast<unsigned>(position.sector),
             static_cast<unsigned>(position.offset));
  }
  write_error(query, n, number, message);
  return -1;
}

void write_guess(const SearchGuess& guess) {
  char text[kKeyBytes + 2];
  json_begin_object();
  // Keys as typed, in every language: "ringo", not the full-width form the search uses.
  json_key("keyword");
  jis_to_typed_sjis(text, guess.keyword, kKeyBytes);
  json_sjis_string(text);
  json_key("searched");
  jis_to_typed_sjis(text, guess.searched, kKeyBytes);
  json_sjis_string(text);
  json_key("reason");
  json_sjis_string(guess.reason);
  json_key("index");
  json_sjis_string(index_name(guess.index));
  json_end_object();
}

// The guesses that brought entry i of the outcome: the first keyword's own guess for it, and
// every guess of a later keyword, which narrowed the whole list.
void write_guesses(const SearchOutcome& outcome, int i) {
  const SearchGuess* first = guess_of_entry(outcome, i);
  bool later = false;
  for (int g = 0; g < outcome.guess_count; ++g) later = later || outcome.guesses[g].keyword_number > 0;
  if (!first && !later) return;
  json_key("guess");
  json_begin_array();
  if (first) write_guess(*first);
  for (int g = 0; g < outcome.guess_count; ++g) {
    if (outcome.guesses[g].keyword_number > 0) write_guess(outcome.guesses[g]);
  }
  json_end_array();
}

// One entry object (entry i of outcome, or with no outcome an entry shown by its position); a
// text that cannot be read gives an error object instead.
// The words of the full-text search being written, for the places of their matches.
const FullTextQuery* matched_words = nullptr;
TextSpan match_spans[kTextMatchCapacity];

void write_matches() {
  int count = find_text_matches(report.entry.text, report.entry.length, *matched_words, match_spans,
                                kTextMatchCapacity);
  json_key("match");
  json_begin_array();
  for (int k = 0; k < count; ++k) {
    json_begin_object();
    write_span(match_spans[k]);
    json_end_object();
  }
  json_end_array();
}

void write_entry(const char* query, size_t n, TextPosition position, const SearchOutcome* outcome, int i) {
  bool nearest = outcome && outcome->ambiguous;
  int number = current_number();
  if (read_text_or_report(query, n, number, position) != 0) return;
  json_begin_object();
  if (query) write_query(query, n);
  write_dictionary(number);
  write_position(position);
  if (nearest) {
    json_key("nearest");
    json_bool(true);
  }
  if (settings.serach_index && outcome && outcome->has_index) {
    json_key("index");
    json_sjis_string(index_name(outcome->index));
  }
  if (outcome) write_guesses(*outcome, i);
  uint32_t start = 0, end = 0;
  entry_heading(report.entry, &start, &end);
  json_key("heading");
  json_sjis_string(report.entry.text + start, end - start);
  write_text_fields(false);
  if (matched_words) write_matches();
  json_end_object();
  json_end_line();
}

void write_result(const char* query, size_t n, int number, const char* result, int count) {
  json_begin_object();
  write_query(query, n);
  write_dictionary(number);
  json_key("result");
  json_sjis_string(result);
  if (count >= 0) {
    json_key("count");
    json_number(count);
  }
  json_end_object();
  json_end_line();
}

// The search line of the walk in progress, as given.
struct GivenLine {
  const char* query = nullptr;
  size_t n = 0;
};

constinit GivenLine given_line{};

// The objects of the line's outcome in one dictionary. The lines a person reads (the echo and
// guess lines) go to standard error with the other messages.
void write_outcome(int number, const SearchOutcome& outcome) {
  const char* query = given_line.query;
  size_t n = given_line.n;
  if (number == 0) number = current_number();
  report.searched = true;
  write_keyword_lines(outcome);
  if (outcome.read_failed) {
    write_error(query, n, number, outcome.failure);
    return;
  }
  if (outcome.count <= 0) {
    write_result(query, n, number, "not found", -1);
    return;
  }
  if (!outcome.ambiguous) report.found = true;
  for (int i = 0; i < outcome.count; ++i) write_entry(query, n, outcome.positions[i], &outcome, i);
  if (outcome.too_many) write_result(query, n, number, "too many", outcome.count);
}

void write_full_text(int number, const FullTextResult& result) {
  const char* query = given_line.query;
  size_t n = given_line.n;
  if (number == 0) number = current_number();
  report.searched = true;
  if (result.read_failed) {
    report.failed = true;
    write_error(query, n, number, last_read_failure());
    return;
  }
  if (result.matched > 0) report.found = true;
  for (int i = 0; i < result.shown; ++i) write_entry(query, n, result.entries[i], nullptr, 0);
  json_begin_object();
  write_query(query, n);
  write_dictionary(number);
  json_key("result");
  json_sjis_string("text");
  json_key("matched");
  json_number(result.matched);
  json_key("shown");
  json_number(result.shown);
  json_end_object();
  json_end_line();
}

void not_opened(int number) {
  write_error(given_line.query, given_line.n, number, "Can't open the dictionary");
}

const SelectedSearch kJsonWalk = {nullptr, write_outcome, not_opened};

// A block of the dictionary (copyright notice, menu) as the object name.
void show_area(const char* name, uint8_t slot) {
  const IndexEntry* area = slot_entry(slot);
  if (!area) return;
  TextPosition position{area->start, 0};
  int number = current_number();
  if (read_text_or_report(nullptr, 0, number, position) != 0) return;
  json_begin_object();
  write_dictionary(number);
  json_key(name);
  json_begin_object();
  write_position(position);
  write_text_fields(slot == kMenuArea);
  json_end_object();
  json_end_object();
  json_end_line();
}

void write_index(const IndexEntry& entry) {
  json_begin_object();
  json_key("id");
  json_number(entry.id);
  json_key("name");
  json_sjis_string(index_name(entry));
  json_key("start");
  json_number(entry.start);
  json_key("length");
  json_number(entry.length);
  json_end_object();
}

// One character of a gaiji font: its rows of "#" (ink) and "-", as the bitmap dump draws them.
void write_gaiji_bitmap(uint16_t code, int width, int height, const uint8_t* bitmap, size_t length) {
  if (width < 0) width = 0;
  json_begin_object();
  write_dictionary(current_number());
  json_key("gaiji");
  json_begin_object();
  json_key("code");
  json_hex4(code);
  json_key("width");
  json_number(width);
  json_key("height");
  json_number(height);
  json_key("rows");
  json_begin_array();
  char row[256];  // a header's width is one byte
  for (int y = 0; y < height; ++y) {
    int x = 0;
    for (; x < width && x < 256; ++x) row[x] = bitmap_dot(bitmap, length, width, x, y) ? '#' : '-';
    json_sjis_string(row, static_cast<size_t>(x));
  }
  json_end_array();
  json_end_object();
  json_end_object();
  json_end_line();
}

}  // namespace

const SelectedFullText kJsonFullTextWalk = {nullptr, write_full_text, not_opened};

void json_full_text_line(const char* query, size_t n, const char* line) {
  static FullTextQuery words;
  if (parse_full_text_query(line, &words) != 0) {
    write_full_text_usage();
    report.failed = true;
    return;
  }
  given_line = {query, n};
  matched_words = &words;
  if (full_text_selected(words, FullTextHooks(), kJsonFullTextWalk) == -1) report.failed = true;
  matched_words = nullptr;
  given_line = GivenLine();
}

void json_search_line(const char* query, size_t n, const char* line) {
  given_line = {query, n};
  // The first selected dictionary is the open one between search lines.
  // A read that failed while a dictionary was opened has its error object when the dictionary
  // did not open; one that opened is searched as it stands.
  if (search_selected(line, kJsonWalk) == -1) report.failed = true;
  given_line = GivenLine();
}

namespace {

// Writes the objects still in the buffer. False after a write that failed, its message out.
bool objects_written() {
  flush_json_output();
  if (int error = json_output_error()) {
    fputs(_("kot: can't write standard output\n"), stderr);
    report_system_reason(error);
    return false;
  }
  return true;
}

// One object per heading of --complete: the heading and the position of its first entry.
int json_complete(const char* prefix) {
  const HeadingList& list = headings_of(prefix, settings.complete_most);
  for (int i = 0; i < list.count; ++i) {
    json_begin_object();
    json_key("heading");
    json_sjis_string(list.headings[i]);
    write_position(list.positions[i]);
    json_end_object();
    json_end_line();
  }
  if (!objects_written()) return 2;
  return list.count > 0 ? 0 : 1;
}

}  // namespace

void json_show_entry(TextPosition position) {
  report.searched = true;
  report.found = true;
  write_entry(nullptr, 0, position, nullptr, -1);
}

void json_list_dictionaries() {
  for (int number = 1; number <= dictionary_count(); ++number) {
    json_begin_object();
    write_dictionary(number);
    json_end_object();
    json_end_line();
  }
}

void json_list_indexes() {
  int number = current_number();
  for (int i = 0; i < index_table.main_count; ++i) {
    json_begin_object();
    write_dictionary(number);
    json_key("index");
    write_index(index_table.entries[i]);
    json_end_object();
    json_end_line();
  }
  for (int item_number = 1; item_number <= multi_search_item_count(); ++item_number) {
    const MultiSearchItem* item = multi_search_item(item_number);
    if (!item) continue;
    json_begin_object();
    write_dictionary(number);
    json_key("multi_search");
    json_begin_object();
    json_key("number");
    json_number(item_number);
    json_key("title");
    json_sjis_string(item->title, strnlen(item->title, sizeof item->title));
    json_key("indexes");
    json_begin_array();
    for (int i = item->first; i < item->end && i < kIndexCapacity; ++i) {
      if (i >= 0) write_index(index_table.entries[i]);
    }
    json_end_array();
    json_end_object();
    json_end_object();
    json_end_line();
  }
}

void json_show_copyright() { show_area("copyright", kCopyrightArea); }

void json_show_menu() { show_area("menu", kMenuArea); }

void json_dump_gaiji_fonts() { dump_gaiji_fonts(write_gaiji_bitmap); }

int json_exit_status() {
  if (report.failed) return 2;
  if (report.searched && !report.found) return 1;
  return 0;
}

namespace {

constexpr int kLineBufferBytes = 162;  // a search line: 161 characters and the NUL
constexpr int kBatchLineBytes = 1024;  // a line from a program, before it becomes Shift-JIS

// The batch of --json: one search line or command per line of standard input until its end.
// What a command prints goes to standard error with the rest of the program's output.
void json_batch() {
  if (settings.non) return;
  char raw[kBatchLineBytes];
  char line[kLineBufferBytes];
  for (;;) {
    bool cut = false;
    int n = read_batch_line(raw, sizeof raw, &cut);
    if (n < 0) return;
    size_t length = static_cast<size_t>(n);
    if (length > 0 && raw[length - 1] == '\n') --length;
    if (length > 0 && raw[length - 1] == '\r') --length;
    // A line cut or holding a NUL is not what the program sent: nothing of it is searched.
    if (cut || memchr(raw, '\0', length)) {
      write_error(
          nullptr, 0, 0,
          cut ? "line longer than 1023 bytes: nothing searched" : "line holds a NUL byte: nothing searched");
      continue;
    }
    if (length == 0) continue;
    if (raw[0] == '/') {
      // A command reads its line as a typed one does, so that /map keeps a character Shift-JIS
      // lacks as its escape.
      size_t converted = typed_text_to_sjis(raw, length, line, sizeof line - 1);
      line[converted] = '\0';
      if (run_command(line) != 0) return;
      fflush(stdout);
      continue;
    }
    size_t converted = utf8_to_sjis(raw, length, line, sizeof line - 1, nullptr);
    line[converted] = '\0';
    if (settings.full_text)
      json_full_text_line(raw, length, line);
    else
      json_search_line(raw, length, line);
  }
}

// The end of the run: what its searches came to; objects that could not be written are a
// failure, whatever was found.
void finish() {
  if (!objects_written()) exit(2);
  exit(json_exit_status());
}

}  // namespace

// A keyword of the command line: a search line, or with --text the words of a full-text search.
void json_keyword(const char* query, size_t n, const char* line) {
  if (settings.full_text)
    json_full_text_line(query, n, line);
  else
    json_search_line(query, n, line);
}

const FrontEnd kJsonFrontEnd = {
    json_list_dictionaries, json_dump_gaiji_fonts, json_list_indexes, json_show_copyright, json_show_menu,
    json_show_entry,        json_keyword,          json_complete,     json_batch,          finish,
};

void reset_json_report_state() {
  report.searched = false;
  report.found = false;
  report.failed = false;
}
