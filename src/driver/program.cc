#include "driver/program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/settings.h"
#include "dictionary/catalog.h"
#include "dictionary/index_table.h"
#include "disc/compressed_image.h"
#include "disc/sector_source.h"
#include "display/pager.h"
#include "driver/commands.h"
#include "driver/config_file.h"
#include "driver/help.h"
#include "driver/options.h"
#include "driver/selected_search.h"
#include "gaiji/gaiji_font.h"
#include "gaiji/gaiji_map.h"
#include "lineedit/line_editor.h"
#include "platform/console.h"
#include "platform/locale_charset.h"

namespace {

constexpr int kLineBufferBytes = 162;  // 161 characters and the NUL

constexpr size_t kShownNameRoom = 1024;

// The path argument is the file system's name; log_name keeps it as text to show.
void open_log_option(const char* path) {
  char shown_buffer[kShownNameRoom];
  const char* shown = outside_text_to_shown(path, shown_buffer, sizeof shown_buffer);
  size_t length = strlen(shown);
  bool fits = length > 0 && length < sizeof settings.log_name;
  FILE* stream = fits ? open_log_stream(path, "a") : nullptr;
  if (!stream && fits) stream = open_log_stream(path, "w");
  if (!stream) {
    fprintf(stderr, "%s: Can't open %s\n", settings.program_name, shown);
    exit(1);
  }
  settings.log = stream;
  memcpy(settings.log_name, shown, length + 1);
}

// Applies one option letter. Returns 0, or -1 for a letter that is no option.
int apply_option(int letter, const char* argument) {
  switch (letter) {
    case 'A': settings.catalog = true; break;
    case 'B': settings.bitmap = true; break;
    case 'C': settings.copr = true; break;
    case 'D': settings.dictionary = argument; break;
    case 'L': open_log_option(argument); break;
    case 'M': load_map_file(argument); break;
    case 'N': settings.non = true; break;
    case 'P': settings.noprompt = true; break;
    case 'S': settings.noseparate = true; break;
    case 'V':
      fprintf(stderr, "%s version 0.23 1993.12.15 Quorvel + 0.0001(for DOS)\n", settings.program_name);
      exit(0);
    case 'W': settings.makkot = argument; break;
    case 'X': settings.pager = true; break;
    case 'a': settings.all_index = true; break;
    case 'c': settings.cols = static_cast<int16_t>(atoi(argument)); break;
    case 'd': settings.device = argument; break;
    case 'f': settings.file = argument; break;
    case 'g': settings.gaiji = true; break;
    case 'h': settings.history = true; break;
    case 'l': settings.line = static_cast<int16_t>(atoi(argument)); break;
    case 'm': settings.menu = true; break;
    case 'n': settings.no_towns = false; break;
    case 'p': settings.pause = true; break;
    case 'q': settings.config = argument; break;
    case 's': settings.serach_index = true; break;
    case 'x': settings.extcolor = true; break;
    case 't': settings.tex = true; break;
    case 'Z': settings.debug = true; break;
    case 'u': settings.utf8 = true; break;
    case kHelpOption: print_help(settings.program_name); exit(0);
    default: return -1;
  }
  return 0;
}

// The UTF-8 option changes how every later byte reaches the terminal, the log opened by -L
// included, so it is looked for before the options take effect.
bool utf8_requested(int count, char** vector) {
  OptionReader reader;
  reader.quiet = true;
  for (;;) {
    int letter = next_option(reader, count, vector);
    if (letter == 'u') return true;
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
  for (;;) {
    int letter = next_option(reader, count, vector);
    if (letter == -1) {
      if (reader.index >= count) break;
      vector[used++] = vector[reader.index++];
      continue;
    }
    if (letter == 0 || apply_option(letter, reader.argument) != 0) {
      print_usage(settings.program_name);
      exit(1);
    }
  }
  return used - 1;
}

// Reads one line of input into buffer; a line longer than the buffer is cut and the rest of it
// dropped, so that it never turns into a second search line. Returns 0, or -1 at end of input.
int read_loop_line(char* buffer) {
  if (settings.history) return edit_line(buffer, settings.cols - 2) ? 0 : -1;
  if (!read_input_line(buffer, kLineBufferBytes)) return -1;
  size_t length = strlen(buffer);
  if (length == kLineBufferBytes - 1 && buffer[length - 1] != '\n') {
    drop_rest_of_line();
  }
  return 0;
}

void show_area_of_slot(uint8_t id) {
  const IndexEntry* entry = slot_entry(id);
  TextPosition position;
  position.sector = entry->start;
  position.offset = 0;
  show_block(position, settings.menu);
}

}  // namespace

void interactive_loop() {
  char line[kLineBufferBytes];
  for (;;) {
    if (!settings.noprompt) fputs(">", stdout);
    fflush(stdout);
    if (read_loop_line(line) != 0) return;
    if (char* feed = strchr(line, '\n')) {
      // Input made on DOS ends its lines with a carriage return and a line feed; the return is no
      // part of the line, or "/pause on" would not switch anything.
      if (feed > line && feed[-1] == '\r') --feed;
      *feed = '\0';
    }
    if (line[0] == '/') {
      if (run_command(line) != 0) return;
    } else if (line[0] != '\0') {
      search_selected_dictionaries(line);
    }
  }
}

int run_program(int argc, char** argv) {
  int count = argc;
  char** vector = argv;
  insert_environment_options(count, vector, 1, getenv("ZAVIZE"));
  static char own_name[256];
  snprintf(own_name, sizeof own_name, "%s", vector[0] ? vector[0] : "kot");
  settings.program_name = program_basename(own_name);
  settings.utf8 = utf8_requested(count, vector) || locale_is_utf8();
  init_console();

  int keyword_count = read_options(count, vector);
  char** keywords = vector + 1;
  if (settings.utf8) {
    for (int i = 0; i < keyword_count; ++i) {
      if (char* converted = utf8_to_sjis_copy(keywords[i])) keywords[i] = converted;
    }
    if (settings.dictionary) {
      if (char* converted = utf8_to_sjis_copy(settings.dictionary)) settings.dictionary = converted;
    }
  }

  if (!settings.file && query_cd_drive() != 0) {
    fputs("MSCDEX get Drive Error\n", stderr);
    exit(1);
  }
  init_sector_cache();
  if (!is_terminal(0) || !is_terminal(1)) {
    settings.noprompt = true;
    settings.pause = false;
    settings.pager = false;
    settings.history = false;
  }

  if (settings.config) {
    if (read_config_file(settings.config) != 0) exit(1);
  } else if (settings.file) {
    if (add_dictionary(SourceKind::file, settings.file, nullptr, 0, 0, 0) != 0) exit(1);
  } else if (load_catalog(settings.device, -1) != 0) {
    fputs("kot: catalog load error\n", stderr);
    exit(1);
  }

  if (settings.catalog) {
    list_dictionaries();
    if (keyword_count == 0 && !settings.copr && !settings.menu && !settings.bitmap && !settings.all_index)
      exit(0);
  }
  if (select_dictionary(-1, settings.dictionary) != 0) {
    fputs("kot: kot select error\n", stderr);
    exit(1);
  }
  if (settings.makkot) {
    if (write_compressed_image(true, settings.makkot) != 0) {
      char shown[kShownNameRoom];
      fprintf(stderr, "kot: makkot error %s\n", outside_text_to_shown(settings.makkot, shown, sizeof shown));
    }
    exit(1);
  }
  if (settings.bitmap) dump_gaiji_fonts();
  if (settings.all_index) {
    for (int i = 0; i < index_table.main_count; ++i) printf("\t%s\n", index_name(index_table.entries[i]));
    print_multi_search_tables();
  }
  if (settings.copr && slot_entry(0x02)) {
    show_area_of_slot(0x02);
    if (keyword_count == 0 && !settings.menu) exit(0);
  }
  if (settings.menu && slot_entry(0x01)) {
    show_area_of_slot(0x01);
    if (keyword_count == 0) exit(0);
  }
  if (keyword_count > 0) {
    for (int i = 0; i < keyword_count; ++i) search_selected_dictionaries(keywords[i]);
    exit(0);
  }
  if (!settings.non) interactive_loop();
  exit(0);
}
