// Searches through the real binary in indexes of every leaf layout, with the record tails each
// index identifier carries, as other tools write them: what each keyword form reports and shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/search_test_dictionary.h"
#include "temp_dir.h"

namespace {

using search_testing::LeafLayout;
using search_testing::SearchDictionary;
using search_testing::TreeSpec;
using testing_support::run_kot;
using testing_support::RunResult;
using testing_support::sjis;

struct Case {
  const char* name;
  TreeSpec tree;                  // the dictionary's one search index (leaves of 8 records)
  std::vector<std::string> args;  // after -f path; UTF-8
  const char* out;                // UTF-8
};

// Ten records of one key: they fill one leaf page and go on into the next.
std::vector<std::pair<std::string, std::string>> ten_of(const std::string& key) {
  std::vector<std::pair<std::string, std::string>> records;
  for (int i = 0; i < 10; ++i) records.push_back({key, "e" + std::to_string(i)});
  records.push_back({key + "z", "after"});
  return records;
}

TEST(SearchLayoutsThroughBinary, EveryLeafLayoutAndTail) {
  const Case cases[] = {
      {"fixed English keys",
       {0x40, LeafLayout::fixed, {{"abc", "abc-1"}, {"abc", "abc-2"}, {"abd", "abd"}}},
       {"abc"},
       "<<< 2項目 >>\n\nａｂｃ－１\nａｂｃ－２\n"},
      {"fixed: a shorter key is padded, so the exact key only comes nearest",
       {0x40, LeafLayout::fixed, {{"ab", "ab"}, {"abc", "abc"}}},
       {"ab"},
       "<<< 曖昧な検索です >>\n\nａｂ\n"},
      {"fixed digit keys",
       {0xA0, LeafLayout::fixed, {{"12", "twelve"}, {"13", "thirteen"}}},
       {"13"},
       "\nｔｈｉｒｔｅｅｎ\n"},
      {"variable digit keys with heading positions, across two leaf pages",
       {0xA0, LeafLayout::variable, ten_of("12")},
       {"12"},
       "<<< 10項目 >>\n\nｅ０\nｅ１\nｅ２\nｅ３\nｅ４\nｅ５\nｅ６\nｅ７\nｅ８\nｅ９\n"},
      {"variable word keys with heading positions, as other tools write them",
       {0x80, LeafLayout::variable, ten_of("b"), 12},
       {"+b"},
       "<<< 10項目 >>\n\nｅ０\nｅ１\nｅ２\nｅ３\nｅ４\nｅ５\nｅ６\nｅ７\nｅ８\nｅ９\n"},
      {"variable suffix notation keys with heading positions",
       {0x71, LeafLayout::variable, {{"漢字かな", "mixed"}, {"字かな", "short"}, {"かな", "kana"}}},
       {"*字かな"},
       "<<< 2項目 >>\n\nｓｈｏｒｔ\nｍｉｘｅｄ\n"},
      {"grouped prefix kana keys with heading positions",
       {0x90,
        LeafLayout::grouped,
        {{"かな", "kana"}, {"かなもの", "kanamono"}, {"かなり", "kanari"}, {"かい", "kai"}}},
       {"かな*"},
       "<<< 3項目 >>\n\nｋａｎａ\nｋａｎａｍｏｎｏ\nｋａｎａｒｉ\n"},
      {"grouped prefix kana keys, across two leaf pages",
       {0x90, LeafLayout::grouped, ten_of("か")},
       {"-s", "か*"},
       "Search Index is 前方一致かな検索用インデックス\n<<< 11項目 >>\n\n"
       "ｅ０\nｅ１\nｅ２\nｅ３\nｅ４\nｅ５\nｅ６\nｅ７\nｅ８\nｅ９\nａｆｔｅｒ\n"},
      {"grouped suffix kana keys with heading positions",
       {0x70, LeafLayout::grouped, {{"かな", "kana"}, {"はな", "hana"}, {"かい", "kai"}}},
       {"～な"},
       "<<< 2項目 >>\n\nｋａｎａ\nｈａｎａ\n"},
      {"grouped suffix English keys",
       {0x72, LeafLayout::grouped, {{"abc", "abc"}, {"xbc", "xbc"}, {"abd", "abd"}}},
       {"*bc"},
       "<<< 2項目 >>\n\nａｂｃ\nｘｂｃ\n"},
      {"grouped kanji keys",
       {0x50, LeafLayout::grouped, {{"漢字", "kanji-1"}, {"漢字", "kanji-2"}, {"漢", "kan"}}},
       {"漢字"},
       "<<< 2項目 >>\n\nｋａｎｊｉ－１\nｋａｎｊｉ－２\n"},
      {"grouped word keys: every member of the group",
       {0x81, LeafLayout::grouped_word, {{"b", "b-1"}, {"b", "b-2"}, {"b", "b-3"}, {"c", "c"}}},
       {"@b"},
       "<<< 3項目 >>\n\nｂ－１\nｂ－２\nｂ－３\n"},
      {"grouped word keys: a single entry",
       {0x80, LeafLayout::grouped_word, {{"b", "b-word"}, {"c", "c-1"}, {"c", "c-2"}}},
       {"+b"},
       "\nｂ－ｗｏｒｄ\n"},
      {"grouped word keys: the first member after the key comes nearest",
       {0x80, LeafLayout::grouped_word, {{"b", "b-word"}, {"d", "d-1"}, {"d", "d-2"}}},
       {"+c"},
       "<<< 曖昧な検索です >>\n\nｄ－１\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SearchDictionary d;
    d.index(c.tree);
    testing_support::TempDir folder;
    std::string path = d.write(folder.path());
    std::vector<std::string> args = {"-f", path};
    for (const std::string& arg : c.args) args.push_back(sjis(arg));
    RunResult r = run_kot(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, sjis(c.out));
    EXPECT_EQ(r.err, "");
  }
}

// The real dictionary of another tool, whose word index has 12-byte tails on every leaf page: a
// word finds every entry whose glosses hold it.
TEST(SearchLayoutsThroughBinary, RealWordIndexWithHeadingPositions) {
  std::string path = testing_support::real_data_file("honmon");
  if (path.empty()) GTEST_SKIP() << "no real dictionary file";
  const std::pair<const char*, const char*> searches[] = {
      {"+water", "<<< 10項目 >>\n"},
      {"+zone", "\n"},  // the last key of the index
      {"+aback", "<<< 2項目 >>\n"},
  };
  for (const auto& [word, report] : searches) {
    SCOPED_TRACE(word);
    RunResult r = run_kot({"-f", path, word});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), sjis(report));
    EXPECT_EQ(r.err, "");
  }
}

// The index named under -s is the one the last keyword chose; a first keyword that finds nothing
// ends the line after its echo.
TEST(SearchLayoutsThroughBinary, ReportAfterSeveralKeywords) {
  struct ReportCase {
    const char* name;
    std::vector<std::string> args;  // after -f path; UTF-8
    const char* out;                // UTF-8
  };
  const ReportCase cases[] = {
      {"the last keyword's index is named",
       {"-s", "abc かな"},
       "ａｂｃ\t3 項目\nかな\t1/3:0 項目\nSearch Index is かな検索用インデックス\n<<< 見当たりません >>\n\n"},
      {"nothing found by the first keyword: the others are not searched",
       {"-s", "zzz abc"},
       "ｚｚｚ\t0 項目\nSearch Index is 英字検索用インデックス\n<<< 見当たりません >>\n\n"},
      {"a missing multi-search item leaves no index to name",
       {"-s", "abc 9:abc"},
       "ａｂｃ\t3 項目\n９：ａｂｃ\t0/3:0 項目\n<<< 見当たりません >>\n\n"},
      {"each further keyword matches the whole list again",
       {"abc abc abc"},
       "ａｂｃ\t3 項目\nａｂｃ\t3/3:3 項目\nａｂｃ\t3/3:3 項目\n<<< 3項目 "
       ">>\n\nａｂｃ－３\nａｂｃ－２\nａｂｃ－１\n"},
  };
  SearchDictionary d = search_testing::standard_dictionary();
  testing_support::TempDir folder;
  std::string path = d.write(folder.path());
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-f", path};
    for (const std::string& arg : c.args) args.push_back(sjis(arg));
    RunResult r = run_kot(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, sjis(c.out));
    EXPECT_EQ(r.err, "");
  }
}

}  // namespace
