/*
 * Turns index records into the bytes of a search tree that is planned from the leaves up and
 * written from the root down. tree_records derives the sort keys, then build_index_tree sorts
 * them, has leaf_units encode the records and pack_leaves spread them over sectors, and repeats
 * branch_level until the top level is narrow enough. Sector numbers are given out only after that,
 * because the branch pages stand before the leaves and their number is not known sooner. Child
 * pointers are absolute sector numbers, so the finished area must be placed exactly at
 * first_sector.
 */
#include "disc_builder/index_tree_writer.h"

#include <algorithm>

#include "base/jis_conversion.h"
#include "dictionary/index_table.h"
#include "search/key_normalisation.h"

namespace disc_builder {

namespace {

constexpr uint8_t kLeafPage = 0x80;
constexpr uint8_t kLastOfLevel = 0x20;
constexpr uint8_t kGroupedRecords = 0x10;
constexpr size_t kPageHead = 4;
// Held back in each sector of a grouped layout, so that a continuation record still fits after the
// last record.
constexpr size_t kContinuationBytes = 2;

// Followed by a zero key length, this byte marks a continuation instead of an entry.
constexpr uint8_t kSingleEntry = 0x00;
constexpr uint8_t kGroupHead = 0x80;
constexpr uint8_t kGroupMember = 0xC0;

// A range test, so it relies on the suffix identifiers being consecutive.
bool is_suffix_index(uint8_t id) { return id >= kSuffixKanaIndex && id <= kSuffixEnglishIndex; }

// Whether the records of the layout carry the heading position after the text position.
bool long_tail(const IndexTreeOptions& options) {
  uint8_t id = options.id;
  switch (options.layout) {
    case LeafLayout::fixed: return false;
    case LeafLayout::variable:
      // A nonzero option overrides the identifier: 12 gives the long tail and other values the
      // short one.
      if (options.variable_tail != 0) return options.variable_tail == 12;
      return id == kSuffixNotationIndex || id == kSuffixEnglishIndex || id == kPrefixNotationIndex ||
             id == kPrefixEnglishIndex || id == kItemNumberIndex;
    case LeafLayout::grouped: return id == kSuffixKanaIndex || id == kPrefixKanaIndex;
    // This concerns single entries. In a group the heading position is stored once, in the group
    // head, and the members do without it.
    case LeafLayout::grouped_word: return true;
  }
  return false;
}

void append_position(Bytes& bytes, const TextPosition& position) {
  append_be32(bytes, position.sector);
  append_be16(bytes, position.offset);
}

void append_key(Bytes& bytes, const Bytes& key) {
  // The length takes one byte, so the key may be at most 255 bytes long.
  bytes.push_back(static_cast<uint8_t>(key.size()));
  append(bytes, key);
}

Bytes key_bytes(const uint8_t* key) {
  Bytes bytes;
  // Stops at the first code whose two bytes are both zero, or after kKeyCodes codes. A zero in one
  // half of a code does not end the key.
  for (int i = 0; i < kKeyCodes * 2 && (key[i] != 0 || key[i + 1] != 0); i += 2) {
    bytes.push_back(key[i]);
    bytes.push_back(key[i + 1]);
  }
  return bytes;
}

// One record of a leaf as it will be written, with what the pages around it need to know.
struct LeafUnit {
  Bytes bytes;
  Bytes key;              // normalised key, for the branch entry of the page it ends
  bool in_group = false;  // a member that follows its group head
};

// Needs sorted records, because a group is found as a run of neighbours with equal keys. With keys
// A, A, C the grouped layouts give four units (head, two members, single), the others three.
std::vector<LeafUnit> leaf_units(const std::vector<TreeRecord>& records, const IndexTreeOptions& options,
                                 size_t fixed_length) {
  std::vector<LeafUnit> units;
  bool tail12 = long_tail(options);
  size_t i = 0;
  while (i < records.size()) {
    size_t run = 1;
    while (i + run < records.size() && records[i + run].key == records[i].key) ++run;
    bool grouped = options.layout == LeafLayout::grouped || options.layout == LeafLayout::grouped_word;
    // The ungrouped layouts write duplicates of a key as separate records.
    if (!grouped) run = 1;
    const TreeRecord& first = records[i];
    if (!grouped || run == 1) {
      LeafUnit unit;
      unit.key = first.key;
      switch (options.layout) {
        case LeafLayout::fixed: {
          Bytes key = first.key;
          // Pads with zeros only; build_index_tree has already cut keys longer than fixed_length.
          key.resize(fixed_length, 0);
          append(unit.bytes, key);
          break;
        }
        case LeafLayout::variable: append_key(unit.bytes, first.key); break;
        case LeafLayout::grouped:
        case LeafLayout::grouped_word:
          unit.bytes.push_back(kSingleEntry);
          append_key(unit.bytes, first.key);
          break;
      }
      append_position(unit.bytes, first.text);
      if (tail12) append_position(unit.bytes, first.heading);
      units.push_back(unit);
      ++i;
      continue;
    }
    LeafUnit head;
    head.key = first.key;
    head.bytes.push_back(kGroupHead);
    head.bytes.push_back(static_cast<uint8_t>(first.key.size()));
    // Zero bytes between the length and the key, which put the key at byte 4 of a grouped head and
    // at byte 6 of a grouped_word head.
    size_t unread = options.layout == LeafLayout::grouped_word ? 4 : 2;
    head.bytes.insert(head.bytes.end(), unread, 0);
    append(head.bytes, first.key);
    // The heading positions of the later members are not written in this layout. After the sort,
    // the first member is the one with the lowest written form.
    if (options.layout == LeafLayout::grouped_word) append_position(head.bytes, first.heading);
    units.push_back(head);
    for (size_t m = i; m < i + run; ++m) {
      LeafUnit member;
      // The normalised key and not the written form, because it becomes the page's last_key, which
      // the branch levels are built from.
      member.key = first.key;
      member.in_group = true;
      member.bytes.push_back(kGroupMember);
      if (options.layout == LeafLayout::grouped) append_key(member.bytes, records[m].written);
      append_position(member.bytes, records[m].text);
      if (options.layout == LeafLayout::grouped && tail12) append_position(member.bytes, records[m].heading);
      units.push_back(member);
    }
    i += run;
  }
  return units;
}

// A leaf page as the walk sees it: one or more consecutive sectors joined by continuations.
struct LeafPage {
  std::vector<Bytes> sectors;  // each holds the records after its four head bytes
  // Runs parallel to sectors: whatever adds a sector must add a count as well.
  std::vector<int> sector_counts;
  int count = 0;  // records of the whole page
  // Stays empty when the page has no records.
  Bytes last_key;
};

// Fills sectors in order and never goes back to an earlier one, so the sorted order of the units
// carries over to the pages.
std::vector<LeafPage> pack_leaves(const std::vector<LeafUnit>& units, const IndexTreeOptions& options) {
  bool grouped = options.layout == LeafLayout::grouped || options.layout == LeafLayout::grouped_word;
  size_t room = kSector - kPageHead - (grouped ? kContinuationBytes : 0);
  int capacity = options.leaf_capacity > 0 ? options.leaf_capacity : 1 << 30;
  // Starting with one page of one empty sector gives an index without records a leaf all the same.
  std::vector<LeafPage> pages(1);
  pages.back().sectors.emplace_back();
  pages.back().sector_counts.push_back(0);
  for (const LeafUnit& unit : units) {
    LeafPage* page = &pages.back();
    Bytes* sector = &page->sectors.back();
    bool full = sector->size() + unit.bytes.size() > room || page->sector_counts.back() >= capacity;
    // A sector without records takes the next unit whatever its size, so no empty sector is left
    // behind.
    if (full && page->sector_counts.back() > 0) {
      // A group head is not marked in_group, so a new group may open a page. Only its members are
      // tied to the page they started on.
      if (grouped && unit.in_group) {
        // Keep the group on this page: its members go on behind a continuation record.
        sector->push_back(kSingleEntry);
        sector->push_back(0);
        page->sectors.emplace_back();
        page->sector_counts.push_back(0);
      } else {
        pages.emplace_back();
        // Adding a page can move the vector's storage, so the pointer is fetched again. The same
        // goes for sector below, after either branch.
        page = &pages.back();
        page->sectors.emplace_back();
        page->sector_counts.push_back(0);
      }
      sector = &page->sectors.back();
    }
    append(*sector, unit.bytes);
    ++page->sector_counts.back();
    ++page->count;
    page->last_key = unit.key;
  }
  return pages;
}

struct BranchEntry {
  Bytes key;
  size_t child = 0;  // index of the page in the level below
};

struct BranchLevel {
  std::vector<std::vector<BranchEntry>> pages;
  // Shared by all pages of the level, so that entries have one fixed size.
  size_t key_length = 0;
};

// Pairs each child page with its last key, which is the highest one below it because the children
// come in sorted order.
BranchLevel branch_level(const std::vector<Bytes>& child_keys, const IndexTreeOptions& options) {
  BranchLevel level;
  for (const Bytes& key : child_keys) level.key_length = std::max(level.key_length, key.size());
  // A branch page must have a key length; two bytes is one code of padding.
  level.key_length = std::max<size_t>(std::min<size_t>(level.key_length, 255), 2);
  // An entry is the padded key and a four-byte sector number. A key length of 4 makes entries of 8
  // bytes.
  size_t per_page = (kSector - kPageHead) / (level.key_length + 4);
  if (options.branch_capacity > 0) per_page = std::min<size_t>(per_page, options.branch_capacity);
  // With one entry per page a level would be as wide as the one below, and the loop in
  // build_index_tree would not end.
  per_page = std::max<size_t>(per_page, 2);
  for (size_t i = 0; i < child_keys.size(); ++i) {
    if (i % per_page == 0) level.pages.emplace_back();
    level.pages.back().push_back({child_keys[i], i});
  }
  return level;
}

void put_head(Bytes& page, uint8_t flags, uint8_t key_length, int count) {
  page[0] = flags;
  page[1] = key_length;
  put_be16(page, 2, static_cast<uint16_t>(count));
}

}  // namespace

std::vector<TreeRecord> tree_records(const std::vector<IndexRecord>& records,
                                     const IndexTreeOptions& options) {
  IndexEntry entry;
  entry.id = options.id;
  // normalise_key takes the index's rules from this entry, of which only the identifier and style
  // are filled in.
  for (int i = 0; i < 3; ++i) entry.style[i] = options.style[i];
  std::vector<TreeRecord> out;
  for (const IndexRecord& record : records) {
    uint8_t written[kKeyBytes];
    uint8_t normalised[kKeyBytes];
    line_to_jis(written, record.key.c_str());
    if (is_suffix_index(options.id)) {
      Bytes codes = key_bytes(written);
      size_t n = codes.size();
      // Reverses whole codes and keeps the two bytes of each in order: 23 41 23 42 becomes 23 42
      // 23 41. The length does not change, so the terminator stays where it is.
      for (size_t k = 0; k < n; k += 2) {
        written[k] = codes[n - 2 - k];
        written[k + 1] = codes[n - 1 - k];
      }
    }
    // Must come after the reversal, because the normalised form of a code can depend on the code
    // before it.
    normalise_key(normalised, written, entry);
    out.push_back({key_bytes(normalised), key_bytes(written), record.text, record.heading});
  }
  return out;
}

Bytes build_index_tree(std::vector<TreeRecord> records, const IndexTreeOptions& options,
                       uint32_t first_sector) {
  // Equal keys must end up side by side for grouping. Records that also share the written form
  // keep their input order.
  std::stable_sort(records.begin(), records.end(), [](const TreeRecord& a, const TreeRecord& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.written < b.written;
  });
  size_t fixed_length = static_cast<size_t>(options.fixed_key_length);
  if (options.layout == LeafLayout::fixed) {
    if (fixed_length == 0) {
      for (const TreeRecord& record : records) fixed_length = std::max(fixed_length, record.key.size());
    }
    fixed_length = std::min<size_t>(std::max<size_t>(fixed_length, 2), 255);
    for (TreeRecord& record : records) {
      // Prefixes of sorted keys are still in order, so no second sort is needed, but different
      // keys can become equal.
      if (record.key.size() > fixed_length) record.key.resize(fixed_length);
    }
  }
  std::vector<LeafPage> leaves = pack_leaves(leaf_units(records, options, fixed_length), options);

  // Levels from the leaves up; each level is built from the last keys of the one below.
  std::vector<BranchLevel> branches;
  std::vector<Bytes> keys;
  for (const LeafPage& leaf : leaves) keys.push_back(leaf.last_key);
  size_t level_pages = leaves.size();
  size_t top = static_cast<size_t>(std::max(options.top_pages, 1));
  // A single leaf skips this loop and is itself the root. Three leaves with two entries per page
  // give a level of two pages, then one of one page.
  while (level_pages > top) {
    branches.push_back(branch_level(keys, options));
    keys.clear();
    for (const auto& page : branches.back().pages) keys.push_back(page.back().key);
    level_pages = branches.back().pages.size();
  }

  // The root level comes first in the area, the leaves last.
  std::vector<uint32_t> leaf_number;
  // Numbers must be given out in the order in which the pages are appended below. For the tree of
  // three leaves starting at sector 9, the root is 9, the lower branch pages are 10 and 11, and
  // the leaves start at 12.
  std::vector<uint32_t> level_first(branches.size());
  uint32_t next = first_sector;
  for (size_t k = branches.size(); k-- > 0;) {
    level_first[k] = next;
    next += static_cast<uint32_t>(branches[k].pages.size());
  }
  for (const LeafPage& leaf : leaves) {
    leaf_number.push_back(next);
    // Advances by sectors and not by pages, since continuation sectors take numbers too.
    next += static_cast<uint32_t>(leaf.sectors.size());
  }

  Bytes area;
  for (size_t k = branches.size(); k-- > 0;) {
    const BranchLevel& level = branches[k];
    for (size_t p = 0; p < level.pages.size(); ++p) {
      Bytes page(kSector, 0);
      bool last = p + 1 == level.pages.size();
      put_head(page, last ? kLastOfLevel : 0, static_cast<uint8_t>(level.key_length),
               static_cast<int>(level.pages[p].size()));
      size_t at = kPageHead;
      for (const BranchEntry& entry : level.pages[p]) {
        Bytes key = entry.key;
        // Pads shorter keys with zeros and cuts those above the 255-byte limit.
        key.resize(level.key_length, 0);
        std::copy(key.begin(), key.end(), page.begin() + static_cast<long>(at));
        // The lowest branch level points to leaves, whose numbers are looked up because a leaf may
        // span several sectors. Branch pages are one sector each, so an offset from the level's
        // first is enough.
        uint32_t child =
            k == 0 ? leaf_number[entry.child] : level_first[k - 1] + static_cast<uint32_t>(entry.child);
        put_be32(page, at + level.key_length, child);
        at += level.key_length + 4;
      }
      append(area, page);
    }
  }
  uint8_t leaf_flags = kLeafPage;
  if (options.layout == LeafLayout::grouped || options.layout == LeafLayout::grouped_word) {
    leaf_flags |= kGroupedRecords;
  }
  // Zero tells that each record carries its own key length.
  uint8_t key_length = options.layout == LeafLayout::fixed ? static_cast<uint8_t>(fixed_length) : 0;
  for (size_t p = 0; p < leaves.size(); ++p) {
    const LeafPage& leaf = leaves[p];
    uint8_t flags = leaf_flags | (p + 1 == leaves.size() ? kLastOfLevel : 0);
    for (size_t s = 0; s < leaf.sectors.size(); ++s) {
      Bytes page(kSector, 0);
      // A sector reached through a continuation keeps a head of its own, which the walk skips.
      put_head(page, flags, key_length, s == 0 ? leaf.count : leaf.sector_counts[s]);
      std::copy(leaf.sectors[s].begin(), leaf.sectors[s].end(), page.begin() + kPageHead);
      append(area, page);
    }
  }
  return area;
}

uint32_t add_index_tree(Dictionary& dictionary, const std::vector<IndexRecord>& records,
                        const IndexTreeOptions& options) {
  // The sector number is read before the area is added. Adding another area between the two calls
  // would make the child pointers wrong.
  Bytes area = build_index_tree(tree_records(records, options), options, dictionary.next_sector());
  return dictionary.add_indexed_area(options.id, area, options.style);
}

}  // namespace disc_builder
