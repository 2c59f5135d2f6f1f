// The objects of --json, one per line on standard output: the entries a search line finds (or
// its not found, too many and error results), an entry shown by its position, and the reports
// of the dictionary list, the index list, the copyright notice, the menu and the gaiji fonts.
// It also keeps what the run's searches came to, for the exit status.
#pragma once

#include <cstddef>

#include "base/text_position.h"
#include "driver/front_end.h"

// The JSON front end: the functions below, the batch of standard input and the run's status.
extern const FrontEnd kJsonFrontEnd;

// Runs one search line in the open dictionary, or in each selected one in turn. query (n bytes)
// is the line as given, for the objects; line is its Shift-JIS form, searched.
void json_search_line(const char* query, size_t n, const char* line);

// The full-text search of the words of line in the open dictionary, or in each selected one in
// turn: an entry object for each entry listed, with "match" (the places of every match in its
// text), then {"query", "dictionary", "result": "text", "matched", "shown"}. query (n bytes) is
// the line as given. No words: the usage line on standard error, and the run's status says so.
void json_full_text_line(const char* query, size_t n, const char* line);

// The entry at position in the open dictionary, as a search would give it (no query).
void json_show_entry(TextPosition position);

// One object per dictionary of the list; one per index (main entries) and per multi-search item
// of the open dictionary; the copyright notice or the menu of the open dictionary (none when its
// slot is empty); one object per character of both gaiji fonts.
void json_list_dictionaries();
void json_list_indexes();
void json_show_copyright();
void json_show_menu();
void json_dump_gaiji_fonts();

// The exit status the run has earned: 2 after a read failure, 1 when searches ran and none found
// an entry (a nearest entry is no find), else 0.
int json_exit_status();

// Test support: no searches run, nothing found, no failure.
void reset_json_report_state();
