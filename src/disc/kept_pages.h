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

// The kept copy of absolute sector `sector` of the source with id source_id, or nullptr.
const uint8_t* find_kept_page(int16_t source_id, uint32_t sector);

// Keeps a copy of page (2048 bytes) as absolute sector `sector` of the source with id source_id.
// Nothing is kept without a source id (source_id below 0); a page already kept stays as it was.
void keep_page(int16_t source_id, uint32_t sector, const uint8_t* page);

// The store empty (part of reset_sector_source_state).
void reset_kept_pages();
