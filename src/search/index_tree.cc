#include "search/index_tree.h"

#include <bit>
#include <cstring>

#include "base/jis_conversion.h"
#include "disc/big_endian.h"
#include "disc/disc_file.h"
#include "disc/kept_pages.h"

namespace {

constexpr uint8_t kLeafPage = 0x80;
constexpr uint8_t kLastOfLevel = 0x20;
constexpr uint8_t kGroupedRecords = 0x10;
constexpr int kPageHead = 4;
constexpr int kPositionBytes = 6;

constexpr uint8_t kSingleEntry = 0x00;
constexpr uint8_t kGroupHead = 0x80;
constexpr uint8_t kGroupMember = 0xC0;

enum class WalkState { idle, descending, reading_next_page, parsing_head, walking, finished };
enum class LeafKind { fixed, variable, grouped, grouped_word };

// What one record of the walk comes to: a result for the caller, or go on with the next record.
constexpr int kGoOn = 2;

// The keys of the walk begun last, apart from the cursor so that starting a walk need not clear
// them before copying.
struct WalkKeys {
  uint8_t normalised[kKeyBytes] = {};
  uint8_t working[kKeyBytes] = {};
  int normalised_length = 0;  // bytes before the first zero byte
  int working_length = 0;
  uint64_t normalised_head = 0;  // the first eight bytes of a normalised key that has them
  bool partial_match = false;
};

struct IndexCursor {
  IndexEntry index;
  uint32_t next_page = 0;
  uint8_t page_flags = 0;
  uint8_t key_length = 0;
  int entries_left = 0;
  int place = kPageHead;
  int tail_size = kPositionBytes;
  LeafKind leaf_kind = LeafKind::fixed;
  int group_result = 1;
  TextPosition hit;
  // The key of the entry reported last: a member of a grouped word leaf has none of its own and
  // is known by its group head's.
  uint8_t hit_key[kKeyBytes] = {};
  int hit_key_bytes = 0;
  WalkState state = WalkState::idle;
};

constinit IndexCursor cursor{};
constinit WalkKeys keys{};

// Indexes whose records carry a heading position after the text position, by leaf kind.
const uint8_t kLongTailVariable[] = {kSuffixNotationIndex, kSuffixEnglishIndex, kPrefixNotationIndex,
                                     kPrefixEnglishIndex, kItemNumberIndex};
const uint8_t kLongTailGrouped[] = {kSuffixKanaIndex, kPrefixKanaIndex};
const uint8_t kWordIndexes[] = {kWordIndex, kCrossIndex};

bool listed(uint8_t id, const uint8_t* ids, int count) {
  for (int i = 0; i < count; ++i) {
    if (ids[i] == id) return true;
  }
  return false;
}

// The page's entry count, a signed 16-bit number: 0x8000 and above count as none.
int page_entry_count(const uint8_t* page) {
  int count = get_be16(page + 2);
  return count >= 0x8000 ? 0 : count;
}

TextPosition read_position(const uint8_t* p) {
  TextPosition position;
  position.sector = get_be32(p);
  position.offset = get_be16(p + 4);
  return position;
}

// Copies a key of at most 80 codes and ends it with 0x0000 whatever the source holds.
void copy_key(uint8_t* destination, const uint8_t* source) {
  int i = 0;
  while (i < kKeyCodes * 2 && (source[i] != 0 || source[i + 1] != 0)) {
    destination[i] = source[i];
    destination[i + 1] = source[i + 1];
    i += 2;
  }
  destination[i] = 0;
  destination[i + 1] = 0;
}

int key_length(const uint8_t* key) {
  int n = 0;
  while (key[n] != 0) ++n;
  return n;
}

// Eight bytes as a big-endian number, so that numbers compare as the bytes do.
uint64_t be64(const uint8_t* p) {
  uint64_t value;
  memcpy(&value, p, sizeof value);
  if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
  return value;
}

// compare_key for the walk's own comparisons, with the key's length known: the same sign. Keys
// of one page mostly share their first codes, so eight bytes are compared at a time while both
// keys have them. Out of line, so that compare_normalised stays small enough to be inlined in
// the walks.
[[gnu::noinline]] int compare_known(const uint8_t* key, int length, const uint8_t* entry_key, int n) {
  int common = length < n ? length : n;
  int i = 0;
  for (; i + 8 <= common; i += 8) {
    uint64_t a = be64(key + i);
    uint64_t b = be64(entry_key + i);
    if (a != b) return a < b ? -1 : 1;
  }
  for (; i < common; ++i) {
    if (key[i] != entry_key[i]) return key[i] - entry_key[i];
  }
  if (length >= n) return length == n ? 0 : 1;
  return keys.partial_match ? 0 : -1;
}

// Most entries of a walk already differ from the key in their first eight bytes, so those are
// compared against a copy taken when the walk began before anything else is looked at.
int compare_normalised(const uint8_t* entry_key, int n) {
  if (n >= 8 && keys.normalised_length >= 8) {
    uint64_t head = be64(entry_key);
    if (head != keys.normalised_head) return keys.normalised_head < head ? -1 : 1;
  }
  return compare_known(keys.normalised, keys.normalised_length, entry_key, n);
}

int compare_working(const uint8_t* entry_key, int n) {
  return compare_known(keys.working, keys.working_length, entry_key, n);
}

bool fits(int size) { return cursor.place + size <= kSectorSize; }

// Reads page next_page into the sector buffer and moves next_page on. 0, -1 (outside the file)
// or kReadFailed.
int read_next_page() {
  uint32_t page = cursor.next_page++;
  return read_dictionary_sector(page);
}

int finish(int result) {
  cursor.state = WalkState::finished;
  return result;
}

// The end of the walk when a page could not be had: a failed read says so, a page outside the
// file is the end of the index.
int finish_unread(int read_result) { return finish(read_result == kReadFailed ? kReadFailed : -1); }

// Keeps the n bytes of an entry key as the key of the next hit (cut to a key's capacity).
void keep_hit_key(const uint8_t* key, int n) {
  if (n > kKeyBytes - 2) n = kKeyBytes - 2;
  memcpy(cursor.hit_key, key, static_cast<size_t>(n));
  cursor.hit_key_bytes = n;
}

// Stores the position at byte `at` of the page as the hit, moves past the record (which ends at
// `end`) and turns the comparison into the walk's result.
int report(int at, int end, int r) {
  cursor.hit = read_position(sector_buffer + at);
  cursor.place = end;
  if (r == 0) return 0;
  return finish(1);
}

// The records go on at byte 4 of the next page; its head is not read and the continuation does
// not count as an entry.
int continue_on_next_page() {
  if (int read = read_next_page(); read != 0) return finish_unread(read);
  cursor.place = kPageHead;
  ++cursor.entries_left;
  return kGoOn;
}

// Each walker goes through the records of the page while entries are left and returns a result
// for the caller, or kGoOn when the page's entries are used up.

int walk_fixed() {
  int n = cursor.key_length;
  while (cursor.entries_left > 0) {
    --cursor.entries_left;
    if (!fits(n + kPositionBytes)) return finish(-1);
    int at = cursor.place;
    int r = compare_normalised(sector_buffer + at, n);
    if (r <= 0) {
      keep_hit_key(sector_buffer + at, n);
      return report(at + n, at + n + kPositionBytes, r);
    }
    cursor.place = at + n + kPositionBytes;
  }
  return kGoOn;
}

// The walk of most lookups: it passes half a page of records on average, so the place and the
// count live in locals rather than in the cursor while it runs.
int walk_variable() {
  int place = cursor.place;
  int left = cursor.entries_left;
  const int tail = cursor.tail_size;
  while (left > 0) {
    --left;
    if (place >= kSectorSize) return finish(-1);
    int n = sector_buffer[place];
    int end = place + 1 + n + tail;
    if (end > kSectorSize) return finish(-1);
    int r = compare_normalised(sector_buffer + place + 1, n);
    if (r <= 0) {
      cursor.entries_left = left;
      keep_hit_key(sector_buffer + place + 1, n);
      return report(place + 1 + n, end, r);
    }
    place = end;
  }
  cursor.entries_left = 0;
  cursor.place = place;
  return kGoOn;
}

int walk_grouped() {
  while (cursor.entries_left > 0) {
    --cursor.entries_left;
    if (!fits(2)) return finish(-1);
    int at = cursor.place;
    uint8_t type = sector_buffer[at];
    int n = sector_buffer[at + 1];
    const uint8_t* key = sector_buffer + at + 2;
    if (type == kSingleEntry) {
      if (n == 0) {
        if (int result = continue_on_next_page(); result != kGoOn) return result;
        continue;
      }
      if (!fits(2 + n + cursor.tail_size)) return finish(-1);
      int end = at + 2 + n + cursor.tail_size;
      int r = compare_normalised(key, n);
      if (r <= 0) {
        keep_hit_key(key, n);
        return report(at + 2 + n, end, r);
      }
      cursor.group_result = 1;
      cursor.place = end;
    } else if (type == kGroupHead) {
      if (!fits(4 + n)) return finish(-1);
      cursor.group_result = compare_normalised(key + 2, n);
      cursor.place = at + 4 + n;
    } else if (type == kGroupMember) {
      if (!fits(2 + n + cursor.tail_size)) return finish(-1);
      int end = at + 2 + n + cursor.tail_size;
      if (cursor.group_result <= 0) {
        int r = compare_working(key, n);
        // Inside a matching group only the members written like the key are hits; a group
        // beyond the key ends the walk at its first member.
        bool hit = cursor.group_result < 0 ? r <= 0 : r == 0;
        if (hit) {
          keep_hit_key(key, n);
          return report(at + 2 + n, end, r);
        }
      }
      cursor.place = end;
    } else {
      return finish(-1);
    }
  }
  return kGoOn;
}

int walk_grouped_word() {
  while (cursor.entries_left > 0) {
    --cursor.entries_left;
    if (!fits(1)) return finish(-1);
    int at = cursor.place;
    uint8_t type = sector_buffer[at];
    if (type == kSingleEntry) {
      if (!fits(2)) return finish(-1);
      int n = sector_buffer[at + 1];
      if (n == 0) {
        if (int result = continue_on_next_page(); result != kGoOn) return result;
        continue;
      }
      if (!fits(2 + n + 2 * kPositionBytes)) return finish(-1);
      int end = at + 2 + n + 2 * kPositionBytes;
      int r = compare_normalised(sector_buffer + at + 2, n);
      if (r <= 0) {
        keep_hit_key(sector_buffer + at + 2, n);
        return report(at + 2 + n, end, r);
      }
      cursor.group_result = 1;
      cursor.place = end;
    } else if (type == kGroupHead) {
      if (!fits(2)) return finish(-1);
      int n = sector_buffer[at + 1];
      if (!fits(6 + n + kPositionBytes)) return finish(-1);
      cursor.group_result = compare_normalised(sector_buffer + at + 6, n);
      // Its members are known by this key; only the heads of members to report are kept.
      if (cursor.group_result <= 0) keep_hit_key(sector_buffer + at + 6, n);
      cursor.place = at + 6 + n + kPositionBytes;
    } else if (type == kGroupMember) {
      if (!fits(1 + kPositionBytes)) return finish(-1);
      int end = at + 1 + kPositionBytes;
      if (cursor.group_result <= 0) return report(at + 1, end, cursor.group_result);
      cursor.place = end;
    } else {
      return finish(-1);
    }
  }
  return kGoOn;
}

using RecordWalker = int (*)();

struct LeafKindRule {
  LeafKind kind;
  RecordWalker walk;
};

const LeafKindRule kLeafKindRules[] = {
    {LeafKind::fixed, walk_fixed},
    {LeafKind::variable, walk_variable},
    {LeafKind::grouped, walk_grouped},
    {LeafKind::grouped_word, walk_grouped_word},
};

int walk_page() {
  for (const LeafKindRule& rule : kLeafKindRules) {
    if (rule.kind == cursor.leaf_kind) return rule.walk();
  }
  return finish(-1);
}

// Whether the count variable records of the page in the sector buffer, each a key length, the
// key and a tail of tail bytes, end inside the page with every key length even and above zero.
bool variable_records_fit(int count, int tail) {
  int place = kPageHead;
  for (int i = 0; i < count; ++i) {
    if (place >= kSectorSize) return false;
    int n = sector_buffer[place];
    if (n == 0 || (n & 1) != 0) return false;
    place += 1 + n + tail;
  }
  return place <= kSectorSize;
}

// The tail size of a variable leaf page. Other authoring tools write both sizes for the same
// index (a word index with a heading position after the text position), so the page is walked
// with the size its identifier gives whenever its records fit that, and with the other one only
// when they fit that instead. The other size is tried first: a page of the given size fails it
// within a few records, where passing it would take a look at every record of the page.
int variable_tail_size(uint8_t id, int count) {
  bool long_tail = listed(id, kLongTailVariable, sizeof kLongTailVariable);
  int given = long_tail ? 2 * kPositionBytes : kPositionBytes;
  int other = long_tail ? kPositionBytes : 2 * kPositionBytes;
  if (variable_records_fit(count, other) && !variable_records_fit(count, given)) return other;
  return given;
}

// Takes the head of the leaf page in the sector buffer and picks the record layout.
int parse_page_head() {
  uint8_t flags = sector_buffer[0];
  if ((flags & kLeafPage) == 0) return finish(-1);
  cursor.page_flags = flags;
  cursor.key_length = sector_buffer[1];
  cursor.entries_left = page_entry_count(sector_buffer);
  cursor.place = kPageHead;
  uint8_t id = cursor.index.id;
  if (cursor.key_length > 0) {
    cursor.leaf_kind = LeafKind::fixed;
    cursor.tail_size = kPositionBytes;
  } else if ((flags & kGroupedRecords) == 0) {
    cursor.leaf_kind = LeafKind::variable;
    cursor.tail_size = variable_tail_size(id, cursor.entries_left);
  } else if (listed(id, kWordIndexes, sizeof kWordIndexes)) {
    cursor.leaf_kind = LeafKind::grouped_word;
    cursor.tail_size = 2 * kPositionBytes;
  } else {
    cursor.leaf_kind = LeafKind::grouped;
    bool long_tail = listed(id, kLongTailGrouped, sizeof kLongTailGrouped);
    cursor.tail_size = long_tail ? 2 * kPositionBytes : kPositionBytes;
  }
  cursor.state = WalkState::walking;
  return kGoOn;
}

// Looks through a branch page for the first entry whose key the normalised key does not sort
// after. 1 with next_page set to its lower page, 0 when there is none, -1 when the page is
// malformed (key length 0, or no entry that fits before the entries run past the page end).
// The entries are in key order and "does not sort after" holds from that entry on, so a binary
// search finds the same entry as a scan from the front.
int choose_lower_page(const uint8_t* page) {
  int length = page[1];
  if (length == 0) return -1;
  int entry_size = length + 4;
  int count = page_entry_count(page);
  int in_page = (kSectorSize - kPageHead) / entry_size;
  int searched = count < in_page ? count : in_page;
  int low = 0;
  int high = searched;
  while (low < high) {
    int middle = low + (high - low) / 2;
    if (compare_normalised(page + kPageHead + middle * entry_size, length) <= 0) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  if (low < searched) {
    cursor.next_page = get_be32(page + kPageHead + low * entry_size + length);
    return 1;
  }
  return count > searched ? -1 : 0;
}

// Reads page next_page of the descent into *page and moves next_page on: a branch page kept from
// an earlier descent, or the sector read into sector_buffer (and kept when it is a branch page).
// 0, -1 (outside the file) or kReadFailed.
int read_descent_page(const uint8_t** page) {
  uint32_t number = cursor.next_page++;
  uint32_t sector = 0;
  if (!dictionary_sector_address(number, &sector)) return -1;
  int16_t source_id = current_source().source_id;
  if (const uint8_t* kept = find_kept_page(source_id, sector)) {
    *page = kept;
    return 0;
  }
  if (int read = read_dictionary_sector(number); read != 0) return read;
  if ((sector_buffer[0] & kLeafPage) == 0) keep_page(source_id, sector, sector_buffer);
  *page = sector_buffer;
  return 0;
}

}  // namespace

int compare_key(const uint8_t* key, const uint8_t* entry_key, int n) {
  for (int i = 0;; ++i) {
    if (i >= n) return key[i] == 0 ? 0 : 1;
    if (key[i] == 0) return keys.partial_match ? 0 : -1;
    if (key[i] != entry_key[i]) return key[i] - entry_key[i];
  }
}

int begin_index_search(const IndexEntry& index, const uint8_t* normalised_key, const uint8_t* working_key,
                       bool partial_match) {
  cursor = IndexCursor();
  cursor.index = index;
  copy_key(keys.normalised, normalised_key);
  copy_key(keys.working, working_key);
  keys.normalised_length = key_length(keys.normalised);
  keys.normalised_head = keys.normalised_length >= 8 ? be64(keys.normalised) : 0;
  keys.working_length = key_length(keys.working);
  keys.partial_match = partial_match;
  cursor.next_page = index.start;
  cursor.state = WalkState::descending;
  int depth = 0;
  for (;;) {
    const uint8_t* page = nullptr;
    if (int read = read_descent_page(&page); read != 0) return finish_unread(read);
    uint8_t flags = page[0];
    if (flags & kLeafPage) {
      // A leaf is never kept, so it is in sector_buffer where the walk reads it.
      cursor.group_result = 1;
      cursor.state = WalkState::parsing_head;
      return 0;
    }
    int chosen = choose_lower_page(page);
    if (chosen < 0) return finish(-1);
    if (chosen == 1) {
      // Level moves only go forward, so only the descents can loop.
      if (++depth > kMaxTreeDepth) return finish(-1);
      continue;
    }
    if (flags & kLastOfLevel) return finish(-1);
  }
}

int next_hit() {
  for (;;) {
    int result = kGoOn;
    switch (cursor.state) {
      case WalkState::reading_next_page:
        if (cursor.page_flags & kLastOfLevel) return finish(-1);
        if (int read = read_next_page(); read != 0) return finish_unread(read);
        cursor.state = WalkState::parsing_head;
        break;
      case WalkState::parsing_head: result = parse_page_head(); break;
      case WalkState::walking:
        result = walk_page();
        if (result == kGoOn) cursor.state = WalkState::reading_next_page;
        break;
      case WalkState::idle:
      case WalkState::descending:
      case WalkState::finished: return -1;
    }
    if (result != kGoOn) return result;
  }
}

TextPosition hit_position() { return cursor.hit; }

int hit_key(uint8_t* key) {
  int n = cursor.hit_key_bytes & ~1;
  memcpy(key, cursor.hit_key, static_cast<size_t>(n));
  // A fixed-length key is padded with zero codes to the page's length.
  while (n >= 2 && key[n - 2] == 0 && key[n - 1] == 0) n -= 2;
  key[n] = 0;
  key[n + 1] = 0;
  return n / 2;
}

void reset_index_tree_state() {
  cursor = IndexCursor();
  keys = WalkKeys();
}
