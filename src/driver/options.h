// The command-line options: the option table, the option reader with short groups and long names,
// the words of ZAVIZE put ahead of the arguments, the program's base name and the usage text.
#pragma once

#include "base/settings.h"

// Options that have a long name only get a code from here up instead of a letter.
constexpr int kLongOnlyOption = 0x100;
constexpr int kHelpOption = kLongOnlyOption + 0;
constexpr int kJsonOption = kLongOnlyOption + 1;
constexpr int kEntryOption = kLongOnlyOption + 2;
constexpr int kFontOption = kLongOnlyOption + 3;
constexpr int kNoGuessOption = kLongOnlyOption + 4;
constexpr int kTextOption = kLongOnlyOption + 5;
constexpr int kCompleteOption = kLongOnlyOption + 6;
constexpr int kMaxOption = kLongOnlyOption + 7;
constexpr int kNoHistoryFileOption = kLongOnlyOption + 8;
constexpr int kListOptionsOption = kLongOnlyOption + 9;

struct OptionSpec {
  int letter;  // the short letter, or a code from kLongOnlyOption up
  const char* name;
  bool has_argument;
  const char* argument_name;  // how --help names the argument (none without one)
  const char* help;           // a few words for --help
  // The setting that a plain option sets: a flag (to flag_value) or, for an option with an
  // argument, a text (to the argument). None for the options with handling of their own.
  bool Settings::*flag = nullptr;
  bool flag_value = true;
  const char* Settings::*text = nullptr;
  // A separate argument that begins with a minus sign and a digit is this option's argument (to
  // be judged by the option), not the next option.
  bool takes_negative_argument = false;
};

// Applies option to the settings when it is a plain one (see OptionSpec). Returns whether it was.
bool set_plain_option(const OptionSpec& option, const char* argument);

// The table entry of letter, or none.
const OptionSpec* find_option(int letter);

// The option table in its fixed order; long names are looked up in this order.
extern const OptionSpec kOptionTable[];
extern const int kOptionCount;

// The reader's state between calls.
struct OptionReader {
  const char* argument = nullptr;  // the argument of the option returned last
  int index = 1;                   // the next argument to look at
  const char* group = nullptr;     // the place inside a group of short options, or none
  bool quiet = false;              // write no messages (the early look for the UTF-8 option)
};

// The letter of the next option; 0 after an error (its message written); -1 when the next
// argument is not an option (the index is not moved).
int next_option(OptionReader& reader, int count, char** vector);

// Puts the words of text after the first keep entries of the vector (a new vector, ended by a
// null entry). No text, white space only or no memory: count and vector stay as they are.
void insert_environment_options(int& count, char**& vector, int keep, const char* text);

// The base name of path, made inside path: after the last backslash and slash, lower-cased, a
// final ".exe" cut off.
char* program_basename(char* path);

// Writes the eight lines of the usage text to stderr, name in the first.
void print_usage(const char* name);

// Writes every option of the table for shell completion to stdout, one a line: its forms
// ("-A --catalog", "--help") and, for an option that takes one, its argument's name after a tab.
void print_option_list();
