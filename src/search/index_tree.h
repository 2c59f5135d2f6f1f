// The search of one index tree: descend the branch pages to the first leaf page that can hold the
// key, then walk the leaf records in key order, one hit at a time.
//
// Pages are dictionary sectors read one at a time into the shared sector_buffer; branch pages
// once read are kept (disc/kept_pages.h) and later descents read them there. Between one
// next_hit and the next nothing else may read a dictionary sector. Only one walk exists at a time.
#pragma once

#include <cstdint>

#include "base/text_position.h"
#include "dictionary/index_table.h"

// A real tree has a handful of levels; a descent deeper than this is a loop in a damaged image.
constexpr int kMaxTreeDepth = 32;

// Compares key (ended by a zero byte) with an entry key of exactly n bytes, byte by byte as
// unsigned numbers, under the partial-match flag of the walk begun last: negative when the key
// sorts before the entry key, 0 when it matches (with partial match also when the key ends
// first), positive when it sorts after. Reads at most n bytes of entry_key.
int compare_key(const uint8_t* key, const uint8_t* entry_key, int n);

// Starts a walk of the tree of index (root page index.start) for the two keys (JIS codes ended by
// 0x0000; at most 80 codes are kept): descends the branch pages, following the next page of a
// level when the key sorts after every entry of a page, down to the first leaf page that can hold
// the normalised key. Discards any walk in progress.
// 0: the walk is ready for next_hit. kReadFailed (disc_file.h): a page could not be read. -1: a
// page lies outside the file, a branch page has key length 0 or entries running past its end,
// the descent is deeper than kMaxTreeDepth, or the key sorts after every key of the index. After
// either failure next_hit returns -1.
int begin_index_search(const IndexEntry& index, const uint8_t* normalised_key, const uint8_t* working_key,
                       bool partial_match);

// Continues the walk.
//  0: an entry matches; its text position is in hit_position(). Call again for the next.
//  1: the first entry beyond the key; its text position is in hit_position(). The walk is over.
// -1: the last leaf page is passed, a page lies outside the file, a page is not a valid leaf (no
//     leaf bit, unknown record type, a record or entry count running past the page).
// kReadFailed: a page could not be read.
// After -1 or kReadFailed the walk is over and hit_position() is unchanged; further calls
// return -1.
int next_hit();

// The text position of the entry reported last by next_hit.
TextPosition hit_position();

// The key of the entry reported last by next_hit (its group head's for a member of a grouped
// word leaf, which has none of its own), as a key of JIS codes ended by 0x0000 in key (162
// bytes): the bytes as the index holds them, padding zero codes dropped, cut to 80 codes.
// Returns the number of codes.
int hit_key(uint8_t* key);

// Test support: no walk in progress, partial match off.
void reset_index_tree_state();
