// The search driver: one line of keywords becomes an exact, prefix or suffix search in the index
// chosen for each keyword; the first keyword collects up to 400 entries, later ones narrow them.
#pragma once

#include <cstdint>

#include "dictionary/index_table.h"
#include "display/text_position.h"

constexpr int kResultCapacity = 400;

struct ResultList {
  TextPosition positions[kResultCapacity];
  int count = 0;
  bool ambiguous = false;
};

extern ResultList result_list;

// The whole search of one line; leaves the result in result_list and returns the count.
int search_keywords(const char* line);

// Reports the outcome of search_keywords and shows the entries.
void show_results(int count);

// The index chosen for the keyword searched last, or none.
const IndexEntry* chosen_index();

void reset_search_state();
