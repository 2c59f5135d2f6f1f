// A front end says what the run finds: the text front end for people (text_front_end.h), the
// JSON Lines of --json for programs (json_report.h). After its start-up the program only calls
// the chosen one; each action of the run is one entry here. A search line's outcome reaches a
// front end as a value (search/search_outcome.h) through the walk of selected_search.h.
#pragma once

#include <cstddef>

#include "base/text_position.h"

struct FrontEnd {
  // -A, before the selection: the dictionary list.
  void (*list_dictionaries)();
  // -B: both gaiji fonts of the open dictionary.
  void (*dump_gaiji_fonts)();
  // -a: the indexes and multi-search items of the open dictionary.
  void (*list_indexes)();
  // -C and -m: the copyright notice or the menu (its slot names an entry).
  void (*show_copyright)();
  void (*show_menu)();
  // --entry: the entry whose text begins at position.
  void (*show_entry)(TextPosition position);
  // One keyword of the command line as one search line: given (n bytes) as it came, line its
  // Shift-JIS form, which is searched.
  void (*search_keyword)(const char* given, size_t n, const char* line);
  // --complete: the headings of the open dictionary that begin with prefix (Shift-JIS). Returns
  // the exit status: 0 when there was one, 1 when none (2 when objects could not be written).
  int (*complete)(const char* prefix);
  // Without keywords: the interactive loop, or the lines of standard input.
  void (*run_input)();
  // Ends the run with the status it has earned; does not return.
  void (*finish)();
};

// What the command line asks of the front end after the selection.
struct FrontEndRun {
  int keyword_count = 0;
  char** keywords = nullptr;  // Shift-JIS, searched
  char** given = nullptr;     // the same as given on the command line
  TextPosition entry;         // --entry's position, when settings.entry is set
};

// The one-shot actions in their order (-B, -a, -C, -m, --entry), then each keyword as a search
// line, or without keywords the input; the run ends where the settings say, with the front
// end's status. Does not return.
[[noreturn]] void run_front_end(const FrontEnd& front_end, const FrontEndRun& run);
