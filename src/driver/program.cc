#include "driver/program.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/settings.h"
#include "base/system_reason.h"
#include "base/text_words.h"
#include "dictionary/catalog.h"
#include "dictionary/index_table.h"
#include "disc/compressed_writer.h"
#include "disc/sector_source.h"
#include "display/window_size.h"
#include "driver/config_file.h"
#include "driver/help.h"
#include "driver/json_report.h"
#include "driver/long_vowel_letters.h"
#include "driver/options.h"
#include "driver/output_check.h"
#include "driver/text_front_end.h"
#include "gaiji/gaiji_font.h"
#include "gaiji/gaiji_map.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "platform/file_io.h"
#include "platform/json_output.h"
#include "platform/locale_charset.h"
#include "platform/message_catalog.h"
#include "platform/sjis_utf8.h"
#include "platform/standard_descriptors.h"
#include "search/completion.h"

namespace {

constexpr size_t kShownNameRoom = 1024;

// With --json a start-up failure or usage error ends the run with 2, so that a program can tell
// it from a search that found nothing.
int failure_status() { return settings.json ? 2 : 1; }

[[noreturn]] void usage_error() {
  print_usage(settings.program_name);
  exit(failure_status());
}

// What a user without a drive or a readable disc can do instead.
void print_no_disc_hint() {
  char path[kShownNameRoom], shown[kShownNameRoom];
  remembered_config_path(path, sizeof path);
  fprintf(stderr,
          _("kot: no disc: give a dictionary file or a disc image with -f FILE, remember it with a line "
            "\"file FILE\" in %s, or name a drive's image with KOT_DRIVES=3=IMAGE\n"),
          outside_text_to_shown(path, shown, sizeof shown));
}

// Without -f, -q and KOT_DRIVES, the dictionaries remembered in kot.conf make the list, read as
// -q reads its file; no drive is then needed. True when that file exists and is now the config.
bool use_remembered_config() {
  if (settings.file || settings.config || drives_named_by_environment()) return false;
  static char path[kShownNameRoom];
  remembered_config_path(path, sizeof path);
  if (!file_exists(path)) return false;
  settings.config = path;
  return true;
}

// The argument of -c and -l: an optional sign and decimal digits, nothing else.
bool is_decimal_number(const char* text) {
  if (*text == '+' || *text == '-') ++text;
  if (*text == '\0') return false;
  for (; *text; ++text) {
    if (*text < '0' || *text > '9') return false;
  }
  return true;
}

// -c and -l given something else: an option error, not a size of 0.
int number_option(int letter, const char* argument, int16_t* value) {
  if (!is_decimal_number(argument)) {
    char shown[kShownNameRoom];
    fprintf(stderr, _("%s: option `-%c' wants a number: %s\n"), settings.program_name, letter,
            outside_text_to_shown(argument, shown, sizeof shown));
    return -1;
  }
  *value = static_cast<int16_t>(atoi(argument));
  return 0;
}

// --max: a count of headings from 1 to the most a completion gives.
int most_headings_option(const char* argument) {
  long most = is_decimal_number(argument) ? strtol(argument, nullptr, 10) : 0;
  if (most < 1 || most > kMostCompletions) {
    char shown[kShownNameRoom];
    fprintf(stderr, _("%s: option `--max' wants a number from 1 to %d: %s\n"), settings.program_name,
            kMostCompletions, outside_text_to_shown(argument, shown, sizeof shown));
    return -1;
  }
  settings.complete_most = static_cast<int>(most);
  return 0;
}

// The path argument is the file system's name; log_name keeps it as text to show.
void open_log_option(const char* path) {
  if (settings.json) {
    // Nothing would be written to it: the file is not even made.
    fprintf(stderr, _("%s: option `-L' is ignored with `--json': nothing is logged\n"),
            settings.program_name);
    return;
  }
  char shown_buffer[kShownNameRoom];
  const char* shown = outside_text_to_shown(path, shown_buffer, sizeof shown_buffer);
  size_t length = strlen(shown);
  bool fits = length > 0 && length < sizeof settings.log_name;
  FILE* stream = fits ? open_log_stream(path, "a") : nullptr;
  if (!stream && fits) stream = open_log_stream(path, "w");
  if (!stream) {
    int error = fits ? errno : 0;
    fprintf(stderr, _("%s: Can't open %s\n"), settings.program_name, shown);
    report_system_reason(error);
    exit(failure_status());
  }
  settings.log = stream;
  memcpy(settings.log_name, shown, length + 1);
}

// Applies one option letter: a plain one through its table entry, the others here. Returns 0, or
// -1 for a letter that is no option.
int apply_option(int letter, const char* argument) {
  const OptionSpec* option = find_option(letter);
  if (option && set_plain_option(*option, argument)) return 0;
  switch (letter) {
    case 'L': open_log_option(argument); break;
    case 'M': load_map_file(argument); break;
    case 'V':
      fprintf(stderr, _("%s version 0.23 1993.12.15 Quorvel + 0.0001(for DOS)\n"), settings.program_name);
      exit(0);
    case 'c':
      settings.cols_from_window = false;  // the given size holds
      return number_option(letter, argument, &settings.cols);
    case 'l': settings.line_from_window = false; return number_option(letter, argument, &settings.line);
    case kHelpOption: print_help(settings.program_name); exit(0);
    case kFontOption:
      if (settings.font_count == 2) return -1;  // a dictionary has two fonts
      settings.font[settings.font_count++] = argument;
      break;
    case kMaxOption: return most_headings_option(argument);
    case kListOptionsOption: print_option_list(); exit(0);
    default: return -1;
  }
  return 0;
}

// The UTF-8 option changes how every later byte reaches the terminal, the log opened by -L
// included, and --json every message and status of the run, so they are looked for before the
// options take effect.
bool option_requested(int count, char** vector, int wanted) {
  OptionReader reader;
  reader.quiet = true;
  for (;;) {
    int letter = next_option(reader, count, vector);
    if (letter == wanted) return true;
    if (letter == 'V') return false;
    if (letter == -1) {
      if (reader.index >= count) return false;
      ++reader.index;  // a keyword
    }
  }
}

// Reads the options; moves the keywords down to positions 1 .. keyword_count.
int read_options(int count, char** vector) {
  OptionReader reader;
  int used = 1;
  settings.cols_from_window = true;
  settings.line_from_window = true;
  for (;;) {
    int letter = next_option(reader, count, vector);
    if (letter == -1) {
      if (reader.index >= count) break;
      vector[used++] = vector[reader.index++];
      continue;
    }
    if (letter == 0 || apply_option(letter, reader.argument) != 0) usage_error();
  }
  return used - 1;
}

// SECTOR:OFFSET in decimal: a dictionary sector (counted from 1) and an offset inside it (below
// 2048; a larger one would read on into later sectors). 0, or -1 when the text is no such pair.
int parse_entry_position(const char* text, TextPosition* position) {
  unsigned long long sector = 0, offset = 0;
  int used = 0;
  if (sscanf(text, "%10llu:%5llu%n", &sector, &offset, &used) != 2 || text[used] != '\0') return -1;
  if (text[0] < '0' || text[0] > '9' || sector == 0 || sector > 0xFFFFFFFFull || offset >= kSectorSize)
    return -1;
  const char* colon = strchr(text, ':');
  if (colon[1] < '0' || colon[1] > '9') return -1;
  position->sector = static_cast<uint32_t>(sector);
  position->offset = static_cast<uint16_t>(offset);
  return 0;
}

// With --json and no -D the dictionary question is never asked: every dictionary of the list
// (as many as a selection holds) is searched in turn. A -D answer with a number outside the list
// ends the run, as no question may follow.
const char* json_dictionary_answer() {
  static char answer[4 * kSelectionCapacity];
  if (settings.dictionary && strcmp(settings.dictionary, kEveryDictionaryAnswer) == 0)
    return settings.dictionary;
  if (settings.dictionary) {
    char copy[1024];
    snprintf(copy, sizeof copy, "%s", settings.dictionary);
    char* words[kSelectionCapacity];
    int n = split_words(kSelectionCapacity, words, copy);
    for (int w = 0; w < n; ++w) {
      char* end = nullptr;
      long number = strtol(words[w], &end, 10);
      if (*end != '\0' || number < 1 || number > dictionary_count()) n = 0;
    }
    if (n == 0) {
      fprintf(stderr, _("kot: kot select 1-%d\n"), dictionary_count());
      exit(failure_status());
    }
    return settings.dictionary;
  }
  size_t used = 0;
  for (int number = 1; number <= dictionary_count() && number <= kSelectionCapacity; ++number) {
    used += static_cast<size_t>(snprintf(answer + used, sizeof answer - used, "%d ", number));
  }
  return answer;
}

// The gaiji font files of --font, for the dictionary of -f; one that cannot be used ends the run.
void take_font_files() {
  for (int i = 0; i < settings.font_count; ++i) {
    char shown[kShownNameRoom];
    const char* name = outside_text_to_shown(settings.font[i], shown, sizeof shown);
    if (take_gaiji_font_file(settings.font[i], name) != 0) exit(failure_status());
  }
}

// Environment, console and options: the settings of the run; the keywords into *request.
void take_options(int argc, char** argv, FrontEndRun* request) {
  // Before anything is opened, so that no file takes the place of a standard stream.
  int closed_descriptors = open_closed_standard_descriptors();
  int count = argc;
  char** vector = argv;
  insert_environment_options(count, vector, 1, getenv("ZAVIZE"));
  static char own_name[256];
  snprintf(own_name, sizeof own_name, "%s", vector[0] ? vector[0] : "kot");
  settings.program_name = program_basename(own_name);
  settings.json = option_requested(count, vector, kJsonOption);
  if (closed_descriptors & 2) {
    // Nothing kot would show could reach anyone.
    fputs(_("kot: standard output is closed\n"), stderr);
    exit(failure_status());
  }
  // Programs speak UTF-8, whatever the locale: keywords, standard input and every message.
  settings.utf8 = settings.json || option_requested(count, vector, 'u') || locale_is_utf8();
  // With --json the objects have standard output to themselves; the program's text and
  // messages go to standard error.
  init_console(settings.utf8, settings.json ? 2 : 1);
  init_message_catalog(settings.utf8);
  if (settings.json) open_json_output();

  int keyword_count = read_options(count, vector);
  char** keywords = vector + 1;
  if (settings.entry && parse_entry_position(settings.entry, &request->entry) != 0) {
    fprintf(stderr,
            _("%s: option `--entry' needs SECTOR:OFFSET, a sector from 1 and an offset below 2048, not %s\n"),
            settings.program_name, settings.entry);
    usage_error();
  }
  if (settings.json && settings.makkot) {
    fprintf(stderr, _("%s: option `-W' cannot be used with `--json'\n"), settings.program_name);
    usage_error();
  }
  // The keywords as given stay for the objects of --json; the searched ones are Shift-JIS.
  char** given = static_cast<char**>(calloc(static_cast<size_t>(keyword_count) + 1, sizeof(char*)));
  if (!given) given = keywords;
  for (int i = 0; i < keyword_count && given != keywords; ++i) given[i] = keywords[i];
  if (settings.utf8) {
    for (int i = 0; i < keyword_count; ++i) {
      // Spelled out in a copy: the keyword as given stays for --json.
      char* typed = settings.no_guess ? nullptr : strdup(keywords[i]);
      if (typed) spell_long_vowels_utf8(typed);
      if (char* converted = utf8_to_sjis_copy(typed ? typed : keywords[i])) keywords[i] = converted;
      free(typed);
    }
    if (settings.dictionary) {
      if (char* converted = utf8_to_sjis_copy(settings.dictionary)) settings.dictionary = converted;
    }
    if (settings.complete) {
      if (char* converted = utf8_to_sjis_copy(settings.complete)) settings.complete = converted;
    }
  }
  request->keyword_count = keyword_count;
  request->keywords = keywords;
  request->given = given;
}

// The sources: the drive asked for when no file or configuration names the dictionaries, the
// sector cache, and what a terminal (or none) allows. Returns whether the configuration file is
// the remembered one.
bool open_sources() {
  bool remembered = use_remembered_config();
  if (!settings.file && !remembered) {
    int drive = query_cd_drive();
    if (drive < 0) {
      fputs(_("MSCDEX get Drive Error\n"), stderr);
      print_no_disc_hint();
      exit(failure_status());
    }
    // The first drive found replaces any -d: the catalog is read from it.
    static char device_name[16];
    snprintf(device_name, sizeof device_name, "%x", static_cast<unsigned>(drive));
    settings.device = device_name;
  }
  init_sector_cache();
  if (settings.json) settings.extcolor = false;
  if (settings.json || !is_terminal(0) || !is_terminal(1)) {
    settings.noprompt = true;
    settings.pause = false;
    settings.pager = false;
    settings.history = false;
  }
  if (!locale_is_c()) {
    settings.item_waits = is_terminal(0) && is_terminal(1);
    settings.menu_as_text = !is_terminal(1);
  }
  // The window gives the size that no option gave, while the output is a terminal.
  if (settings.json || !is_terminal(1)) {
    settings.cols_from_window = false;
    settings.line_from_window = false;
  }
  follow_window_size(true);
  return remembered;
}

// The dictionary list: from the configuration file, the image file or the drive's catalog.
void build_dictionary_list(bool remembered) {
  if (settings.config) {
    if (read_config_file(settings.config) != 0) {
      if (remembered) {
        int error = errno;
        char shown[kShownNameRoom];
        fprintf(stderr, _("kot: Can't open %s\n"),
                outside_text_to_shown(settings.config, shown, sizeof shown));
        report_system_reason(error);
      }
      exit(failure_status());
    }
  } else if (settings.file) {
    if (add_image_file(settings.file, nullptr) != 0) exit(failure_status());
    take_font_files();
  } else if (load_catalog(settings.device, -1) != 0) {
    fputs(_("kot: catalog load error\n"), stderr);
    report_system_reason(source_open_error());
    print_no_disc_hint();
    exit(failure_status());
  }
}

// The dictionary or dictionaries to search: -D, the question, or with --json every one.
void select_dictionaries() {
  const char* answer = settings.json ? json_dictionary_answer() : settings.dictionary;
  // A completion asks nothing: without -D it completes from the first dictionary.
  if (settings.complete && !settings.dictionary) answer = "1";
  if (select_dictionary(-1, answer) != 0) {
    fputs(_("kot: kot select error\n"), stderr);
    exit(failure_status());
  }
}

// -W: the compressed image of the selected dictionary; the run always ends with 1.
[[noreturn]] void write_image_and_end() {
  int error = 0;
  if (write_compressed_image(true, settings.makkot, &error) != 0) {
    char shown[kShownNameRoom];
    fprintf(stderr, _("kot: makkot error %s\n"), outside_text_to_shown(settings.makkot, shown, sizeof shown));
    report_system_reason(error);
  }
  check_output_streams();
  exit(1);
}

}  // namespace

int run_program(int argc, char** argv) {
  FrontEndRun request;
  take_options(argc, argv, &request);
  bool remembered = open_sources();
  build_dictionary_list(remembered);
  const FrontEnd& front_end = settings.json ? kJsonFrontEnd : kTextFrontEnd;
  if (settings.catalog) {
    front_end.list_dictionaries();
    bool more = request.keyword_count > 0 || settings.entry;
    if (!more && !settings.copr && !settings.menu && !settings.bitmap && !settings.all_index)
      front_end.finish();
  }
  select_dictionaries();
  if (settings.makkot) write_image_and_end();
  run_front_end(front_end, request);
}
