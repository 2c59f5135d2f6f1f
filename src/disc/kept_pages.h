// Copies of dictionary sectors that a reader asked to keep, keyed by source id and absolute
// sector, beside the 16-slot cache. The index descent keeps its branch pages here: every descent
// passes the same upper pages of a tree, and kept they are read from the source once instead of
// competing with the leaf pages for the 16 slots (a tree of a million entries has about a
// hundred branch pages, so through the slots alone nearly every lookup read a branch page as
// well as its leaf).
//
// Capacity is fixed (kKeptPages pages); when it is full the store starts over empty, and the
// descents that follow keep the upper levels first again. Like the cache, pages of earlier
// sources stay valid for when their path is opened again; resetting the source state empties it.
#pragma once

#include <cstdint>

constexpr int kKeptPages = 256;

// The kept copy of sector k (from 1) of the current disc file and source, or nullptr.
const uint8_t* find_kept_page(uint32_t k);

// Keeps a copy of page (2048 bytes) as sector k of the current disc file and source. Nothing is
// kept without a source id or for a sector outside the file.
void keep_page(uint32_t k, const uint8_t* page);

// The store empty (part of reset_sector_source_state).
void reset_kept_pages();
