// The text lines that tell a search outcome (search/search_outcome.h), written to the standard
// output stream: the lines of each keyword while the line is searched, and the report after it.
// The text front end writes both before it shows the entries; --json writes the keyword lines
// as messages (its standard output stream goes to standard error).
#pragma once

#include "search/search_outcome.h"

// For each keyword in order: with settings.serach_index, the announcement of the multi-search
// item its "n:" prefix selected ("－－ 01:title －－"); then, for a keyword whose search ended,
// a line for each guess that found entries ("ringo → りんご (romaji)", with settings.serach_index
// " in " and the index), and, on a line of several keywords, its echo line: the keyword and a tab,
// then "曖昧な検索です" for an ambiguous first keyword, "%d 項目" with its count for another first
// keyword, "%d/%d:%d 項目" with the hits, the entries narrowed and those kept for a later one.
// After a failed read, the source's complaint "kot: %s\n" follows on the standard error stream.
void write_keyword_lines(const SearchOutcome& outcome);

// With settings.serach_index and an index chosen, "Search Index is %s\n"; then, unless a read
// failed, the first that applies: "<<< 見当たりません >>", "<<< たくさんあります >>",
// "<<< 曖昧な検索です >>", "<<< %d項目 >>" for more than one entry (one exact entry: no line).
void write_report_lines(const SearchOutcome& outcome);
