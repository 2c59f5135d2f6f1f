// The search of one index tree: descend the branch pages to the first leaf page that can hold the
// key, then walk the leaf records in key order, one hit at a time.
#pragma once

#include <cstdint>

#include "dictionary/index_table.h"
#include "display/text_position.h"

// Compares key (ended by a zero byte) with an entry key of exactly n bytes, under the partial
// match flag of the search in progress: negative, 0 (match) or positive.
int compare_key(const uint8_t* key, const uint8_t* entry_key, int n);

// Starts a walk. 0, or -1 when a page cannot be read, a branch page is malformed, or the key sorts
// after every key of the index.
int begin_index_search(const IndexEntry& index, const uint8_t* normalised_key,
                       const uint8_t* working_key, bool partial_match);

// 0: a matching entry, its position in hit_position(); 1: the first entry beyond the key (its
// position in hit_position()); -1: end of the index, a failed read or a damaged page.
int next_hit();

TextPosition hit_position();
