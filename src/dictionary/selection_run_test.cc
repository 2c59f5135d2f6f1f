// The catalog, the dictionary question and the index listing through the real binary, with the
// disc in drive 3.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "disc_builder/body_text_writer.h"
#include "disc_builder/catalog_writer.h"
#include "disc_builder/disc_builder.h"
#include "disc_builder/multi_search_writer.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace {

using disc_builder::Bytes;
using disc_builder::CatalogEntrySpec;
using disc_builder::Dictionary;
using disc_builder::DiscImage;
using disc_builder::IndexSpec;
using disc_builder::jis_codes_from_utf8;
using testing_support::run_kot;
using testing_support::sjis;

// Dictionary 1 has a multi-search table, dictionary 2 only plain areas.
DiscImage two_dictionaries() {
  // The three numbers of an IndexSpec are the index id, the first sector and the number of
  // sectors. The order in which entries are added is the order in which the index listing prints
  // them.
  Dictionary first;
  first.add_entry(IndexSpec{0x00, 2, 1});
  first.add_entry(IndexSpec{0x90, 3, 1});
  // The table holds one item, titled 見出し, with two indexes of its own. Id 0x40 has a name in the
  // listing, while 0x25 has none and is printed as its hex digits, "25 デ－タ".
  first.add_indexed_area(
      0xFF, disc_builder::multi_search_table_bytes(
                {{jis_codes_from_utf8("見出し"), {IndexSpec{0x40, 3, 1}, IndexSpec{0x25, 4, 1}}}}));
  Dictionary second;
  second.add_entry(IndexSpec{0x00, 2, 1});
  second.add_entry(IndexSpec{0x02, 3, 1});
  second.add_entry(IndexSpec{0xF1, 4, 1});
  // The position in this list gives the number to answer with: 英和 is 1 and 国語 is 2.
  return disc_builder::build_disc({{"英和", first.bytes(), {}, {}}, {"国語", second.bytes(), {}, {}}});
}

class SelectionRun : public ::testing::Test {
 protected:
  // Writes the disc to a fresh file and returns the environment that puts it in drive 3. The
  // counter goes up before each use, giving disc1.img, disc2.img and so on, so a second disc in
  // the same test does not overwrite the first.
  testing_support::Environment drive(const DiscImage& disc) {
    std::string path = folder_.path() + "/disc" + std::to_string(++discs_) + ".img";
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
    // has to return one.
    EXPECT_EQ(disc.write(path), 0);
    return {{"KOT_DRIVES", "3=" + path}};
  }

  testing_support::TempDir folder_;
  int discs_ = 0;
};

// Compared as exact text, so it must match the binary's message to the letter, including the
// configuration path under the test home and the final newline. It comes last in the expected
// error output.
const std::string kNoDiscHint =
    std::string(
        "kot: no disc: give a dictionary file or a disc image with -f FILE, remember it "
        "with a line \"file FILE\" in ") +
    testing_support::kTestConfigHome + "/kot/kot.conf, or name a drive's image with KOT_DRIVES=3=IMAGE\n";

TEST_F(SelectionRun, ListingQuestionAndIndexListing) {
  const std::string list = sjis(" 1:英和\n 2:国語\n");
  // No newline follows the question. The typed answer is not echoed into the captured output, so
  // whatever is printed next starts right after the blank, and a repeated question shows up as ask
  // + ask.
  const std::string ask = list + "Kot No. ? ";
  const std::string first_indexes = sjis(
      "\t本文データ\n\t前方一致かな検索用インデックス\n\t複合インデックステ－ブル\n"
      "見出し\n\t英字検索用インデックス\n\t25 デ－タ\n");
  const std::string second_indexes = sjis("\t本文データ\n\t著作権表示データ\n\tf1 その他\n");
  // Output and error text are compared separately. For "5\n2\n", 5 is outside 1-2, which gives one
  // complaint in err and a second list and question in out, then 2 is accepted. With -D x the
  // complaint comes before the first question, so out holds ask only once.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string typed;
    std::string out;
    std::string err;
    int status;
  } cases[] = {
      {"list only", {"-A"}, "", list, "", 0},
      {"list, answer given, indexes", {"-A", "-a", "-N", "-D", "2"}, "", list + second_indexes, "", 0},
      {"answer given with multi-search", {"-a", "-N", "--dictionary=1"}, "", first_indexes, "", 0},
      {"asked until in range",
       {"-a", "-N"},
       "5\n2\n",
       ask + ask + second_indexes,
       "kot: kot select 1-2\n",
       0},
      {"bad answer given, then asked",
       {"-a", "-N", "-D", "x"},
       "1\n",
       ask + first_indexes,
       "kot: kot select 1-2\n",
       0},
      {"end of input at the question", {"-a", "-N"}, "", ask, "kot: kot select error\n", 1},
  };
  testing_support::Environment env = drive(two_dictionaries());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::RunResult r = run_kot(c.args, c.typed, env);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  }
}

// Three dictionaries told apart by their one search index: 一 prefix kana, 二 exact English,
// 三 kanji, so the search kinds listed after a line show which one is open.
DiscImage three_dictionaries() {
  // Titles and ids are parallel arrays: entry i of one belongs to entry i of the other, and i + 1
  // is the number in the list.
  const char* titles[] = {"一", "二", "三"};
  const uint8_t ids[] = {0x90, 0x40, 0x50};
  std::vector<disc_builder::DiscDictionary> dictionaries;
  for (int i = 0; i < 3; ++i) {
    Dictionary dictionary;
    dictionary.add_entry(IndexSpec{0x00, 2, 1});
    dictionary.add_entry(IndexSpec{ids[i], 3, 1});
    dictionaries.push_back({titles[i], dictionary.bytes(), {}, {}});
  }
  return disc_builder::build_disc(dictionaries);
}

TEST_F(SelectionRun, ListingNumbersEveryCatalogEntryInTwoColumns) {
  // Twelve entries: the fourth and later cross sector boundaries of the catalog, which is only
  // found as CATALOG2. One title uses all forty codes.
  const std::string forty =
      "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらり";
  const std::string titles[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸", forty, "子"};
  std::vector<disc_builder::DiscDictionary> dictionaries;
  std::string expected;
  for (int n = 1; n <= 12; ++n) {
    // A blank sector is enough for each dictionary, since -A alone prints the titles and no index
    // listing.
    dictionaries.push_back({titles[n - 1], Bytes(2048, 0), {}, {}});
    char number[8];
    // Pads to two columns: 1 becomes " 1:" and 12 becomes "12:", which keeps the titles aligned.
    snprintf(number, sizeof number, "%2d:", n);
    expected += number + sjis(titles[n - 1]) + "\n";
  }
  testing_support::RunResult r =
      run_kot({"-A"}, "", drive(disc_builder::build_disc(dictionaries, "CATALOG2")));
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST_F(SelectionRun, AnImageFileIsListedUnderItsPathAndNeverAsksForTheAnswer) {
  std::string image = folder_.path() + "/only.img";
  Dictionary plain;
  plain.add_indexed_area(0x00, Bytes(disc_builder::kSector, 0));
  ASSERT_EQ(plain.write(image), 0);
  DiscImage one = disc_builder::build_disc({{"単独", plain.bytes(), {}, {}}});
  // Neither 5 nor x is a valid answer, yet no complaint is expected: with a single dictionary
  // there is nothing to choose. The second case leaves out -A, so its output has no list line.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    testing_support::Environment env;
    std::string out;
  } cases[] = {
      {"image file",
       {"-f", image, "-A", "-a", "-N", "-D", "5"},
       {},
       " 1:" + image + "\n" + sjis("\t本文データ\n")},
      {"one catalog entry", {"-a", "-N", "-D", "x"}, drive(one), sjis("\t本文データ\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The typed 2 is there to expose an unwanted question. If one were asked, its text would
    // appear in out and the comparison would fail.
    testing_support::RunResult r = run_kot(c.args, "2\n", c.env);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

TEST_F(SelectionRun, SelectedDictionariesAreSearchedInTurnAndTheFirstIsOpenAfterEachLine) {
  const std::string ask = sjis(" 1:一\n 2:二\n 3:三\n") + "Kot No. ? ";
  const std::string not_found = sjis("<<< 見当たりません >>\n\n");
  const std::string two = sjis(" 2:二\n") + not_found;
  const std::string three = sjis(" 3:三\n") + not_found;
  const std::string english = sjis("完全英字検索\n");
  const std::string kanji = sjis("漢字検索\n");
  // Blank and comma separate numbers equally well. The third case shows that the typed order
  // counts, not the numeric one: "3 2" searches 三 then 二 for both lines, and /indexlist still
  // reports the kanji search of 三.
  struct Case {
    std::string typed;
    std::string out;
  } cases[] = {
      {"2 3\nword\n/indexlist\n", ask + two + three + english},
      {"2,3\nword\n/indexlist\n", ask + two + three + english},
      {"3 2\nword\nword\n/indexlist\n", ask + three + two + three + two + kanji},
  };
  testing_support::Environment env = drive(three_dictionaries());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    testing_support::RunResult r = run_kot({}, c.typed, env);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

TEST_F(SelectionRun, ALongTypedAnswerIsCutAndItsRestDropped) {
  // Read as UTF-8, the character after 160 blanks does not fit the answer; it belongs to the
  // dropped rest of the line and is never taken for a second answer.
  const std::string typed = std::string(160, ' ') + "あ 3\n2\n";
  // The kept part is all blanks, which leads to a second question without a complaint, and the 2
  // on the next line then selects 二. Were the rest of the first line read as an answer, its 3
  // would open 三 instead.
  testing_support::RunResult r = run_kot({"-u", "-a", "-N"}, typed, drive(three_dictionaries()));
  // Plain UTF-8 without sjis(), because -u makes the binary write UTF-8.
  const std::string ask = " 1:一\n 2:二\n 3:三\nKot No. ? ";
  EXPECT_EQ(r.out, ask + ask + "\t本文データ\n\t英字検索用インデックス\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST_F(SelectionRun, EverySelectedDictionaryIsSearchedUnderItsNumberAndTitle) {
  testing_support::RunResult r = run_kot({"-D", "2,1", "word", "other"}, "", drive(two_dictionaries()));
  EXPECT_EQ(r.status, 0);
  // Two words in two dictionaries give four headings. Each word goes through the whole selection
  // before the next word starts, hence 2, 1, 2, 1.
  std::vector<std::string> order = {sjis(" 2:国語\n"), sjis(" 1:英和\n"), sjis(" 2:国語\n"),
                                    sjis(" 1:英和\n")};
  // Each search starts behind the previous match. Starting from 0 every time would find the first
  // heading again and prove nothing about the order. What is printed between the headings is not
  // checked.
  size_t at = 0;
  for (const std::string& line : order) {
    at = r.out.find(line, at);
    ASSERT_NE(at, std::string::npos) << r.out;
    at += line.size();
  }
}

TEST_F(SelectionRun, CatalogAndDictionaryFailuresEndTheRun) {
  DiscImage no_catalog;
  no_catalog.append_file("DICT", Bytes(2048, 0));
  DiscImage lost_file;
  // The catalog is the only file on this disc, so the dictionary its one entry refers to cannot be
  // found.
  lost_file.append_file(
      "CATALOG2", disc_builder::catalog_bytes({CatalogEntrySpec{jis_codes_from_utf8("壊れ"), 9, 0, 0}}));
  struct Case {
    const char* name;
    DiscImage disc;
    std::string err;
  } cases[] = {
      {"no catalog", no_catalog, "kot: catalog load error\n" + std::string(kNoDiscHint)},
      {"catalog names a missing label", lost_file,
       sjis("Can't open Dictionary 壊れ\n") + "kot: kot select error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::RunResult r = run_kot({"-N"}, "", drive(c.disc));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 1);
  }
  // A drive whose disc image is not there: the system's reason, then the hint.
  testing_support::RunResult r =
      run_kot({"-N"}, "", {{"KOT_DRIVES", "3=" + folder_.path() + "/missing.img"}});
  // The second line is the system's text for a file that does not exist. The "no catalog" case
  // above lacks it, because there the image itself could be opened.
  EXPECT_EQ(r.err, "kot: catalog load error\nkot: No such file or directory\n" + std::string(kNoDiscHint));
  EXPECT_EQ(r.status, 1);
}

TEST_F(SelectionRun, AnImageFileThatCannotBeOpenedOrReadEndsTheRun) {
  std::string missing = folder_.path() + "/missing.img";
  std::string empty = folder_.path() + "/empty.img";
  ASSERT_EQ(disc_builder::write_file(empty, Bytes()), 0);
  // A file that is no dictionary: its first bytes make a count above 0 and entries whose areas
  // begin nowhere inside it.
  std::string text = folder_.path() + "/text.img";
  ASSERT_EQ(disc_builder::write_file(text, Bytes(3 * disc_builder::kSector, 'x')), 0);
  Dictionary beyond;
  // The first area is acceptable and only the second is not, so this shows that one bad entry is
  // enough to refuse the file.
  beyond.add_entry(IndexSpec{0x00, 2, 1});
  beyond.add_entry(IndexSpec{0x02, 0, 1});  // sector 0 is no dictionary sector
  std::string past = folder_.path() + "/past.img";
  ASSERT_EQ(beyond.write(past), 0);
  // Only the end of the error text is compared, so every err_end has to close with the final "kot
  // select error" line.
  struct Case {
    std::string path;
    std::string err_end;  // a failed image read may have said why before
  } cases[] = {
      {missing, "Can't open Device " + missing + "\nkot: No such file or directory\nkot: kot select error\n"},
      {empty, "Dictionary Init Error " + empty + "\nkot: kot select error\n"},
      {text, "kot: " + text + ": not a dictionary file\nkot: kot select error\n"},
      {past, "kot: " + past + ": not a dictionary file\nkot: kot select error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    testing_support::RunResult r = run_kot({"-f", c.path, "word"});
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, testing::EndsWith(c.err_end));
    EXPECT_EQ(r.status, 1);
  }
}

// An index table that names no areas, or one area that begins inside the image and runs past its
// end, still opens.
TEST_F(SelectionRun, ImagesThatAreStillDictionariesOpen) {
  Dictionary none;
  // The table still contains an entry, but its count says 0, so the area at sector 9 must not be
  // looked at.
  none.count_override = 0;
  none.add_entry(IndexSpec{0x00, 9, 1});
  Dictionary cut;
  cut.add_indexed_area(0x00, Bytes(disc_builder::kSector, 0));
  // Starts at sector 2 and claims 50 sectors, far more than the file has. Only the start decides
  // whether the file is accepted.
  cut.add_entry(IndexSpec{0x02, 2, 50});
  for (const Dictionary* dictionary : {&none, &cut}) {
    std::string path = folder_.path() + "/open.img";
    // Both dictionaries use the same path, so the second replaces the first once that one has been
    // run.
    ASSERT_EQ(dictionary->write(path), 0);
    testing_support::RunResult r = run_kot({"-f", path, "-N"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

}  // namespace
