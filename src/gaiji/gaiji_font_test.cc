/*
 * Tests the gaiji fonts from several sides: the place of a code's bitmap, the drawing of dots, the
 * dump, where fonts are found, and the text shown for a gaiji. Most tests build a font and a
 * dictionary in memory, open that image as the source, load its index table, locate the fonts and
 * compare what is printed with text built from the same glyph rows. Font places, settings and the
 * open source are global state, so the fixture resets the units around each of its tests. Other
 * tests write the image to a temporary directory and run the program on it, checking its output
 * and, in most cases, its exit status and messages.
 */
#include "gaiji/gaiji_font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/settings.h"
#include "dictionary/catalog.h"
#include "dictionary/index_table.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "disc_builder/body_text_writer.h"
#include "disc_builder/catalog_writer.h"
#include "disc_builder/disc_builder.h"
#include "disc_builder/gaiji_font_writer.h"
#include "driver/all_units.h"
#include "gaiji/gaiji_map.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace {

using disc_builder::Bytes;
using disc_builder::Dictionary;
using disc_builder::GaijiFont;
using disc_builder::GlyphRows;
using testing_support::run_kot;

// The index table ids of the two font areas, which GaijiFontAreas::present records as bit 0 and
// bit 1.
constexpr uint8_t kFullId = 0xF1;
constexpr uint8_t kHalfId = 0xF2;

// What the dump and the bitmap command print for one glyph drawn width dots wide.
std::string drawn(uint16_t code, const GlyphRows& rows, int width) {
  // The heading takes 13 bytes with its terminator, since a 16-bit code never needs more than four
  // hex digits.
  char head[32];
  snprintf(head, sizeof head, "Code : %04X\n", code);
  std::string out = head;
  // Sixteen rows come out however few the glyph lists: a row beyond its list is blank, as is one
  // given as "".
  for (int y = 0; y < 16; ++y) {
    std::string row = y < static_cast<int>(rows.size()) ? rows[y] : "";
    // resize works both ways: "#" at width 16 gains fifteen "-", while a 16-dot row asked for at
    // width 8 loses its right half.
    row.resize(static_cast<size_t>(width), '-');
    out += row + "\n";
  }
  return out;
}

// Counts occurrences of what in text. The search resumes one character after each hit, so
// overlapping occurrences would count separately.
int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The first row lights just the outermost dots, bytes 0x80 0x01, so swapped bytes or a reversed
// bit order would show. Short and empty rows stand for rows whose remaining dots are blank.
const GlyphRows kGlyphA = {"#--------------#", "-##############-", "", "---####---------"};
const GlyphRows kGlyphB = {"################", "#", "-#", "--#"};
const GlyphRows kGlyphHalf = {"#------#", "-#----#-", "--####--"};

// Builds a full-width font from rows of dots. Tests may overwrite count, width or height
// afterwards to make a header that disagrees with the bitmaps behind it.
GaijiFont full_font(uint16_t first_code, std::initializer_list<GlyphRows> glyphs) {
  GaijiFont font;
  font.first_code = first_code;
  for (const GlyphRows& g : glyphs) font.add_glyph(g);
  return font;
}

// first_code goes in as given, so a test can choose whether the header's low byte carries bit 7;
// the program's codes have it set either way.
GaijiFont half_font(uint16_t first_code, std::initializer_list<GlyphRows> glyphs) {
  GaijiFont font = full_font(first_code, glyphs);
  font.half_width = true;
  return font;
}

// Gives each test units that start from their reset state, and helpers to open an image and
// capture a dump. GoogleTest builds a new fixture object per test, so dir_ is not shared between
// tests.
class GaijiFontTest : public ::testing::Test {
 protected:
  // The reset comes first because the units are global and may still hold what an earlier test
  // left; the sector cache is then set up for the reads to come.
  void SetUp() override {
    reset_all_units();
    init_sector_cache();
  }
  void TearDown() override { reset_all_units(); }

  // A dictionary image whose index table names the two fonts as its own areas.
  static Bytes dictionary_image(const GaijiFont& full, const GaijiFont& half) {
    // With both areas named in the index table, locate_gaiji_fonts keeps them and ignores its
    // arguments, so no disc catalog or file label is needed.
    Dictionary dictionary;
    dictionary.add_indexed_area(kFullId, full.bytes());
    dictionary.add_indexed_area(kHalfId, half.bytes());
    return dictionary.bytes();
  }

  // Makes the image the source, in memory.
  static void open_bytes(const Bytes& image) {
    // ASSERT_EQ returns from the function it stands in, which is why these helpers return void. A
    // failure here marks the test failed but does not stop the caller.
    ASSERT_EQ(open_memory_source(image.data(), image.size(), 0), 0);
  }

  // Opens the image as the open dictionary's source and locates its fonts.
  static void open_image(const Bytes& image) {
    // The order matters: the index table is read from the source just opened, and it must have
    // handed over its font areas before the fonts are located. With (0, 0) the only fonts to be
    // found are those areas or font files taken earlier.
    open_bytes(image);
    ASSERT_EQ(load_index_table(), 0);
    locate_gaiji_fonts(0, 0);
  }

  // Captures just standard output; messages about failed reads go to standard error, which a test
  // must capture by itself.
  static std::string dump() {
    testing::internal::CaptureStdout();
    dump_gaiji_fonts();
    return testing::internal::GetCapturedStdout();
  }

  testing_support::TempDir dir_;
};

// Checks the arithmetic from code to sector and offset without a source. A row of codes has 94
// cells, so 0xA221 lies 94 after 0xA121: 94 = 64 + 30 puts it in the second bitmap sector, at 30 *
// 32 = 960.
TEST(GaijiPlace, SectorAndOffsetOfCodes) {
  struct Case {
    uint16_t full_first;
    uint16_t code;
    int result;
    uint32_t sector;
    int offset;
  } cases[] = {
      {0xA121, 0xA121, 0, 101, 0},
      {0xA121, 0xA161, 0, 102, 0},     // index 64
      {0xA121, 0xA221, 0, 102, 960},   // index 94
      {0xA150, 0xA221, 0, 101, 1504},  // index 47
      {0xA121, 0xA120, -1, 0, 0},      // before the first code
      {0xA150, 0xA14F, -1, 0, 0},
      {0xA121, 0xA421, -1, 0, 0},      // index 282: sector 105 lies past the last sector 104
      {0xA1FF, 0xA221, -1, 0, 0},      // a nonsense first cell gives a negative index
      {0xA121, 0xA1A1, 0, 201, 0},     // half width, first code 0xA1A1
      {0xA121, 0xA2A1, 0, 201, 1504},  // half width, index 94
      {0xA121, 0xA1A0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    gaiji_font_areas = GaijiFontAreas();
    // Sector 100 holds the header, so bitmaps lie in 101 to 104. The members not listed keep their
    // defaults, file -1 and no limit on whole bitmaps.
    gaiji_font_areas.full = {100, 104, c.full_first};
    // The half-width places start at 200, so a code looked up in the wrong font shows up as a
    // wrong sector. Bit 7 of the code's low byte makes the choice: 0xA1A0 is a half-width code,
    // one before this first code.
    gaiji_font_areas.half = {200, 204, 0xA1A1};
    uint32_t sector = 0;
    int offset = -1;
    EXPECT_EQ(locate_gaiji_bitmap(c.code, &sector, &offset), c.result) << std::hex << c.code;
    // A refused code has no place to compare; the zeros in its table row are just fillers.
    if (c.result != 0) continue;
    EXPECT_EQ(sector, c.sector) << std::hex << c.code;
    EXPECT_EQ(offset, c.offset) << std::hex << c.code;
  }
  // This test runs outside the fixture, so it puts the global areas back to absent itself; the
  // last check relies on that too, since last is 0.
  gaiji_font_areas = GaijiFontAreas();
  uint32_t sector;
  int offset;
  EXPECT_EQ(locate_gaiji_bitmap(0xA121, &sector, &offset), -1);  // absent font
}

// Rows start on byte boundaries: 12 dots take (12 + 7) / 8 = 2 bytes, so 0x80 0x10 gives dots 0
// and 11, and the low four bits of the second byte are not drawn. At width 0 a row is just its
// line end.
TEST(GaijiBitmap, Drawing) {
  struct Case {
    int width;
    int height;
    Bytes bitmap;
    size_t length;
    const char* out;
  } cases[] = {
      {16, 1, {0x80, 0x01}, 2, "Code : A121\n#--------------#\n"},
      {12, 2, {0xFF, 0xF0, 0x80, 0x10}, 4, "Code : A121\n############\n#----------#\n"},
      {8, 2, {0xA5, 0x5A}, 2, "Code : A121\n#-#--#-#\n-#-##-#-\n"},
      // Only the readable bytes are drawn; the rest shows as blank dots.
      {16, 2, {0xFF, 0xFF, 0xFF}, 3, "Code : A121\n################\n########--------\n"},
      {0, 2, {}, 0, "Code : A121\n\n\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    show_gaiji_bitmap(0xA121, c.width, c.height, c.bitmap.data(), c.length);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.width << "x" << c.height;
  }
}

// Codes run through low bytes 0x21 to 0x7E, so the one after 0xA17E is 0xA221. The second
// half-width glyph is kGlyphA cut to its left eight dots.
TEST_F(GaijiFontTest, DumpStepsCodesAcrossRowsAndMarksHalfWidth) {
  // The half-width header names 0xA121; its codes show with bit 7 set.
  open_image(
      dictionary_image(full_font(0xA17E, {kGlyphA, kGlyphB}), half_font(0xA121, {kGlyphHalf, kGlyphA})));
  EXPECT_EQ(dump(), drawn(0xA17E, kGlyphA, 16) + drawn(0xA221, kGlyphB, 16) + drawn(0xA1A1, kGlyphHalf, 8) +
                        drawn(0xA1A2, {"#-------", "-#######", "", "---####-"}, 8));
}

// The codes a half-width dump shows, whether or not the header's first code carries bit 7.
TEST_F(GaijiFontTest, HalfWidthDumpCodesWhateverTheHeadersBit7) {
  // Bit 7 is set before the codes are stepped, and a half-width row ends at 0xFE. From 0xA17D the
  // dump therefore shows A1FD and A1FE, then starts the next row at A2A1.
  const struct {
    uint16_t first_code;
    const char* codes;
  } cases[] = {
      {0xA121, "A1A1 A1A2 A1A3 "},
      {0xA1A1, "A1A1 A1A2 A1A3 "},
      {0xA17D, "A1FD A1FE A2A1 "},
      {0xA1FE, "A1FE A2A1 A2A2 "},
  };
  for (const auto& c : cases) {
    // The full-width font is left without glyphs, so the codes collected below come from the
    // half-width font alone.
    open_image(dictionary_image(GaijiFont(), half_font(c.first_code, {kGlyphHalf, kGlyphHalf, kGlyphHalf})));
    std::string out = dump();
    std::string codes;
    for (size_t at = out.find("Code : "); at != std::string::npos; at = out.find("Code : ", at + 1)) {
      // "Code : " is seven characters long, so the four hex digits begin at offset 7.
      codes += out.substr(at + 7, 4) + " ";
    }
    EXPECT_EQ(codes, c.codes) << std::hex << c.first_code;
  }
}

TEST_F(GaijiFontTest, DumpThroughTheBinaryWithBitmapOption) {
  std::string path = dir_.path() + "/dictionary.img";
  ASSERT_EQ(disc_builder::write_file(
                path, dictionary_image(full_font(0xA121, {kGlyphA}), half_font(0xA121, {kGlyphHalf}))),
            0);
  // Runs the same kind of dump through option handling and the opening of a dictionary file, and
  // also requires that nothing is written to standard error.
  auto result = run_kot({"-B", "-f", path});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, drawn(0xA121, kGlyphA, 16) + drawn(0xA1A1, kGlyphHalf, 8));
  EXPECT_EQ(result.err, "");
}

// The header's values are set against the real size of the area, a header sector and one sector of
// bitmaps. That sector has 64 full-width slots of 32 bytes, or 128 half-width slots of 16.
TEST_F(GaijiFontTest, DumpStopsAtTheFontsEndWhateverTheHeaderSays) {
  struct Case {
    const char* what;
    // The header's count is signed: -1 means no characters here, not 65535.
    int16_t full_count;
    uint8_t width;
    uint8_t height;
    int full_codes;  // "Code :" lines of the full-width font
  } cases[] = {
      {"negative count", -1, 16, 16, 0},
      {"count beyond the area", 30000, 16, 16, 64},
      {"huge bitmaps", 1, 255, 255, 1},
      {"huge bitmaps at the sector's end", 64, 255, 40, 64},
  };
  for (const Case& c : cases) {
    GaijiFont full = full_font(0xA121, {kGlyphA});
    full.count = c.full_count;
    full.width = c.width;
    full.height = c.height;
    GaijiFont half = half_font(0xA121, {kGlyphHalf});
    // The half-width count is always too large, so this font stops at its area's end with 128
    // characters, even when the full-width font before it printed none.
    half.count = 30000;
    open_image(dictionary_image(full, half));
    std::string out = dump();
    EXPECT_EQ(count_of(out, "Code : A"), c.full_codes + 128) << c.what;
    // Each character prints a heading and one line per row of the header's height, so a half-width
    // one of 16 rows gives 17 line ends. Rows past the readable bytes still count.
    EXPECT_EQ(count_of(out, "\n"), c.full_codes * (1 + c.height) + 128 * 17) << c.what;
    EXPECT_EQ(count_of(out, "Code : A1A1\n"), 1) << c.what;
  }
}

TEST_F(GaijiFontTest, AreaPastTheImageEndStopsAtTheFailedRead) {
  GaijiFont full = full_font(0xA121, {kGlyphA});
  // A hundred characters need two bitmap sectors, 64 + 36, but the font's bytes hold just the
  // first.
  full.count = 100;
  Dictionary dictionary;
  uint32_t start = dictionary.add_area(full.bytes());
  dictionary.add_entry({kFullId, start, 50});  // the image ends after two sectors of it
  open_image(dictionary.bytes());
  // The failed read reports on standard error; capturing it keeps the message out of the test log,
  // and its text is not compared.
  testing::internal::CaptureStderr();
  std::string out = dump();
  testing::internal::GetCapturedStderr();
  // The 64 characters of the sector that could be read stay in the output: a failure further on
  // takes nothing back.
  EXPECT_EQ(count_of(out, "Code : "), 64);
  EXPECT_EQ(out.substr(0, drawn(0xA121, kGlyphA, 16).size()), drawn(0xA121, kGlyphA, 16));
}

TEST_F(GaijiFontTest, ShowGaiji) {
  open_image(dictionary_image(full_font(0xA121, {kGlyphA, kGlyphB}), half_font(0xA121, {kGlyphHalf})));
  // The counter shows that codes outside 0xA121..0xFEFE are turned down before the source is
  // touched.
  uint32_t reads = source_read_count();
  EXPECT_EQ(show_gaiji(0xA120), -1);
  EXPECT_EQ(show_gaiji(0xFEFF), -1);
  EXPECT_EQ(source_read_count(), reads);

  testing::internal::CaptureStdout();
  EXPECT_EQ(show_gaiji(0xA122), 0);
  EXPECT_EQ(show_gaiji(0xA1A1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            drawn(0xA122, kGlyphB, 16) + drawn(0xA1A1, kGlyphHalf, 8));
  // Index 3 * 94 = 282 would lie in the fifth bitmap sector, 282 / 64 = 4 counted from zero, and
  // this font has one.
  EXPECT_EQ(show_gaiji(0xA421), -1);  // past the font's last sector
}

TEST_F(GaijiFontTest, ForgottenFontsOfTheIndexTableAreFoundAgain) {
  open_image(dictionary_image(full_font(0xA121, {kGlyphA}), half_font(0xA121, {kGlyphHalf})));
  // Only the marks are cleared; the places from the index table are remembered, so the lookup
  // below needs no second load_index_table.
  forget_gaiji_fonts();
  EXPECT_EQ(gaiji_font_areas.full.last, 0u);
  // No record is open here: show_gaiji locates with (0, 0) because the index table named fonts.
  testing::internal::CaptureStdout();
  EXPECT_EQ(show_gaiji(0xA121), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), drawn(0xA121, kGlyphA, 16));
}

// The index table of this dictionary names no fonts, so the label numbers given to
// locate_gaiji_fonts decide. The disc's label 2 is the dictionary, 3 its full-width font and 4 its
// half-width font.
TEST_F(GaijiFontTest, LocateFromTheCatalogsFontFiles) {
  disc_builder::DiscDictionary entry;
  entry.title = "dictionary";
  entry.contents = Dictionary().bytes();
  entry.full_font = full_font(0xA130, {kGlyphA}).bytes();
  entry.half_font = half_font(0xA140, {kGlyphHalf}).bytes();
  disc_builder::DiscImage disc = disc_builder::build_disc({entry});
  open_bytes(disc.image());
  ASSERT_EQ(read_volume_table(), 0);
  ASSERT_EQ(read_file_label(2), 0);  // the dictionary
  ASSERT_EQ(load_index_table(), 0);
  // Kept for comparison: reading a font's label must leave the dictionary as the current disc
  // file, or later reads would use the font's sectors.
  DiscFile dictionary = disc_file;

  locate_gaiji_fonts(3, 4);
  EXPECT_EQ(gaiji_font_areas.full.first, disc.file_first(3));
  EXPECT_EQ(gaiji_font_areas.full.last, disc.file_last(3));
  EXPECT_EQ(gaiji_font_areas.full.first_code, 0xA130);
  EXPECT_EQ(gaiji_font_areas.half.first, disc.file_first(4));
  // The header says 0xA140; setting bit 7 of the low byte turns 0x40 into 0xC0.
  EXPECT_EQ(gaiji_font_areas.half.first_code, 0xA1C0);
  EXPECT_EQ(disc_file.first, dictionary.first);
  EXPECT_EQ(disc_file.last, dictionary.last);
  EXPECT_STREQ(disc_file.name, dictionary.name);

  // Both fonts were present just before, so this also shows that a failed or omitted label clears
  // the old place rather than leaving it in use.
  locate_gaiji_fonts(0, 99);  // no file, and a label number the disc does not have
  EXPECT_EQ(gaiji_font_areas.full.last, 0u);
  EXPECT_EQ(gaiji_font_areas.half.last, 0u);
  EXPECT_EQ(disc_file.first, dictionary.first);
  EXPECT_EQ(disc_file.last, dictionary.last);
}

// show_gaiji relocates when both fonts are absent, using the label numbers taken last. The first
// call has none and fails; once label 3 is taken, the same code is drawn.
TEST_F(GaijiFontTest, ShowGaijiRelocatesWithTheFontFilesTakenAtTheOpening) {
  disc_builder::DiscDictionary entry;
  entry.title = "dictionary";
  entry.contents = Dictionary().bytes();
  entry.full_font = full_font(0xA130, {kGlyphA}).bytes();
  open_bytes(disc_builder::build_disc({entry}).image());
  ASSERT_EQ(read_volume_table(), 0);
  ASSERT_EQ(read_file_label(2), 0);
  ASSERT_EQ(load_index_table(), 0);
  EXPECT_EQ(show_gaiji(0xA130), -1);  // no font files taken yet

  take_gaiji_font_files(3, 0);
  forget_gaiji_fonts();
  testing::internal::CaptureStdout();
  EXPECT_EQ(show_gaiji(0xA130), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), drawn(0xA130, kGlyphA, 16));
}

TEST_F(GaijiFontTest, DumpOfACatalogDictionaryOnADrive) {
  disc_builder::DiscDictionary entry;
  entry.title = "dictionary";
  entry.contents = Dictionary().bytes();
  entry.full_font = full_font(0xA121, {kGlyphA}).bytes();
  entry.half_font = half_font(0xA121, {kGlyphHalf}).bytes();
  std::string path = dir_.path() + "/disc.img";
  ASSERT_EQ(disc_builder::build_disc({entry}).write(path), 0);
  // No -f is given: the dictionary is reached through the drive that KOT_DRIVES sets up, and its
  // fonts through the disc's catalog instead of an index table.
  auto result = run_kot({"-B"}, "", {{"KOT_DRIVES", "3=" + path}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, drawn(0xA121, kGlyphA, 16) + drawn(0xA1A1, kGlyphHalf, 8));
  EXPECT_EQ(result.err, "");
}

TEST_F(GaijiFontTest, TextOfAGaiji) {
  EXPECT_EQ(gaiji_text(0xA121), nullptr);  // no map file: the decoder shows its placeholder
  std::string path = dir_.path() + "/map.txt";
  FILE* f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("A122=mapped\n", f);
  fclose(f);
  load_map_file(path.c_str());
  struct Case {
    uint16_t code;
    // One map line, A122, serves both widths: 0xA1A2 is the same cell with bit 7 set. An unmapped
    // code is shown in brackets with its own bit 7.
    const char* text;
  } cases[] = {{0xA121, "[A121]"}, {0xA1A1, "[A1A1]"}, {0xA122, "mapped"}, {0xA1A2, "mapped"}};
  for (const Case& c : cases) {
    // Switching at each step gives the two bracketed codes opposite settings, and likewise the two
    // mapped ones.
    settings.gaiji = !settings.gaiji;  // the setting changes nothing here
    // The text is valid only until the next gaiji_text call, so it is compared within the same
    // step.
    const char* text = gaiji_text(c.code);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, c.text);
  }
}

// Through the binary: the copyright notice holds an unmapped full-width, a mapped and an unmapped
// half-width gaiji. Codes in brackets need a map file (even one that cannot be read); the gaiji
// setting has no part in it.
TEST_F(GaijiFontTest, GaijiInShownTextAreCodesOnlyWithAMapFile) {
  // Within half_width(true) the notice's 0xA121 is a half-width gaiji, which the program shows as
  // A1A1, or as the narrow placeholder when there is no map file.
  Dictionary dictionary;
  disc_builder::TextWriter notice;
  notice.text("あ")
      .gaiji(0xA121)
      .gaiji(0xA122)
      .half_width(true)
      .gaiji(0xA121)
      .half_width(false)
      .line_end()
      .end();
  dictionary.add_indexed_area(0x02, notice.data());
  std::string image = dir_.path() + "/notice.img";
  ASSERT_EQ(dictionary.write(image), 0);
  std::string map = dir_.path() + "/gaiji.map";
  FILE* f = fopen(map.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("A122=M\n", f);
  fclose(f);
  std::string missing = dir_.path() + "/missing.map";

  const struct {
    std::vector<std::string> options;
    std::string out;
  } cases[] = {
      {{}, testing_support::sjis("あ＿＿_\n")},
      {{"-g"}, testing_support::sjis("あ＿＿_\n")},
      {{"-M", map}, testing_support::sjis("あ[A121]M[A1A1]\n")},
      {{"-M", map, "-g"}, testing_support::sjis("あ[A121]M[A1A1]\n")},
      {{"-M", missing}, testing_support::sjis("あ[A121][A122][A1A1]\n")},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"-C", "-f", image});
    auto result = run_kot(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, c.out) << args[0];
    EXPECT_EQ(result.err, "");
  }
}

}  // namespace

// Fonts in files of their own, as other tools write them beside a dictionary file: the header's
// width says which font each is, and it takes the place of the dictionary's font of that width.
TEST_F(GaijiFontTest, FontFilesOfTheirOwn) {
  std::string half_file = dir_.path() + "/gai16h";
  std::string full_file = dir_.path() + "/gai16f";
  ASSERT_EQ(disc_builder::write_file(half_file, half_font(0xA121, {kGlyphHalf, kGlyphHalf}).bytes()), 0);
  ASSERT_EQ(disc_builder::write_file(full_file, full_font(0xA121, {kGlyphB}).bytes()), 0);
  // The files are taken before the dictionary is opened. They outlast the opening, because
  // locate_gaiji_fonts puts them in place of the fonts the index table names.
  EXPECT_EQ(take_gaiji_font_file(half_file.c_str(), "half"), 0);
  EXPECT_EQ(take_gaiji_font_file(full_file.c_str(), "full"), 0);
  open_image(dictionary_image(full_font(0xA121, {kGlyphA}), half_font(0xA121, {kGlyphA})));
  // The dictionary's own fonts hold just kGlyphA, so seeing kGlyphB and kGlyphHalf proves that
  // both were replaced.
  EXPECT_EQ(dump(), drawn(0xA121, kGlyphB, 16) + drawn(0xA1A1, kGlyphHalf, 8) + drawn(0xA1A2, kGlyphHalf, 8));
  forget_gaiji_fonts();
  testing::internal::CaptureStdout();
  EXPECT_EQ(show_gaiji(0xA1A2), 0);  // located again, from the file
  EXPECT_EQ(testing::internal::GetCapturedStdout(), drawn(0xA1A2, kGlyphHalf, 8));
  EXPECT_EQ(show_gaiji(0xA2C3), -1);  // index 128: a second bitmap sector, which the file lacks
}

TEST_F(GaijiFontTest, FontFilesThatAreNoFonts) {
  GaijiFont twelve = full_font(0xA121, {kGlyphA});
  twelve.width = 12;
  Bytes header_alone = full_font(0xA121, {kGlyphA}).bytes();
  // Cut to its first sector, the font still has a valid width and a count of 1, but no whole
  // bitmap, which is enough to refuse it.
  header_alone.resize(disc_builder::kSector);
  GaijiFont none = full_font(0xA121, {kGlyphA});
  none.count = -1;  // 0xFFFF: a count of 0 or less is no character
  struct Case {
    const char* name;
    bool write;
    Bytes bytes;
    const char* err;
  } cases[] = {
      {"missing", false, {}, "kot: f: No such file or directory\n"},
      {"empty", true, {}, "kot: f: not a gaiji font file\n"},
      {"width 12", true, twelve.bytes(), "kot: f: not a gaiji font file\n"},
      {"header alone", true, header_alone, "kot: f: not a gaiji font file\n"},
      {"count 0xFFFF", true, none.bytes(), "kot: f: not a gaiji font file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_all_units();  // a run opens at most two font files
    std::string path = dir_.path() + "/" + c.name;
    if (c.write) {
      ASSERT_EQ(disc_builder::write_file(path, c.bytes), 0);
    }
    // Messages name the file as "f", the second argument, so the expected text does not depend on
    // the temporary directory's path.
    testing::internal::CaptureStderr();
    EXPECT_EQ(take_gaiji_font_file(path.c_str(), "f"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
  }
}

// A file cut inside its bitmaps keeps the ones it holds whole, and says how many are missing.
TEST_F(GaijiFontTest, FontFileCutShortKeepsItsWholeBitmaps) {
  Bytes bytes = half_font(0xA121, {kGlyphHalf, kGlyphHalf, kGlyphHalf}).bytes();
  // The bitmap part is 24 bytes long: 24 / 16 gives one whole bitmap, and 3 - 1 = 2 are reported
  // missing.
  bytes.resize(disc_builder::kSector + 16 + 8);  // one bitmap whole, the second cut
  std::string path = dir_.path() + "/cut";
  ASSERT_EQ(disc_builder::write_file(path, bytes), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(take_gaiji_font_file(path.c_str(), "f"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "kot: f: 2 of 3 glyphs missing: the file is cut short\n");
  open_image(dictionary_image(full_font(0xA121, {kGlyphA}), half_font(0xA121, {kGlyphA})));
  EXPECT_EQ(dump(), drawn(0xA121, kGlyphA, 16) + drawn(0xA1A1, kGlyphHalf, 8));
  testing::internal::CaptureStdout();
  // 0xA1A2 lies within the header's count, and its first eight bytes are in the file, but a bitmap
  // that is not whole must not be drawn, not even in part.
  EXPECT_EQ(show_gaiji(0xA1A2), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(GaijiFontTest, FontFileOptionThroughTheBinary) {
  std::string dictionary = dir_.path() + "/dictionary.img";
  Dictionary plain;
  // One zero-filled area and no fonts, so a bitmap in the output can come only from the --font
  // file.
  plain.add_indexed_area(0x00, Bytes(disc_builder::kSector, 0));
  ASSERT_EQ(plain.write(dictionary), 0);
  std::string font = dir_.path() + "/gai16h";
  ASSERT_EQ(disc_builder::write_file(font, half_font(0xA121, {kGlyphHalf}).bytes()), 0);
  std::string header_alone = dir_.path() + "/header";
  Bytes header = half_font(0xA121, {kGlyphHalf}).bytes();
  header.resize(disc_builder::kSector);
  ASSERT_EQ(disc_builder::write_file(header_alone, header), 0);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string typed;
    std::string out;
    int status;
  } cases[] = {
      {"dump", {"-B", "-N", "--font", font}, "", drawn(0xA1A1, kGlyphHalf, 8), 0},
      {"bitmap command", {"-P", "--font=" + font}, "/bitmap A1A1\n", drawn(0xA1A1, kGlyphHalf, 8), 0},
      {"without the option", {"-P"}, "/bitmap A1A1\n", "", 0},
      {"no bitmap in the file", {"-B", "-N", "--font", header_alone}, "", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-f", dictionary};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto result = run_kot(args, c.typed);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.status, c.status);
  }
  // A dictionary has two fonts: a third file is a bad option.
  auto result = run_kot({"-f", dictionary, "--font", font, "--font", font, "--font", font, "-N"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.status, 1);
}

// The real dictionary of another tool and its half-width font file, when they are at hand.
TEST_F(GaijiFontTest, RealFontFileBesideTheDictionary) {
  std::string dictionary = testing_support::real_data_file("honmon");
  std::string font = testing_support::real_data_file("gai16h");
  // The files may be missing on a given machine, so the test is skipped, not failed, without them.
  if (dictionary.empty() || font.empty()) GTEST_SKIP() << "no real dictionary files";
  auto result = run_kot({"-f", dictionary, "--font", font, "-B", "-N"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(count_of(result.out, "Code : "), 7);  // A1A1-A1A7: ō ū é è Ō ó ñ
  EXPECT_EQ(result.out.substr(0, 12), "Code : A1A1\n");
  EXPECT_EQ(result.err, "");
}

// A map file's escapes name characters Shift-JIS lacks: a UTF-8 terminal and its log show them,
// a Shift-JIS one the geta mark; rewriting the file keeps the escapes as they were written.
TEST_F(GaijiFontTest, EscapesOfAMapFileThroughTheBinary) {
  Dictionary dictionary;
  disc_builder::TextWriter notice;
  notice.text("あ").gaiji(0xA121).half_width(true).gaiji(0xA121).half_width(false).line_end().end();
  dictionary.add_indexed_area(0x02, notice.data());
  std::string image = dir_.path() + "/notice.img";
  ASSERT_EQ(dictionary.write(image), 0);
  std::string map = dir_.path() + "/gaiji.map";
  // The hex digits are written once as 014D and once as 014d so that the rewritten file shows
  // whether the spelling is kept.
  const std::string lines = "A121z=T\\u014Dkaid\\u014d\nA1A1=\\U000000E9!\n";
  ASSERT_EQ(disc_builder::write_file(map, Bytes(lines.begin(), lines.end())), 0);
  std::string log = dir_.path() + "/log.txt";
  struct Case {
    std::vector<std::string> options;
    std::string out;
  } cases[] = {
      {{"-u"}, "あTōkaidōé!\n"},
      {{}, testing_support::sjis("あT〓kaid〓〓!\n")},
  };
  for (const Case& c : cases) {
    // Removing the log first makes sure that the text compared below was written by this case's
    // run.
    remove(log.c_str());
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"-C", "-N", "-M", map, "-L", log, "-f", image});
    auto result = run_kot(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(testing_support::read_file(log), c.out);
    EXPECT_EQ(result.err, "");
  }
  // Adding a mapping rewrites the whole map file. The line typed as A1A1 comes back as A121h, and
  // the new one as A122z, while the escapes keep their spelling.
  auto result = run_kot({"-M", map, "-f", image}, "/map A122 x\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(testing_support::read_file(map), "A121z=T\\u014Dkaid\\u014d\nA121h=\\U000000E9!\nA122z=x\n");
}
