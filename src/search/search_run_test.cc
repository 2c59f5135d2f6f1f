// Searches through the real binary: each keyword form, the echo and report lines, the entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/search_test_dictionary.h"
#include "temp_dir.h"

namespace {

using search_testing::LeafLayout;
using search_testing::SearchDictionary;
using testing_support::run_kot;
using testing_support::RunResult;
using testing_support::sjis;

struct Case {
  std::vector<std::string> args;  // after -f path; UTF-8
  const char* out;                // UTF-8
};

// Runs kot -f path with each case's arguments (converted to Shift-JIS) and checks its output.
template <size_t N>
void expect_outputs(const std::string& path, const Case (&cases)[N]) {
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-f", path};
    std::string trace;
    for (const std::string& arg : c.args) {
      args.push_back(sjis(arg));
      trace += arg + " ";
    }
    SCOPED_TRACE(trace);
    RunResult r = run_kot(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, sjis(c.out));
    EXPECT_EQ(r.err, "");
  }
}

class SearchThroughBinary : public ::testing::Test {
 protected:
  testing_support::TempDir folder_;
};

TEST_F(SearchThroughBinary, KeywordFormsAndReports) {
  SearchDictionary d = search_testing::standard_dictionary();
  std::string path = d.write(folder_.path());
  const Case cases[] = {
      {{"abc"}, "<<< 3項目 >>\n\nａｂｃ－１\nａｂｃ－２\nａｂｃ－３\n"},
      {{"study"}, "\nｓｔｕｄｙ\n"},  // a single exact result prints no report line
      {{"studies"}, "\nｓｔｕｄｙ\n"},
      {{"zzz"}, "<<< 見当たりません >>\n\n"},
      {{"abe"}, "<<< 曖昧な検索です >>\n\nｂ－ｅｎｇｌｉｓｈ\n"},
      {{"abc def"}, "ａｂｃ\t3 項目\nｄｅｆ\t5/3:2 項目\n<<< 2項目 >>\n\nａｂｃ－３\nａｂｃ－２\n"},
      {{"abc=def"}, "ａｂｃ\t3 項目\nｄｅｆ\t5/3:2 項目\n<<< 2項目 >>\n\nａｂｃ－３\nａｂｃ－２\n"},
      {{"a+b"}, "ａ\t曖昧な検索です\n＋ｂ\t1/1:0 項目\n<<< 見当たりません >>\n\n"},
      {{"abe abc"}, "ａｂｅ\t曖昧な検索です\nａｂｃ\t3/1:0 項目\n<<< 見当たりません >>\n\n"},
      {{"abc*"}, "<<< 2項目 >>\n\nａｂｃ－１\nａｂｃｄ\n"},
      {{"*abc*"}, "<<< 2項目 >>\n\nａｂｃ－１\nａｂｃｄ\n"},
      {{"*カー"}, "\nｃａｒ\n"},
      {{"～ー"}, "<<< 2項目 >>\n\nｃａｒ\nｂａｒ\n"},
      {{"かな"}, "\nｋａｎａ\n"},
      {{"カナ"}, "\nｋａｔａｋａｎａ\n"},
      {{"漢字"}, "\nｋａｎｊｉ\n"},
      {{"漢字かな*"}, "\nｓｔａｒｒｅｄ\n"},
      {{"12ab"}, "\n１２ａｂ\n"},
      {{"ab12"}, "\nａｂ１２\n"},
      {{"+b"}, "\nｂ－ｗｏｒｄ\n"},
      {{"@b"}, "\nｂ－ｅｎｇｌｉｓｈ\n"},  // no cross index: an English search
      {{"1:abc"}, "\nｉｔｅｍ－ａｂｃ\n"},
      {{"1:abc", "abc"}, "\nｉｔｅｍ－ａｂｃ\n<<< 3項目 >>\n\nａｂｃ－１\nａｂｃ－２\nａｂｃ－３\n"},
      {{"9:abc"}, "<<< 見当たりません >>\n\n"},
      {{" "}, "<<< 曖昧な検索です >>\n\nａｂ１２\n"},  // the empty key in the notation index
      {{"-s", "abc"},
       "Search Index is 英字検索用インデックス\n<<< 3項目 >>\n\nａｂｃ－１\nａｂｃ－２\nａｂｃ－３\n"},
      {{"-s", "1:abc"},
       "－－ 01:Ｉｔｅｍ －－\nSearch Index is 英字検索用インデックス\n\nｉｔｅｍ－ａｂｃ\n"},
      {{"-s", "9:abc"}, "<<< 見当たりません >>\n\n"},
      {{"-s", "0:abc"},
       "－－ 00:Standard Index －－\nSearch Index is 英字検索用インデックス\n<<< 3項目 >>\n\n"
       "ａｂｃ－１\nａｂｃ－２\nａｂｃ－３\n"},
      {{"-s", "1:abc abc"},
       "－－ 01:Ｉｔｅｍ －－\n１：ａｂｃ\t1 項目\nａｂｃ\t3/1:0 項目\n"
       "Search Index is 英字検索用インデックス\n<<< 見当たりません >>\n\n"},
      {{"-s", "かな"}, "Search Index is かな検索用インデックス\n\nｋａｎａ\n"},
  };
  expect_outputs(path, cases);
}

// Without prefix, suffix, word, kanji or digit indexes every keyword form falls back to an exact
// search in the index its class or the mixed class offers.
TEST_F(SearchThroughBinary, KeywordFormsFallBackToExactIndexes) {
  SearchDictionary d;
  d.index({0x40, LeafLayout::variable, {{"abc", "abc-1"}, {"abcd", "abcd"}, {"b", "b-english"}}});
  d.index({0x30, LeafLayout::grouped, {{"かな", "kana"}, {"かなもの", "kanamono"}}});
  d.index({0x60, LeafLayout::variable, {{"漢字", "kanji"}, {"12", "twelve"}}});
  d.item("Item", {{0x40, LeafLayout::variable, {{"abc", "item-abc"}}}});
  std::string path = d.write(folder_.path());
  const Case cases[] = {
      {{"abc*"}, "\nａｂｃ－１\n"},
      {{"*abc"}, "\nａｂｃ－１\n"},
      {{"かな*"}, "\nｋａｎａ\n"},
      {{"*かな"}, "\nｋａｎａ\n"},
      {{"+b"}, "\nｂ－ｅｎｇｌｉｓｈ\n"},
      {{"@b"}, "\nｂ－ｅｎｇｌｉｓｈ\n"},
      {{"漢字"}, "\nｋａｎｊｉ\n"},
      {{"12"}, "\nｔｗｅｌｖｅ\n"},
      {{"**"}, "<<< 曖昧な検索です >>\n\nｔｗｅｌｖｅ\n"},  // the empty key, exact in the notation index
      {{"-s", "かな*"}, "Search Index is かな検索用インデックス\n\nｋａｎａ\n"},
      // English variants in the item the prefix named, announced once
      {{"-s", "1:abcs"},
       "－－ 01:Ｉｔｅｍ －－\nSearch Index is 英字検索用インデックス\n\nｉｔｅｍ－ａｂｃ\n"},
  };
  expect_outputs(path, cases);
}

TEST_F(SearchThroughBinary, TypedLinesAreSearchedLikeKeywords) {
  SearchDictionary d = search_testing::standard_dictionary();
  std::string path = d.write(folder_.path());
  RunResult r = run_kot({"-f", path}, sjis("abc def\n   \nかな\n"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, sjis("ａｂｃ\t3 項目\nｄｅｆ\t5/3:2 項目\n<<< 2項目 >>\n\nａｂｃ－３\nａｂｃ－２\n"
                        "<<< 曖昧な検索です >>\n\nａｂ１２\n"
                        "\nｋａｎａ\n"));
}

TEST_F(SearchThroughBinary, TooManyShowsAll400) {
  SearchDictionary d;
  std::vector<std::pair<std::string, std::string>> records;
  std::string entries;
  for (int i = 0; i < 450; ++i) {
    std::string name = "m" + std::to_string(i);
    records.push_back({"many", name});
    if (i < 400) entries += "ｍ" + std::string(name.begin() + 1, name.end()) + "\n";
  }
  d.index({0x40, LeafLayout::variable, records});
  std::string path = d.write(folder_.path());
  RunResult r = run_kot({"-f", path, "many"});
  EXPECT_EQ(r.status, 0);
  // Entry names are written full width; digits too.
  std::string expected = "<<< たくさんあります >>\n\n";
  std::string wide;
  for (char ch : entries) {
    if (ch >= '0' && ch <= '9')
      wide += std::string("０１２３４５６７８９").substr((ch - '0') * 3, 3);
    else
      wide += ch;
  }
  EXPECT_EQ(r.out, sjis(expected + wide));
}

}  // namespace
