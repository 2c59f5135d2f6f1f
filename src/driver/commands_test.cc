/*
 * Checks the interactive commands on two levels. The first tests call run_command in this process
 * through a helper that captures both output streams, and they look directly at the global
 * settings and the gaiji mappings the commands change. The later ones give whole command scripts
 * to the kot program and compare its exit status and output. The in-process tests share global
 * state, so their fixture resets all units before and after each test, while commands within one
 * test deliberately build on one another. Dictionaries and disc images are made afresh in a
 * temporary directory.
 */
#include "driver/commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "dictionary/catalog.h"
#include "dictionary/index_table.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "disc_builder/body_text_writer.h"
#include "disc_builder/catalog_writer.h"
#include "disc_builder/disc_builder.h"
#include "disc_builder/gaiji_font_writer.h"
#include "disc_builder/multi_search_writer.h"
#include "driver/all_units.h"
#include "driver/test_dictionary.h"
#include "gaiji/gaiji_font.h"
#include "gaiji/gaiji_map.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace {

using disc_builder::Dictionary;
using disc_builder::IndexSpec;
using testing_support::read_file;
using testing_support::run_kot;
using testing_support::sjis;

// What one command left behind: the return value that tells the loop to go on (0) or stop (-1),
// and the text of each stream. The streams are kept apart, so a test can tell a notice from an
// error message.
struct Output {
  int result;
  std::string out;
  std::string err;
};

// Runs one command line in this process and catches what it prints.
Output command(const std::string& line) {
  // run_command lower-cases and splits the line in place, so it gets a writable copy with its own
  // terminating NUL, and the caller's string stays usable in failure messages.
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');
  // GoogleTest allows one capture of a stream at a time. A test that captures stdout itself must
  // end that capture before it calls this helper.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Output o;
  o.result = run_command(buffer.data());
  o.out = testing::internal::GetCapturedStdout();
  o.err = testing::internal::GetCapturedStderr();
  return o;
}

// Settings, mappings and the dictionary list are global to the process. Resetting on both sides
// keeps a test independent of what ran before it and leaves nothing behind for the next one.
class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_units(); }
  void TearDown() override { reset_all_units(); }
  testing_support::TempDir dir_;
};

// The word ends at the first white space, so "/ pause" is the empty word and not pause, and a tab
// after "/end" works as well as a blank. The error shows the lower-cased word without its
// argument. Prefixes and longer words are refused alike: neither "/kot" nor "/quitx" finds a
// command.
TEST_F(CommandsTest, CommandWordsAreExactAfterLowerCasing) {
  struct Case {
    const char* line;
    int result;
    const char* err;
  } cases[] = {
      {"/kot", 0, "Command Error kot\n"},
      {"/kotl", 0, "Command Error kotl\n"},
      {"/", 0, "Command Error \n"},
      {"/ pause", 0, "Command Error \n"},
      {"/Nonsense  arg", 0, "Command Error nonsense\n"},
      {"/quit", -1, ""},
      {"/QUIT", -1, ""},
      {"/end", -1, ""},
      {"/end\tnow", -1, ""},
      {"/quitx", 0, "Command Error quitx\n"},
  };
  for (const Case& c : cases) {
    Output o = command(c.line);
    EXPECT_EQ(o.result, c.result) << c.line;
    EXPECT_EQ(o.err, c.err) << c.line;
    EXPECT_EQ(o.out, "") << c.line;
  }
}

// An argument other than on or off, or none, leaves the switch alone but still prints its state.
// For prompt and guess the setting is the negative of the switch: "/guess off" stores true in
// no_guess and prints Off, and a bare "/guess" then keeps true. For separate the setting has the
// same sense as the printed flag, so "on" stores true in noseparate.
TEST_F(CommandsTest, Switches) {
  struct Case {
    const char* line;
    bool* setting;
    bool before;
    bool after;
    const char* out;
  } cases[] = {
      {"/pause", &settings.pause, false, false, "Pause Flag Off\n"},
      {"/pause ON", &settings.pause, false, true, "Pause Flag On\n"},
      {"/pause yes", &settings.pause, true, true, "Pause Flag On\n"},
      {"/PAUSE   off", &settings.pause, true, false, "Pause Flag Off\n"},
      {"/color on", &settings.extcolor, false, true, "Color Flag On\n"},
      {"/pager On", &settings.pager, false, true, "Pager Flag On\n"},
      {"/history oFF", &settings.history, true, false, "History Flag Off\n"},
      {"/separate on", &settings.noseparate, false, true, "Separate Flag On\n"},
      {"/separate", &settings.noseparate, true, true, "Separate Flag On\n"},
      {"/prompt off", &settings.noprompt, false, true, "Prompt Flag Off\n"},
      {"/prompt", &settings.noprompt, true, true, "Prompt Flag Off\n"},
      {"/prompt on", &settings.noprompt, true, false, "Prompt Flag On\n"},
      {"/guess off", &settings.no_guess, false, true, "Guess Flag Off\n"},
      {"/guess", &settings.no_guess, true, true, "Guess Flag Off\n"},
      {"/guess ON", &settings.no_guess, true, false, "Guess Flag On\n"},
  };
  // The settings are not reset between rows. Writing the old value first makes each row
  // independent of the order of the table.
  for (const Case& c : cases) {
    *c.setting = c.before;
    Output o = command(c.line);
    EXPECT_EQ(o.result, 0) << c.line;
    EXPECT_EQ(*c.setting, c.after) << c.line;
    EXPECT_EQ(o.out, c.out) << c.line;
    EXPECT_EQ(o.err, "") << c.line;
  }
}

// The text is compared byte for byte, tabs and the blank after indexlist included, so a new
// command needs its line here too. The two later commands follow quit and bring the list to 21
// lines. The words end, help and ? are accepted but not listed.
TEST_F(CommandsTest, HelpListsNineteenCommands) {
  std::string expected =
      "kotlist\t\t\tDictionary List\n"
      "kotselect <no>\t\tDictionary Select\n"
      "multilist\t\tMulti Index List\n"
      "multiselect <no>\tMulti Index Select\n"
      "indexlist \t\tAll Index List\n"
      "menu\t\t\tMenu Select\n"
      "copyright\t\tDictionary Copyright\n"
      "log <File Name>\t\tLog File Set\n"
      "bitmap <Code>\t\tGaiji Bitmap Display\n"
      "map <Code> <Strings>\tGaiji String Maping\n"
      "mapfile <File Name>\tGaiji Convert File\n"
      "gaiji [on/off]\t\tGaiji On/Off\n"
      "color [on/off]\t\tColor Disp On/Off\n"
      "pager [on/off]\t\tPager Disp On/Off\n"
      "pause [on/off]\t\tDisplay Pause On/Off\n"
      "prompt [on/off]\t\tPrompt On/Off\n"
      "separate [on/off]\tSeparate On/Off\n"
      "history [on/off]\tHistory Input On/Off\n"
      "quit\t\t\tEnd of Kot\n"
      // the commands added since, after the historic ones
      "guess [on/off]\t\tGuess Other Forms On/Off\n"
      "text <Words>\t\tFull Text Search\n";
  EXPECT_EQ(command("/help").out, expected);
  EXPECT_EQ(command("/?").out, expected);
}

// The rows run in order on one mapping table, and the mappings of the last two are looked up after
// the loop. Blanks before the replacement text are dropped but a trailing one is kept. Of "1A1A2"
// only A1A2 is used, and a code of 0 or one that is not hexadecimal is a parameter error.
TEST_F(CommandsTest, MapAndMapfile) {
  struct Case {
    const char* line;
    const char* out;
    const char* err;
  } cases[] = {
      {"/mapfile", "Not Define Gaiji Map File\n", ""},
      {"/map 0 abc", "", "Parameter Error ?\n"},
      {"/map", "", "Parameter Error ?\n"},
      {"/map xyz", "", "Parameter Error ?\n"},
      {"/map A121   one two ", "", ""},
      {"/map 1A1A2 five digits", "", ""},  // the last four digits count
  };
  for (const Case& c : cases) {
    Output o = command(c.line);
    EXPECT_EQ(o.out, c.out) << c.line;
    EXPECT_EQ(o.err, c.err) << c.line;
  }
  EXPECT_STREQ(find_gaiji_mapping(0xA121), "one two ");
  EXPECT_STREQ(find_gaiji_mapping(0xA1A2), "five digits");

  // This file does not exist yet, and naming it prints nothing on stdout. It appears when the next
  // /map writes it. The code A1A1 is stored there as A121h: the h stands in place of the high bit
  // of the second byte, A1 being 21 with 80 added. The file holds just this line because the
  // earlier mappings were dropped.
  std::string path = dir_.path() + "/gaiji.map";
  EXPECT_EQ(command("/mapfile " + path).out, "");
  EXPECT_EQ(find_gaiji_mapping(0xA121), nullptr);  // loading drops the typed mappings
  EXPECT_EQ(command("/mapfile").out, "Gaiji Map File is " + path + "\n");
  EXPECT_EQ(command("/map A1A1 half").err, "");
  EXPECT_EQ(read_file(path), "A121h=half\n");

  // A map file that cannot be written: the command says so after the reason, and the mapping
  // stays in memory.
  std::string folder = dir_.path() + "/folder.map";
  // A directory cannot be opened for writing even by root, so this failure does not depend on the
  // rights of the user who runs the tests.
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  command("/mapfile " + folder);
  EXPECT_EQ(command("/map a122 text").err, "kot: " + folder + ": Is a directory\nError ? A122 > text\n");
  EXPECT_STREQ(find_gaiji_mapping(0xA122), "text");
}

// Walks the log through its states: none open, open, switched, failed and reopened. Without an
// argument the command reports the state and closes nothing, as the second bare "/log" shows by
// naming the first file again.
TEST_F(CommandsTest, Log) {
  EXPECT_EQ(command("/log").out, "Log Close\n");
  std::string first = dir_.path() + "/first.log";
  std::string second = dir_.path() + "/second.log";
  EXPECT_EQ(command("/log " + first).out, "Log Open " + first + "\n");
  // Writing through the stream in settings.log puts text in its buffer. Opening the second log
  // closes this stream, so the pointer must not be used after that.
  FILE* first_stream = settings.log;
  ASSERT_NE(first_stream, nullptr);
  fputs("kept\n", first_stream);
  EXPECT_EQ(command("/log").out, "Log Open " + first + "\n");
  EXPECT_EQ(command("/log " + second).out, "Log Open " + second + "\n");
  EXPECT_EQ(read_file(first), "kept\n");  // closed, so its buffer reached the file
  // A failed open does not fall back on the log that was open before: settings.log becomes null,
  // and a bare "/log" then reports Log Close.
  Output o = command("/log " + dir_.path() + "/no/such/folder/x.log");
  EXPECT_EQ(o.err, "Can't open " + dir_.path() + "/no/such/folder/x.log\nkot: No such file or directory\n");
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(settings.log, nullptr);
  EXPECT_EQ(command("/log").out, "Log Close\n");
  // Appending: an existing log keeps what it holds.
  command("/log " + first);
  fputs("more\n", settings.log);
  command("/log " + second);
  EXPECT_EQ(read_file(first), "kept\nmore\n");
}

// With no dictionary selected, each command that needs a font, table or slot prints its own
// message and returns 0, so the interactive loop goes on. The refused commands must not switch on
// the gaiji or menu setting either, which is checked after the loop.
TEST_F(CommandsTest, WithoutDictionaryOrTables) {
  struct Case {
    const char* line;
    const char* err;
  } cases[] = {
      {"/gaiji on", "Not Gaiji Font\n"},       {"/bitmap A121", "Not Gaiji Font\n"},
      {"/bitmap A120", "Not Gaiji Font\n"},    {"/multilist", "Not Multi Index\n"},
      {"/multiselect 1", "Not Multi Index\n"}, {"/menu", "Not Menu Block\n"},
      {"/copyright", "Not Copyright Block\n"},
  };
  for (const Case& c : cases) {
    Output o = command(c.line);
    EXPECT_EQ(o.result, 0) << c.line;
    EXPECT_EQ(o.err, c.err) << c.line;
    EXPECT_EQ(o.out, "") << c.line;
  }
  EXPECT_FALSE(settings.gaiji);
  EXPECT_FALSE(settings.menu);
}

// The sector cache is set up after the fixture's reset and before the dictionary is added and
// selected. Selecting prints on stdout, and that text is captured and thrown away.
TEST_F(CommandsTest, MenuCommandLeavesTheMenuSettingOff) {
  std::string path = driver_testing::write_searchable(dir_.path() + "/d.img", true, true);
  init_sector_cache();
  ASSERT_EQ(add_dictionary(SourceKind::file, path.c_str(), nullptr, 0, 0, 0), 0);
  testing::internal::CaptureStdout();
  ASSERT_EQ(select_dictionary(1, nullptr), 0);
  testing::internal::GetCapturedStdout();
  for (bool before : {false, true}) {
    settings.menu = before;
    Output o = command("/menu");
    EXPECT_EQ(o.out, driver_testing::kMenu);
    EXPECT_FALSE(settings.menu);
    settings.menu = before;
    o = command("/copyright");
    EXPECT_EQ(o.out, driver_testing::kNotice);
    EXPECT_EQ(settings.menu, before);
  }
}

// Through the binary: a dictionary with a multi-search table, fonts of its own and a menu.
class CommandsRunTest : public ::testing::Test {
 protected:
  // EXPECT_EQ is used for the write because the ASSERT macros return without a value, which a
  // function returning a string cannot do. The glyph gives one row of dots, and the bitmap test
  // expects the other 15 to be blank.
  std::string write_dictionary() {
    Dictionary dictionary;
    dictionary.add_entry(IndexSpec{0x90, 2, 1});
    disc_builder::MultiSearchItemSpec a{disc_builder::jis_codes_from_utf8("名前"), {IndexSpec{0x91, 2, 1}}};
    disc_builder::MultiSearchItemSpec b{disc_builder::jis_codes_from_utf8("地名"), {IndexSpec{0x92, 2, 1}}};
    dictionary.add_indexed_area(0xFF, disc_builder::multi_search_table_bytes({a, b}));
    disc_builder::GaijiFont full;
    full.add_glyph({"#--------------#"});
    dictionary.add_indexed_area(0xF1, full.bytes());
    std::string path = dir_.path() + "/dictionary.img";
    EXPECT_EQ(dictionary.write(path), 0);
    return path;
  }

  testing_support::TempDir dir_;
};

// Items are numbered from the end of the table: 名前 is written first and becomes 02. Number 0 and
// an argument that is no number both select the standard index, and 3 is past the two items. The
// standard index notice goes to stderr, the change to an item to stdout.
TEST_F(CommandsRunTest, MultiSearchItems) {
  auto result = run_kot({"-f", write_dictionary()},
                        "/multilist\n/multiselect 2\n/multiselect 0\n/multiselect x\n/multiselect 3\n");
  EXPECT_EQ(result.status, 0);
  // Item 1 is the last item of the table.
  EXPECT_EQ(result.out, "00:Standard Indexs\n01:" + sjis("地名") + "\n02:" + sjis("名前") +
                            "\nChange Index " + sjis("名前") + "\n");
  EXPECT_EQ(result.err, "Change Standard Index\nChange Standard Index\nNot Multi Index\n");
}

TEST_F(CommandsRunTest, GaijiAndBitmapOnTheDictionarysOwnFont) {
  std::string bitmap = "Code : A121\n#--------------#\n" + [] {
    std::string rows;
    for (int i = 0; i < 15; ++i) rows += "----------------\n";
    return rows;
  }();
  // A bare "/gaiji" reports the state left by the line before. A121 is drawn from the dictionary's
  // font, while A1A1 and 0 are refused with the same message.
  auto result =
      run_kot({"-f", write_dictionary()},
              "/bitmap A121\n/gaiji off\n/gaiji\n/gaiji on\n/bitmap A121\n/bitmap A1A1\n/bitmap 0\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, bitmap + "Gaiji Flag Off\nGaiji Flag Off\nGaiji Flag On\n" + bitmap);
  EXPECT_EQ(result.err, "Not Gaiji Font\nNot Gaiji Font\n");
}

// The whole file is rewritten when one mapping is added: the new line goes before A122, and the
// old line's return is lost. The blank inside "x y" stays part of the text.
TEST_F(CommandsRunTest, MapFileGivenWithTheOptionIsRewritten) {
  std::string map = dir_.path() + "/gaiji.map";
  FILE* f = fopen(map.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("A122=old\r\n", f);
  fclose(f);
  auto result = run_kot({"-M", map, "-f", write_dictionary()}, "/map A1A1 x y\n/mapfile\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "Gaiji Map File is " + map + "\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(read_file(map), "A121h=x y\nA122=old\n");
}

TEST_F(CommandsRunTest, KotselectAndItsFailureEndingTheLoop) {
  std::vector<disc_builder::DiscDictionary> dictionaries(2);
  dictionaries[0].title = "一";
  dictionaries[0].contents = Dictionary().bytes();
  dictionaries[1].title = "二";
  dictionaries[1].contents = Dictionary().bytes();
  std::string path = dir_.path() + "/disc.img";
  ASSERT_EQ(disc_builder::build_disc(dictionaries).write(path), 0);
  // The variable makes the image answer as drive 3, so the program can read the disc's catalog
  // without a real drive.
  testing_support::Environment env = {{"KOT_DRIVES", "3=" + path}};

  auto result = run_kot({"-D", "1"}, "/kotselect 2\n/kotselect\n", env);
  EXPECT_EQ(result.status, 0);
  // The empty argument asks; the end of input at the question ends the loop.
  EXPECT_EQ(result.out.substr(0, result.out.find('\n') + 1), "Change Dictionary " + sjis("二") + "\n");
  EXPECT_NE(result.out.find("Kot No. ? "), std::string::npos);

  // The disc holds two dictionaries, so 9 names none. The exit status is still 0, and only the
  // first output line is compared, as in the run before.
  result = run_kot({"-D", "1"}, "/kotselect 1\n/kotselect 9\n", env);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out.substr(0, result.out.find('\n') + 1), "Change Dictionary " + sjis("一") + "\n");
}

}  // namespace

TEST_F(CommandsRunTest, SeparateMenuAndCopyright) {
  using driver_testing::kApple;
  std::string full = driver_testing::write_searchable(dir_.path() + "/full.img", true, true);
  // With separation on, as the flag prints it, the display does not stop at the end of the apple
  // entry but runs on through the text after it. The -S option must give the same text as
  // "/separate on".
  std::string run_on =
      kApple +
      sjis("ｂａｎａｎａ\nｙｅｌｌｏｗ\nｌｏｎｇ\nａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ\n");
  auto result = run_kot({"-f", full}, "/separate on\napple\n/separate off\napple\n/menu\n/copyright\n");
  EXPECT_EQ(result.out, "Separate Flag On\n" + run_on + "Separate Flag Off\n" + kApple +
                            driver_testing::kMenu + driver_testing::kNotice);
  EXPECT_EQ(result.err, "");
  result = run_kot({"-S", "-f", full, "apple"});
  EXPECT_EQ(result.out, run_on);
}
