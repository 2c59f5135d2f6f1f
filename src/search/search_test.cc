#include "search/search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/jis_conversion.h"
#include "base/settings.h"
#include "dictionary/index_table.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "driver/all_units.h"
#include "driver/outcome_lines.h"
#include "search/search_test_dictionary.h"

namespace {

using search_testing::LeafLayout;
using search_testing::SearchDictionary;
using testing_support::sjis;

// The key of a typed line (UTF-8 in the test, Shift-JIS to the program).
std::vector<uint8_t> line_key(const std::string& utf8) {
  std::vector<uint8_t> key(kKeyBytes);
  line_to_jis(key.data(), sjis(utf8).c_str());
  return key;
}

// A key as Shift-JIS text in UTF-8 terms, for comparing with the test's literals.
std::string key_text(const uint8_t* key) {
  char text[kKeyBytes + 2];
  jis_to_sjis(text, key, kKeyBytes - 2);
  return text;
}

std::vector<std::string> keywords(const std::string& line) {
  std::vector<uint8_t> key = line_key(line);
  std::vector<std::string> out;
  const uint8_t* rest = key.data();
  uint8_t keyword[kKeyBytes];
  do {
    rest = next_keyword(keyword, rest);
    out.push_back(key_text(keyword));
  } while (rest[0] != 0 || rest[1] != 0);
  return out;
}

TEST(NextKeyword, SeparatorsPlusAndAt) {
  struct Case {
    const char* line;
    std::vector<std::string> expected;
  } cases[] = {
      {"abc", {"ａｂｃ"}},
      {"  abc = def\t", {"ａｂｃ", "ｄｅｆ"}},
      {"a+b", {"ａ", "＋ｂ"}},
      {"@x+y", {"＠ｘ", "＋ｙ"}},
      {"++a", {"＋", "＋ａ"}},
      {"a==b", {"ａ", "ｂ"}},
      {"1:abc*", {"１：ａｂｃ＊"}},
      {"", {""}},
      {"   ", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> expected;
    for (const std::string& k : c.expected) expected.push_back(sjis(k));
    EXPECT_EQ(keywords(c.line), expected);
  }
}

class ChooseIndexTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_units(); }
  void TearDown() override { reset_all_units(); }
  void use_slots(const std::vector<uint8_t>& ids) {
    reset_index_table_state();
    for (size_t i = 0; i < ids.size(); ++i) {
      index_table.entries[i].id = ids[i];
      index_table.entries[i].start = static_cast<uint32_t>(100 + i);
    }
    index_table.main_count = index_table.total_count = static_cast<int16_t>(ids.size());
    select_standard_index();
  }
};

TEST_F(ChooseIndexTest, ClassAndWildcardPickTheSlot) {
  const std::vector<uint8_t> all = {0x30, 0x40, 0x50, 0x60, 0x70, 0x71, 0x72,
                                    0x80, 0x81, 0x90, 0x91, 0x92, 0xA0};
  const std::vector<uint8_t> exact = {0x30, 0x40, 0x60};
  struct Case {
    const std::vector<uint8_t>* slots;
    const char* keyword;
    int id;           // -1: none
    const char* key;  // the working key afterwards
    bool partial;
  } cases[] = {
      {&all, "かな", 0x30, "かな", false},
      {&all, "かな*", 0x90, "かな", true},
      {&all, "かな～", 0x90, "かな", true},
      {&all, "*かな", 0x70, "なか", true},    // reversed for the suffix index
      {&all, "*abc*", 0x92, "ａｂｃ", true},  // the trailing wildcard wins
      {&all, "*abc", 0x72, "ｃｂａ", true},
      {&all, "漢字", 0x50, "漢字", false},
      {&all, "漢字*", 0x50, "漢字", false},     // no prefix kanji index: exact without the wildcard
      {&all, "12ab", 0xA0, "１２ａｂ", false},  // digits stay digits for letters
      {&all, "ab12", 0x60, "ａｂ１２", false},
      {&all, "漢字かな*", 0x60, "漢字かな＊", false},  // mixed before the wildcard: kept
      {&all, "a*b", 0x60, "ａ＊ｂ", false},
      {&all, "**", 0x91, "", true},
      {&all, "*漢字かな", 0x71, "なか字漢", true},
      {&all, "", 0x60, "", false},
      {&all, "+b", 0x80, "ｂ", false},
      {&all, "@b", 0x81, "ｂ", false},
      {&all, "it's", 0x40, "ｉｔ’ｓ", false},  // marks do not decide the class
      {&all, "・", 0x60, "・", false},
      {&all, "αβ", 0x40, "αβ", false},
      {&all, "ア゛", 0x30, "ア゛", false},
      {&all, "#", 0x60, "＃", false},
      {&exact, "かな*", 0x30, "かな", false},
      {&exact, "*かな", 0x30, "かな", false},
      {&exact, "abc*", 0x40, "ａｂｃ", false},
      {&exact, "漢字", 0x60, "漢字", false},  // no kanji index: as for mixed
      {&exact, "12", 0x60, "１２", false},
      {&exact, "+b", 0x40, "ｂ", false},  // no word index: an ordinary English search
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    use_slots(*c.slots);
    std::vector<uint8_t> key = line_key(c.keyword);
    const IndexEntry* index = choose_index(key.data());
    EXPECT_EQ(index ? index->id : -1, c.id);
    EXPECT_EQ(key_text(key.data()), sjis(c.key));
    EXPECT_EQ(search_partial_match(), c.partial);
  }
}

TEST_F(ChooseIndexTest, FallBacksOfEachClass) {
  struct Case {
    std::vector<uint8_t> slots;
    const char* keyword;
    int id;
  } cases[] = {
      {{0x90}, "かな", 0x90}, {{0x60}, "かな", 0x60}, {{0x91}, "かな", 0x91},
      {{0x92}, "abc", 0x92},  {{0x91}, "abc*", 0x91}, {{0x71, 0x60}, "*abc", 0x71},
      {{0x91}, "漢字", 0x91}, {{0x91}, "12", 0x91},   {{0x50}, "かな", -1},
      {{}, "abc", -1},        {{0x30}, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    use_slots(c.slots);
    std::vector<uint8_t> key = line_key(c.keyword);
    const IndexEntry* index = choose_index(key.data());
    EXPECT_EQ(index ? index->id : -1, c.id);
  }
}

// Each class's fall-backs under a wildcard: the flag stays on only in a prefix or suffix index, and
// only a suffix index reverses the key.
TEST_F(ChooseIndexTest, FallBacksUnderWildcards) {
  struct Case {
    std::vector<uint8_t> slots;
    const char* keyword;
    int id;           // -1: none
    const char* key;  // the working key afterwards
    bool partial;     // checked only when an index is chosen
  } cases[] = {
      {{0x90}, "*かな", 0x90, "かな", true},  // kana falls back to its prefix index, unreversed
      {{0x71}, "*かな", 0x71, "なか", true},  // then to the mixed suffix index
      {{0x60}, "*かな", 0x60, "かな", false},
      {{0x70}, "かな*", -1, "かな", false},  // a suffix index never serves a trailing wildcard
      {{0x91}, "*abc", 0x91, "ａｂｃ", true},
      {{0x72, 0x92}, "abc", 0x92, "ａｂｃ", false},  // an exact key in a prefix index
      {{0x91}, "漢字*", 0x91, "漢字", true},         // no kanji index: as for mixed
      {{0x50, 0x91}, "漢字*", 0x50, "漢字", false},
      {{0x71}, "12*", -1, "１２", false},
      {{0x71}, "*12", 0x71, "２１", true},
      {{0x30, 0x70}, "**", -1, "", false},
      {{0x91}, "*", 0x91, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    use_slots(c.slots);
    std::vector<uint8_t> key = line_key(c.keyword);
    const IndexEntry* index = choose_index(key.data());
    EXPECT_EQ(index ? index->id : -1, c.id);
    EXPECT_EQ(key_text(key.data()), sjis(c.key));
    if (index) {
      EXPECT_EQ(search_partial_match(), c.partial);
    }
  }
}

class SearchTest : public search_testing::SearchDictionaryTest {
 protected:
  // search_keywords with the echo lines of its outcome; the names of the entries left in the list.
  std::vector<std::string> search(const std::string& line, std::string* echo = nullptr) {
    testing::internal::CaptureStdout();
    int count = search_keywords(sjis(line).c_str(), outcome_);
    write_keyword_lines(outcome_);
    std::string out = testing::internal::GetCapturedStdout();
    if (echo) *echo = out;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(dictionary_.name_at(result_list.positions[i]));
    return names;
  }

  // The index chosen for the keyword searched last, or none.
  const IndexEntry* chosen_index() const { return outcome_.has_index ? &outcome_.index : nullptr; }

  SearchOutcome outcome_;
};

using Names = std::vector<std::string>;

TEST_F(SearchTest, FirstKeywordOfEachForm) {
  SearchDictionary d = search_testing::standard_dictionary();
  open(d);
  struct Case {
    const char* line;
    Names expected;
    bool ambiguous;
  } cases[] = {
      {"abc", {"abc-1", "abc-2", "abc-3"}, false},
      {"abc*", {"abc-1", "abcd"}, false},
      {"*abc*", {"abc-1", "abcd"}, false},
      {"studies", {"study"}, false},  // English suffix variants
      {"twice", {"twice"}, false},    // one entry reached twice in a row counts once
      {"abe", {"b-english"}, true},   // not there: the nearest entry, ambiguous
      {"zzz", {}, false},             // after every key
      {"かな", {"kana"}, false},      // the group member written like the key
      {"カナ", {"katakana"}, false},
      {"*カー", {"car"}, false},
      {"*ー", {"car", "bar"}, false},
      {"漢字", {"kanji"}, false},
      {"漢字かな*", {"starred"}, false},
      {"12ab", {"12ab"}, false},
      {"ab12", {"ab12"}, false},
      {"+b", {"b-word"}, false},
      {"1:abc", {"item-abc"}, false},
      {"0:abc", {"abc-1", "abc-2", "abc-3"}, false},
      {"9:abc", {}, false},
      {"", {"ab12"}, true},  // the empty key in the notation index: its first entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string echo;
    EXPECT_EQ(search(c.line, &echo), c.expected);
    EXPECT_EQ(result_list.ambiguous, c.ambiguous);
    EXPECT_EQ(echo, "");                    // one keyword: no echo lines
    EXPECT_EQ(index_slots.range_first, 0);  // the standard index again after a prefix
    EXPECT_EQ(index_slots.range_end, index_table.main_count);
  }
}

TEST_F(SearchTest, ChosenIndexIsNoneWhenTheMultiSearchItemIsMissing) {
  SearchDictionary d = search_testing::standard_dictionary();
  open(d);
  search("1:abc");
  ASSERT_NE(chosen_index(), nullptr);
  EXPECT_EQ(chosen_index()->id, 0x40);
  search("9:abc");
  EXPECT_EQ(chosen_index(), nullptr);
  search("99999999999:abc");  // beyond 16 bits: no item either, and no wrap to a real one
  EXPECT_EQ(chosen_index(), nullptr);
}

TEST_F(SearchTest, VariantsOnlyForTheExactEnglishIndex) {
  SearchDictionary d;
  d.index({0x60, LeafLayout::variable, {{"study", "study"}, {"studiez", "studiez"}}});
  open(d);
  EXPECT_EQ(search("studies"), Names{"studiez"});  // the nearest entry, not a variant
  EXPECT_TRUE(result_list.ambiguous);
}

TEST_F(SearchTest, VariantsAlsoWhenTheWordSortsAfterEveryKeyOfABranchedIndex) {
  SearchDictionary d;
  std::vector<std::pair<std::string, std::string>> records;
  for (char c = 'a'; c <= 'l'; ++c) records.push_back({std::string(2, c), std::string(2, c)});
  records.push_back({"zoo", "zoo"});  // the last key, on the second leaf page behind a branch page
  d.index({0x40, LeafLayout::variable, records});
  open(d);
  EXPECT_EQ(search("zoos"), Names{"zoo"});
  EXPECT_FALSE(result_list.ambiguous);
  EXPECT_EQ(search("zzzs"), Names{});  // no variant there either
  EXPECT_FALSE(result_list.ambiguous);
}

// The variants are of the word as searched, in the index set its prefix named.
TEST_F(SearchTest, VariantsOfTheWordWithoutItsPrefixWildcardsOrPlus) {
  SearchDictionary d;
  d.index({0x40, LeafLayout::variable, {{"study", "study"}}});
  d.item("Item", {{0x40, LeafLayout::variable, {{"study", "item-study"}}}});
  open(d);
  struct Case {
    const char* line;
    Names expected;
  } cases[] = {
      {"studies", {"study"}},  {"1:studies", {"item-study"}}, {"0:studies", {"study"}},
      {"studies*", {"study"}}, {"*studies", {"study"}},       {"+studies", {"study"}},
      {"@studies", {"study"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(search(c.line), c.expected);
    EXPECT_FALSE(result_list.ambiguous);
    EXPECT_EQ(index_slots.range_first, 0);  // the standard index again
    EXPECT_EQ(index_slots.range_end, index_table.main_count);
  }
}

TEST_F(SearchTest, EntryReachedAgainLaterIsListedAgain) {
  SearchDictionary d;
  d.index({0x40, LeafLayout::variable, {{"again", "x"}, {"again", "y"}, {"again", "x"}}});
  open(d);
  EXPECT_EQ(search("again"), (Names{"x", "y", "x"}));
}

TEST_F(SearchTest, FirstKeywordStopsAt400) {
  SearchDictionary d;
  std::vector<std::pair<std::string, std::string>> records;
  for (int i = 0; i < 450; ++i) records.push_back({"many", "many-" + std::to_string(i)});
  d.index({0x40, LeafLayout::variable, records});
  open(d);
  EXPECT_EQ(search("many").size(), 400u);
  EXPECT_EQ(dictionary_.name_at(result_list.positions[399]), "many-399");
}

TEST_F(SearchTest, EmptyKeyWithTrailingWildcardMatchesEveryEntryOfThePrefixIndex) {
  SearchDictionary d;
  d.index({0x91, LeafLayout::variable, {{"漢字", "one"}, {"かな", "two"}, {"abc", "three"}}});
  open(d);
  EXPECT_EQ(search("**"), (Names{"three", "two", "one"}));
}

TEST_F(SearchTest, FurtherKeywordsNarrowTheListAndEchoTheirCounts) {
  SearchDictionary d = search_testing::standard_dictionary();
  open(d);
  std::string echo;
  // Matched positions move to the front, the most recently matched first.
  EXPECT_EQ(search("abc def", &echo), (Names{"abc-3", "abc-2"}));
  EXPECT_EQ(echo, sjis("ａｂｃ\t3 項目\nｄｅｆ\t5/3:2 項目\n"));

  EXPECT_EQ(search("abc zzz def", &echo), Names{});
  EXPECT_EQ(echo, sjis("ａｂｃ\t3 項目\nｚｚｚ\t0/3:0 項目\n"));  // nothing left: no further line

  EXPECT_EQ(search("a+b", &echo), Names{});
  EXPECT_EQ(echo, sjis("ａ\t曖昧な検索です\n＋ｂ\t1/1:0 項目\n"));
  EXPECT_TRUE(result_list.ambiguous);  // the flag belongs to the first keyword

  EXPECT_EQ(search("zzz abc", &echo), Names{});
  EXPECT_EQ(echo, sjis("ｚｚｚ\t0 項目\n"));

  EXPECT_EQ(search("9:abc abc", &echo), Names{});  // a keyword without index gives no entries
  EXPECT_EQ(echo, sjis("９：ａｂｃ\t0 項目\n"));

  EXPECT_EQ(search("abc 9:abc", &echo), Names{});
  EXPECT_EQ(echo, sjis("ａｂｃ\t3 項目\n９：ａｂｃ\t0/3:0 項目\n"));
}

TEST_F(SearchTest, AndSearchSortsThenMovesMatchesToTheFront) {
  SearchDictionary d;
  for (const char* name : {"e1", "e2", "e3", "e4", "e5"}) d.entry(name);  // positions in this order
  d.index({0x40, LeafLayout::variable, {{"k", "e3"}, {"k", "e1"}, {"k", "e5"}, {"k", "e2"}, {"k", "e4"}}});
  open(d);
  ASSERT_EQ(search("k").size(), 5u);
  std::vector<uint8_t> keyword = line_key("k");
  int hits = 0;
  // Every entry matches, in walk order e3 e1 e5 e2 e4; each match goes to the front.
  EXPECT_EQ(and_search(keyword.data(), 5, &hits), 5);
  EXPECT_EQ(hits, 5);
  Names names;
  for (int i = 0; i < 5; ++i) names.push_back(dictionary_.name_at(result_list.positions[i]));
  EXPECT_EQ(names, (Names{"e4", "e2", "e5", "e1", "e3"}));
}

}  // namespace

namespace {

TEST_F(SearchTest, TheOutcomeRecordsTheKeywordsItemsAndGuesses) {
  SearchDictionary d = search_testing::standard_dictionary();
  open(d);
  EXPECT_EQ(search("1:abc 0:abc"), Names{});
  ASSERT_EQ(outcome_.keyword_count, 2);
  EXPECT_TRUE(outcome_.several_keywords);
  const KeywordOutcome& first = outcome_.keywords[0];
  EXPECT_EQ(key_text(first.keyword), sjis("１：ａｂｃ"));
  EXPECT_EQ(first.item, 1);
  EXPECT_STREQ(first.item_title, multi_search_item(1)->title);
  EXPECT_TRUE(first.searched);
  EXPECT_EQ(first.found, 1);
  EXPECT_TRUE(first.has_index);
  EXPECT_EQ(first.index.id, 0x40);  // item 1's English index
  const KeywordOutcome& second = outcome_.keywords[1];
  EXPECT_EQ(second.item, 0);
  EXPECT_EQ(second.found, 3);  // abc-1..3, none of them item-abc
  EXPECT_EQ(second.narrowed, 1);
  EXPECT_EQ(second.kept, 0);
  EXPECT_EQ(outcome_.count, 0);

  EXPECT_EQ(search("kana"), Names{"kana"});  // romaji for the kana index
  EXPECT_EQ(outcome_.keywords[0].item, -1);
  ASSERT_EQ(outcome_.guess_count, 1);
  ASSERT_NE(guess_of_entry(outcome_, 0), nullptr);
  EXPECT_STREQ(guess_of_entry(outcome_, 0)->reason, "romaji");
  EXPECT_EQ(guess_of_entry(outcome_, 1), nullptr);
  EXPECT_FALSE(outcome_.read_failed);

  EXPECT_EQ(search("abc"), (Names{"abc-1", "abc-2", "abc-3"}));
  EXPECT_EQ(outcome_.guess_count, 0);
  EXPECT_EQ(guess_of_entry(outcome_, 0), nullptr);
  EXPECT_TRUE(outcome_.has_index);
  EXPECT_EQ(outcome_.index.id, 0x40);
  EXPECT_FALSE(outcome_.too_many);
}

TEST_F(SearchTest, AFailedReadFailsTheSearchAndIsRecorded) {
  // A kana index of two leaf pages whose second lies past the end of the image.
  SearchDictionary d;
  d.index({0x40, LeafLayout::variable, {{"abc", "abc"}}});
  std::vector<std::pair<std::string, std::string>> kana;
  for (int i = 0; i < 10; ++i) kana.push_back({"か", "e" + std::to_string(i)});
  d.index({0x30, LeafLayout::variable, kana});
  dictionary_ = d;
  disc_builder::Bytes image = dictionary_.bytes();
  image.resize(image.size() - disc_builder::kSector);
  ASSERT_EQ(open_memory_source(image.data(), image.size(), 0), 0);
  ASSERT_EQ(load_index_table(), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(search_keywords(sjis("abc か").c_str(), outcome_), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // the front end tells it
  EXPECT_TRUE(outcome_.read_failed);
  EXPECT_STREQ(outcome_.failure, "unexpected end of image file");
  EXPECT_EQ(outcome_.count, 0);
  ASSERT_EQ(outcome_.keyword_count, 2);
  EXPECT_TRUE(outcome_.keywords[0].searched);
  EXPECT_FALSE(outcome_.keywords[1].searched);
  EXPECT_EQ(result_list.count, 0);
  // The next line searches afresh.
  EXPECT_EQ(search("abc"), Names{"abc"});
  EXPECT_FALSE(outcome_.read_failed);
}

}  // namespace
