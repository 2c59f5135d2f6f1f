// Writes the index tree of one search index: leaf pages in one of the four record layouts, and
// branch levels above them up to the root, which is the area's first page. Keys are turned into
// JIS codes and normalised by the program's own conversions, so the tree and the searcher agree.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/text_position.h"
#include "disc/index_entry.h"
#include "disc_builder/disc_builder.h"

namespace disc_builder {

enum class LeafLayout { fixed, variable, grouped, grouped_word };

// One entry with its key as a user would type it (ASCII, half-width katakana, Shift-JIS).
struct IndexRecord {
  std::string key;
  TextPosition text;
  TextPosition heading;  // written only where the record layout carries a heading position
};

// One entry with its keys already in JIS codes (high byte first, no terminator).
struct TreeRecord {
  Bytes key;      // the normalised key: what the leaf walk compares first, and the sort order
  Bytes written;  // the written form: the key of a group member in a grouped leaf
  TextPosition text;
  TextPosition heading;
};

struct IndexTreeOptions {
  uint8_t id = kExactKanaIndex;              // the index identifier (decides tails and layouts)
  std::array<uint8_t, 3> style = {0, 0, 0};  // the index's style bytes, used to normalise keys
  LeafLayout layout = LeafLayout::variable;
  int fixed_key_length = 0;  // L of a fixed layout; 0: the longest key. Longer keys are cut.
  int leaf_capacity = 0;     // most records on one leaf sector; 0: as many as fit
  int branch_capacity = 0;   // most entries on one branch page; 0: as many as fit
  int top_pages = 1;         // levels are added until the top level has at most this many pages
  // Tail of the variable layout's records, 6 or 12 bytes whatever the identifier would give (as
  // other authoring tools write them); 0: the identifier's.
  int variable_tail = 0;
};

// The JIS keys of records: line_to_jis of the typed key (codes reversed for the suffix indexes
// 0x70-0x72, as the searcher reverses the typed key), then normalise_key for the index.
std::vector<TreeRecord> tree_records(const std::vector<IndexRecord>& records,
                                     const IndexTreeOptions& options);

// The tree's pages, whose first page will be dictionary sector first_sector. Records are sorted
// by normalised key (then written form). In grouped layouts, consecutive records with one
// normalised key become a group head and its members (a lone record stays a single entry); a
// group that fills its sector goes on in the next sector behind a continuation record. Each
// level's last page carries the last-of-level bit.
Bytes build_index_tree(std::vector<TreeRecord> records, const IndexTreeOptions& options,
                       uint32_t first_sector);

// Builds the tree of records and adds it to dictionary as an indexed area under options.id with
// options.style. Returns the area's first sector (the root page).
uint32_t add_index_tree(Dictionary& dictionary, const std::vector<IndexRecord>& records,
                        const IndexTreeOptions& options);

}  // namespace disc_builder
