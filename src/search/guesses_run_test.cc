// Guessed searches through the real binary, on a dictionary laid out as field dictionaries are:
// prefix and suffix notation indexes holding headwords, readings and English glosses, katakana
// kept apart from hiragana, letters folded to capitals.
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

const std::array<uint8_t, 3> kFieldStyle = {0x41, 0x55, 0x54};

SearchDictionary learner_dictionary() {
  std::vector<std::pair<std::string, std::string>> records = {
      {"あざわらう", "azawarau"},  {"あざ笑う", "azawarau"},    {"ridicule", "azawarau"},
      {"あふれだす", "afuredasu"}, {"あふれ出す", "afuredasu"}, {"あふれでる", "afurederu"},
      {"あふれ出る", "afurederu"}, {"りんご", "ringo"},         {"林檎", "ringo"},
      {"apple", "ringo"},          {"たべる", "taberu"},        {"食べる", "taberu"},
      {"とうきょう", "tokyo"},     {"東京", "tokyo"},           {"べんきょう", "benkyou"},
      {"勉強", "benkyou"},         {"アイス", "aisu"},          {"ice", "aisu"},
  };
  SearchDictionary d;
  d.index({0x91, LeafLayout::variable, records, 0, kFieldStyle});
  d.index({0x71, LeafLayout::variable, records, 0, kFieldStyle});
  return d;
}

class GuessesThroughBinary : public ::testing::Test {
 public:
  void SetUp() override { path_ = learner_dictionary().write(folder_.path()); }

  RunResult run(const std::vector<std::string>& args, const std::string& input = "") {
    std::vector<std::string> all = {"-f", path_};
    for (const std::string& arg : args) all.push_back(sjis(arg));
    return run_kot(all, input);
  }
  testing_support::TempDir folder_;
  std::string path_;
};

struct Case {
  std::vector<std::string> args;  // after -f path; UTF-8
  const char* out;                // UTF-8
};

void expect_cases(GuessesThroughBinary* test, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& arg : c.args) trace += arg + " ";
    SCOPED_TRACE(trace);
    RunResult r = test->run(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, sjis(c.out));
    EXPECT_EQ(r.err, "");
  }
}

// The four ways a learner misses: a wildcard on a mixed key, the other kana script, romaji and a
// conjugated word; each found and announced, and with --no-guess the nearest entry as before.
TEST_F(GuessesThroughBinary, TheFourMissesAreFoundAndAnnounced) {
  expect_cases(
      this,
      {
          {{"あふれ出*"},
           "あふれ出* → あふれ出 (prefix search)\n<<< 2項目 >>\n\nａｆｕｒｅｄａｓｕ\nａｆｕｒｅｄｅｒｕ\n"},
          {{"あふれ出～"},
           "あふれ出～ → あふれ出 (prefix search)\n<<< 2項目 >>\n\nａｆｕｒｅｄａｓｕ\nａｆｕｒｅｄｅｒｕ\n"},
          {{"アザワラウ"}, "アザワラウ → あざわらう (hiragana)\n\nａｚａｗａｒａｕ\n"},
          {{"azawarau"}, "azawarau → あざわらう (romaji)\n\nａｚａｗａｒａｕ\n"},
          {{"あざ笑った"}, "あざ笑った → あざ笑う (past)\n\nａｚａｗａｒａｕ\n"},
          {{"--no-guess", "あふれ出*"}, "<<< 曖昧な検索です >>\n\nａｆｕｒｅｄａｓｕ\n"},
          {{"--no-guess", "アザワラウ"}, "<<< 曖昧な検索です >>\n\nｔａｂｅｒｕ\n"},
          {{"--no-guess", "azawarau"}, "<<< 曖昧な検索です >>\n\nａｉｓｕ\n"},
          {{"--no-guess", "あざ笑った"}, "<<< 曖昧な検索です >>\n\nａｆｕｒｅｄａｓｕ\n"},
      });
}

TEST_F(GuessesThroughBinary, RomajiAndDictionaryFormsTogether) {
  expect_cases(
      this, {
                {{"tabemashita"}, "tabemashita → たべる (romaji, polite, past)\n\nｔａｂｅｒｕ\n"},
                {{"TabeMashita"}, "TabeMashita → たべる (romaji, polite, past)\n\nｔａｂｅｒｕ\n"},
                {{"食べさせられなかった"},
                 "食べさせられなかった → 食べる (causative passive, negative, past)\n\nｔａｂｅｒｕ\n"},
                {{"勉強しています"},
                 "勉強しています → 勉強 (noun of a suru verb, te-form, -te iru, polite)\n\nｂｅｎｋｙｏｕ\n"},
                {{"tokyo"}, "tokyo → とうきょう (romaji, long vowels)\n\nｔｏｋｙｏ\n"},
                {{"aisu"}, "aisu → アイス (romaji, katakana)\n\nａｉｓｕ\n"},
                {{"アザワラッタ"}, "アザワラッタ → あざわらう (hiragana, past)\n\nａｚａｗａｒａｕ\n"},
            });
}

// -s names the index of each guess; a further keyword that finds nothing gets the same guesses;
// a multi-search prefix of 0 is searched in the standard index and announced once.
TEST_F(GuessesThroughBinary, IndexAnnouncementsNarrowingAndPrefixes) {
  expect_cases(
      this,
      {
          {{"-s", "azawarau"},
           "azawarau → あざわらう (romaji) in 前方一致表記形検索用インデックス\n"
           "Search Index is 前方一致表記形検索用インデックス\n\nａｚａｗａｒａｕ\n"},
          {{"ridicule azawarau"},
           "ｒｉｄｉｃｕｌｅ\t1 項目\nazawarau → あざわらう (romaji)\nａｚａｗａｒａｕ\t1/1:1 "
           "項目\n\nａｚａｗａｒａｕ\n"},
          {{"--no-guess", "ridicule azawarau"},
           "ｒｉｄｉｃｕｌｅ\t1 項目\nａｚａｗａｒａｕ\t0/1:0 項目\n<<< 見当たりません >>\n\n"},
          {{"azawarau ringo"},
           "azawarau → あざわらう (romaji)\nａｚａｗａｒａｕ\t1 項目\nringo → りんご "
           "(romaji)\nｒｉｎｇｏ\t1/1:0 項目\n"
           "<<< 見当たりません >>\n\n"},
          {{"-s", "0:azawarau"},
           "－－ 00:Standard Index －－\nazawarau → あざわらう (romaji) in 前方一致表記形検索用インデックス\n"
           "Search Index is 前方一致表記形検索用インデックス\n\nａｚａｗａｒａｕ\n"},
          {{"9:azawarau"}, "<<< 見当たりません >>\n\n"},
      });
}

// A keyword that finds something, and one for which every guess fails, come out exactly as with
// --no-guess: no announcement, and the nearest entry of the keyword's own walk.
TEST_F(GuessesThroughBinary, FoundKeywordsAndFailedGuessesAreAsWithoutGuesses) {
  const char* keywords[] = {"りんご",     "apple", "あざ*",      "*笑う", "azawaraz", "xylophonez",
                            "ざざざった", "zzz",   "林檎 apple", "あ",    " "};
  for (const char* keyword : keywords) {
    SCOPED_TRACE(keyword);
    RunResult guessed = run({"-s", keyword});
    RunResult plain = run({"-s", "--no-guess", keyword});
    EXPECT_EQ(guessed.out, plain.out);
    EXPECT_EQ(guessed.status, plain.status);
  }
}

// On a UTF-8 terminal the long-vowel letters that Shift-JIS lacks are spelled out for romaji, in
// a keyword given as an argument and in a typed line; without guesses they stay the geta mark.
TEST_F(GuessesThroughBinary, LongVowelLettersFromAUtf8Terminal) {
  const char* found = "toukyou → とうきょう (romaji)\n\nｔｏｋｙｏ\n";
  RunResult r = run_kot({"-f", path_, "-u", "tōkyō"});
  EXPECT_EQ(r.out, found);
  r = run_kot({"-f", path_, "-u"}, "tôkyô\n");
  EXPECT_EQ(r.out, found);
  r = run_kot({"-f", path_, "-u", "TŌKYŌ"});
  EXPECT_EQ(r.out, "TOUKYOU → とうきょう (romaji)\n\nｔｏｋｙｏ\n");
  r = run_kot({"-f", path_, "-u", "--no-guess", "tōkyō"});
  EXPECT_EQ(r.out, run_kot({"-f", path_, "-u", "--no-guess", "t〓ky〓"}).out);
}

// A loanword's doubled vowels and macrons are its long vowels, tried in katakana with ー; a
// macron o is also tried as おお; a na-adjective before its な is found without it; English words
// that find nothing together are joined.
TEST(LearnerGuesses, LoanwordsTheLongOAndNaAdjectives) {
  std::vector<std::pair<std::string, std::string>> records = {
      {"コーヒー", "koohii"}, {"coffee", "koohii"}, {"おおきい", "ookii"},       {"大きい", "ookii"},
      {"きれい", "kirei"},    {"静か", "shizuka"},  {"icecream", "aisukuriimu"}, {"ice", "koori"}};
  SearchDictionary d;
  d.index({0x91, LeafLayout::variable, records, 0, kFieldStyle});
  testing_support::TempDir folder;
  std::string path = d.write(folder.path());
  struct LearnerCase {
    std::string keyword;  // UTF-8, given with -u
    std::string out;
  } cases[] = {
      {"koohii", "koohii → コーヒー (romaji, katakana, long vowels)\n\nｋｏｏｈｉｉ\n"},
      {"kōhī", "kouhii → コーヒー (romaji, katakana, long vowels)\n\nｋｏｏｈｉｉ\n"},
      {"kôhî", "kouhii → コーヒー (romaji, katakana, long vowels)\n\nｋｏｏｈｉｉ\n"},
      {"ōkii", "oukii → おおきい (romaji, long vowels)\n\nｏｏｋｉｉ\n"},
      {"ookii", "ookii → おおきい (romaji)\n\nｏｏｋｉｉ\n"},
      {"きれいな", "きれいな → きれい (na-adjective)\n\nｋｉｒｅｉ\n"},
      {"静かな", "静かな → 静か (na-adjective)\n\nｓｈｉｚｕｋａ\n"},
      // Several English words that find nothing together: the words joined.
      {"ice cream", "ice cream → ｉｃｅｃｒｅａｍ (words joined)\n\nａｉｓｕｋｕｒｉｉｍｕ\n"},
      {"Ice  Cream", "Ice  Cream → ＩｃｅＣｒｅａｍ (words joined)\n\nａｉｓｕｋｕｒｉｉｍｕ\n"},
  };
  for (const LearnerCase& c : cases) {
    SCOPED_TRACE(c.keyword);
    RunResult r = run_kot({"-f", path, "-u", c.keyword});
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(GuessesThroughBinary, GuessCommandSwitchesThemOffAndOn) {
  RunResult r = run({}, "/guess off\nazawarau\n/guess\n/guess on\nazawarau\n");
  EXPECT_EQ(r.out, sjis("Guess Flag Off\n<<< 曖昧な検索です >>\n\nａｉｓｕ\nGuess Flag Off\nGuess Flag On\n"
                        "azawarau → あざわらう (romaji)\n\nａｚａｗａｒａｕ\n"));
}

}  // namespace
