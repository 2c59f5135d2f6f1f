#include "search/index_tree.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "disc_builder/body_text_writer.h"
#include "disc_builder/disc_builder.h"
#include "disc_builder/index_tree_writer.h"
#include "driver/all_units.h"

namespace {

using disc_builder::Bytes;
using disc_builder::Dictionary;
using disc_builder::IndexTreeOptions;
using disc_builder::LeafLayout;
using disc_builder::TreeRecord;

// JIS bytes of a UTF-8 text (ASCII as full width), without terminator.
Bytes jis(const std::string& utf8) {
  Bytes bytes;
  for (uint16_t code : disc_builder::jis_codes_from_utf8(utf8)) {
    bytes.push_back(static_cast<uint8_t>(code >> 8));
    bytes.push_back(static_cast<uint8_t>(code));
  }
  return bytes;
}

Bytes key(const std::string& utf8) {
  Bytes bytes = jis(utf8);
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

// A record named by its key; its text position's sector is its number in names (from 1).
struct Named {
  std::string key;
  std::string written;  // empty: the same as key
};

class IndexTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_units();
    init_sector_cache();
  }
  void TearDown() override { reset_all_units(); }

  // Adds the tree of the named records to the dictionary and returns its index entry.
  IndexEntry add_tree(Dictionary& dictionary, const std::vector<Named>& records,
                      const IndexTreeOptions& options) {
    std::vector<TreeRecord> tree;
    for (const Named& record : records) {
      names_.push_back(record.written.empty() ? record.key : record.written);
      TextPosition text{static_cast<uint32_t>(names_.size()), static_cast<uint16_t>(names_.size() * 2)};
      tree.push_back({jis(record.key), jis(record.written.empty() ? record.key : record.written), text,
                      TextPosition{7, 7}});
    }
    IndexEntry entry;
    entry.id = options.id;
    entry.start = dictionary.add_indexed_area(
        options.id, disc_builder::build_index_tree(tree, options, dictionary.next_sector()));
    return entry;
  }

  static void open(const Bytes& image) { ASSERT_EQ(open_memory_source(image.data(), image.size(), 0), 0); }
  static void open(const Dictionary& dictionary) { open(dictionary.bytes()); }

  // The walk as text: the names of the hits, then ">name" for the entry beyond the key or "."
  // for the end (-1); "begin -1" when the walk cannot begin.
  std::string walk(const IndexEntry& index, const std::string& normalised, const std::string& working,
                   bool partial) {
    Bytes n = key(normalised), w = key(working);
    if (begin_index_search(index, n.data(), w.data(), partial) != 0) return "begin -1";
    std::string text;
    for (int guard = 0; guard < 10000; ++guard) {
      int result = next_hit();
      if (result == -1 || result == kReadFailed) return text + ".";  // a page past the image too
      TextPosition hit = hit_position();
      std::string name = hit.sector >= 1 && hit.sector <= names_.size() ? names_[hit.sector - 1] : "?";
      EXPECT_EQ(hit.offset, hit.sector * 2);
      if (result == 1) return text + ">" + name;
      text += name + " ";
    }
    return text + "(endless)";
  }

  std::vector<std::string> names_;
};

TEST_F(IndexTreeTest, CompareKeyOrdersByCodeAndHonoursPartialMatch) {
  struct Case {
    const char* key;
    const char* entry;
    bool partial;
    int sign;
  } cases[] = {
      {"かな", "かな", false, 0},    {"かな", "かなもの", false, -1},
      {"かな", "かなもの", true, 0}, {"かなもの", "かな", false, 1},
      {"かなもの", "かな", true, 1}, {"かに", "かな", false, 1},
      {"かな", "かに", true, -1},    {"", "かな", false, -1},
      {"", "かな", true, 0},         {"", "", false, 0},
  };
  // The flag is the one of the walk begun last.
  Dictionary dictionary;
  IndexEntry index = add_tree(dictionary, {{"A", ""}}, IndexTreeOptions());
  open(dictionary);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " / " + c.entry);
    Bytes k = key(c.key), e = jis(c.entry);
    ASSERT_EQ(begin_index_search(index, k.data(), k.data(), c.partial), 0);
    int r = compare_key(k.data(), e.data(), static_cast<int>(e.size()));
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
  }
  // Bytes compare unsigned, and zero padding of a fixed-length key is compared too.
  ASSERT_EQ(begin_index_search(index, key("").data(), key("").data(), false), 0);
  const uint8_t high[] = {0xA1, 0x21, 0, 0};
  const uint8_t low[] = {0x21, 0x21};
  EXPECT_GT(compare_key(high, low, 2), 0);
  const uint8_t padded[] = {0x24, 0x2B, 0, 0};
  const uint8_t short_key[] = {0x24, 0x2B, 0, 0};
  EXPECT_LT(compare_key(short_key, padded, 4), 0);
}

// Sixty two-letter keys AA .. CH on many small pages, so the descent crosses two branch levels
// and walks run across leaf pages.
std::vector<Named> letter_keys() {
  std::vector<Named> records;
  for (char a = 'A'; a <= 'C'; ++a) {
    for (char b = 'A'; b <= 'T'; ++b) records.push_back({std::string{a, b}, ""});
  }
  return records;
}

TEST_F(IndexTreeTest, EveryLeafLayoutFindsKeysAcrossPagesAndLevels) {
  struct Layout {
    LeafLayout layout;
    uint8_t id;
    int top_pages;
    int variable_tail = 0;
  } layouts[] = {
      {LeafLayout::fixed, 0x40, 1},        {LeafLayout::variable, 0x30, 1},
      {LeafLayout::variable, 0x71, 1},      // 12-byte tails
      {LeafLayout::variable, 0xA0, 3},      // a top level of several pages
      {LeafLayout::variable, 0x80, 2, 12},  // tails of the other size, as other tools write them
      {LeafLayout::variable, 0x91, 1, 6},  {LeafLayout::grouped, 0x50, 1},
      {LeafLayout::grouped, 0x90, 2},      {LeafLayout::grouped_word, 0x80, 1},
      {LeafLayout::grouped_word, 0x81, 4},
  };
  struct Search {
    const char* key;
    bool partial;
    const char* expected;
  } searches[] = {
      {"AA", false, "AA >AB"},  // the very first entry
      {"AD", false, "AD >AE"},  // the last entry of a leaf page
      {"AE", false, "AE >AF"},  // the first entry of a leaf page
      {"BQ", false, "BQ >BR"},
      {"CT", false, "CT ."},  // the last entry: the walk passes the last page
      {"A", false, ">AA"},    // sorts before everything
      {"BD", true, "BD >BE"},
      {"B", true, "BA BB BC BD BE BF BG BH BI BJ BK BL BM BN BO BP BQ BR BS BT >CA"},
      {"AZ", false, ">BA"},       // not there: the nearest following entry
      {"CU", false, "begin -1"},  // beyond every key of the root level
      {"D", true, "begin -1"},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(static_cast<int>(l.id));
    names_.clear();
    Dictionary dictionary;
    IndexTreeOptions options;
    options.id = l.id;
    options.layout = l.layout;
    options.leaf_capacity = 4;
    options.branch_capacity = 3;
    options.top_pages = l.top_pages;
    options.variable_tail = l.variable_tail;
    IndexEntry index = add_tree(dictionary, letter_keys(), options);
    open(dictionary);
    for (const Search& s : searches) {
      SCOPED_TRACE(s.key);
      EXPECT_EQ(walk(index, s.key, s.key, s.partial), s.expected);
    }
  }
}

TEST_F(IndexTreeTest, OnePageIndexReadsAllEntriesThenEnds) {
  Dictionary dictionary;
  IndexTreeOptions options;
  IndexEntry index =
      add_tree(dictionary, {{"かな", ""}, {"かなもの", ""}, {"かなり", ""}, {"きく", ""}}, options);
  open(dictionary);
  EXPECT_EQ(walk(index, "け", "け", false), ".");  // the root is the last leaf of its level
  EXPECT_EQ(walk(index, "かな", "かな", true), "かな かなもの かなり >きく");
  EXPECT_EQ(walk(index, "かな", "かな", false), "かな >かなもの");
}

TEST_F(IndexTreeTest, FixedLengthKeysArePaddedSoAShorterExactKeySortsBefore) {
  Dictionary dictionary;
  IndexTreeOptions options;
  options.layout = LeafLayout::fixed;
  options.fixed_key_length = 8;
  IndexEntry index = add_tree(dictionary, {{"かな", ""}, {"かなもの", ""}}, options);
  open(dictionary);
  EXPECT_EQ(walk(index, "かな", "かな", false), ">かな");
  EXPECT_EQ(walk(index, "かな", "かな", true), "かな かなもの .");
  EXPECT_EQ(walk(index, "かなもの", "かなもの", false), "かなもの .");
}

// Two groups under the normalised keys かな and くも, a single entry between them, written forms
// that differ from the head.
std::vector<Named> grouped_records() {
  return {{"かな", "カナ"}, {"かな", "かな"}, {"かな", "カナダ"},
          {"かに", ""},     {"くも", "クモ"}, {"くも", "雲"}};
}

TEST_F(IndexTreeTest, GroupedLeafReportsMembersWrittenLikeTheWorkingKey) {
  struct Case {
    const char* normalised;
    const char* working;
    bool partial;
    const char* expected;
  } cases[] = {
      {"かな", "カナ", false, "カナ >かに"},  // the group matches: only the member written so
      {"かな", "かな", false, "かな >かに"},
      {"かな", "カナ", true, "カナ カナダ >かに"},  // members that begin with the working key
      {"か", "カ", true, "カナ カナダ かに >クモ"},
      {"かな", "仮名", false, ">かに"},       // no member written so: the next single entry
      {"かに", "かに", false, "かに >クモ"},  // a group beyond the key ends at its first member
      {"き", "き", false, ">クモ"},
      {"くも", "雲", false, "雲 ."},
      {"くも", "クモ", false, "クモ ."},
  };
  for (int capacity : {0, 2}) {  // 2: the first group goes on behind a continuation record
    SCOPED_TRACE(capacity);
    names_.clear();
    Dictionary dictionary;
    IndexTreeOptions options;
    options.id = 0x60;
    options.layout = LeafLayout::grouped;
    options.leaf_capacity = capacity;
    IndexEntry index = add_tree(dictionary, grouped_records(), options);
    open(dictionary);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.working);
      EXPECT_EQ(walk(index, c.normalised, c.working, c.partial), c.expected);
    }
  }
}

TEST_F(IndexTreeTest, GroupedWordLeafReportsEveryMemberOfAMatchingGroup) {
  Dictionary dictionary;
  IndexTreeOptions options;
  options.id = 0x80;
  options.layout = LeafLayout::grouped_word;
  IndexEntry index = add_tree(dictionary, grouped_records(), options);
  open(dictionary);
  // Members carry no key: a matching group gives all of them whatever the working key.
  EXPECT_EQ(walk(index, "かな", "仮名", false), "かな カナ カナダ >かに");
  EXPECT_EQ(walk(index, "か", "か", true), "かな カナ カナダ かに >クモ");
  EXPECT_EQ(walk(index, "かぬ", "かぬ", false), ">クモ");  // the first member of a later group
  EXPECT_EQ(walk(index, "くも", "", false), "クモ 雲 .");
}

TEST_F(IndexTreeTest, ContinuationGoesOnAtByteFourWhateverTheNextHeadSays) {
  Dictionary dictionary;
  IndexTreeOptions options;
  options.id = 0x60;
  options.layout = LeafLayout::grouped;
  options.leaf_capacity = 2;
  IndexEntry index = add_tree(dictionary, grouped_records(), options);
  // The area is the root (a branch page), then the first leaf page, whose group goes on in the
  // next sector; make that sector's head say "branch page, no entries".
  Bytes image = dictionary.bytes();
  size_t first_leaf = static_cast<size_t>(index.start) * disc_builder::kSector;
  ASSERT_EQ(image[first_leaf - disc_builder::kSector] & 0x80, 0);
  ASSERT_EQ(image[first_leaf] & 0x90, 0x90);
  size_t continued = first_leaf + disc_builder::kSector;
  image[continued] = 0x00;
  image[continued + 2] = 0x00;
  image[continued + 3] = 0x00;
  open(image);
  EXPECT_EQ(walk(index, "かな", "カナダ", false), "カナダ >かに");
}

// A dictionary whose index area is the given hand-made pages.
IndexEntry raw_index(Dictionary& dictionary, uint8_t id, const std::vector<Bytes>& pages) {
  Bytes area;
  for (const Bytes& page : pages) {
    Bytes sector = page;
    sector.resize(disc_builder::kSector, 0);
    disc_builder::append(area, sector);
  }
  IndexEntry entry;
  entry.id = id;
  entry.start = dictionary.add_indexed_area(id, area);
  return entry;
}

Bytes page_head(uint8_t flags, uint8_t length, uint16_t count) {
  return {flags, length, static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)};
}

// Appends a record: its type byte (grouped leaves) or none, the key length, the key, and the text
// position of record number sector.
void add_record(Bytes& page, int type, const Bytes& key_bytes, uint32_t sector) {
  if (type >= 0) page.push_back(static_cast<uint8_t>(type));
  page.push_back(static_cast<uint8_t>(key_bytes.size()));
  disc_builder::append(page, key_bytes);
  disc_builder::append_be32(page, sector);
  disc_builder::append_be16(page, static_cast<uint16_t>(sector * 2));
}

// A variable record with a heading position after its text position, as a word index of another
// tool has it: the heading's sector is small, so its first byte is 0.
void add_long_record(Bytes& page, const Bytes& key_bytes, uint32_t sector) {
  add_record(page, -1, key_bytes, sector);
  disc_builder::append_be32(page, 0xFE);
  disc_builder::append_be16(page, 0x35A);
}

// The tail size of a variable leaf is decided for each page by whether its records fit: the
// identifier's size whenever they fit it, else the other size when they fit that.
TEST_F(IndexTreeTest, VariableLeavesOfEitherTailSize) {
  names_ = {"A", "B", "C"};
  struct Case {
    const char* what;
    uint8_t id;
    Bytes page;
    std::vector<std::pair<const char*, const char*>> searches;  // key, expected walk
  };
  std::vector<Case> cases;
  {
    // With 6-byte tails the second record would begin at the heading's 0 byte; by length alone
    // the three records would still end inside the page.
    Bytes page = page_head(0xA0, 0, 3);
    for (uint32_t n = 1; n <= 3; ++n) add_long_record(page, jis(names_[n - 1]), n);
    cases.push_back({"12-byte tails in the word index",
                     0x80,
                     page,
                     {{"A", "A >B"}, {"B", "B >C"}, {"C", "C ."}, {"BB", ">C"}}});
  }
  {
    Bytes page = page_head(0xA0, 0, 3);
    for (uint32_t n = 1; n <= 3; ++n) add_record(page, -1, jis(names_[n - 1]), n);
    cases.push_back({"6-byte tails in a prefix notation index", 0x91, page, {{"B", "B >C"}, {"C", "C ."}}});
  }
  {
    // Read with 12-byte tails, B's sector (2) and offset (4) would make a second record that
    // fits: the identifier's size wins.
    Bytes page = page_head(0xA0, 0, 2);
    add_record(page, -1, jis("A"), 1);
    add_record(page, -1, jis("B"), 2);
    cases.push_back({"a page that fits both sizes", 0x80, page, {{"A", "A >B"}, {"B", "B ."}}});
  }
  {
    Bytes page = page_head(0xA0, 0, 2);  // an odd key length: fits neither, walked as described
    add_record(page, -1, Bytes{0x23, 0x41, 0x23}, 1);
    add_record(page, -1, jis("B"), 2);
    cases.push_back({"a page that fits neither size", 0x80, page, {{"B", "B ."}}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dictionary dictionary;
    IndexEntry index = raw_index(dictionary, c.id, {c.page});
    open(dictionary);
    for (const auto& [search, expected] : c.searches) {
      SCOPED_TRACE(search);
      EXPECT_EQ(walk(index, search, search, false), expected);
    }
  }
}

TEST_F(IndexTreeTest, DamagedPagesEndTheWalkInsideThePage) {
  names_ = {"A", "B"};
  struct Case {
    const char* what;
    std::vector<Bytes> pages;
    const char* key;
    const char* expected;
  };
  std::vector<Case> cases;
  {
    Bytes page = page_head(0xB0, 0, 2);  // grouped leaf
    add_record(page, 0x00, jis("A"), 1);
    add_record(page, 0x40, jis("B"), 2);  // unknown record type
    cases.push_back({"record type 0x40", {page}, "A", "A ."});
  }
  {
    Bytes page = page_head(0xA0, 255, 10);  // fixed leaf: the eighth record runs past the page
    cases.push_back({"entry count past the page", {page}, "B", "."});
  }
  {
    Bytes page = page_head(0xA0, 0, 9);  // variable leaf: the ninth key length runs past the page
    for (int i = 0; i < 8; ++i) add_record(page, -1, Bytes(218, 0), 1);
    page.push_back(0xFF);
    cases.push_back({"key length past the page", {page}, "B", "."});
  }
  {
    Bytes page = page_head(0xA0, 0, 0x8000);  // signed count: no entries
    add_record(page, -1, jis("A"), 1);
    cases.push_back({"negative count", {page}, "A", "."});
  }
  {
    Bytes page = page_head(0x20, 0, 1);  // branch page with key length 0
    cases.push_back({"branch key length 0", {page}, "A", "begin -1"});
  }
  {
    Bytes page = page_head(0x20, 2, 0x0400);  // branch entries beyond the page
    cases.push_back({"branch count past the page", {page}, "A", "begin -1"});
  }
  {
    Bytes leaf = page_head(0x80, 0, 0);  // leaves that never say they are the last
    cases.push_back({"no last leaf", {leaf, leaf, leaf}, "A", "."});
  }
  {
    Bytes leaf = page_head(0x80, 0, 0);
    Bytes branch = page_head(0x20, 2, 0);
    cases.push_back({"a branch page where the next leaf should be", {leaf, branch}, "A", "."});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dictionary dictionary;
    IndexEntry index = raw_index(dictionary, 0x30, c.pages);
    open(dictionary);
    EXPECT_EQ(walk(index, c.key, c.key, false), c.expected);
    EXPECT_EQ(next_hit(), -1);  // a finished walk stays finished
  }
}

// Appends a branch entry: the key padded with zeros to length, then the lower page.
void add_branch_entry(Bytes& page, Bytes key_bytes, size_t length, uint32_t lower) {
  key_bytes.resize(length, 0);
  disc_builder::append(page, key_bytes);
  disc_builder::append_be32(page, lower);
}

// Appends a fixed-length leaf record: the key padded with zeros to length, then the position of
// record number sector.
void add_fixed_record(Bytes& page, Bytes key_bytes, size_t length, uint32_t sector) {
  key_bytes.resize(length, 0);
  disc_builder::append(page, key_bytes);
  disc_builder::append_be32(page, sector);
  disc_builder::append_be16(page, static_cast<uint16_t>(sector * 2));
}

// Legal pages that our writer never produces: other flag bits, a root that is a leaf followed by
// more leaves, branch levels with their own key lengths and an empty page, stray members.
TEST_F(IndexTreeTest, LayoutsOtherToolsMayWrite) {
  names_ = {"1", "2", "3"};
  struct Search {
    const char* key;
    bool partial;
    const char* expected;
  };
  struct Case {
    const char* what;
    IndexEntry index;
    std::vector<Search> searches;
  };
  Dictionary dictionary;
  std::vector<Case> cases;
  // Adds the pages (the first is the root) as an index of their own.
  auto add = [&](const char* what, const std::vector<Bytes>& pages, const std::vector<Search>& searches) {
    cases.push_back({what, raw_index(dictionary, 0x30, pages), searches});
  };
  {
    Bytes leaf = page_head(0xFF, 2, 2);  // fixed, whatever the grouped and unused bits say
    add_fixed_record(leaf, jis("A"), 2, 1);
    add_fixed_record(leaf, jis("B"), 2, 2);
    add("fixed leaf with every flag bit", {leaf}, {{"A", false, "1 >2"}, {"B", false, "2 ."}});
  }
  {
    Bytes leaf = page_head(0xA0, 3, 2);  // keys of one and a half codes, zero padded
    add_fixed_record(leaf, jis("A"), 3, 1);
    add_fixed_record(leaf, jis("AB"), 3, 2);
    add("fixed leaf of an odd key length", {leaf},
        {{"A", false, ">1"}, {"A", true, "1 2 ."}, {"AB", false, "."}});
  }
  {
    Bytes one = page_head(0x80, 0, 1), two = page_head(0xA0, 0, 2);
    add_record(one, -1, jis("A"), 1);
    add_record(two, -1, jis("B"), 2);
    add_record(two, -1, jis("C"), 3);
    add("a root leaf that is not the last of its level", {one, two},
        {{"A", false, "1 >2"}, {"C", false, "3 ."}, {"D", false, "."}});
  }
  {
    uint32_t first = dictionary.next_sector();  // the pages below land here, in order
    Bytes empty = page_head(0x10, 2, 0);        // no entries, not the last: the level goes on
    Bytes root = page_head(0x30, 4, 2);
    add_branch_entry(root, jis("B"), 4, first + 2);
    add_branch_entry(root, jis("C"), 4, first + 3);
    Bytes one = page_head(0x80, 0, 2), two = page_head(0xA0, 0, 1);
    add_record(one, -1, jis("A"), 1);
    add_record(one, -1, jis("B"), 2);
    add_record(two, -1, jis("C"), 3);
    add("a top level of an empty page and a page with longer keys", {empty, root, one, two},
        {{"A", false, "1 >2"}, {"B", false, "2 >3"}, {"C", false, "3 ."}, {"D", false, "begin -1"}});
  }
  {
    Bytes leaf = page_head(0xB0, 0, 2);  // a member before any group head belongs to no group
    add_record(leaf, 0xC0, jis("A"), 1);
    add_record(leaf, 0x00, jis("B"), 2);
    add("a grouped leaf that begins with a member", {leaf}, {{"A", false, ">2"}});
  }
  {
    Bytes leaf = page_head(0xA0, 0, 2);
    add_record(leaf, -1, Bytes{}, 1);  // an empty key sorts first
    add_record(leaf, -1, jis("B"), 2);
    add("a variable leaf with an empty key", {leaf}, {{"", false, "1 >2"}, {"B", false, "2 ."}});
  }
  open(dictionary);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Search& s : c.searches) {
      SCOPED_TRACE(s.key);
      EXPECT_EQ(walk(c.index, s.key, s.key, s.partial), s.expected);
    }
  }
}

// Damaged trees of random pages, mostly with plausible heads: every walk ends, inside the pages
// (the sanitizer build checks the reads).
TEST_F(IndexTreeTest, RandomPagesEndEveryWalk) {
  std::mt19937 random(20261220);
  const uint8_t flags[] = {0x80, 0xA0, 0x90, 0xB0, 0x00, 0x20, 0xFF};
  const uint8_t ids[] = {0x30, 0x70, 0x71, 0x80, 0x90, 0xA0};
  constexpr int kPages = 24;
  constexpr int kCallBound = kPages * static_cast<int>(disc_builder::kSector);
  Dictionary dictionary;
  uint32_t first = dictionary.next_sector();
  std::vector<Bytes> pages;
  for (int p = 0; p < kPages; ++p) {
    Bytes page(disc_builder::kSector);
    for (uint8_t& byte : page) byte = static_cast<uint8_t>(random() % 4 == 0 ? random() : random() % 8);
    page[0] = flags[random() % sizeof flags];
    page[1] = static_cast<uint8_t>(random() % 3 == 0 ? random() % 8 : 0);
    page[2] = static_cast<uint8_t>(random() % 2 == 0 ? 0 : random());
    page[3] = static_cast<uint8_t>(random());
    // Record positions and branch pointers near the tree, so that descents and walks go on.
    for (int k = 0; k < 40; ++k) {
      size_t at = 4 + random() % (disc_builder::kSector - 8);
      disc_builder::put_be32(page, at, first + static_cast<uint32_t>(random() % kPages));
    }
    pages.push_back(page);
  }
  IndexEntry index = raw_index(dictionary, 0x30, pages);
  open(dictionary);
  const char* keys[] = {"", "A", "\x01", "ZZZZ"};
  int walks = 0, hits = 0;
  for (int start = 0; start < kPages; ++start) {
    for (uint8_t id : ids) {
      for (const char* k : keys) {
        for (bool partial : {false, true}) {
          IndexEntry entry = index;
          entry.id = id;
          entry.start = first + static_cast<uint32_t>(start);
          Bytes normalised = key(k), working = key(k);
          if (begin_index_search(entry, normalised.data(), working.data(), partial) != 0) continue;
          ++walks;
          int calls = 0;
          while (next_hit() == 0 && calls < kCallBound) ++calls;
          hits += calls;
          EXPECT_LT(calls, kCallBound) << "page " << start << " id " << int(id);
          EXPECT_EQ(next_hit(), -1);
        }
      }
    }
  }
  EXPECT_GT(walks, 100);  // the pages are plausible enough to be walked
  EXPECT_GT(hits, 100);
}

TEST_F(IndexTreeTest, BranchLoopsEndAtTheDepthBound) {
  Dictionary dictionary;
  uint32_t root = dictionary.next_sector();
  Bytes page = page_head(0x20, 2, 1);  // one entry that leads back to the page itself
  disc_builder::append(page, jis("Z"));
  disc_builder::append_be32(page, root);
  IndexEntry index = raw_index(dictionary, 0x30, {page});
  ASSERT_EQ(index.start, root);
  open(dictionary);
  EXPECT_EQ(walk(index, "A", "A", false), "begin -1");
}

TEST_F(IndexTreeTest, UnreadableRootOrNextPageEndsTheWalk) {
  Dictionary dictionary;
  IndexTreeOptions options;
  IndexEntry index = add_tree(dictionary, {{"A", ""}}, options);
  open(dictionary);
  IndexEntry missing = index;
  missing.start = 0;
  EXPECT_EQ(walk(missing, "A", "A", false), "begin -1");
  EXPECT_EQ(walk(index, "A", "A", false), "A .");
}

}  // namespace

namespace {

// Keys many leaf pages share: the branch entries repeat them, and the descent must take the first
// lower page that can hold the key, not any of them.
TEST_F(IndexTreeTest, KeysSpanningLeafPagesAreFoundFromTheirFirstPage) {
  std::vector<Named> records = {{"AA", ""}};
  for (int i = 0; i < 9; ++i) records.push_back({"AB", ""});
  records.push_back({"AC", ""});
  for (int i = 0; i < 7; ++i) records.push_back({"AD", ""});
  records.push_back({"AE", ""});
  for (LeafLayout layout : {LeafLayout::fixed, LeafLayout::variable}) {
    SCOPED_TRACE(static_cast<int>(layout));
    names_.clear();
    Dictionary dictionary;
    IndexTreeOptions options;
    options.layout = layout;
    options.leaf_capacity = 2;
    options.branch_capacity = 2;
    IndexEntry index = add_tree(dictionary, records, options);
    open(dictionary);
    EXPECT_EQ(walk(index, "AB", "AB", false), "AB AB AB AB AB AB AB AB AB >AC");
    EXPECT_EQ(walk(index, "AD", "AD", false), "AD AD AD AD AD AD AD >AE");
    EXPECT_EQ(walk(index, "A", "A", true).substr(0, 9), "AA AB AB ");
  }
}

// Two dictionaries of one source whose trees lie at the same sector of their files: the branch
// pages kept from one must never stand in for the other's.
TEST_F(IndexTreeTest, KeptBranchPagesBelongToTheirOwnFile) {
  auto build = [&](char first_letter, Dictionary& dictionary) {
    std::vector<Named> records;
    for (char a = first_letter; a < first_letter + 3; ++a) {
      for (char b = 'A'; b <= 'T'; ++b) records.push_back({std::string{a, b}, ""});
    }
    IndexTreeOptions options;
    options.layout = LeafLayout::variable;
    options.leaf_capacity = 4;
    options.branch_capacity = 3;
    return add_tree(dictionary, records, options);
  };
  Dictionary first, second;
  IndexEntry first_index = build('A', first);
  IndexEntry second_index = build('D', second);
  ASSERT_EQ(first_index.start, second_index.start);
  Bytes image = first.bytes();
  const uint32_t second_start = static_cast<uint32_t>(image.size() / kSectorSize);
  Bytes rest = second.bytes();
  image.insert(image.end(), rest.begin(), rest.end());
  open(image);

  disc_file.first = 0;
  disc_file.last = second_start - 1;
  EXPECT_EQ(walk(first_index, "BQ", "BQ", false), "BQ >BR");
  disc_file.first = second_start;
  disc_file.last = static_cast<uint32_t>(image.size() / kSectorSize) - 1;
  EXPECT_EQ(walk(second_index, "EQ", "EQ", false), "EQ >ER");
  disc_file.first = 0;
  disc_file.last = second_start - 1;
  EXPECT_EQ(walk(first_index, "BQ", "BQ", false), "BQ >BR");
}

// A tree of more branch pages than the cache has slots: once every key has been searched, later
// descents read no branch page from the source, only the leaf (and the page after it when the
// entry beyond the key lies there).
TEST_F(IndexTreeTest, LaterDescentsReadOnlyTheirLeaves) {
  std::vector<Named> records;
  for (char a = 'A'; a <= 'H'; ++a) {
    for (char b = 'A'; b <= 'H'; ++b) records.push_back({std::string{a, b}, ""});
  }
  Dictionary dictionary;
  IndexTreeOptions options;
  options.layout = LeafLayout::variable;
  options.leaf_capacity = 2;
  options.branch_capacity = 2;
  IndexEntry index = add_tree(dictionary, records, options);
  open(dictionary);
  std::vector<size_t> order(records.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = (i * 37) % order.size();  // 37 is prime to 64
  for (size_t i : order)
    ASSERT_EQ(walk(index, records[i].key, records[i].key, false).substr(0, 2), records[i].key);
  uint32_t before = source_read_count();
  for (size_t i : order) {
    uint32_t reads = source_read_count();
    ASSERT_EQ(walk(index, records[i].key, records[i].key, false).substr(0, 2), records[i].key);
    EXPECT_LE(source_read_count() - reads, 2u) << records[i].key;
  }
  EXPECT_GT(source_read_count() - before, 0u);  // leaves still come from the source and the slots
}

}  // namespace
