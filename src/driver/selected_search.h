// The search of one typed line in the selected dictionaries, and the choice of the display its
// results go to.
#pragma once

// Runs one search line in the current dictionary, or in each selected one in turn, each preceded
// by "%2d:%s\n" with its number and title; afterwards the first selected one is open again. The
// results go to the full-screen view when settings.pager is on, else "\n" and the entries one
// after another. Ends the program with status 1 when the first cannot be reopened.
void search_selected_dictionaries(const char* line);
