// The one walk of a search line over the selected dictionaries: the line is searched in the open
// dictionary, or in each selected one in turn, and each outcome handed to the front end, which
// also says what a dictionary that cannot be opened means.
#pragma once

#include "search/full_text_search.h"
#include "search/search_outcome.h"

// What a front end does at each step of the walk. number is the dictionary's number in the list,
// 0 when only the open dictionary is searched (one dictionary selected).
struct SelectedSearch {
  // A selected dictionary is open and about to be searched (several selected); may be none.
  void (*before)(int number);
  // The outcome of the line in the dictionary (valid until the next walk).
  void (*searched)(int number, const SearchOutcome& outcome);
  // A selected dictionary could not be opened (its opening has said why); the walk goes on.
  void (*not_opened)(int number);
};

// Runs one search line (Shift-JIS) through the walk; afterwards the first selected dictionary is
// open again. 0; -1 when it cannot be reopened; kReadFailed (disc_file.h) when it is, but a read
// failed while the walk opened a dictionary (the source has said why; the dictionary was passed
// over as not opened, or searched without what the read held).
int search_selected(const char* line, const SelectedSearch& front_end);

// The same walk for a full-text search: query scanned (with hooks) in the open dictionary, or in
// each selected one in turn; a scan that was stopped ends the walk once its result is handed
// over. 0, -1 or kReadFailed as search_selected.
struct SelectedFullText {
  void (*before)(int number);
  void (*searched)(int number, const FullTextResult& result);
  void (*not_opened)(int number);
};
int full_text_selected(const FullTextQuery& query, const FullTextHooks& hooks,
                       const SelectedFullText& front_end);
