/*
 * Runs one typed command line: the line is split in place into a word and an argument, the word is
 * looked up in a fixed table, and the handler found there gets the argument. Handlers share state
 * through the global settings and through the dictionary, index and gaiji units, so what one
 * command selects or switches is what later ones work on. Misuse, such as an unknown word or a
 * missing index, is mostly reported on stderr with a result of 0. The result -1 comes from
 * quitting and from a dictionary selection that fails.
 */
#include "driver/commands.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "base/settings.h"
#include "base/system_reason.h"
#include "base/text_words.h"
#include "dictionary/catalog.h"
#include "dictionary/index_table.h"
#include "display/pager.h"
#include "driver/text_front_end.h"
#include "gaiji/gaiji_font.h"
#include "gaiji/gaiji_map.h"
#include "gaiji/replacement_escapes.h"
#include "platform/console.h"
#include "platform/message_catalog.h"

namespace {

// Room for a typed name spelled for the file system (a character may take three bytes there).
constexpr size_t kFileNameRoom = 1024;
// A typed replacement (at most a line) with every character turned into a ten-byte escape.
constexpr size_t kEscapedRoom = 162 * 5;

using Handler = int (*)(char* argument);

// One row of the command table. The name must be in lower case, since the typed word is lowered
// before an exact comparison. The handler may write into its argument, which is an empty string,
// not null, when nothing was typed after the word.
struct Command {
  const char* name;
  const char* help_text;  // printed after the name by help; none: not listed
  Handler handler;
};

const char* on_off(bool on) { return on ? _("On") : _("Off"); }

// The decimal number at the start of text as atoi reads it (blanks, a sign, digits), held within
// the int range instead of overflowing.
long read_decimal(const char* text) {
  const char* p = text;
  while (is_white_space(static_cast<unsigned char>(*p))) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    // Digits after the value has reached INT_MAX are passed over, so a long run of them cannot
    // grow it without end. With a 64-bit long, 99999999999 stops growing at 9999999999 and is then
    // cut to 2147483647.
    if (value < INT_MAX) value = value * 10 + (*p - '0');
  }
  if (value > INT_MAX) value = INT_MAX;
  return negative ? -value : value;
}

int command_kotlist(char*) {
  list_dictionaries();
  return 0;
}

int command_kotselect(char* argument) {
  // An empty argument is handed on as null, so the callee can tell no name from a typed one.
  if (select_dictionary(-1, argument[0] ? argument : nullptr) != 0) return -1;
  const DictionaryRecord* record = current_dictionary();
  printf(_("Change Dictionary %s\n"), record && record->title ? record->title : "");
  return 0;
}

int command_multilist(char*) {
  if (!has_multi_search_tables()) {
    fputs(_("Not Multi Index\n"), stderr);
    return 0;
  }
  printf(_("00:Standard Indexs\n"));
  int count = multi_search_item_count();
  for (int n = 1; n <= count; ++n) {
    // A number without an item is left out but still counted, so the numbers printed stay those
    // that multiselect takes.
    const MultiSearchItem* item = multi_search_item(n);
    if (item) printf("%02d:%s\n", n, item->title);
  }
  return 0;
}

int command_multiselect(char* argument) {
  if (!has_multi_search_tables()) {
    fputs(_("Not Multi Index\n"), stderr);
    return 0;
  }
  // No argument, or one that does not start with a number, reads as 0 and so goes back to the
  // standard index, the 00 entry of multilist.
  long n = read_decimal(argument);
  if (n < 1) {
    select_standard_index();
    fputs(_("Change Standard Index\n"), stderr);
    return 0;
  }
  const MultiSearchItem* item = n <= INT_MAX ? multi_search_item(static_cast<int>(n)) : nullptr;
  if (!item) {
    fputs(_("Not Multi Index\n"), stderr);
    return 0;
  }
  printf(_("Change Index %s\n"), item->title);
  select_index_range(item->first, item->end);
  return 0;
}

int command_indexlist(char*) {
  print_search_kinds();
  return 0;
}

int command_menu(char*) {
  const IndexEntry* entry = slot_entry(kMenuArea);
  if (!entry) {
    fputs(_("Not Menu Block\n"), stderr);
    return 0;
  }
  // With --json there is no menu selection: the menu's text goes out with the command's output.
  show_block(TextPosition{entry->start, 0}, !settings.json);
  settings.menu = false;  // a menu shown by the command leaves the menu setting off
  return 0;
}

int command_copyright(char*) {
  const IndexEntry* entry = slot_entry(kCopyrightArea);
  if (!entry) {
    fputs(_("Not Copyright Block\n"), stderr);
    return 0;
  }
  show_block(TextPosition{entry->start, 0}, settings.menu);
  return 0;
}

// With a name, the open log is closed first, then the new one is opened; if that fails, logging
// stays off. Without a name nothing changes, and the current state is only reported.
int command_log(char* argument) {
  if (argument[0]) {
    if (settings.log) {
      fclose(settings.log);
      settings.log = nullptr;
    }
    // log_name holds the whole path; a longer one could not be reported, so it is refused.
    FILE* log = nullptr;
    int error = 0;
    // The strict comparison leaves room for the ending zero byte, which the strcpy below relies
    // on. A name that is too long skips the opening and leaves error at 0.
    if (strlen(argument) < sizeof settings.log_name) {
      char file_name[kFileNameRoom];
      const char* path = typed_name_to_file_name(argument, file_name, sizeof file_name);
      log = open_log_stream(path, "a");
      if (!log) log = open_log_stream(path, "w");
      // errno is taken at once, before the message printed below can change it.
      if (!log) error = errno;
    }
    if (!log) {
      fprintf(stderr, _("Can't open %s\n"), argument);
      report_system_reason(error);
      return 0;
    }
    settings.log = log;
    strcpy(settings.log_name, argument);
  }
  if (settings.log)
    printf(_("Log Open %s\n"), settings.log_name);
  else
    printf(_("Log Close\n"));
  return 0;
}

int command_bitmap(char* argument) {
  if (show_gaiji(parse_hex(argument)) != 0) fputs(_("Not Gaiji Font\n"), stderr);
  return 0;
}

int command_map(char* argument) {
  uint16_t code = parse_hex(argument);
  if (code == 0) {
    fputs(_("Parameter Error ?\n"), stderr);
    return 0;
  }
  // The code's digits and the blanks after them are stepped over, so "a121 abc" leaves "abc" as
  // the replacement.
  const char* typed = argument;
  while (is_hex_digit(*typed)) ++typed;
  while (is_white_space(static_cast<unsigned char>(*typed))) ++typed;
  // A typed character that Shift-JIS lacks is kept as its escape, which any terminal can show.
  char replacement[kEscapedRoom];
  escape_carried_characters(typed, replacement, sizeof replacement);
  if (set_gaiji_mapping(code, replacement) != 0) fprintf(stderr, _("Error ? %04X > %s\n"), code, replacement);
  return 0;
}

int command_mapfile(char* argument) {
  if (argument[0]) {
    char file_name[kFileNameRoom];
    load_map_file(typed_name_to_file_name(argument, file_name, sizeof file_name));
    return 0;
  }
  const char* name = map_file_name();
  char shown[kFileNameRoom];
  if (name)
    printf(_("Gaiji Map File is %s\n"), outside_text_to_shown(name, shown, sizeof shown));
  else
    printf(_("Not Define Gaiji Map File\n"));
  return 0;
}

int command_gaiji(char* argument) {
  // Refused only when there is neither a current dictionary nor a font area present; either one is
  // enough to go on.
  if (!current_dictionary() && gaiji_font_areas.present == 0) {
    fputs(_("Not Gaiji Font\n"), stderr);
    return 0;
  }
  // Without "on" or "off" the setting keeps its value, yet the fonts are still relocated or
  // forgotten to match it.
  settings.gaiji = parse_on_off(settings.gaiji, argument) != 0;
  if (settings.gaiji) {
    relocate_gaiji_fonts();
  } else {
    forget_gaiji_fonts();
  }
  printf(_("Gaiji Flag %s\n"), on_off(settings.gaiji));
  return 0;
}

// The plain switches: the setting follows "on" or "off" and is reported either way.
int switch_flag(bool* setting, const char* format, char* argument) {
  *setting = parse_on_off(*setting, argument) != 0;
  // The format comes already translated and must hold exactly one %s, which takes the On or Off
  // text.
  printf(format, on_off(*setting));
  return 0;
}

int command_color(char* argument) { return switch_flag(&settings.extcolor, _("Color Flag %s\n"), argument); }
int command_pager(char* argument) { return switch_flag(&settings.pager, _("Pager Flag %s\n"), argument); }
int command_pause(char* argument) { return switch_flag(&settings.pause, _("Pause Flag %s\n"), argument); }
int command_history(char* argument) {
  return switch_flag(&settings.history, _("History Flag %s\n"), argument);
}
int command_separate(char* argument) {
  return switch_flag(&settings.noseparate, _("Separate Flag %s\n"), argument);
}

// The switches kept as their opposite ("noprompt" for the prompt on or off).
int switch_opposite_flag(bool* opposite, const char* format, char* argument) {
  *opposite = parse_on_off(!*opposite, argument) == 0;
  // The stored flag is turned round again for the report: "prompt off" parses to 0, sets noprompt
  // to true and prints Off.
  printf(format, on_off(!*opposite));
  return 0;
}

int command_prompt(char* argument) {
  return switch_opposite_flag(&settings.noprompt, _("Prompt Flag %s\n"), argument);
}
int command_guess(char* argument) {
  return switch_opposite_flag(&settings.no_guess, _("Guess Flag %s\n"), argument);
}

int command_quit(char*) { return -1; }

int command_text(char* argument) {
  full_text_selected_dictionaries(argument);
  return 0;
}

// Declared ahead because the table names this handler and the handler walks the table.
int command_help(char*);

// Searched from the top for the whole word, so abbreviations are not accepted. Help lists the rows
// in this order and leaves out those with a null text: end, help and ?.
const Command kCommandTable[] = {
    {"kotlist", N_("\t\t\tDictionary List\n"), command_kotlist},
    {"kotselect", N_(" <no>\t\tDictionary Select\n"), command_kotselect},
    {"multilist", N_("\t\tMulti Index List\n"), command_multilist},
    {"multiselect", N_(" <no>\tMulti Index Select\n"), command_multiselect},
    {"indexlist", N_(" \t\tAll Index List\n"), command_indexlist},
    {"menu", N_("\t\t\tMenu Select\n"), command_menu},
    {"copyright", N_("\t\tDictionary Copyright\n"), command_copyright},
    {"log", N_(" <File Name>\t\tLog File Set\n"), command_log},
    {"bitmap", N_(" <Code>\t\tGaiji Bitmap Display\n"), command_bitmap},
    {"map", N_(" <Code> <Strings>\tGaiji String Maping\n"), command_map},
    {"mapfile", N_(" <File Name>\tGaiji Convert File\n"), command_mapfile},
    {"gaiji", N_(" [on/off]\t\tGaiji On/Off\n"), command_gaiji},
    {"color", N_(" [on/off]\t\tColor Disp On/Off\n"), command_color},
    {"pager", N_(" [on/off]\t\tPager Disp On/Off\n"), command_pager},
    {"pause", N_(" [on/off]\t\tDisplay Pause On/Off\n"), command_pause},
    {"prompt", N_(" [on/off]\t\tPrompt On/Off\n"), command_prompt},
    {"separate", N_(" [on/off]\tSeparate On/Off\n"), command_separate},
    {"history", N_(" [on/off]\tHistory Input On/Off\n"), command_history},
    {"quit", N_("\t\t\tEnd of Kot\n"), command_quit},
    {"end", nullptr, command_quit},
    {"help", nullptr, command_help},
    {"?", nullptr, command_help},
    {"guess", N_(" [on/off]\t\tGuess Other Forms On/Off\n"), command_guess},
    {"text", N_(" <Words>\t\tFull Text Search\n"), command_text},
};

int command_help(char*) {
  for (const Command& command : kCommandTable) {
    if (command.help_text) printf("%s%s", command.name, _(command.help_text));
  }
  return 0;
}

}  // namespace

// Needs a writable line, as it puts a zero byte after the word and lowers the word's case. One
// leading slash is optional. "/MultiSelect  3" becomes "multiselect" and "3". The argument keeps
// its case, which matters for file names, and also its trailing blanks.
int run_command(char* line) {
  char* word = line[0] == '/' ? line + 1 : line;
  char* argument = word;
  while (*argument && !is_white_space(static_cast<unsigned char>(*argument))) ++argument;
  if (*argument) {
    *argument++ = '\0';
    while (is_white_space(static_cast<unsigned char>(*argument))) ++argument;
  }
  lowercase_ascii(word);
  for (const Command& command : kCommandTable) {
    if (strcmp(command.name, word) == 0) return command.handler(argument);
  }
  fprintf(stderr, _("Command Error %s\n"), word);
  return 0;
}

// Lowers the word in place and compares it whole, so "ON" gives 1, while an empty word or "on"
// with a blank after it gives back current unchanged.
int parse_on_off(int current, char* word) {
  lowercase_ascii(word);
  if (strcmp(word, "on") == 0) return 1;
  if (strcmp(word, "off") == 0) return 0;
  return current;
}
