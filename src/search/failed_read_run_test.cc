// Searches through the real binary in an image cut short, so that an index's pages lie beyond
// its end: the failed read is reported, and never shown as "not found" or as a nearest entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disc_builder/body_text_writer.h"
#include "disc_builder/catalog_writer.h"
#include "disc_builder/disc_builder.h"
#include "search/search_test_dictionary.h"
#include "temp_dir.h"

namespace {

using search_testing::LeafLayout;
using search_testing::SearchDictionary;
using testing_support::run_kot;
using testing_support::RunResult;
using testing_support::sjis;

constexpr char kCutShort[] = "kot: unexpected end of image file\n";

// English keys whose index lies inside the image, then a kana index of two leaf pages of which
// the image keeps the first only.
disc_builder::Bytes dictionary_bytes() {
  SearchDictionary d;
  d.index({0x40, LeafLayout::variable, {{"abc", "abc"}, {"def", "def"}}});
  std::vector<std::pair<std::string, std::string>> kana;
  for (int i = 0; i < 10; ++i) kana.push_back({"か", "e" + std::to_string(i)});
  d.index({0x30, LeafLayout::variable, kana});
  return d.bytes();
}

// Writes bytes without their last sector.
std::string write_cut(const std::string& path, disc_builder::Bytes bytes) {
  bytes.resize(bytes.size() - disc_builder::kSector);
  disc_builder::write_file(path, bytes);
  return path;
}

std::string cut_image(const std::string& folder) {
  return write_cut(folder + "/cut.img", dictionary_bytes());
}

TEST(FailedReadThroughBinary, NothingButTheMessageAndAFailingStatus) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // after -f path; UTF-8
    const char* typed;              // standard input
    const char* out;                // UTF-8
    const char* err;
    int status;
  } cases[] = {
      {"the index reads fine", {"abc"}, "", "\nａｂｃ\n", "", 0},
      {"hits of the first leaf page are not shown after the second fails", {"か"}, "", "", kCutShort, 1},
      {"the index line of -s stays",
       {"-s", "か"},
       "",
       "Search Index is かな検索用インデックス\n",
       kCutShort,
       1},
      {"a later keyword of the line fails: no echo of it and no report",
       {"abc か"},
       "",
       "ａｂｃ\t1 項目\n",
       kCutShort,
       1},
      {"a failed keyword does not stop the next", {"か", "def"}, "", "\nｄｅｆ\n", kCutShort, 1},
      {"the loop goes on after a failed read", {}, "か\nabc\n", "\nａｂｃ\n", kCutShort, 0},
      {"a guess whose read fails gives up as the keyword's own would (ka read as か)",
       {"ka"},
       "",
       "",
       kCutShort,
       1},
      {"nor does it run with guesses off", {"--no-guess", "ka"}, "", "<<< 見当たりません >>\n\n", "", 0},
  };
  testing_support::TempDir folder;
  std::string path = cut_image(folder.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-f", path};
    for (const std::string& arg : c.args) args.push_back(sjis(arg));
    RunResult r = run_kot(args, sjis(c.typed));
    EXPECT_EQ(r.out, sjis(c.out));
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  }
}

// A disc image behind a drive whose dictionary file is the last on it: the drive says nothing when
// it cannot read, so the search reports it, once for each keyword.
TEST(FailedReadThroughBinary, ADriveThatCannotReadIsReportedToo) {
  testing_support::TempDir folder;
  disc_builder::DiscImage disc = disc_builder::build_disc({{"T", dictionary_bytes(), {}, {}}});
  std::string path = write_cut(folder.path() + "/disc.img", disc.image());
  RunResult r = run_kot({"abc", sjis("か"), sjis("か")}, "", {{"KOT_DRIVES", "3=" + path}});
  EXPECT_EQ(r.out, sjis("\nａｂｃ\n"));
  EXPECT_EQ(r.err, std::string(kCutShort) + kCutShort);
  EXPECT_EQ(r.status, 1);
}

}  // namespace

namespace {

// An entry whose text runs on into a sector that the image no longer holds: what was read is
// shown, the failure is told, and the run does not end as a success.
TEST(FailedReadThroughBinary, AnEntryCutShortByAFailedReadFailsTheRun) {
  disc_builder::Dictionary dictionary;
  disc_builder::BodyArea body(dictionary.next_sector());
  std::string words;
  for (int i = 0; i < 60; ++i) words += "line " + std::to_string(i) + " of a long entry ";
  TextPosition entry = body.add(disc_builder::TextWriter().text(words).line_end().end());
  dictionary.add_indexed_area(0x00, body.data());
  disc_builder::Bytes bytes = dictionary.bytes();
  ASSERT_GT(bytes.size(), 2 * disc_builder::kSector);  // the text's second sector is the last
  testing_support::TempDir folder;
  std::string path = write_cut(folder.path() + "/entry.img", bytes);
  std::string position = std::to_string(entry.sector) + ":" + std::to_string(entry.offset);

  RunResult text = run_kot({"-f", path, "--entry", position});
  EXPECT_NE(text.out.find(sjis("ｌｉｎｅ　０")), std::string::npos);  // its first sector is shown
  EXPECT_EQ(text.out.find(sjis("ｌｉｎｅ　５９")), std::string::npos);
  EXPECT_EQ(text.err, kCutShort);
  EXPECT_EQ(text.status, 1);

  RunResult json = run_kot({"--json", "-f", path, "--entry", position});
  EXPECT_NE(json.out.find("\"message\":\"unexpected end of image file\""), std::string::npos);
  EXPECT_EQ(json.err, kCutShort);
  EXPECT_EQ(json.status, 2);
}

}  // namespace
