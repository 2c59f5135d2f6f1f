// The text front end: the search lines' outcomes as the echo, guess and report lines followed by
// the entries in the displays, the one-shot actions as text, the interactive loop, and the exit
// status of a run that went to its end (1 when a keyword or --entry could not be read).
#pragma once

#include "driver/front_end.h"
#include "search/search_outcome.h"

extern const FrontEnd kTextFrontEnd;

// Runs one search line in the current dictionary, or in each selected one in turn, each preceded
// by "%2d:%s\n" with its number and title; afterwards the first selected one is open again. The
// results go to the full-screen view when settings.pager is on, else "\n" and the entries one
// after another. Ends the program with status 1 when the first cannot be reopened.
void search_selected_dictionaries(const char* line);

// The full-text search of words (Shift-JIS) in the current dictionary, or in each selected one in
// turn (numbered as above): the list of the entries found, in the full-screen view with
// settings.pager, else one after another with the pause; then the report line. No words: the
// usage line on standard error. A scan of more than a second shows how far it is on a terminal;
// in the interactive loop Ctrl-C stops it. Ends the program with status 1 when the first
// dictionary cannot be reopened.
void full_text_selected_dictionaries(const char* words);

// Writes the lines of outcome and shows its entries (nothing more after a failed read).
void show_search_outcome(const SearchOutcome& outcome);

// The interactive loop: prompt, read, command or search, until a command or end of input ends it.
// Lines longer than 161 characters are cut and their rest dropped; a line end of a return and a
// line feed is no part of the line.
void interactive_loop();

// Test support: no failure seen.
void reset_text_front_end_state();
