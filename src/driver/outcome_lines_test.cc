/*
 * Checks the exact text that write_keyword_lines and write_report_lines print for search outcomes
 * built by hand, so no dictionary is searched. Each test fills outcome_ with records from
 * keyword() and guess(), then lines_of() runs both writers in the order a search uses them and
 * returns what reached the two standard streams. Expected text is written in UTF-8 and turned into
 * Shift-JIS by sjis(), since the writers print Shift-JIS bytes.
 */
#include "driver/outcome_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/jis_conversion.h"
#include "base/settings.h"
#include "driver/all_units.h"
#include "run_kot.h"

namespace {

using testing_support::sjis;

// A keyword record of a search that ended (found, narrowed, kept as search_outcome.h).
KeywordOutcome keyword(const char* utf8, int found, int narrowed = 0, int kept = 0) {
  // The item keeps its default, which must be negative: the failed-read test expects no "－－" line
  // for abc even with serach_index on.
  KeywordOutcome k;
  line_to_jis(k.keyword, sjis(utf8).c_str());
  k.searched = true;
  k.found = found;
  k.narrowed = narrowed;
  k.kept = kept;
  return k;
}

SearchGuess guess(int keyword_number, const char* typed, const char* searched, const char* reason) {
  SearchGuess g = {};
  g.keyword_number = keyword_number;
  line_to_jis(g.keyword, sjis(typed).c_str());
  line_to_jis(g.searched, sjis(searched).c_str());
  snprintf(g.reason, sizeof g.reason, "%s", reason);
  // With serach_index on, this id is expected to print as かな検索用インデックス.
  g.index.id = 0x30;
  return g;
}

struct Lines {
  std::string out;
  std::string err;
};

// The setting is global, so it is put back to false after the capture. The outcome is only read,
// so a test can print the same one with the setting off and then on.
Lines lines_of(const SearchOutcome& outcome, bool serach_index) {
  settings.serach_index = serach_index;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  write_keyword_lines(outcome);
  write_report_lines(outcome);
  fflush(stdout);
  Lines lines{testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
  settings.serach_index = false;
  return lines;
}

class OutcomeLinesTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_units(); }
  void TearDown() override { reset_all_units(); }
  SearchOutcome outcome_;
};

// The cases also pin the order of the report table: 400 entries are also more than one, yet only
// the "too many" line appears, and an ambiguous search that ends with 0 entries reports nothing
// found.
TEST_F(OutcomeLinesTest, EchoAndReportLinesFollowTheKeywords) {
  struct Case {
    const char* name;
    int keywords;  // 1: abc alone; 2: abc then def
    int first_found;
    bool ambiguous;
    int count;
    const char* out;  // UTF-8
  } cases[] = {
      {"one keyword: no echo, the count", 1, 3, false, 3, "<<< 3項目 >>\n"},
      {"one exact entry: no line", 1, 1, false, 1, ""},
      {"nothing", 1, 0, false, 0, "<<< 見当たりません >>\n"},
      {"too many", 1, 400, false, 400, "<<< たくさんあります >>\n"},
      {"the nearest entry", 1, 1, true, 1, "<<< 曖昧な検索です >>\n"},
      {"a narrowing keyword", 2, 3, false, 2, "ａｂｃ\t3 項目\nｄｅｆ\t5/3:2 項目\n<<< 2項目 >>\n"},
      {"an ambiguous first keyword", 2, 1, true, 0,
       "ａｂｃ\t曖昧な検索です\nｄｅｆ\t5/1:0 項目\n<<< 見当たりません >>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture, so keywords and flags of the previous case must be cleared
    // here.
    outcome_ = SearchOutcome();
    outcome_.keywords[0] = keyword("abc", c.first_found);
    outcome_.keywords[0].ambiguous = c.ambiguous;
    outcome_.keyword_count = 1;
    // The second keyword narrows what the first found: 3 found by abc, 5 by def and 2 kept give
    // "5/3:2".
    if (c.keywords == 2)
      outcome_.keywords[outcome_.keyword_count++] = keyword("def", 5, c.first_found, c.count);
    outcome_.several_keywords = c.keywords > 1;
    outcome_.count = c.count;
    outcome_.too_many = c.count >= kResultCapacity;
    outcome_.ambiguous = c.ambiguous;
    Lines lines = lines_of(outcome_, false);
    EXPECT_EQ(lines.out, sjis(c.out));
    EXPECT_EQ(lines.err, "");
  }
}

// Guess lines appear with either setting; only their " in" ending depends on it. The guess shows
// ringo as typed, the echo in full-width letters.
TEST_F(OutcomeLinesTest, ItemsGuessesAndTheIndexAreAnnouncedOnlyWithSerachIndex) {
  outcome_.keywords[0] = keyword("ringo", 1);
  outcome_.keywords[0].item = 2;
  snprintf(outcome_.keywords[0].item_title, sizeof outcome_.keywords[0].item_title, "%s", sjis("Ｂ").c_str());
  outcome_.keywords[1] = keyword("def", 1, 1, 1);
  outcome_.keywords[1].item = 0;
  outcome_.keyword_count = 2;
  outcome_.several_keywords = true;
  outcome_.guesses[0] = guess(0, "ringo", "りんご", "romaji");
  outcome_.guess_count = 1;
  outcome_.has_index = true;
  // Differs from the guess's 0x30, so a mix-up of the two index names would show.
  outcome_.index.id = 0x40;
  outcome_.count = 1;
  EXPECT_EQ(lines_of(outcome_, false).out,
            sjis("ringo → りんご (romaji)\nｒｉｎｇｏ\t1 項目\nｄｅｆ\t1/1:1 項目\n"));
  EXPECT_EQ(
      lines_of(outcome_, true).out,
      sjis("－－ 02:Ｂ －－\nringo → りんご (romaji) in かな検索用インデックス\nｒｉｎｇｏ\t1 項目\n"
           "－－ 00:Standard Index －－\nｄｅｆ\t1/1:1 項目\nSearch Index is 英字検索用インデックス\n"));
}

TEST_F(OutcomeLinesTest, AFailedReadEndsTheLinesWithItsComplaint) {
  // The second keyword's item was selected before its read failed; its guesses and echo never came.
  outcome_.keywords[0] = keyword("abc", 1);
  outcome_.keywords[1] = keyword("か", 0);
  // An unsearched keyword still gets its item line, then ends the loop before guesses and echo.
  outcome_.keywords[1].searched = false;
  outcome_.keywords[1].item = 0;
  outcome_.keyword_count = 2;
  outcome_.several_keywords = true;
  outcome_.guesses[0] = guess(1, "ka", "か", "romaji");  // a search never leaves these, none is shown
  outcome_.guess_count = 1;
  outcome_.has_index = true;
  outcome_.index.id = 0x30;
  // Sends the complaint to standard error and ends the report after the index line, so no "<<<"
  // line is expected.
  outcome_.read_failed = true;
  snprintf(outcome_.failure, sizeof outcome_.failure, "unexpected end of image file");
  Lines plain = lines_of(outcome_, false);
  EXPECT_EQ(plain.out, sjis("ａｂｃ\t1 項目\n"));
  EXPECT_EQ(plain.err, "kot: unexpected end of image file\n");
  Lines announced = lines_of(outcome_, true);
  EXPECT_EQ(announced.out,
            sjis("ａｂｃ\t1 項目\n－－ 00:Standard Index －－\nSearch Index is かな検索用インデックス\n"));
  EXPECT_EQ(announced.err, "kot: unexpected end of image file\n");
}

}  // namespace
