/*
 * A table of texts and search lines checks the spans that find_text_matches gives. Each row is
 * written in UTF-8 and converted to Shift-JIS, its line is parsed into a query, and each span is
 * cut back out of the text, so that wrong bounds fail a row as well as a wrong count or order.
 */
#include "search/full_text_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_kot.h"

namespace {

using testing_support::sjis;

struct MarkCase {
  const char* name;
  const char* text;                   // UTF-8, line feeds as read
  const char* line;                   // the words
  std::vector<std::string> expected;  // the UTF-8 of each match, in order
};

TEST(FullTextMarksTest, FindsEveryMatchInTheText) {
  const MarkCase cases[] = {
      {"case and width", "Water and ＷＡＴＥＲ, water", "water", {"Water", "ＷＡＴＥＲ", "water"}},
      {"kana scripts and half-width voicing", "ミズ みず ﾐｽﾞ", "みず", {"ミズ", "みず", "ﾐｽﾞ"}},
      {"a line end and its indentation are one blank",
       "cold\n  water\ncold  water",
       "\"cold water\"",
       {"cold\n  water"}},
      {"several words in text order",
       "ice water, cold ice",
       "ice water cold",
       {"ice", "water", "cold", "ice"}},
      {"no overlap of one word", "aaaa", "aa", {"aa", "aa"}},
      {"none", "dry", "water", {}},
  };
  for (const MarkCase& c : cases) {
    FullTextQuery query;
    ASSERT_EQ(parse_full_text_query(sjis(c.line).c_str(), &query), 0) << c.name;
    std::string text = sjis(c.text);
    // Eight spans leave room in every row, since the fullest expects four; the capacity therefore
    // does not cut a result here.
    TextSpan spans[8];
    int n = find_text_matches(text.data(), static_cast<uint32_t>(text.size()), query, spans, 8);
    std::vector<std::string> got;
    for (int k = 0; k < n; ++k) got.push_back(text.substr(spans[k].start, spans[k].end - spans[k].start));
    std::vector<std::string> expected;
    for (const std::string& e : c.expected) expected.push_back(sjis(e));
    EXPECT_EQ(got, expected) << c.name;
  }
}

}  // namespace
