#include "search/completion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/index_table.h"
#include "disc/sector_source.h"
#include "driver/all_units.h"
#include "search/search_test_dictionary.h"

namespace {

using search_testing::LeafLayout;
using search_testing::SearchDictionary;
using testing_support::sjis;
using Headings = std::vector<std::string>;

class CompletionTest : public search_testing::SearchDictionaryTest {
 protected:
  // The headings offered for prefix (UTF-8 in the test), as UTF-8.
  Headings complete(const std::string& prefix, int most = 100) {
    int count = complete_headings(sjis(prefix).c_str(), most, &list_);
    EXPECT_EQ(count, list_.count);
    Headings out;
    for (int i = 0; i < list_.count; ++i) out.push_back(testing_support::utf8(list_.headings[i]));
    return out;
  }

  HeadingList list_;
};

TEST_F(CompletionTest, HeadingsOfThePrefixInTheIndexTheSearchChooses) {
  SearchDictionary d = search_testing::standard_dictionary();
  open(d);
  struct Case {
    const char* prefix;
    Headings expected;
  } cases[] = {
      {"ab", {"ABC", "abcd", "abx"}},            // capitals, or the written form of the entry's heading
      {"abc*", {"ABC", "abcd"}},                 // a typed wildcard changes nothing
      {"かな", {"かな", "かなもの", "かなり"}},  // of a group only the members written so
      {"漢", {"漢字"}},
      {"漢字か", {"漢字かな", "漢字かな＊"}},  // mixed: the notation index 0x60 (no prefix one here)
      {"+b", {"B"}},                           // the word index
      {"zzz", {}},
      {"", {}},
      {"+", {}},
      {"*ab", {}},  // a suffix search completes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    EXPECT_EQ(complete(c.prefix), c.expected);
  }
}

TEST_F(CompletionTest, DistinctHeadingsAtMostAsManyAsAskedWithTheRestCounted) {
  SearchDictionary d;
  d.index({0x40,
           LeafLayout::variable,
           {{"abc", "abc-1"}, {"abc", "abc-2"}, {"abd", "abd"}, {"abe", "abe"}, {"abf", "abf"}, {"b", "b"}}});
  open(d);
  EXPECT_EQ(complete("ab"), (Headings{"ABC", "abd", "abe", "abf"}));
  EXPECT_EQ(list_.positions[0], dictionary_.position("abc-1"));  // the first entry of a heading
  EXPECT_EQ(list_.more, 0);
  EXPECT_EQ(complete("ab", 2), (Headings{"ABC", "abd"}));
  EXPECT_EQ(list_.more, 2);
}

TEST_F(CompletionTest, TheEntrysHeadingGivesTheWrittenFormOfANormalisedKey) {
  // The index holds normalised keys (りんこ, capitals); an entry's heading up to its "【" that
  // normalises to the same key shows the word as written.
  SearchDictionary d;
  d.index({0x91,
           LeafLayout::variable,
           {{"りんご", "りんご【林檎】"}, {"りんごく", "隣国"}, {"ringo", "ringo"}, {"ringed", "other"}}});
  open(d);
  EXPECT_EQ(complete("りん"), (Headings{"りんご", "りんこく"}));
  EXPECT_EQ(complete("rin"), (Headings{"RINGED", "ringo", "りんご", "りんこく"}))
      << "RINGED stays capitals: its entry's heading is another word";
}

TEST_F(CompletionTest, RomajiOffersKanaHeadingsAfterTheLatinOnes) {
  SearchDictionary d;
  d.index({0x91,
           LeafLayout::variable,
           {{"RINGO", "apple-en"}, {"RINK", "rink"}, {"りんりん", "ringing"}, {"りんかく", "outline"}}});
  open(d);
  EXPECT_EQ(complete("rin"), (Headings{"RINGO", "rink", "りんかく", "りんりん"}));
  EXPECT_EQ(complete("rinri"), (Headings{"りんりん"}));
  EXPECT_EQ(complete("rin", 3), (Headings{"RINGO", "rink", "りんかく"}));
  EXPECT_EQ(list_.more, 1);
  EXPECT_EQ(complete("rinx"), (Headings{}));
}

}  // namespace
