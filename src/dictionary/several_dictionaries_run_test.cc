// Search lines run in each selected dictionary of a disc in drive 3, through the real binary:
// each dictionary's number and title, its own report and its own entries, in the order chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disc_builder/catalog_writer.h"
#include "disc_builder/gaiji_font_writer.h"
#include "search/search_test_dictionary.h"
#include "temp_dir.h"

namespace {

using search_testing::LeafLayout;
using search_testing::SearchDictionary;
using testing_support::run_kot;
using testing_support::RunResult;
using testing_support::sjis;

// 英和 finds abc twice and def once; 国語 finds かな and abc once; 漢和 finds 漢字 only.
testing_support::Environment disc_in_drive(const std::string& folder) {
  SearchDictionary english;
  english.index({0x40, LeafLayout::variable, {{"abc", "e-abc-1"}, {"abc", "e-abc-2"}, {"def", "e-def"}}});
  SearchDictionary japanese;
  japanese.index({0x30, LeafLayout::grouped, {{"かな", "j-kana"}}});
  japanese.index({0x40, LeafLayout::fixed, {{"abc", "j-abc"}}});
  SearchDictionary kanji;
  kanji.index({0x50, LeafLayout::variable, {{"漢字", "k-kanji"}}});
  disc_builder::DiscImage disc = disc_builder::build_disc({{"英和", english.bytes(), {}, {}},
                                                           {"国語", japanese.bytes(), {}, {}},
                                                           {"漢和", kanji.bytes(), {}, {}}});
  std::string path = folder + "/disc.img";
  EXPECT_EQ(disc.write(path), 0);
  return {{"KOT_DRIVES", "3=" + path}};
}

TEST(SeveralDictionariesThroughBinary, EachSelectedDictionaryReportsAndShowsItsOwnEntries) {
  const std::string none = "<<< 見当たりません >>\n\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;  // UTF-8
    std::string out;                // UTF-8
  };
  const Case cases[] = {
      {"two of three, in the order typed",
       {"-D", "2 1", "abc"},
       " 2:国語\n\nｊ－ａｂｃ\n 1:英和\n<<< 2項目 >>\n\nｅ－ａｂｃ－１\nｅ－ａｂｃ－２\n"},
      {"each keyword line in each dictionary",
       {"-D", "1,3", "abc", "漢字"},
       " 1:英和\n<<< 2項目 >>\n\nｅ－ａｂｃ－１\nｅ－ａｂｃ－２\n 3:漢和\n" + none + " 1:英和\n" + none +
           " 3:漢和\n\nｋ－ｋａｎｊｉ\n"},
      {"the index named in each dictionary",
       {"-s", "-D", "2 3", "かな"},
       " 2:国語\nSearch Index is かな検索用インデックス\n\nｊ－ｋａｎａ\n 3:漢和\n" + none},
      {"several keywords narrowed in each dictionary",
       {"-D", "1 2", "abc def"},
       " 1:英和\nａｂｃ\t2 項目\nｄｅｆ\t1/2:0 項目\n" + none +
           " 2:国語\nａｂｃ\t1 項目\nｄｅｆ\t0/1:0 項目\n" + none},
      {"one number searches the chosen dictionary without its title", {"-D", "2", "abc"}, "\nｊ－ａｂｃ\n"},
  };
  testing_support::TempDir folder;
  testing_support::Environment env = disc_in_drive(folder.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args;
    for (const std::string& arg : c.args) args.push_back(sjis(arg));
    RunResult r = run_kot(args, "", env);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, sjis(c.out));
  }
}

}  // namespace

namespace {

// A disc in drive 3 whose second dictionary, the last file on it, is cut short: what the cut
// takes is read each time the walk opens that dictionary, and the read fails.
struct CutSecond {
  const char* name;
  bool multi_search;     // the second dictionary's multi-search table is its last sector
  bool font;             // the second dictionary has a full-width font file, the disc's last file
  uint32_t cut_sectors;  // sectors cut off the end of the image; 0: the whole second dictionary
};

std::string cut_disc(const std::string& folder, const CutSecond& c) {
  SearchDictionary first;
  first.index({0x40, LeafLayout::variable, {{"abc", "first-abc"}}});
  SearchDictionary second;
  second.index({0x40, LeafLayout::variable, {{"abc", "second-abc"}}});
  if (c.multi_search) second.item("複合", {{0x40, LeafLayout::variable, {{"abc", "second-abc"}}}});
  disc_builder::Bytes font;
  if (c.font) {
    disc_builder::GaijiFont glyphs;
    glyphs.add_glyph(disc_builder::GlyphRows(16, std::string(16, '#')));
    font = glyphs.bytes();
  }
  disc_builder::DiscImage disc =
      disc_builder::build_disc({{"英和", first.bytes(), {}, {}}, {"国語", second.bytes(), font, {}}});
  disc_builder::Bytes image = disc.image();
  size_t keep = c.cut_sectors == 0 ? disc.file_first(3) * disc_builder::kSector
                                   : image.size() - c.cut_sectors * disc_builder::kSector;
  image.resize(keep);
  std::string path = folder + "/cut.img";
  EXPECT_EQ(disc_builder::write_file(path, image), 0);
  return path;
}

TEST(SeveralDictionariesThroughBinary, AReadThatFailsWhileTheWalkOpensADictionaryFailsTheRun) {
  const CutSecond cuts[] = {
      {"its index table lies past the cut", false, false, 0},
      {"its multi-search table lies past the cut", true, false, 1},
      {"its gaiji font lies past the cut", false, true, 2},
  };
  for (const CutSecond& cut : cuts) {
    SCOPED_TRACE(cut.name);
    testing_support::TempDir folder;
    testing_support::Environment env = {{"KOT_DRIVES", "3=" + cut_disc(folder.path(), cut)}};
    RunResult text = run_kot({"-g", "-D", "1 2", "abc"}, "", env);
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.out.find(sjis(" 1:英和\n\nｆｉｒｓｔ－ａｂｃ\n")), std::string::npos);
    RunResult json = run_kot({"--json", "-g", "-D", "1 2", "abc"}, "", env);
    // A dictionary that does not open is an error object; one that opens without what the read
    // held is searched as any other.
    bool opens = cut.cut_sectors != 0;
    EXPECT_EQ(json.status, opens ? 0 : 2);
    EXPECT_EQ(json.out.find("\"result\":\"error\"") == std::string::npos, opens);
    // The first dictionary keeps its status when the second is not selected.
    EXPECT_EQ(run_kot({"-g", "-D", "1", "abc"}, "", env).status, 0);
  }
}

}  // namespace
