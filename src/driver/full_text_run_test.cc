// The full-text search through the real binary: --text and /text, the list and its report line,
// the usage line, several dictionaries, and the objects of --json read by python3's json.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "full_text_fixture.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace {

using testing_support::run_kot;
using testing_support::RunResult;
using testing_support::sjis;

// Gives each test its own directory with the fixture's disc image and gaiji map written anew, so
// that no test depends on what another left behind.
class FullTextRunTest : public ::testing::Test {
 protected:
  // A failed ASSERT here ends the test before its body runs, so a missing image or map is reported
  // as such and not as a wrong search result.
  void SetUp() override {
    image_ = dir_.path() + "/fixture.img";
    map_ = dir_.path() + "/gaiji.map";
    const disc_builder::Bytes& bytes = testing_support::full_text_fixture().image;
    ASSERT_EQ(disc_builder::write_file(image_, bytes), 0);
    FILE* file = fopen(map_.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs(testing_support::kFullTextFixtureMap, file);
    fclose(file);
  }

  // Puts the image and the map in front of args, so a test names only the options it is about;
  // input becomes the standard input of the run.
  RunResult run(std::vector<std::string> args, const std::string& input = "") {
    std::vector<std::string> all = {"-f", image_, "-M", map_};
    all.insert(all.end(), args.begin(), args.end());
    return run_kot(all, input);
  }

  testing_support::TempDir dir_;
  std::string image_;
  std::string map_;
};

// "<<< N 項目が一致しました（M 項目を表示） >>"
std::string report(int matched, int shown) {
  // The Japanese parts go through sjis because these runs pass no -u and their output is compared
  // as Shift-JIS; the digits are the same bytes in either encoding.
  return "<<< " + std::to_string(matched) + sjis(" 項目が一致しました（") + std::to_string(shown) +
         sjis(" 項目を表示） >>\n");
}

TEST_F(FullTextRunTest, ListsEachEntryWithTheLineOfItsFirstMatchThenTheReport) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
  };
  // Without quotes the two words may stand apart, so entry 2 shows its first "cold", in "(adj-i)
  // cold (to the touch)". In quotes they are one phrase: entry 2 then shows a later line, where
  // only "cold" is marked because the match runs on past the line's end. The /text case prints the
  // heading twice, since the first match lies in the heading line itself.
  const Case cases[] = {
      {"plain",
       {"-P", "--text", "cold water"},
       "",
       sjis("1. おひや【お冷や】\n  (n) cold water\n2. つめたい【冷たい】\n  (adj-i) cold (to the touch)\n") +
           report(2, 2)},
      {"TeX markup",
       {"-P", "-t", "--text", "\"cold water\""},
       "",
       sjis("1. おひや【お冷や】\n  (n) \\bold{cold water}\n2. つめたい【冷たい】\n  \\bold{cold}\n") +
           report(2, 2)},
      {"colour",
       {"-P", "-x", "--text", "tokyo"},
       "",
       sjis("1. とうきょう【東京】\x1b[0K\n  \x1b[32mTokyo\x1b[39m\x1b[0K\n") + report(1, 1)},
      {"none", {"-P", "--text", "volcano"}, "", sjis("<<< 見当たりません >>\n")},
      {"the command in the loop",
       {"-P"},
       sjis("/text 水 飲む\n"),
       sjis("1. のむ【飲む】\nのむ【飲む】\n") + report(1, 1)},
  };
  for (const Case& c : cases) {
    RunResult r = run(c.args, c.input);
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    // Finding nothing is no failure here: "volcano" ends with status 0 too, while the same search
    // with --json ends with 1.
    EXPECT_EQ(r.status, 0) << c.name;
  }
}

// Several English words that find nothing together, not even joined, are searched as one phrase
// of the whole text, announced as a guess and listed as the full-text search lists; not without
// guesses, and not for one word or other text.
TEST_F(FullTextRunTest, EnglishWordsThatFindNothingAreSearchedAsAPhrase) {
  // The line of entry 2 is the bare "cold", as for the quoted phrase in the test above, which
  // shows that the guess searches one phrase and not two separate words.
  const std::string phrase = "cold water \x81\xa8 \"cold water\" (phrase, full text)\n" +
                             sjis("1. おひや【お冷や】\n  (n) cold water\n2. つめたい【冷たい】\n  cold\n") +
                             report(2, 2);
  RunResult r = run({"-P", "cold water"});
  EXPECT_EQ(r.out, phrase);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  // One case for each condition that holds the guess back: guesses switched off, a single word,
  // and a word with a digit in it. Just the announcement is looked for, so whatever else these
  // runs print does not matter.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-P", "--no-guess", "cold water"},
                                               {"-P", "volcano"},
                                               {"-P", "cold water2"}}) {
    RunResult plain = run(args);
    EXPECT_EQ(plain.out.find("phrase, full text"), std::string::npos) << plain.out;
  }
}

// Nothing, blanks alone and a pair of quotes with nothing between them all count as a search
// without words; the usage goes to standard error and standard output stays empty.
TEST_F(FullTextRunTest, SaysHowToUseAnEmptySearch) {
  const char* usage = "Usage: /text WORD ... (\"words in quotes\" are one word with its blanks)\n";
  for (const char* words : {"", "   ", "\"\""}) {
    RunResult r = run({"-P", "--text", words});
    EXPECT_EQ(r.out, "") << words;
    EXPECT_EQ(r.err, usage) << words;
  }
  // The usage comes once for each of the two lines, so the first empty command does not end the
  // loop.
  RunResult loop = run({"-P"}, "/text\n/text  \n");
  EXPECT_EQ(loop.out, "");
  EXPECT_EQ(loop.err, std::string(usage) + usage);
}

TEST_F(FullTextRunTest, SearchesSeveralDictionariesInTurn) {
  std::string config = dir_.path() + "/kot.conf";
  FILE* file = fopen(config.c_str(), "w");
  ASSERT_NE(file, nullptr);
  // The same image is listed twice under two titles, so both dictionaries must give the same list
  // and only the title lines differ.
  fprintf(file, "file %s first\nfile %s second\n", image_.c_str(), image_.c_str());
  fclose(file);
  // run() still puts -f in front; the numbers 1 and 2 expected below are those of the two file
  // lines in the configuration.
  RunResult r = run({"-q", config, "-D", "1 2", "-P", "--text", "sea"});
  // The numbering of the entries starts again at 1 and the report counts 2, not 4: each dictionary
  // has a list and a report of its own.
  std::string list = sjis("1. うみ【海】\n  (n) sea; ocean\n2. しお【塩】\n  sea\n") + report(2, 2);
  EXPECT_EQ(r.out, " 1:first\n" + list + " 2:second\n" + list) << r.err;
  EXPECT_EQ(r.status, 0);
}

// The objects of --json, each line read by python3's json.
TEST_F(FullTextRunTest, WritesAnObjectPerEntryWithItsMatchesThenTheSummary) {
  RunResult r = run({"--json", "--text", "water"});
  EXPECT_EQ(r.status, 0);
  std::string out = dir_.path() + "/out.jsonl";
  FILE* file = fopen(out.c_str(), "w");
  ASSERT_NE(file, nullptr);
  fputs(r.out.c_str(), file);
  fclose(file);
  std::string script = dir_.path() + "/check.py";
  file = fopen(script.c_str(), "w");
  ASSERT_NE(file, nullptr);
  // Python indexes a string by code points, so slicing the text with start and end proves that the
  // offsets count characters and not bytes. A match may also run over a line break and the two
  // blanks of indent after it, which the second form of the first assert takes out before
  // comparing. The last object is the summary, the ones before it are entries.
  fputs(R"PY(import json, sys
objects = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
entries, summary = objects[:-1], objects[-1]
print(len(entries), summary["result"], summary["matched"], summary["shown"], summary["query"])
for e in entries:
    spans = [e["text"][m["start"]:m["end"]] for m in e["match"]]
    assert all(s.lower() == "water" or s.replace("\n  ", "") == "water" for s in spans), spans
    assert all(m["text"] == e["text"][m["start"]:m["end"]] for m in e["match"])
print(entries[0]["heading"], len(entries[4]["match"]))
)PY",
        file);
  // Closed before python3 starts, or part of the script could still be in the buffer.
  fclose(file);
  // With 2>&1 the traceback of a failed assert lands in the compared text and shows up in the
  // test's message.
  EXPECT_EQ(testing_support::command_output("python3 " + script + " " + out + " 2>&1"),
            "7 text 7 7 water\nみず【水】 2\n");
  RunResult none = run({"--json", "--text", "volcano"});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.out.find("\"result\":\"text\",\"matched\":0,\"shown\":0"), std::string::npos) << none.out;
  // --text without a keyword reads its searches from standard input, one a line; the query comes
  // back without the line end.
  RunResult batch = run({"--json", "--text"}, "sea\n");
  EXPECT_NE(batch.out.find("\"query\":\"sea\",\"dictionary\""), std::string::npos) << batch.out;
  EXPECT_NE(batch.out.find("\"matched\":2,\"shown\":2"), std::string::npos) << batch.out;
}

}  // namespace
