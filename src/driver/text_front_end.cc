#include "driver/text_front_end.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/settings.h"
#include "dictionary/catalog.h"
#include "dictionary/index_table.h"
#include "disc/disc_file.h"
#include "display/display_scope.h"
#include "display/full_screen_view.h"
#include "display/pager.h"
#include "display/window_size.h"
#include "driver/commands.h"
#include "driver/full_text_list.h"
#include "driver/heading_completion.h"
#include "driver/line_input.h"
#include "driver/long_vowel_letters.h"
#include "driver/outcome_lines.h"
#include "driver/output_check.h"
#include "driver/selected_search.h"
#include "gaiji/gaiji_font.h"
#include "lineedit/line_editor.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/message_catalog.h"
#include "platform/signals.h"
#include "platform/sjis_utf8.h"
#include "platform/terminal_control.h"

namespace {

constexpr int kLineBufferBytes = 162;  // 161 characters and the NUL

constexpr uint64_t kProgressDelay = 1000;  // milliseconds of a scan before its progress shows

struct TextFrontEndState {
  // The full-text search running: its words, when it began, whether its progress line is up, and
  // whether Ctrl-C may stop it (in the interactive loop).
  FullTextQuery words;
  uint64_t scan_started = 0;
  bool progress_shown = false;
  bool in_loop = false;
  // A keyword or --entry could not be read: the run ends with 1 rather than as a success.
  bool failed = false;
  // A read failed in the search line being shown, or while its walk opened a dictionary.
  bool read_failed = false;
  const char* line = nullptr;  // the search line being shown
  FullTextResult phrase;       // what the line found as a phrase of the whole text
};

constinit TextFrontEndState text{};

void show_in_view(const SearchOutcome& outcome) { full_screen_view(outcome.positions, outcome.count, 0); }

void show_one_after_another(const SearchOutcome& outcome) {
  fputs("\n", stdout);
  show_entries(outcome.positions, outcome.count);
}

void announce_dictionary(int number) { printf("%2d:%s\n", number, current_dictionary()->title); }

void not_opened(int) {}  // its opening has said why

void show_progress(uint32_t done, uint32_t total) {
  if (!is_terminal(1) || total == 0) return;
  if (!text.progress_shown && monotonic_milliseconds() - text.scan_started < kProgressDelay) return;
  text.progress_shown = true;
  printf("\r-- %u%% --", static_cast<unsigned>(static_cast<uint64_t>(done) * 100 / total));
  fflush(stdout);
}

void erase_progress() {
  if (!text.progress_shown) return;
  text.progress_shown = false;
  write_terminal_control(TerminalControl::erase_row);
}

bool scan_interrupted() { return text.in_loop && interrupt_pending(); }

void show_full_text(int, const FullTextResult& result) {
  erase_progress();
  if (result.stopped) {
    take_interrupt();
    fputs("\n", stdout);
    return;
  }
  if (result.read_failed) {
    text.read_failed = true;
    return;
  }
  if (make_full_text_list(result, text.words, settings.cols - 1) != 0) text.read_failed = true;
  if (settings.pager) {
    full_screen_list(full_text_list());
  } else {
    show_lines(full_text_list().count, full_text_list().line);
  }
  write_full_text_report(result);
  text.scan_started = monotonic_milliseconds();
}

const SelectedFullText kTextFullTextWalk = {announce_dictionary, show_full_text, not_opened};

// Two or more English words (ASCII letters, separated by blanks or tabs) and nothing else.
bool is_english_words(const char* line) {
  int words = 0;
  bool in_word = false;
  for (const char* c = line; *c; ++c) {
    bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
    if (!letter && *c != ' ' && *c != '\t') return false;
    if (letter && !in_word) ++words;
    in_word = letter;
  }
  return words >= 2;
}

// Several English words that found nothing together, not even joined: the line as one phrase of
// the entries' whole text, announced as a guess and shown as a full-text search shows its finds.
// True when the phrase was found and shown.
bool show_phrase_guess(int number, const SearchOutcome& outcome) {
  if (settings.no_guess || !text.line || (outcome.count > 0 && !outcome.ambiguous) || outcome.read_failed)
    return false;
  if (!is_english_words(text.line)) return false;
  char quoted[kLineBufferBytes + 2];
  snprintf(quoted, sizeof quoted, "\"%s\"", text.line);
  if (parse_full_text_query(quoted, &text.words) != 0) return false;
  FullTextHooks hooks;
  hooks.progress = show_progress;
  hooks.stop_requested = scan_interrupted;
  text.scan_started = monotonic_milliseconds();
  text.progress_shown = false;
  FullTextResult& result = text.phrase;
  if (text.in_loop) begin_interruptible_work();
  int scanned = full_text_search(text.words, hooks, &result);
  if (text.in_loop) end_interruptible_work();
  erase_progress();
  if ((scanned != 0 && !result.stopped) || result.matched == 0) return false;
  printf(_("%s \x81\xa8 %s (phrase, full text)\n"), text.line, quoted);  // →
  show_full_text(number, result);
  return true;
}

void show_searched(int number, const SearchOutcome& outcome) {
  if (show_phrase_guess(number, outcome)) return;
  show_search_outcome(outcome);
  // Without a failed read of the search the display ran, and tells its own.
  if (outcome.read_failed || display_read_failed()) text.read_failed = true;
}

const SelectedSearch kTextWalk = {announce_dictionary, show_searched, not_opened};

void show_area_of_slot(uint8_t id) {
  const IndexEntry* entry = slot_entry(id);
  TextPosition position;
  position.sector = entry->start;
  position.offset = 0;
  show_block(position, settings.menu);
}

void show_copyright() { show_area_of_slot(kCopyrightArea); }
void show_menu() { show_area_of_slot(kMenuArea); }

void list_indexes() {
  for (int i = 0; i < index_table.main_count; ++i) printf("\t%s\n", shown_index_name(index_table.entries[i]));
  print_multi_search_tables();
}

void list_all_dictionaries() { list_dictionaries(); }

void dump_both_fonts() { dump_gaiji_fonts(); }

// The entry of --entry as a search shows a single entry. When the text could not be shown (its
// message is out), the run does not end as a success.
void show_entry(TextPosition position) {
  if (settings.pager) {
    full_screen_view(&position, 1, 0);
  } else {
    fputs("\n", stdout);
    if (show_entries(&position, 1) != 0 && !key_input_ended()) {
      fprintf(stderr, _("kot: Can't read the text at %u:%u\n"), static_cast<unsigned>(position.sector),
              static_cast<unsigned>(position.offset));
      text.failed = true;
    }
  }
  if (display_read_failed()) text.failed = true;
}

void search_keyword(const char*, size_t, const char* line) {
  text.read_failed = false;
  if (settings.full_text)
    full_text_selected_dictionaries(line);
  else
    search_selected_dictionaries(line);
  if (text.read_failed) text.failed = true;
  check_output_streams();
}

// The headings of --complete, one a line in the terminal's encoding.
int complete(const char* prefix) {
  const HeadingList& list = headings_of(prefix, settings.complete_most);
  for (int i = 0; i < list.count; ++i) printf("%s\n", list.headings[i]);
  check_output_streams();
  if (output_write_failed()) return 1;
  return list.count > 0 ? 0 : 1;
}

void run_input() {
  if (settings.non) return;
  start_line_input();
  interactive_loop();
}

// Text that could not be written is a failure too, whatever was found.
void finish() {
  check_output_streams();
  exit(text.failed || output_write_failed() ? 1 : 0);
}

}  // namespace

const FrontEnd kTextFrontEnd = {
    list_all_dictionaries, dump_both_fonts, list_indexes, show_copyright, show_menu, show_entry,
    search_keyword,        complete,        run_input,    finish,
};

void show_search_outcome(const SearchOutcome& outcome) {
  write_keyword_lines(outcome);
  write_report_lines(outcome);
  if (outcome.read_failed) return;
  if (settings.pager) {
    show_in_view(outcome);
  } else {
    show_one_after_another(outcome);
  }
}

void search_selected_dictionaries(const char* line) {
  text.line = line;
  int walked = search_selected(line, kTextWalk);
  text.line = nullptr;
  if (walked == -1) exit(1);
  if (walked == kReadFailed) text.read_failed = true;
}

void full_text_selected_dictionaries(const char* words) {
  if (parse_full_text_query(words, &text.words) != 0) {
    write_full_text_usage();
    return;
  }
  FullTextHooks hooks;
  hooks.progress = show_progress;
  hooks.stop_requested = scan_interrupted;
  text.scan_started = monotonic_milliseconds();
  text.progress_shown = false;
  if (text.in_loop) begin_interruptible_work();
  int walked = full_text_selected(text.words, hooks, kTextFullTextWalk);
  if (text.in_loop) {
    end_interruptible_work();
    take_interrupt();  // one that came while the list was shown stops nothing more
  }
  erase_progress();
  if (walked == -1) exit(1);
  if (walked == kReadFailed) text.read_failed = true;
}

void interactive_loop() {
  char line[kLineBufferBytes];
  text.in_loop = true;
  for (;;) {
    follow_window_size(false);
    const char* prompt = settings.noprompt ? "" : ">";
    if (!line_input_draws_prompt()) fputs(prompt, stdout);
    check_output_streams();  // flushed: all that was shown is on the screen and in the log while kot waits
    set_line_prompt(prompt);
    set_input_prompt(prompt);
    if (read_loop_line(line, prompt) != 0) return;
    if (char* feed = strchr(line, '\n')) {
      // Input made on DOS ends its lines with a carriage return and a line feed; the return is no
      // part of the line, or "/pause on" would not switch anything.
      if (feed > line && feed[-1] == '\r') --feed;
      *feed = '\0';
    }
    if (line[0] == '/') {
      if (run_command(line) != 0) return;
    } else if (line[0] != '\0') {
      // Keys hold no characters that Shift-JIS lacks: typed ones are searched as the geta mark,
      // but for the long vowels of romaji when guesses are on.
      if (!settings.no_guess) spell_carried_long_vowels(line);
      drop_carried_characters(line);
      search_selected_dictionaries(line);
    }
  }
}

void reset_text_front_end_state() { text = TextFrontEndState(); }
