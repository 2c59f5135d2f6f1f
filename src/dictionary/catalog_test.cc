/*
 * Builds small disc images and dictionary files in a temporary folder and checks how they become a
 * list, how one is opened and how the question picks from several. A dictionary is recognised by
 * the start sector of its index entry, so tests read index_table.entries[0].start to learn which
 * file was really opened. The list, the selection, the open source and the drives are state of the
 * whole process, so the fixture resets them around each test, and several table-driven tests reset
 * again for each case. Drive tests write an image, name it in KOT_DRIVES and then call
 * reset_drives, in that order.
 */
#include "dictionary/catalog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/settings.h"
#include "dictionary/index_table.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "disc_builder/body_text_writer.h"
#include "disc_builder/catalog_writer.h"
#include "disc_builder/disc_builder.h"
#include "driver/all_units.h"
#include "gaiji/gaiji_font.h"
#include "platform/drives.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace {

using disc_builder::build_disc;
using disc_builder::Bytes;
using disc_builder::catalog_bytes;
using disc_builder::CatalogEntrySpec;
using disc_builder::Dictionary;
using disc_builder::DiscDictionary;
using disc_builder::DiscImage;
using disc_builder::IndexSpec;
using disc_builder::jis_codes_from_utf8;
using testing::HasSubstr;
using testing_support::sjis;

// A dictionary told apart by the start sector of its one index entry, which the file holds.
Bytes marked_dictionary(uint32_t marker) {
  // Sectors inside a dictionary count from 1. Marker 10 therefore gives an entry of one sector at
  // sector 10 and a file of exactly 10 sectors, so that the entry lies in the last one. Different
  // markers also give files of different lengths.
  Dictionary dictionary;
  dictionary.add_entry(IndexSpec{0x30, marker, 1});
  Bytes bytes = dictionary.bytes();
  bytes.resize(static_cast<size_t>(marker) * disc_builder::kSector, 0);
  return bytes;
}

// The two zeros are the file numbers of the full and half font, and 0 stands for no font.
CatalogEntrySpec entry_spec(const char* title, uint16_t file_number) {
  return CatalogEntrySpec{jis_codes_from_utf8(title), file_number, 0, 0};
}

class CatalogTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_all(); }
  // The environment outlives the test, so the variable is removed here; otherwise the next test
  // would start with this one's disc in drive 3.
  void TearDown() override {
    reset_all();
    unsetenv("KOT_DRIVES");
  }
  // Also called inside tests, once per table case, to get back to an empty list with no current
  // dictionary. It leaves the files in folder_ and the KOT_DRIVES variable alone.
  static void reset_all() {
    reset_all_units();
    init_sector_cache();
  }

  // Puts the disc in drive 3.
  void insert(const DiscImage& disc) {
    // The path is the same on each call, so a second insert in one test replaces the disc. An
    // ASSERT in a helper leaves only the helper: when the write fails, the drive is not set but
    // the calling test goes on.
    std::string path = folder_.path() + "/disc.img";
    ASSERT_EQ(disc.write(path), 0);
    setenv("KOT_DRIVES", ("3=" + path).c_str(), 1);
    reset_drives();
  }

  // Makes the disc the source in memory with its volume table read, as the opening of a drive
  // does.
  static void open_in_memory(const DiscImage& disc) {
    // For tests that call read_catalog directly. It looks labels up on the current device source,
    // so the volume table has to be read first; KOT_DRIVES plays no part here.
    Bytes image = disc.image();
    ASSERT_EQ(open_memory_source(image.data(), image.size(), 0), 0);
    ASSERT_EQ(read_volume_table(), 0);
  }

  // An image file holding one marked dictionary, for records of kind file.
  std::string image(const char* name, uint32_t marker) {
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a string.
    std::string path = folder_.path() + "/" + name;
    EXPECT_EQ(disc_builder::write_file(path, marked_dictionary(marker)), 0);
    return path;
  }

  // Three image-file records A, B, C marked 10, 20, 30.
  void add_three() {
    // The titles double as file names. Record n is marked 10 * n, which the question test uses to
    // check that the record chosen is also the file opened. File number 0 makes the whole file the
    // dictionary.
    const char* titles[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
      std::string path = image(titles[i], static_cast<uint32_t>(10 * (i + 1)));
      ASSERT_EQ(add_dictionary(SourceKind::file, path.c_str(), titles[i], 0, 0, 0), 0);
    }
  }

  // Makes the standard input read text.
  void type(const std::string& text) {
    // An empty text gives end of input at once, so a question asked by mistake ends instead of
    // waiting for a terminal. Reopening stdin also drops unread characters and the end-of-file
    // state left by an earlier case. The redirection stays in force after the test.
    std::string path = folder_.path() + "/stdin.txt";
    FILE* f = fopen(path.c_str(), "w");
    fputs(text.c_str(), f);
    fclose(f);
    ASSERT_NE(freopen(path.c_str(), "r", stdin), nullptr);
  }

  // Each test gets its own fixture object and with it its own folder, so fixed names such as
  // disc.img do not clash between tests.
  testing_support::TempDir folder_;
};

// Record numbers start at 1, so the loop includes dictionary_count() itself.
std::vector<std::string> titles() {
  std::vector<std::string> out;
  for (int n = 1; n <= dictionary_count(); ++n) out.push_back(dictionary_record(n)->title);
  return out;
}

TEST_F(CatalogTest, LoadsEveryDictionaryOfTheCatalogInOrder) {
  DiscDictionary plain{"英和辞典", marked_dictionary(10), {}, {}};
  DiscDictionary fonts{"国語", marked_dictionary(20), Bytes(100, 1), Bytes(100, 2)};
  DiscDictionary half{"百科", marked_dictionary(30), {}, Bytes(100, 3)};
  insert(build_disc({plain, fonts, half}));
  ASSERT_EQ(load_catalog("3", -1), 0);
  ASSERT_EQ(dictionary_count(), 3);
  // The catalog is file 1 of the disc, and each dictionary is followed by the fonts it has. The
  // first is file 2, the second is 3 with fonts 4 and 5, and the third is 6 with only a half font,
  // 7. A missing font takes no number and is recorded as 0.
  struct Expected {
    const char* title;
    uint16_t file, full, half;
  } expected[] = {{"英和辞典", 2, 0, 0}, {"国語", 3, 4, 5}, {"百科", 6, 0, 7}};
  for (int n = 1; n <= 3; ++n) {
    const DictionaryRecord* r = dictionary_record(n);
    const Expected& e = expected[n - 1];
    EXPECT_EQ(r->kind, SourceKind::device);
    EXPECT_STREQ(r->path, "3");
    EXPECT_EQ(std::string(r->title), sjis(e.title));
    EXPECT_EQ(r->file_number, e.file);
    EXPECT_EQ(r->full_font, e.full);
    EXPECT_EQ(r->half_font, e.half);
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(list_dictionaries(), 3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), sjis(" 1:英和辞典\n 2:国語\n 3:百科\n"));
}

TEST_F(CatalogTest, FallsBackToCatalog2WhenCatalog1IsMissingShortOrEmpty) {
  // catalog1_count is written into the catalog in place of the true count, while the file still
  // holds one entry. A count of 5 promises 4 + 5 * 542 = 2714 bytes against 546 held, more than a
  // whole 2048-byte sector, so padding to a sector cannot hide the shortage. 0xFFFF is the largest
  // value of the two-byte count.
  struct Case {
    const char* name;
    int catalog1_count;  // -2: no CATALOG1 at all
    bool catalog2;
    bool loads;
    const char* title;
  } cases[] = {
      {"only CATALOG2", -2, true, true, "二"},
      {"CATALOG1 promises more than it holds", 5, true, true, "二"},
      {"CATALOG1 count far beyond the file", 0xFFFF, true, true, "二"},
      {"CATALOG1 with count 0", 0, true, true, "二"},
      {"CATALOG1 complete", 1, true, true, "一"},
      {"CATALOG1 short, no CATALOG2", 5, false, false, ""},
      {"no catalog", -2, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_all();
    DiscImage disc;
    if (c.catalog1_count != -2)
      disc.append_file("CATALOG1", catalog_bytes({entry_spec("一", 3)}, c.catalog1_count));
    if (c.catalog2) disc.append_file("CATALOG2", catalog_bytes({entry_spec("二", 3)}));
    // Loading a catalog does not open its dictionaries. In the case with only CATALOG2 this is
    // file 2, yet the entry that names file 3 still loads.
    disc.append_file("DICT", marked_dictionary(10));
    insert(disc);
    EXPECT_EQ(load_catalog("3", -1), c.loads ? 0 : -1);
    if (c.loads) {
      EXPECT_EQ(titles(), std::vector<std::string>{sjis(c.title)});
    } else {
      // A failed load must not leave records behind from the catalog that was rejected.
      EXPECT_EQ(dictionary_count(), 0);
    }
  }
}

TEST_F(CatalogTest, LoadsOnlyTheNthEntryWhenAsked) {
  insert(build_disc({{"一", marked_dictionary(10), {}, {}},
                     {"二", marked_dictionary(20), {}, {}},
                     {"三", marked_dictionary(30), {}, {}}}));
  // A null title marks the case past the end, which has to fail and add nothing. The values below
  // 1 other than -1 select the first entry, while -1 itself would load all three.
  struct Case {
    int n;
    int result;
    const char* title;
  } cases[] = {{2, 0, "二"}, {3, 0, "三"}, {1, 0, "一"}, {0, 0, "一"}, {-5, 0, "一"}, {4, -1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // Only the list, the selection and the current dictionary are emptied, so the disc inserted
    // once serves all the cases.
    reset_catalog_state();
    EXPECT_EQ(load_catalog("3", c.n), c.result);
    if (c.title) {
      EXPECT_EQ(titles(), std::vector<std::string>{sjis(c.title)});
    } else {
      EXPECT_EQ(dictionary_count(), 0);
    }
  }
}

// Forty codes fill the title field with no zero code behind them, so reading has to stop at the
// field's length. They become 80 bytes of Shift-JIS, which with the terminator fit the 82 bytes of
// CatalogEntry::title. The second entry is shorter and ends at its zero code.
TEST_F(CatalogTest, TitlesUseAllFortyCodesOrStopAtTheZeroCode) {
  std::vector<uint16_t> forty;
  for (int i = 0; i < 40; ++i) forty.push_back(static_cast<uint16_t>(0x2421 + i));  // ぁ あ ...
  CatalogEntrySpec full{forty, 3, 0, 0};
  CatalogEntrySpec early = entry_spec("辞書", 3);
  DiscImage disc;
  disc.append_file("CATALOG1", catalog_bytes({full, early}));
  open_in_memory(disc);
  CatalogEntry* list = read_catalog("CATALOG1");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->next, nullptr);
  std::string expected_full;
  // Codes 0x2421 to 0x2448 map to the Shift-JIS bytes 82 9F to 82 C6 without a gap, so adding i to
  // the second byte is enough.
  for (int i = 0; i < 40; ++i) expected_full += {'\x82', static_cast<char>(0x9F + i)};
  EXPECT_EQ(std::string(list->title), expected_full);
  EXPECT_EQ(std::string(list->next->title), sjis("辞書"));
  EXPECT_EQ(list->next->next, nullptr);
  free_catalog(list);
  EXPECT_EQ(read_catalog("CATALOG3"), nullptr);
}

TEST_F(CatalogTest, BytesThatAreNotReadMayHoldAnything) {
  // Other tools fill the unread parts of the head and the entries; our builder writes zeros.
  Bytes catalog = catalog_bytes(
      {CatalogEntrySpec{jis_codes_from_utf8("辞書"), 0x0102, 0x0304, 0x0506}, entry_spec("二", 7)});
  // Offsets within one entry of 542 bytes, with end excluded. The gaps between the ranges are what
  // is read: the title in bytes 2 to 81, and three two-byte numbers at 82, 174 and 358.
  struct Range {
    size_t first, end;
  } unread[] = {{0, 2}, {84, 174}, {176, 358}, {360, 542}};
  catalog[0] = catalog[1] = 0xA5;
  for (size_t k = 0; k < 2; ++k) {
    // The head is 4 bytes with the count in bytes 2 and 3, so the entries start at 4 and 546.
    size_t base = 4 + 542 * k;
    for (const Range& r : unread) {
      for (size_t i = r.first; i < r.end; ++i) catalog[base + i] = 0xA5;
    }
  }
  DiscImage disc;
  disc.append_file("CATALOG1", catalog);
  open_in_memory(disc);
  CatalogEntry* list = read_catalog("CATALOG1");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(std::string(list->title), sjis("辞書"));
  // The three numbers have six different bytes, so a swapped byte order or a number taken from the
  // wrong field would show.
  EXPECT_EQ(list->file_number, 0x0102);
  EXPECT_EQ(list->full_font, 0x0304);
  EXPECT_EQ(list->half_font, 0x0506);
  ASSERT_NE(list->next, nullptr);
  EXPECT_EQ(std::string(list->next->title), sjis("二"));
  EXPECT_EQ(list->next->file_number, 7);
  EXPECT_EQ(list->next->next, nullptr);
  free_catalog(list);
}

TEST_F(CatalogTest, DamagedEntriesKeepTheirTitlesInsideTheField) {
  // Entries of random bytes: every one is read, and no title runs past its 80 bytes of text.
  Bytes catalog(4 + 6 * 542);
  // A fixed seed and unsigned arithmetic, which wraps modulo 2^32, give the same bytes on each
  // run, so a failure can be repeated.
  uint32_t seed = 99;
  for (uint8_t& b : catalog) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<uint8_t>(seed >> 16);
  }
  // The count is stored high byte first and is set after the random fill, which would otherwise
  // overwrite it. Six entries are exactly what the 3256 bytes hold.
  catalog[2] = 0;
  catalog[3] = 6;
  // Gives the first byte of each title code a value from 0x30 to 0x6F. No code can then be zero,
  // whatever its random second byte is, so no zero code ends these titles early and the end of the
  // field is put to the test.
  for (int k = 0; k < 6; ++k) {
    for (int i = 0; i < 80; i += 2)
      catalog[4 + 542 * k + 2 + i] = static_cast<uint8_t>(0x30 + (k + i) % 0x40);
  }
  catalog[4 + 542 * 5 + 2] = 0x80;  // the last title ends at once
  DiscImage disc;
  disc.append_file("CATALOG1", catalog);
  open_in_memory(disc);
  CatalogEntry* list = read_catalog("CATALOG1");
  int count = 0;
  for (const CatalogEntry* e = list; e; e = e->next) {
    ++count;
    // Only an upper bound is checked, because damaged codes may give a shorter title.
    if (count < 6) {
      EXPECT_LE(strlen(e->title), 80u);
    } else {
      EXPECT_STREQ(e->title, "");
    }
  }
  EXPECT_EQ(count, 6);
  free_catalog(list);
}

TEST_F(CatalogTest, NoDeviceOrNoVolumeTableGivesNoCatalog) {
  EXPECT_EQ(load_catalog("3", -1), -1);  // no drive 3
  DiscImage disc;
  disc.append_file("CATALOG1", catalog_bytes({entry_spec("一", 2)}));
  // The image is changed by hand and so cannot go through insert. Only the first byte of sector
  // 113 (from 0) is cleared; the catalog is still intact, so the failure comes from the volume
  // table alone.
  Bytes image = disc.image();
  image[113 * 2048] = 0;  // the volume table's kind is gone
  std::string path = folder_.path() + "/broken.img";
  ASSERT_EQ(disc_builder::write_file(path, image), 0);
  setenv("KOT_DRIVES", ("3=" + path).c_str(), 1);
  reset_drives();
  EXPECT_EQ(load_catalog("3", -1), -1);
  EXPECT_EQ(dictionary_count(), 0);
}

TEST_F(CatalogTest, OpeningADeviceDictionaryFindsItsFileAndFonts) {
  Dictionary second;
  second.add_entry(IndexSpec{0x30, 20, 1});
  second.add_entry(IndexSpec{0xF1, 3, 2});
  DiscImage disc = build_disc({{"一", marked_dictionary(10), {}, {}}, {"二", second.bytes(), {}, {}}});
  insert(disc);
  ASSERT_EQ(load_catalog("3", -1), 0);
  ASSERT_EQ(select_dictionary(2, nullptr), 0);
  EXPECT_EQ(current_dictionary(), dictionary_record(2));
  EXPECT_EQ(index_table.entries[0].start, 20u);
  uint32_t file_first = disc.file_first(3);
  EXPECT_EQ(disc_file.first, file_first);
  // The gaiji fonts may take the areas over when the dictionary is opened; read them as loaded.
  ASSERT_EQ(load_index_table(), 0);
  // The 0xF1 entry has 2 sectors from sector 3 of the file. Counting from 1, sector 3 is
  // file_first + 2 on the disc, and the last one is file_first + 3.
  EXPECT_EQ(gaiji_font_areas.full.first, file_first + 2);
  EXPECT_EQ(gaiji_font_areas.full.last, file_first + 3);
  // Going back to the first record shows that opening replaces the index table of the dictionary
  // opened before.
  ASSERT_EQ(select_dictionary(1, nullptr), 0);
  EXPECT_EQ(index_table.entries[0].start, 10u);
}

TEST_F(CatalogTest, OpeningFailuresNameThePathOrTitle) {
  insert(build_disc({{"一", marked_dictionary(10), {}, {}}}));
  std::string empty = folder_.path() + "/empty.img";
  ASSERT_EQ(disc_builder::write_file(empty, Bytes()), 0);
  std::string missing = folder_.path() + "/missing.img";
  // The cases fail one step later each time: the source does not open, the disc has no file 9, or
  // the file opens but holds no index table. The device message names the path, the later two the
  // title T.
  struct Case {
    SourceKind kind;
    std::string path;
    uint16_t file_number;
    std::string message;
  } cases[] = {
      {SourceKind::file, missing, 0, "Can't open Device " + missing + "\nkot: No such file or directory\n"},
      {SourceKind::device, "7", 2, "Can't open Device 7\n"},  // no such drive: no system reason
      {SourceKind::device, "3", 9, "Can't open Dictionary T\n"},
      {SourceKind::file, empty, 0, "Dictionary Init Error T\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    reset_catalog_state();
    ASSERT_EQ(add_dictionary(c.kind, c.path.c_str(), "T", c.file_number, 0, 0), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(select_dictionary(1, nullptr), -1);
    std::string err = testing::internal::GetCapturedStderr();
    // Only the end is compared, since a failed read may have written its own line before the
    // message.
    EXPECT_THAT(err, testing::EndsWith(c.message));
    EXPECT_EQ(current_dictionary(), nullptr);
  }
}

TEST_F(CatalogTest, RecordsCopyTheirTextsAndFallBackToThePath) {
  char path[] = "/tmp/x.img";
  ASSERT_EQ(add_dictionary(SourceKind::file, path, nullptr, 0, 0, 0), 0);
  // Changing the caller's array after the call shows that the record holds its own copies. With no
  // title given, the path serves for both texts.
  path[1] = 'X';
  EXPECT_STREQ(dictionary_record(1)->path, "/tmp/x.img");
  EXPECT_STREQ(dictionary_record(1)->title, "/tmp/x.img");
  EXPECT_EQ(dictionary_record(2), nullptr);
  EXPECT_EQ(dictionary_record(0), nullptr);
  // A number of 1 or more is taken directly and never leads to the question, so no input is
  // prepared.
  EXPECT_EQ(select_dictionary(2, nullptr), -1);  // beyond the count
}

TEST_F(CatalogTest, TheQuestionAsksUntilAnAnswerIsInRange) {
  const std::string list = " 1:A\n 2:B\n 3:C\n";
  const std::string ask = list + "Kot No. ? ";
  const std::string complaint = "kot: kot select 1-3\n";
  // Replies are cut at 161 characters, so a number after 170 blanks is lost and the line counts as
  // empty: asked again, without a complaint. The cut-off rest must not be taken as the next reply.
  const std::string long_blank(170, ' ');
  // Needs a name of its own, because the table keeps only a pointer to its text.
  const std::string long_answer = long_blank + "2";
  // Each ask in out stands for one question, with the list printed anew. A reply of "9" followed
  // by end of input thus gives two questions and one complaint, while a good answer given
  // beforehand gives neither.
  struct Case {
    const char* name;
    const char* answer;  // the -D text, or none
    std::string typed;
    int result;
    int current;                     // 0: none
    std::vector<int16_t> selection;  // empty: a selection count of 1
    std::string out;
    std::string err;
  } cases[] = {
      {"one number", nullptr, "2\n", 0, 2, {}, ask, ""},
      {"out of range and not numbers",
       nullptr,
       "0\n4\nx\n3\n",
       0,
       3,
       {},
       ask + ask + ask + ask,
       complaint + complaint + complaint},
      {"empty and comment lines ask again quietly", nullptr, "\n# 2\n1\n", 0, 1, {}, ask + ask + ask, ""},
      {"commas", nullptr, "1,3\n", 0, 1, {1, 3}, ask, ""},
      {"blanks", nullptr, "3 1\n", 0, 3, {3, 1}, ask, ""},
      {"one bad number spoils the list", nullptr, "1 5\n2\n", 0, 2, {}, ask + ask, complaint},
      {"eleven numbers keep ten",
       nullptr,
       "1 2 3 1 2 3 1 2 3 1 2\n",
       0,
       1,
       {1, 2, 3, 1, 2, 3, 1, 2, 3, 1},
       ask,
       ""},
      {"end of input", nullptr, "", -1, 0, {}, ask, ""},
      {"end of input after a bad answer", nullptr, "9\n", -1, 0, {}, ask + ask, complaint},
      {"answer given", "2", "", 0, 2, {}, "", ""},
      {"answer given as a list", "3,2", "", 0, 3, {3, 2}, "", ""},
      {"bad answer given, then asked", "4", "1\n", 0, 1, {}, ask, complaint},
      {"a long line is cut and its rest dropped", nullptr, long_blank + "2\n3\n", 0, 3, {}, ask + ask, ""},
      {"a long answer is cut", long_answer.c_str(), "1\n", 0, 1, {}, ask, ""},
      {"all", nullptr, "all\n", 0, 1, {1, 2, 3}, ask, ""},
      {"all given", "all", "", 0, 1, {1, 2, 3}, "", ""},
      {"all among numbers is no number",
       nullptr,
       "1 all\nall 2\n2\n",
       0,
       2,
       {},
       ask + ask + ask,
       complaint + complaint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_all();
    add_three();
    type(c.typed);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(select_dictionary(-1, c.answer), c.result);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    // The first number of a reply becomes the current dictionary: "3 1" opens record 3 although
    // record 1 is also selected.
    EXPECT_EQ(current_dictionary(), c.current ? dictionary_record(c.current) : nullptr);
    const Selection& s = current_selection();
    if (c.selection.empty()) {
      EXPECT_EQ(s.count, 1);
    } else {
      // Asserted before the comparison, which uses count as the length of the range it reads from
      // numbers.
      ASSERT_EQ(s.count, static_cast<int>(c.selection.size()));
      EXPECT_EQ(std::vector<int16_t>(s.numbers, s.numbers + s.count), c.selection);
    }
    if (c.current) {
      EXPECT_EQ(index_table.entries[0].start, static_cast<uint32_t>(10 * c.current));
    }
  }
}

// The twelve records share one file and differ only in title, as the selection works by record
// number. No question is asked, because the answer given is good. The message names each record
// left out by number and title.
TEST_F(CatalogTest, AllSelectsTheFirstTenAndNamesTheOnesLeftOut) {
  std::string path = image("one", 10);
  for (int n = 1; n <= 12; ++n) {
    ASSERT_EQ(add_dictionary(SourceKind::file, path.c_str(), ("D" + std::to_string(n)).c_str(), 0, 0, 0), 0);
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(select_dictionary(-1, "all"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "kot: a selection holds 10 dictionaries; left out: 11:D11 12:D12\n");
  const Selection& s = current_selection();
  EXPECT_EQ(std::vector<int16_t>(s.numbers, s.numbers + s.count),
            (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(current_dictionary(), dictionary_record(1));
}

TEST_F(CatalogTest, ADiscImageFileAddsTheDictionariesOfItsCatalog) {
  Dictionary second;
  second.add_entry(IndexSpec{0x30, 20, 1});
  second.add_entry(IndexSpec{0xF1, 3, 2});
  Bytes second_bytes = second.bytes();
  second_bytes.resize(20 * disc_builder::kSector, 0);  // the areas lie inside the file
  DiscImage disc =
      build_disc({{"一", marked_dictionary(10), {}, {}}, {"二", second_bytes, Bytes(100, 1), {}}});
  std::string path = folder_.path() + "/disc.img";
  ASSERT_EQ(disc.write(path), 0);
  // The title given is dropped because the image has a usable catalog, which supplies the titles.
  ASSERT_EQ(add_image_file(path.c_str(), "ignored"), 0);
  ASSERT_EQ(dictionary_count(), 2);
  EXPECT_EQ(titles(), (std::vector<std::string>{sjis("一"), sjis("二")}));
  for (int n = 1; n <= 2; ++n) {
    // The records keep kind file although they have file numbers: the path finds the image and the
    // number finds the dictionary inside it.
    EXPECT_EQ(dictionary_record(n)->kind, SourceKind::file);
    EXPECT_EQ(dictionary_record(n)->path, path);
  }
  EXPECT_EQ(dictionary_record(2)->file_number, 3);
  EXPECT_EQ(dictionary_record(2)->full_font, 4);
  // Each opens its own file of the image, also after another image was opened in between.
  std::string other = image("other", 30);
  ASSERT_EQ(add_image_file(other.c_str(), "O"), 0);
  // The order moves from the disc image to the plain file and back, then between two files of the
  // same image. A plain file starts at sector 0; records 1 and 2 start where disc files 2 and 3
  // do.
  for (int n : {2, 3, 1, 2}) {
    SCOPED_TRACE(n);
    ASSERT_EQ(select_dictionary(n, nullptr), 0);
    EXPECT_EQ(index_table.entries[0].start, static_cast<uint32_t>(n == 3 ? 30 : 10 * n));
    EXPECT_EQ(disc_file.first, n == 3 ? 0u : disc.file_first(n == 1 ? 2 : 3));
  }
}

TEST_F(CatalogTest, AnyOtherImageFileIsOneDictionary) {
  DiscImage no_catalog;
  no_catalog.append_file("DICT", marked_dictionary(10));
  std::string no_catalog_path = folder_.path() + "/no_catalog.img";
  ASSERT_EQ(no_catalog.write(no_catalog_path), 0);
  std::string short_path = folder_.path() + "/short.img";  // ends before the volume table's sector
  ASSERT_EQ(disc_builder::write_file(short_path, marked_dictionary(50)), 0);
  std::string missing = folder_.path() + "/missing.img";
  // A bare dictionary, a disc without a catalog, a file of 50 sectors that ends before sector 113,
  // and a path with no file. Adding takes all four without a message; a file that cannot be opened
  // is reported only when its record is opened.
  for (const std::string& path : {image("dictionary", 10), no_catalog_path, short_path, missing}) {
    SCOPED_TRACE(path);
    reset_all();
    testing::internal::CaptureStderr();
    ASSERT_EQ(add_image_file(path.c_str(), "T"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(dictionary_count(), 1);
    EXPECT_STREQ(dictionary_record(1)->title, "T");
    EXPECT_EQ(dictionary_record(1)->file_number, 0);
  }
}

TEST_F(CatalogTest, ASingleDictionaryIsOpenedWithoutAsking) {
  std::string path = image("only", 10);
  ASSERT_EQ(add_dictionary(SourceKind::file, path.c_str(), "O", 0, 0, 0), 0);
  // With no input waiting, a question asked by mistake would fail at once, and its text would show
  // in the captured output.
  type("");
  testing::internal::CaptureStdout();
  EXPECT_EQ(select_dictionary(-1, "7 8"), 0);  // the answer is ignored
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(current_dictionary(), dictionary_record(1));
  EXPECT_EQ(current_selection().count, 1);
  reset_catalog_state();
  EXPECT_EQ(select_dictionary(-1, nullptr), -1);  // an empty list
}

}  // namespace
