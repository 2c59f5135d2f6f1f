// The list that a full-text search shows: for each entry found, in text order, its number and
// heading, then the line of its text that holds the first match, the match marked as emphasis;
// each pair of lines a reference to its entry for the full-screen view. And the report line.
#pragma once

#include "display/full_screen_view.h"
#include "search/full_text_query.h"
#include "search/full_text_search.h"

// Reads the entries of result and makes their lines, each cut to width bytes of text (at least
// 20). 0; -1 when an entry's text cannot be read (its message is out; the list holds the entries
// before it).
int make_full_text_list(const FullTextResult& result, const FullTextQuery& query, int width);

// The lines made last, for show_lines and full_screen_list.
const ViewList& full_text_list();

// "<<< %d 項目が一致しました（%d 項目を表示） >>\n" with the entries matched and shown, or
// "<<< 見当たりません >>\n" when none matched, on the standard output.
void write_full_text_report(const FullTextResult& result);

// The line that a /text without words, or a --text keyword without one, writes to the standard
// error stream.
void write_full_text_usage();

// Test support: no lines.
void reset_full_text_list_state();
