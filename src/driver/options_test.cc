/*
 * Checks the option reader, the table, the base name and the insertion of environment words by
 * calling them directly, without starting the program. The reader's cases go through parse, which
 * drives next_option as a caller has to and records options, keywords and messages separately. The
 * table tests hold the order of the rows and the settings they change. As the settings are global,
 * the test that changes them resets them before and after its cases.
 */
#include "driver/options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// What one command line came to. The relative order of options and keywords is lost, as each goes
// to its own list.
struct Parsed {
  std::vector<std::string> options;  // letter, or letter=argument
  std::vector<std::string> keywords;
  std::string err;
};

Parsed parse(std::vector<std::string> args) {
  // A DOS path in capitals, so the "kot:" in each expected message also shows that the program's
  // name was reduced to its base.
  args.insert(args.begin(), "C:\\BIN\\KOT.EXE");
  std::vector<char*> vector;
  // The pointers lead into the strings of args, which must not be added to or changed from here
  // on.
  for (auto& a : args) vector.push_back(a.data());
  vector.push_back(nullptr);
  int count = static_cast<int>(args.size());
  Parsed parsed;
  OptionReader reader;
  testing::internal::CaptureStderr();
  for (;;) {
    int letter = next_option(reader, count, vector.data());
    if (letter == -1) {
      // -1 means a keyword while words remain. It is taken here because next_option does not move
      // the index for it; without the step the loop would not end.
      if (reader.index >= count) break;
      parsed.keywords.push_back(vector[reader.index++]);
      continue;
    }
    // Reading goes on after an error, which lets a case check what becomes of the words behind it.
    if (letter == 0) {
      parsed.options.push_back("error");
      continue;
    }
    std::string text(1, static_cast<char>(letter));
    for (int i = 0; i < kOptionCount; ++i) {
      if (kOptionTable[i].letter != letter) continue;
      // A code from 0x100 up does not fit the char made above, so the long name takes its place,
      // as in "help".
      if (letter >= kLongOnlyOption) text = kOptionTable[i].name;
      // Read only for options that take an argument: the reader does not clear the field for the
      // others.
      if (kOptionTable[i].has_argument) text += "=" + std::string(reader.argument);
    }
    parsed.options.push_back(text);
  }
  parsed.err = testing::internal::GetCapturedStderr();
  return parsed;
}

TEST(NextOption, Cases) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> options;
    std::vector<std::string> keywords;
    // The pairs near the top show the forms that must agree: -c80, -c=80 and -c 80 all give c=80.
    // The case -c -5 yields an error and then the unknown letter 5, since the refused word is read
    // again as an option.
    std::string err;
  } cases[] = {
      {{"-pgx"}, {"p", "g", "x"}, {}, ""},
      {{"-c80"}, {"c=80"}, {}, ""},
      {{"-c=80"}, {"c=80"}, {}, ""},
      {{"-c", "80"}, {"c=80"}, {}, ""},
      {{"-cp"}, {"c=p"}, {}, ""},
      {{"-pc", "60", "w"}, {"p", "c=60"}, {"w"}, ""},
      {{"-c", "-5"},
       {"error", "5"},
       {},
       "kot: option `-c' requires an argument\nkot: unrecognized option `-5'\n"},
      {{"-c"}, {"error"}, {}, "kot: option `-c' requires an argument\n"},
      {{"--cols80"}, {"c=80"}, {}, ""},
      {{"--cols=80"}, {"c=80"}, {}, ""},
      {{"--cols", "80"}, {"c=80"}, {}, ""},
      {{"--cols"}, {"error"}, {}, "kot: option `--cols' requires an argument\n"},
      {{"--pager"}, {"X"}, {}, ""},
      {{"--pagerx"}, {"error"}, {}, "kot: unrecognized option `--pagerx'\n"},
      {{"--"}, {"error"}, {}, "kot: unrecognized option `--'\n"},
      {{"-"}, {}, {}, ""},
      {{"-", "word"}, {}, {"word"}, ""},
      {{"apple", "-p", "banana"}, {"p"}, {"apple", "banana"}, ""},
      {{"-y"}, {"y"}, {}, "kot: unrecognized option `-y'\n"},
      {{"-py"}, {"p", "y"}, {}, "kot: unrecognized option `-y'\n"},
      {{"--utf8", "-u"}, {"u", "u"}, {}, ""},
      {{"--dictionary=2 3"}, {"D=2 3"}, {}, ""},
      {{"-D", ""}, {"D="}, {}, ""},
      {{"--non"}, {"N"}, {}, ""},
      {{"--noseparate"}, {"S"}, {}, ""},
      {{"--help"}, {"help"}, {}, ""},
      {{"--helpx"}, {"error"}, {}, "kot: unrecognized option `--helpx'\n"},
  };
  for (const auto& c : cases) {
    Parsed parsed = parse(c.args);
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(parsed.options, c.options) << joined;
    EXPECT_EQ(parsed.keywords, c.keywords) << joined;
    EXPECT_EQ(parsed.err, c.err) << joined;
  }
}

// The short options stand first in their fixed order; the ones added later have long names only.
TEST(OptionTable, OrderAndCount) {
  const char* letters = "ABCDLMNPSVWXacdfghlmnpqsxtZu";
  const int short_count = static_cast<int>(strlen(letters));
  // Guards the loop below from reading past the table, and demands at least one long-only option.
  ASSERT_GT(kOptionCount, short_count);
  for (int i = 0; i < short_count; ++i) EXPECT_EQ(kOptionTable[i].letter, letters[i]);
  // A short option added at the end of the table fails here; it belongs among the letters above.
  for (int i = short_count; i < kOptionCount; ++i) EXPECT_GE(kOptionTable[i].letter, kLongOnlyOption);
}

TEST(ProgramBasename, Cases) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"C:\\BIN\\KOT.EXE", "kot"},    {"A:\\KOT.EXE", "kot"}, {"/usr/bin/kot", "kot"}, {"build/KOT", "kot"},
      {"kot.exe.bak", "kot.exe.bak"}, {"x\\y/Z.EXE", "z"},    {"kot.Exe", "kot"},      {"", ""},
  };
  for (const auto& c : cases) {
    // A writable copy, because program_basename changes the text it is given.
    std::string path = c.path;
    EXPECT_STREQ(program_basename(path.data()), c.name) << c.path;
  }
}

TEST(InsertEnvironmentOptions, WordsGoAfterTheProgramPath) {
  std::vector<std::string> args = {"kot", "-c", "100", "word"};
  std::vector<char*> vector;
  for (auto& a : args) vector.push_back(a.data());
  vector.push_back(nullptr);
  int count = 4;
  char** v = vector.data();
  // Tabs, blanks and line ends separate the words. The two high bytes are one Shift-JIS character
  // and must come through as a single word.
  const char* text = " -c\t60 \x82\xa0\n";
  insert_environment_options(count, v, 1, text);
  // 4 arguments and 3 words. The check stops the test before a wrong count could be used to walk
  // the vector.
  ASSERT_EQ(count, 7);
  std::vector<std::string> got(v, v + count);
  EXPECT_EQ(got, (std::vector<std::string>{"kot", "-c", "60", "\x82\xa0", "-c", "100", "word"}));
  EXPECT_EQ(v[7], nullptr);
  // The words are cut apart in a copy, so the text passed in keeps its blanks.
  EXPECT_STREQ(text, " -c\t60 \x82\xa0\n");
  static char** kept_for_the_run = v;  // the new vector lives for the run, as in the program
  (void)kept_for_the_run;
}

TEST(InsertEnvironmentOptions, NothingToInsertLeavesTheVector) {
  std::vector<std::string> args = {"kot", "w"};
  std::vector<char*> vector = {args[0].data(), args[1].data(), nullptr};
  // No text, an empty text and white space alone have to leave the very same vector in place, not
  // an equal copy.
  for (const char* text : {static_cast<const char*>(nullptr), "", " \t\n\v\f\r"}) {
    int count = 2;
    char** v = vector.data();
    insert_environment_options(count, v, 1, text);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(v, vector.data());
  }
}

}  // namespace

namespace {

// The plain options set their setting from the table; the rest have handling of their own.
TEST(OptionTable, PlainOptionsSetTheirSettingFromTheTable) {
  struct Case {
    int letter;
    const char* argument;
    // Whether set_plain_option is expected to handle the option; false means it changes nothing
    // and leaves the option to the caller.
    bool plain;
  } cases[] = {{'A', nullptr, true},         {'n', nullptr, true},          {'D', "2 3", true},
               {kJsonOption, nullptr, true}, {'L', "log", false},           {'c', "60", false},
               {kFontOption, "f", false},    {kHelpOption, nullptr, false}, {'V', nullptr, false},
               {kEntryOption, "1:2", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    // Every case starts from the defaults, so a value set by an earlier one cannot carry over.
    reset_settings();
    const OptionSpec* option = find_option(c.letter);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(set_plain_option(*option, c.argument), c.plain);
  }
  // The cases above check only the return value; from here on the stored settings are checked, one
  // for each kind: a flag turned off, a text and a flag turned on.
  reset_settings();
  set_plain_option(*find_option('n'), nullptr);
  EXPECT_FALSE(settings.no_towns);  // the one flag an option turns off
  set_plain_option(*find_option('D'), "2 3");
  EXPECT_STREQ(settings.dictionary, "2 3");
  set_plain_option(*find_option('s'), nullptr);
  EXPECT_TRUE(settings.serach_index);
  // Leaves the defaults for later tests in the same process, and drops the pointer to the text set
  // above.
  reset_settings();
  EXPECT_EQ(find_option('Q'), nullptr);
}

}  // namespace
