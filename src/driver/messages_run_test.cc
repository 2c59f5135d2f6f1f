// The messages in the user's language through the real binary: which language the environment
// chooses, and the English of the question, the commands and the start-up failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disc_builder/catalog_writer.h"
#include "disc_builder/disc_builder.h"
#include "driver/test_dictionary.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace {

using disc_builder::Dictionary;
using disc_builder::IndexSpec;
using testing_support::Environment;
using testing_support::run_kot;
using testing_support::sjis;

// Expected after the line about the missing drive when neither the arguments nor KOT_DRIVES name a
// disc. The configuration path in it has to match the one the run works with.
const char kNoDiscHint[] =
    "kot: no disc: give a dictionary file or a disc image with -f FILE, remember it with a line \"file "
    "FILE\" in /nonexistent/kot-test-config/kot/kot.conf, or name a drive's image with KOT_DRIVES=3=IMAGE\n";

// Builds a fresh disc image with two dictionaries for each test. With two of them a run without -D
// has something to ask, and the range in the error message reads 1 to 2.
class MessagesRun : public ::testing::Test {
 protected:
  void SetUp() override {
    Dictionary first;
    first.add_entry(IndexSpec{0x00, 2, 1});
    Dictionary second;
    second.add_entry(IndexSpec{0x00, 2, 1});
    disc_ = folder_.path() + "/disc.img";
    // A failed write ends the test here, before its body could blame the messages for a missing
    // image.
    ASSERT_EQ(disc_builder::build_disc({{"英和", first.bytes(), {}, {}}, {"国語", second.bytes(), {}, {}}})
                  .write(disc_),
              0);
  }

  // env with the two-dictionary disc in drive 3 and the locale of LC_ALL left to the case.
  Environment with_disc(Environment env) {
    // env is the function's own copy, so the case's list stays as it was and the label made from
    // it does not name the disc.
    env.push_back({"KOT_DRIVES", "3=" + disc_});
    return env;
  }

  testing_support::TempDir folder_;
  std::string disc_;
};

// A reply out of range, then the end of input at the question.
TEST_F(MessagesRun, TheEnvironmentChoosesTheLanguage) {
  // The same list in both encodings: the character set and the message language are decided apart,
  // and the cases below pair each encoding with each language.
  const std::string list_sjis = sjis(" 1:英和\n 2:国語\n");
  const std::string list_utf8 = " 1:英和\n 2:国語\n";
  // The first line answers the reply 3, the second the end of input after it. The rejected reply
  // also brings the list and the question back, which is why the expected outputs hold them twice.
  const std::string written_err = "kot: kot select 1-2\nkot: kot select error\n";
  const std::string english_err =
      "kot: give a dictionary number from 1 to 2\nkot: no dictionary could be opened\n";
  struct Case {
    Environment env;
    std::string out;  // the list and the question, twice
    std::string err;
  };
  const std::string written_sjis = list_sjis + "Kot No. ? " + list_sjis + "Kot No. ? ";
  const std::string written_utf8 = list_utf8 + "Kot No. ? " + list_utf8 + "Kot No. ? ";
  const std::string english_utf8 = list_utf8 + "Dictionary number (1\u20132, or all)? " + list_utf8 +
                                   "Dictionary number (1\u20132, or all)? ";
  const std::string english_sjis =
      list_sjis + "Dictionary number (1-2, or all)? " + list_sjis + "Dictionary number (1-2, or all)? ";
  // An empty LC_ALL counts as unset, so LANG decides; a filled one wins over LANG. LANGUAGE is
  // tried from left to right: fr:en passes over French, which has no catalog, and ends at English,
  // while ja:en stops at the written messages. Under a C locale, with or without UTF-8, LANGUAGE
  // has no effect. LC_MESSAGES=C beside an English LANG gives the written messages but still UTF-8
  // output, as the encoding does not follow LC_MESSAGES.
  const Case cases[] = {
      {{}, written_sjis, written_err},
      {{{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, english_utf8, english_err},
      {{{"LC_ALL", "en_GB.utf8"}, {"LANG", "ja_JP.UTF-8"}}, english_utf8, english_err},
      // Not UTF-8: a Shift-JIS terminal gets an ASCII dash for the catalog's en dash.
      {{{"LC_ALL", ""}, {"LANG", "en_US"}}, english_sjis, english_err},
      {{{"LC_ALL", ""}, {"LANG", "fr_FR.UTF-8"}}, written_utf8, written_err},
      {{{"LC_ALL", ""}, {"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "fr:en"}}, english_utf8, english_err},
      {{{"LC_ALL", ""}, {"LANG", "ja_JP.UTF-8"}}, written_utf8, written_err},
      {{{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja:en"}}, written_utf8, written_err},
      {{{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "en"}}, written_utf8, written_err},
      {{{"LC_ALL", "C"}, {"LANGUAGE", "en"}}, written_sjis, written_err},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "C"}, {"LANG", "en_US.UTF-8"}}, written_utf8, written_err},
      // Without its catalog English keeps the written messages.
      {{{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}, {"KOT_LOCALEDIR", "/nonexistent"}},
       written_utf8,
       written_err},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const auto& [name, value] : c.env) label += name + "=" + value + " ";
    // 3 is one past the last dictionary, the nearest reply that must be refused. No dictionary
    // gets opened, so the status is 1 in each language.
    auto result = run_kot({}, "3\n", with_disc(c.env));
    EXPECT_EQ(result.out, c.out) << label;
    EXPECT_EQ(result.err, c.err) << label;
    EXPECT_EQ(result.status, 1) << label;
  }
}

TEST_F(MessagesRun, EnglishOfCommandsAndStartUpFailures) {
  const Environment english = {{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}};
  struct Case {
    std::vector<std::string> args;
    std::string input;
    // Whether KOT_DRIVES names the test disc; without it the run has to fail for want of a drive.
    bool disc;
    std::string out;
    std::string err;
    int status;
  };
  // The streams are compared separately, so the order is checked within each one, not between
  // them. In the command case /log, /pause and /mapfile answer on standard output and the refusals
  // go to standard error; the status is still 0, since a refused command does not fail the run.
  const Case cases[] = {
      {{}, "", false, "", std::string("kot: no CD-ROM drive\n") + kNoDiscHint, 1},
      {{"-D", "1"},
       "/nosuch\n/multilist\n/menu\n/copyright\n/log\n/pause\n/mapfile\n/map 0 x\n/bitmap A121\n",
       true,
       "No log\nPause Flag Off\nNo gaiji map file\n",
       "No such command: nosuch\nNo multi-search items\nThe dictionary has no menu\n"
       "The dictionary has no copyright notice\nGive a gaiji code in hexadecimal and its text\n"
       "No gaiji font\n",
       0},
      {{"-D", "2", "-a"}, "", true, "\tbody text\n", "", 0},
      {{"-f", "/nonexistent/dictionary.img"},
       "",
       false,
       "",
       "Can't open the drive or image /nonexistent/dictionary.img\nkot: No such file or directory\n"
       "kot: no dictionary could be opened\n",
       1},
  };
  for (const Case& c : cases) {
    Environment env = c.disc ? with_disc(english) : english;
    auto result = run_kot(c.args, c.input, env);
    std::string label = c.args.empty() ? "(no arguments)" : c.args[0];
    EXPECT_EQ(result.out, c.out) << label;
    EXPECT_EQ(result.err, c.err) << label;
    EXPECT_EQ(result.status, c.status) << label;
  }
}

}  // namespace

namespace {

// The search's report and echo lines in English: plain words, keywords as typed.
TEST(EnglishSearchLines, ReportAndEchoLines) {
  testing_support::TempDir folder;
  // Outlives every run below, because folder is removed only at the end of the test.
  std::string path = driver_testing::write_searchable(folder.path() + "/dictionary.img", false, false);
  const std::string apple = "\nａｐｐｌｅ\nｒｅｄ\n";
  const std::string banana = "\nｂａｎａｎａ\nｙｅｌｌｏｗ\n";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Several keywords narrow one result. For "apple banana" the first leaves 1 entry, the second
  // finds 1 of its own, and as the two share none, 0 are kept. In "b apple" the first keyword has
  // no exact match, so nothing is left for apple's entry to be kept with.
  const Case cases[] = {
      {{"zzz"}, "No entry found.\n\n"},
      {{"b"}, "No exact match; the nearest entry follows:\n" + banana},
      {{"apple"}, apple},
      {{"-s", "apple"}, "Search Index is English index\n" + apple},
      {{"apple banana"}, "apple\t1 entry\nbanana\t1 found; 0 of the 1 entry kept\nNo entry found.\n\n"},
      {{"b apple"}, "b\tno exact match\napple\t1 found; 0 of the 1 entry kept\nNo entry found.\n\n"},
  };
  // The full-text search's lines.
  auto text = run_kot({"-f", path}, "/text zzzz\n/text\n", {{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}});
  // A miss is a result and goes to standard output; /text without words is a mistake in use and
  // goes to standard error.
  EXPECT_EQ(text.out, "No entry found.\n");
  EXPECT_EQ(text.err, "Usage: /text WORD ... (\"words in quotes\" are one word with its blanks)\n");
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--no-guess", "-f", path};
    // --no-guess keeps a miss such as zzz to its plain report line, with no guessed word forms
    // tried after it.
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto result = run_kot(args, "", {{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}});
    EXPECT_EQ(result.out, c.out) << c.args.back();
    EXPECT_EQ(result.err, "") << c.args.back();
    EXPECT_EQ(result.status, 0) << c.args.back();
  }
}

}  // namespace
