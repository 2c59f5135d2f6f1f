// Stub until the tree search is built.
#include "search/index_tree.h"
int compare_key(const uint8_t*, const uint8_t*, int) { return -1; }
int begin_index_search(const IndexEntry&, const uint8_t*, const uint8_t*, bool) { return -1; }
int next_hit() { return -1; }
TextPosition hit_position() { return {}; }
