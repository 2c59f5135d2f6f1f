// Heading completion for the front ends: the headings --complete lists, and the candidates Tab
// at the prompt offers.
#pragma once

#include <cstddef>

#include "search/completion.h"

// The headings of the open dictionary that begin with prefix (Shift-JIS), at most most; valid
// until the next call here.
const HeadingList& headings_of(const char* prefix, int most);

// The candidates for word (Shift-JIS) at the prompt, in the open dictionary (the first selected):
// at most most headings written one after another into candidates (room bytes), each ended by a
// NUL; *more receives how many further headings there are. Returns the count written.
int typed_word_candidates(const char* word, int most, char* candidates, size_t room, int* more);
