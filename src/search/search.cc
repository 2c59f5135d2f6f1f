// Stub until the search driver is built.
#include "search/search.h"
#include <cstdio>
ResultList result_list;
int search_keywords(const char*) { return 0; }
void show_results(int) { fputs("kot: search is not available yet\n", stderr); }
const IndexEntry* chosen_index() { return nullptr; }
void reset_search_state() { result_list = ResultList(); }
