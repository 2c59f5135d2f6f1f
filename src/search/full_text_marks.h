// Where the words of a full-text search stand in an entry's text as read for display or for
// programs (text/entry_text.h): plain Shift-JIS, line feeds, indentation blanks. The text is
// compared as the scan compares body text (full_text_search.h): characters folded, a line end
// and the indentation after it one blank, markup gone already.
#pragma once

#include <cstdint>

#include "search/full_text_query.h"
#include "text/entry_text.h"

constexpr int kTextMatchCapacity = kEntryMarkCapacity;

// Every match of every word of query in bytes 0 .. length - 1 of text: byte spans, in text order
// (the first match of each word, then those after it that do not overlap it), at most capacity.
// Returns the count.
int find_text_matches(const char* text, uint32_t length, const FullTextQuery& query, TextSpan* matches,
                      int capacity);
