/*
 * Reads the command line against one table that describes every option. next_option hands out one
 * option per call and keeps its place in the OptionReader, going through a group of short letters
 * before it moves to the next word. The caller passes a plain option to set_plain_option, which
 * stores it through the table's member pointers, and handles the others itself. Words from the
 * environment have to be inserted before reading starts, as they replace the count and vector that
 * the reader is given.
 */
#include "driver/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text_words.h"
#include "platform/console.h"
#include "platform/message_catalog.h"

// The rows are filled by position, so one that sets a text must first give nullptr and true for
// the unused flag and its value. N_ only marks the help for translation; the translating is done
// with _ where the text is printed. A row with neither a flag nor a text needs its own handling in
// the caller.
const OptionSpec kOptionTable[] = {
    {'A', "catalog", false, nullptr, N_("list the dictionaries (of the disc, -q or -f)"), &Settings::catalog},
    {'B', "bitmap", false, nullptr, N_("draw every gaiji bitmap of both fonts"), &Settings::bitmap},
    {'C', "copr", false, nullptr, N_("show the copyright notice"), &Settings::copr},
    {'D', "dictionary", true, "N", N_("answer the dictionary question (several, all: each)"), nullptr, true,
     &Settings::dictionary},
    {'L', "log", true, "FILE", N_("copy the text shown to FILE (appended)")},
    {'M', "map", true, "FILE", N_("load a gaiji map file (/map adds to it, rewrites it)")},
    {'N', "non", false, nullptr, N_("no interactive loop when there are no keywords"), &Settings::non},
    {'P', "noprompt", false, nullptr, N_("no > prompt"), &Settings::noprompt},
    {'S', "noseparate", false, nullptr, N_("let a text run on into the following entries"),
     &Settings::noseparate},
    {'V', "version", false, nullptr, N_("print the version banner (on standard error) and end")},
    {'W', "makkot", true, "FILE", N_("write a compressed image of the dictionary, end"), nullptr, true,
     &Settings::makkot},
    {'X', "pager", false, nullptr, N_("full-screen view of the results"), &Settings::pager},
    {'a', "all_index", false, nullptr, N_("list every index of the dictionary"), &Settings::all_index},
    {'c', "cols", true, "N", N_("screen width (the window's, else 80)")},
    {'d', "device", true, "HEX", N_("CD-ROM drive (replaced by the first drive found)"), nullptr, true,
     &Settings::device},
    {'f', "file", true, "FILE", N_("a dictionary image (raw, compressed) or disc image"), nullptr, true,
     &Settings::file},
    {'g', "gaiji", false, nullptr, N_("locate the gaiji fonts of each dictionary opened"), &Settings::gaiji},
    {'h', "history", false, nullptr, N_("line editor with history"), &Settings::history},
    {'l', "line", true, "N", N_("screen height (the window's, else 24)")},
    {'m', "menu", false, nullptr, N_("show the menu and choose its items"), &Settings::menu},
    {'n', "no_towns", false, nullptr, N_("accepted, no effect"), &Settings::no_towns, false},
    {'p', "pause", false, nullptr, N_("pause after each screenful"), &Settings::pause},
    {'q', "config", true, "FILE", N_("build the dictionary list from a configuration file"), nullptr, true,
     &Settings::config},
    {'s', "serach_index", false, nullptr, N_("announce the index searched"), &Settings::serach_index},
    {'x', "extcolor", false, nullptr, N_("ANSI colours for emphasis and references"), &Settings::extcolor},
    {'t', "tex", false, nullptr, N_("TeX-like markup in the log (and the output without -x)"),
     &Settings::tex},
    {'Z', "debug", false, nullptr, N_("debug output of the text decoder"), &Settings::debug},
    {'u', "utf8", false, nullptr, N_("UTF-8 whatever the locale (convert in and out)"), &Settings::utf8},
    {kHelpOption, "help", false, nullptr, N_("print this help and end")},
    {kJsonOption, "json", false, nullptr, N_("JSON Lines for programs on standard output"), &Settings::json},
    {kEntryOption, "entry", true, "S:O", N_("show the entry at dictionary sector S, offset O"), nullptr, true,
     &Settings::entry, true},
    {kFontOption, "font", true, "FILE", N_("a gaiji font file of the -f dictionary (once or twice)")},
    {kNoGuessOption, "no-guess", false, nullptr, N_("no guesses (romaji, kana, word forms) on a miss"),
     &Settings::no_guess},
    {kTextOption, "text", false, nullptr, N_("every keyword searches the whole text of the entries"),
     &Settings::full_text},
    {kCompleteOption, "complete", true, "PREFIX", N_("list the headings that begin with PREFIX, end"),
     nullptr, true, &Settings::complete},
    {kMaxOption, "max", true, "N", N_("--complete lists at most N headings (100)")},
    {kNoHistoryFileOption, "no-history-file", false, nullptr,
     N_("keep the typed lines' history in memory only"), &Settings::no_history_file},
    {kListOptionsOption, "list-options", false, nullptr, N_("list the options for shell completion, end")},
};
const int kOptionCount = static_cast<int>(sizeof kOptionTable / sizeof kOptionTable[0]);

const OptionSpec* find_option(int letter) {
  // Both short letters and the codes of long-only options are found here, so a letter value must
  // occur once: the first row with it wins.
  for (int i = 0; i < kOptionCount; ++i) {
    if (kOptionTable[i].letter == letter) return &kOptionTable[i];
  }
  return nullptr;
}

// Only the argument's pointer is stored, not its characters, so the text must outlive the
// settings' use of it. A repeated option overwrites the earlier value.
bool set_plain_option(const OptionSpec& option, const char* argument) {
  if (option.flag) {
    settings.*option.flag = option.flag_value;
    return true;
  }
  if (option.text) {
    settings.*option.text = argument;
    return true;
  }
  return false;
}

namespace {

// The base name of vector[0], computed afresh for every message.
const char* message_name(char** vector) {
  static char name[256];
  // A copy is needed because program_basename writes into the text it is given. A path of more
  // than 255 bytes is cut before its base name is looked for.
  snprintf(name, sizeof name, "%s", vector[0] ? vector[0] : "kot");
  return program_basename(name);
}

// Decides whether the next word can serve as the argument. An empty word can, so -D "" sets an
// empty text. A word with a minus sign is refused, as in -c -5, unless the option allows
// negatives: --entry -1:2 takes it because a digit follows the sign.
bool takes_next_argument(const OptionReader& reader, int count, char** vector, const OptionSpec& option) {
  if (reader.index >= count) return false;
  const char* next = vector[reader.index];
  return next[0] != '-' || (option.takes_negative_argument && next[1] >= '0' && next[1] <= '9');
}

int next_short_option(OptionReader& reader, int count, char** vector) {
  char letter = *reader.group++;
  // The cast keeps bytes from 0x80 up positive. A byte is at most 0xFF, so a letter in a group
  // cannot reach the codes of the long-only options, which begin at 0x100.
  const OptionSpec* option = find_option(static_cast<unsigned char>(letter));
  if (!option) {
    if (!reader.quiet) fprintf(stderr, _("%s: unrecognized option `-%c'\n"), message_name(vector), letter);
    // An unknown letter is itself returned after its message, not 0, and the group stays open: -py
    // gives p, then y.
    return static_cast<unsigned char>(letter);
  }
  if (!option->has_argument) return letter;
  const char* rest = reader.group;
  // The rest of the group is now the argument, not more letters: -cp means c with the argument p.
  // Left in place, the group would be read a second time as options.
  reader.group = nullptr;
  // One equals sign is dropped, so -c80 and -c=80 agree. With nothing after it, the next word is
  // tried, as for a bare -c.
  if (*rest == '=') ++rest;
  if (*rest) {
    reader.argument = rest;
    return letter;
  }
  if (takes_next_argument(reader, count, vector, *option)) {
    reader.argument = vector[reader.index++];
    return letter;
  }
  if (!reader.quiet)
    fprintf(stderr, _("%s: option `-%c' requires an argument\n"), message_name(vector), letter);
  // The refused word has not been consumed. In -c -5 the next call therefore reads -5 as a group
  // of its own.
  return 0;
}

int next_long_option(OptionReader& reader, int count, char** vector, const char* text) {
  for (int i = 0; i < kOptionCount; ++i) {
    const OptionSpec& option = kOptionTable[i];
    size_t length = strlen(option.name);
    // The typed text has to begin with the whole table name; abbreviations do not match.
    if (strncmp(text, option.name, length) != 0) continue;
    const char* rest = text + length;
    if (!option.has_argument) {
      // Text left over after an option without an argument means a different name, so the search
      // goes on: --text passes tex here because of its last t and is found at its own row.
      if (*rest) continue;
      return option.letter;
    }
    if (*rest == '=') ++rest;
    // Whatever follows the name is the argument, even without an equals sign, as in --cols80. A
    // new name that starts with that of an option with an argument must thus stand before it in
    // the table, or its tail would be taken for the argument.
    if (*rest) {
      reader.argument = rest;
      return option.letter;
    }
    if (takes_next_argument(reader, count, vector, option)) {
      reader.argument = vector[reader.index++];
      return option.letter;
    }
    if (!reader.quiet)
      fprintf(stderr, _("%s: option `--%s' requires an argument\n"), message_name(vector), option.name);
    return 0;
  }
  // Reached also by a bare --, whose empty text matches no name; it does not end the options.
  if (!reader.quiet) {
    char shown[1024];
    fprintf(stderr, _("%s: unrecognized option `--%s'\n"), message_name(vector),
            outside_text_to_shown(text, shown, sizeof shown));
  }
  return 0;
}

}  // namespace

int next_option(OptionReader& reader, int count, char** vector) {
  for (;;) {
    if (reader.group && *reader.group) return next_short_option(reader, count, vector);
    reader.group = nullptr;
    // The end of the words and a keyword both give -1. The caller tells them apart by comparing
    // index with count, and steps over a keyword itself before calling again.
    if (reader.index >= count || vector[reader.index][0] != '-') return -1;
    const char* word = vector[reader.index++];
    if (word[1] != '-') {
      // After a lone minus sign the loop comes round, finds the group empty and goes on with the
      // next word.
      reader.group = word + 1;  // a lone minus sign is an empty group
      continue;
    }
    return next_long_option(reader, count, vector, word + 2);
  }
}

// Works in two passes over a private copy: the first counts the words to size the new vector, the
// second cuts them apart and stores pointers to them. The caller's text is not changed. Since the
// words go ahead of the remaining arguments, a plain option given on the command line overrides
// the same one from the text.
void insert_environment_options(int& count, char**& vector, int keep, const char* text) {
  if (!text) return;
  char* copy = strdup(text);
  if (!copy) return;
  int words = 0;
  for (char* p = copy; *p;) {
    while (*p && is_white_space(static_cast<unsigned char>(*p))) ++p;
    if (!*p) break;
    ++words;
    while (*p && !is_white_space(static_cast<unsigned char>(*p))) ++p;
  }
  if (words == 0) {
    free(copy);
    return;
  }
  // One more slot than the words need, for the closing null: 4 arguments and 3 words take 8.
  char** fresh = static_cast<char**>(malloc(sizeof(char*) * static_cast<size_t>(count + words + 1)));
  if (!fresh) {
    free(copy);
    return;
  }
  int n = 0;
  // Without this limit the copy loop would read past the end of the old vector.
  if (keep > count) keep = count;
  for (int i = 0; i < keep; ++i) fresh[n++] = vector[i];
  for (char* p = copy; *p;) {
    while (*p && is_white_space(static_cast<unsigned char>(*p))) *p++ = '\0';
    if (!*p) break;
    // The word's end is not marked yet; the next round writes zeros over the white space behind
    // it, and the last word ends with the copy's own zero.
    fresh[n++] = p;
    while (*p && !is_white_space(static_cast<unsigned char>(*p))) ++p;
  }
  for (int i = keep; i < count; ++i) fresh[n++] = vector[i];
  fresh[n] = nullptr;
  count = n;
  vector = fresh;  // the new vector and its words live for the run
  // The driver moves keywords down over the vector's entries, which may leave no pointer to the
  // start of the words; this one keeps them reachable.
  [[maybe_unused]] static char* words_of_the_run;
  words_of_the_run = copy;
}

// The slash is searched for in what the backslash left: x\y/Z.EXE becomes y/Z.EXE, then Z.EXE,
// then z. The result points into path and lives no longer than it.
char* program_basename(char* path) {
  char* base = path;
  if (char* backslash = strrchr(base, '\\')) base = backslash + 1;
  if (char* slash = strrchr(base, '/')) base = slash + 1;
  // Lower-casing comes before the comparison, so .EXE and .Exe are cut off too. Only the last dot
  // counts, and kot.exe.bak stays whole.
  lowercase_ascii(base);
  if (char* dot = strrchr(base, '.')) {
    if (strcmp(dot, ".exe") == 0) *dot = '\0';
  }
  return base;
}

// These lines are fixed text, not drawn from the table, so a new option does not show up here by
// itself.
void print_usage(const char* name) {
  fprintf(stderr, _("Usage : %s [-adfghmnpqsxABCLMPSVX] [-D kot] <KeyWord...>\n"), name);
  fputs(_("\t[-a] [--all_index]  [-c] [--cols]    [-d] [--device] [-f] [--file]\n"), stderr);
  fputs(_("\t[-g] [--gaiji]      [-h] [--history] [-l] [--line]   [-m] [--menu]\n"), stderr);
  fputs(_("\t[-n] [--no_towns]   [-p] [--pause]   [-s] [--serach_index]\n"), stderr);
  fputs(_("\t[-x] [--extcolor]   [-B] [--bitmap]  [-C] [--copr] [-A] [--catalog]\n"), stderr);
  fputs(_("\t[-D] [--dictionary] [-L] [--log]     [-M] [--map]  [-P] [--noprompt]\n"), stderr);
  fputs(_("\t[-S] [--noseparate] [-X] [--pager]   [-V] [--version]\n"), stderr);
  fputs(_("\t[-Z] [--debug]\n"), stderr);
}

void print_option_list() {
  for (int i = 0; i < kOptionCount; ++i) {
    const OptionSpec& option = kOptionTable[i];
    if (option.letter < kLongOnlyOption) printf("-%c ", option.letter);
    // An option without an argument leaves its field empty but keeps both tabs, so the help is the
    // third field on each line.
    printf("--%s\t%s\t%s\n", option.name, option.argument_name ? option.argument_name : "", _(option.help));
  }
}
