// Start-up, options and the interactive loop, through the real binary.
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "disc_builder/body_text_writer.h"
#include "disc_builder/catalog_writer.h"
#include "disc_builder/disc_builder.h"
#include "driver/options.h"
#include "driver/test_dictionary.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace {

using driver_testing::kApple;
using driver_testing::kBanana;
using driver_testing::kMenu;
using driver_testing::kNotice;
using driver_testing::write_searchable;
using testing_support::run_kot;
using testing_support::RunResult;
using testing_support::sjis;

// Whether process pid sleeps waiting for its standard input (a read of it, or the ppoll that
// kot waits in before reading), as the kernel tells it.
bool reads_standard_input(pid_t pid) {
  // The kernel gives one line: the call's number in decimal, then its arguments in hexadecimal. A
  // process that is running has the word "running" there instead, so fscanf() converts nothing and
  // the answer is false.
  FILE* f = fopen(("/proc/" + std::to_string(pid) + "/syscall").c_str(), "r");
  // A process that has gone, or whose entry may not be read, counts as not waiting; the caller
  // simply asks again until its time is up.
  if (!f) return false;
  long number = -1;
  unsigned long fd = 1;
  // A read counts only on descriptor 0, since start-up also reads files. The first argument of
  // ppoll is the address of an array, not a descriptor, so that call counts whatever its argument
  // is.
  bool reading =
      fscanf(f, "%ld %lx", &number, &fd) == 2 && ((number == SYS_read && fd == 0) || number == SYS_ppoll);
  fclose(f);
  return reading;
}

// Waits up to timeout_seconds for pid to sleep in a read of its standard input: a fixed pause
// can end before a slow start (a sanitizer build on a loaded machine) has set up its signals.
bool wait_until_reading_input(pid_t pid, double timeout_seconds = 30) {
  timespec pause = {0, 20 * 1000 * 1000};
  // A pause of 20 ms gives 50 rounds a second, so the default of 30 seconds makes 1500 checks. The
  // time the checks themselves take is not counted, so the real wait can be slightly longer.
  for (int i = 0; i < timeout_seconds * 50; ++i) {
    if (reads_standard_input(pid)) return true;
    nanosleep(&pause, nullptr);
  }
  return false;
}

// Compared byte for byte after the message of an option error, so a change to the program's usage
// text, tabs and spacing included, has to be made here as well.
const char kUsage[] =
    "Usage : kot [-adfghmnpqsxABCLMPSVX] [-D kot] <KeyWord...>\n"
    "\t[-a] [--all_index]  [-c] [--cols]    [-d] [--device] [-f] [--file]\n"
    "\t[-g] [--gaiji]      [-h] [--history] [-l] [--line]   [-m] [--menu]\n"
    "\t[-n] [--no_towns]   [-p] [--pause]   [-s] [--serach_index]\n"
    "\t[-x] [--extcolor]   [-B] [--bitmap]  [-C] [--copr] [-A] [--catalog]\n"
    "\t[-D] [--dictionary] [-L] [--log]     [-M] [--map]  [-P] [--noprompt]\n"
    "\t[-S] [--noseparate] [-X] [--pager]   [-V] [--version]\n"
    "\t[-Z] [--debug]\n";

// Follows the drive error when neither -f nor a drive supplies an image. It holds the
// configuration path of the test environment, so it is put together at run time and is no plain
// literal like the other texts.
const std::string kNoDiscHint =
    std::string(
        "kot: no disc: give a dictionary file or a disc image with -f FILE, remember it "
        "with a line \"file FILE\" in ") +
    testing_support::kTestConfigHome + "/kot/kot.conf, or name a drive's image with KOT_DRIVES=3=IMAGE\n";

// Written to standard error, not standard output; the tests of -V and of ZAVIZE compare it whole.
const char kBanner[] = "kot version 0.23 1993.12.15 Quorvel + 0.0001(for DOS)\n";

// Gives each test its own folder and a minimal dictionary in it, enough to get through start-up
// and into the loop. Tests that need search results, a notice or a menu write a richer image with
// write_searchable().
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dictionary_ = dir_.path() + "/dict.img";
    disc_builder::Dictionary dictionary;
    dictionary.add_indexed_area(0x00, disc_builder::Bytes(disc_builder::kSector, 0));
    // A fatal failure in SetUp() makes the framework skip the test body, so no test runs kot on a
    // dictionary that was not written.
    ASSERT_EQ(dictionary.write(dictionary_), 0);
  }
  testing_support::TempDir dir_;
  std::string dictionary_;
};

// The message names the option as it was typed and comes before the usage, with nothing on
// standard output. "--" is an unknown option here, not the end of the options, and a separate word
// that begins with a dash, as in "-c -5", is not taken as an argument.
TEST_F(ProgramTest, OptionErrorsWriteTheUsageAndEndWithStatusOne) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"-y"}, "kot: unrecognized option `-y'\n"},
      {{"-p", "--bogus"}, "kot: unrecognized option `--bogus'\n"},
      {{"--"}, "kot: unrecognized option `--'\n"},
      {{"--pagerx"}, "kot: unrecognized option `--pagerx'\n"},
      {{"-c", "-5"}, "kot: option `-c' requires an argument\n"},
      {{"-f"}, "kot: option `-f' requires an argument\n"},
      {{"--file"}, "kot: option `--file' requires an argument\n"},
      {{"--entry"}, "kot: option `--entry' requires an argument\n"},
  };
  for (const auto& c : cases) {
    RunResult r = run_kot(c.args);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(r.err, c.message + kUsage);
    EXPECT_EQ(r.out, "");
  }
}

// A position of --entry is a dictionary sector from 1 and an offset inside it; anything else is
// named in a usage error, before a dictionary is opened.
TEST_F(ProgramTest, EntryPositionsOutsideASectorAreUsageErrors) {
  // The list covers sectors below 1, offsets from 2048 up, a missing colon, an empty offset and a
  // word that is no number. 2048 is the first offset past a sector and so the nearest wrong value.
  for (const char* position : {"-1:0", "0:5", "1:2048", "1:65535", "5", "1:", "x:1"}) {
    SCOPED_TRACE(position);
    RunResult r = run_kot({"-f", dictionary_, "--entry", position});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "kot: option `--entry' needs SECTOR:OFFSET, a sector from 1 and an offset below 2048, not " +
                  std::string(position) + "\n" + kUsage);
    EXPECT_EQ(r.out, "");
  }
  // 2047 is the last offset inside a sector, so the option itself must be accepted. Only the
  // absence of its message is checked: what the small dictionary holds at that position is not
  // this test's concern.
  RunResult last = run_kot({"-f", dictionary_, "--entry", "1:2047"});
  EXPECT_EQ(last.err.find("--entry"), std::string::npos) << last.err;
}

// With --json nothing is logged: -L makes no file, and says so.
TEST_F(ProgramTest, LogOptionIsIgnoredWithJson) {
  std::string log = dir_.path() + "/never.log";
  // -N ends the run after start-up, so the notice about -L is the only thing written to standard
  // error and the status stays 0.
  RunResult r = run_kot({"--json", "-N", "-f", dictionary_, "-L", log});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "kot: option `-L' is ignored with `--json': nothing is logged\n");
  EXPECT_NE(access(log.c_str(), F_OK), 0);
}

// Only an optional sign and decimal digits make a size; anything else is an option error.
TEST_F(ProgramTest, SizeOptionsWantANumber) {
  // The value may be joined to the letter, as in "-c-5", or follow as the next word, even an empty
  // one. In "-cp" the p is therefore the value of -c and not the option -p. Messages name the
  // short letter even where the long form was typed.
  struct Case {
    std::vector<std::string> args;
    std::string message;  // empty: accepted
  } cases[] = {
      {{"-c", "abc"}, "kot: option `-c' wants a number: abc\n"},
      {{"-l", "2x"}, "kot: option `-l' wants a number: 2x\n"},
      {{"--cols=+"}, "kot: option `-c' wants a number: +\n"},
      {{"--line", " 5"}, "kot: option `-l' wants a number:  5\n"},
      {{"-cp"}, "kot: option `-c' wants a number: p\n"},
      {{"-c", ""}, "kot: option `-c' wants a number: \n"},
      {{"-c", "60"}, ""},
      {{"-l+30"}, ""},
      {{"-c-5"}, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // With -V last, an accepted size ends the run at once with the banner and status 0, and no
    // dictionary is needed. A rejected size stops the run before -V is reached, so the usage
    // appears instead.
    args.push_back("-V");
    RunResult r = run_kot(args);
    EXPECT_EQ(r.status, c.message.empty() ? 0 : 1) << c.args[0];
    EXPECT_EQ(r.err, c.message.empty() ? std::string(kBanner) : c.message + kUsage) << c.args[0];
  }
}

TEST_F(ProgramTest, VersionBannerEndsTheRunAtOnce) {
  // Options act in the order they are read: in "-V word -y" the bad -y is never reached. "-pV"
  // shows that -V also works behind another letter in the same word.
  for (const auto& args : {std::vector<std::string>{"-V"}, {"-V", "word", "-y"}, {"-pV"}, {"--version"}}) {
    RunResult r = run_kot(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, kBanner);
    EXPECT_EQ(r.out, "");
  }
}

// Options added later come out in the help too: it is made from the option table.
TEST_F(ProgramTest, HelpListsEveryOptionOnStandardOutput) {
  // As with -V, what follows --help is not looked at, so the bad -y causes no error.
  for (const auto& args : {std::vector<std::string>{"--help"}, {"-p", "--help", "word", "-y"}}) {
    RunResult r = run_kot(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("kot views and searches", 0), 0u) << r.out;
    // Walks the program's own option table, so an option added there is checked here without a
    // change to this test. Each needs its form in the output and a help text that is not null.
    for (int i = 0; i < kOptionCount; ++i) {
      const OptionSpec& option = kOptionTable[i];
      std::string form = "--" + std::string(option.name);
      // Values from kLongOnlyOption up are not letters and such an option is listed by its long
      // name alone; below it the form is a letter and a name, such as "-p, --pause".
      if (option.letter < kLongOnlyOption)
        form = "-" + std::string(1, static_cast<char>(option.letter)) + ", " + form;
      EXPECT_NE(r.out.find(form), std::string::npos) << form;
      EXPECT_NE(option.help, nullptr) << form;
    }
    EXPECT_NE(r.out.find("man kot"), std::string::npos);
  }
  RunResult r = run_kot({"--help=x"});  // no argument: an unrecognized option, the old usage
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kot: unrecognized option `--help=x'\n" + std::string(kUsage));
}

TEST_F(ProgramTest, EnvironmentWordsComeFirst) {
  RunResult r = run_kot({}, "", {{"ZAVIZE", "-V"}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, kBanner);
  r = run_kot({"-y"}, "", {{"ZAVIZE", "-V"}});  // the environment's -V is read before -y
  EXPECT_EQ(r.status, 0);
  // Blanks before and after a word of ZAVIZE only separate words, so " -x  " gives the one option
  // and no error.
  r = run_kot({"-f", dictionary_, "-N"}, "", {{"ZAVIZE", " -x  "}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

TEST_F(ProgramTest, NoDriveWithoutAnImageFile) {
  // Without an image the result is the same whether a drive number is given or not. In the last
  // case the drive error is what gets reported, although the configuration file is missing too.
  for (const auto& args : {std::vector<std::string>{}, {"-d", "5"}, {"-q", "/nonexistent.conf"}}) {
    RunResult r = run_kot(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "MSCDEX get Drive Error\n" + std::string(kNoDiscHint));
  }
}

TEST_F(ProgramTest, LogThatCannotBeOpened) {
  // The second line is the system's reason for the failed open. The dictionary is a good one, so
  // only the log can end this run.
  RunResult r = run_kot({"-L", dir_.path() + "/no/such/folder/log.txt", "-f", dictionary_});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "kot: Can't open " + dir_.path() + "/no/such/folder/log.txt\nkot: No such file or directory\n");
  // A name of 5000 characters is longer than Linux accepts for a path. It is refused with the
  // first line alone, without the system's reason, and is still shown in full.
  std::string long_path = dir_.path() + "/" + std::string(5000, 'l');
  r = run_kot({"-L", long_path});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kot: Can't open " + long_path + "\n");
}

TEST_F(ProgramTest, LogPathLongerThan127CharactersIsKeptWhole) {
  // The folder's 120 letters, the slash before them and "/kot.log" make 129 characters even
  // without the temporary folder's own path, so the limit of 127 is passed wherever that folder
  // lies.
  std::string folder = dir_.path() + "/" + std::string(120, 'd');
  ASSERT_EQ(system(("mkdir -p " + folder).c_str()), 0);
  std::string path = folder + "/kot.log";
  RunResult r = run_kot({"-L", path, "-f", dictionary_, "-N"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(testing_support::read_file(path), "");  // created under its full name
  // Looks for a regular file under the full name, apart from its content: a log cut to a shorter
  // name would not be found here.
  EXPECT_EQ(system(("test -f '" + path + "'").c_str()), 0);
}

TEST_F(ProgramTest, ConfigurationFileThatCannotBeOpened) {
  // The dictionary can be opened, so the status 1 comes from the configuration file alone, and
  // this failure ends the run without a message.
  RunResult r = run_kot({"-q", dir_.path() + "/missing.conf", "-f", dictionary_});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
}

TEST_F(ProgramTest, MissingImageFileCannotBeSelected) {
  std::string missing = dir_.path() + "/missing.img";
  // Three lines are expected in this order: the image that failed, the system's reason, and the
  // failed selection that ends start-up.
  RunResult r = run_kot({"-f", missing});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Can't open Device " + missing + "\nkot: No such file or directory\nkot: kot select error\n");
}

TEST_F(ProgramTest, InputFromAFileHasNoPromptAndEndsAtEndOfInput) {
  // The empty line does nothing, and /quit ends the loop before /bogus2 is read, so one error is
  // left. Standard output stays empty because no prompt is written when the input is not a
  // terminal.
  RunResult r = run_kot({"-f", dictionary_, "-p", "-X", "-h"}, "/bogus\n\n/quit\n/bogus2\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Command Error bogus\n");
  r = run_kot({"-f", dictionary_}, "/bogus\n/bogus3");  // a last line without a line feed counts
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "Command Error bogus\nCommand Error bogus3\n");
}

TEST_F(ProgramTest, HistorySwitchedOnWithInputFromAFileStillEndsAtEndOfInput) {
  // After "/history on" the next lines are read through the line editor instead of the loop's own
  // read, so the end of the input has to be noticed on that path as well.
  RunResult r = run_kot({"-f", dictionary_}, "/history on\n/bogus\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "History Flag On\n");
  EXPECT_EQ(r.err, "Command Error bogus\n");
}

TEST_F(ProgramTest, OverlongLineIsCutAndItsRestDropped) {
  // The line has 301 bytes, of which 161 are kept: the slash and 160 z's. The other 140 must be
  // dropped up to the line feed, or they would come back as a second line, a keyword search,
  // before /again.
  std::string line = "/" + std::string(300, 'z') + "\n/again\n";
  RunResult r = run_kot({"-f", dictionary_}, line);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "Command Error " + std::string(160, 'z') + "\nCommand Error again\n");
}

// Converted from UTF-8, a cut line may stop one byte short, where a two-byte character did not
// fit; its rest is still dropped, in the loop's own read and in the line editor's plain read.
TEST_F(ProgramTest, OverlongUtf8LineEndingInsideACharacterIsCutOnce) {
  // A character such as り takes two bytes once converted. In the first case the slash and 159 z's
  // fill 160 of 161 bytes, in the second the slash and 123 z's fill 124 of 125, so one byte stays
  // free. A reader that knows a cut line only by a full buffer would take the rest as a new line.
  const struct {
    const char* name;
    std::string input;
    std::string out;
    int kept;  // z's of the cut line
  } cases[] = {
      {"loop read of 161 bytes", "/" + std::string(159, 'z') + "りんご\n/again\n", "", 159},
      {"line editor's read of 125 bytes", "/history on\n/" + std::string(123, 'z') + "りんご\n/again\n",
       "History Flag On\n", 123},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = run_kot({"-u", "-f", dictionary_}, c.input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err,
              "Command Error " + std::string(static_cast<size_t>(c.kept), 'z') + "\nCommand Error again\n");
  }
}

TEST_F(ProgramTest, NonEndsAfterStartUp) {
  // The typed command would give an error if the loop ran, so the empty standard error shows that
  // -N ended the run first.
  RunResult r = run_kot({"-f", dictionary_, "-N"}, "/bogus\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

TEST_F(ProgramTest, WritingACompressedImageAlwaysEndsWithStatusOne) {
  // The status is 1 after a complete write as well, as the table of one-shot actions shows, so
  // only the message tells this failure apart.
  RunResult r = run_kot({"-f", dictionary_, "-W", dir_.path() + "/no/such/dir/out.ekot"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "kot: makkot error " + dir_.path() + "/no/such/dir/out.ekot\nkot: No such file or directory\n");
}

// A write of the output or the log that fails is said once, the log is closed, and the run ends
// with status 1 instead of 0.
TEST_F(ProgramTest, FailedWritesOfTheOutputAndTheLogEndTheRunAsAFailure) {
  std::string full = write_searchable(dir_.path() + "/full.img", true, true);
  // Writing to /dev/full fails with "No space left on device". The log cases differ in how the log
  // is opened, by -L or by /log, and in its encoding. Two of them search twice, which shows that
  // the message is not repeated for the second result.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string typed;
    std::string output_file;
    std::string err;
  } cases[] = {
      {"output", {"apple"}, "", "/dev/full", "kot: can't write standard output: No space left on device\n"},
      {"log",
       {"-L", "/dev/full", "apple", "banana"},
       "",
       "",
       "kot: can't write /dev/full: No space left on device\n"},
      {"UTF-8 log",
       {"-u", "-L", "/dev/full", "apple"},
       "",
       "",
       "kot: can't write /dev/full: No space left on device\n"},
      {"log of the command",
       {},
       "/log /dev/full\napple\napple\n",
       "",
       "kot: can't write /dev/full: No space left on device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-f", full};
    args.insert(args.end(), c.args.begin(), c.args.end());
    testing_support::StandardDescriptors descriptors;
    descriptors.output_file = c.output_file;
    RunResult r = run_kot(args, c.typed, {}, descriptors);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    // Standard output is captured unless the case sends it to a file, so it must be empty in
    // exactly that case. A failing log does not stop results from being shown.
    EXPECT_EQ(r.out.empty(), !c.output_file.empty()) << r.out;  // what was shown still is
  }
}

// A log that grows past the file size limit is a failed write, not an end by SIGXFSZ.
TEST_F(ProgramTest, FileSizeLimitFailsTheLogInsteadOfEndingTheRun) {
  std::string full = write_searchable(dir_.path() + "/full.img", true, true);
  std::string log = dir_.path() + "/limited.log";
  std::string keywords;
  // One result may fit within the limit of one block, so the keyword is repeated forty times to
  // make the log grow.
  for (int i = 0; i < 40; ++i) keywords += " apple";
  // The limit is set in the shell and passes to kot. Standard output goes to /dev/null, which has
  // no file size, so only the log can hit it. The echo prints kot's status: 1 for a failure it
  // handled, where an end by a signal would give 128 plus the signal's number.
  std::string result =
      testing_support::command_output("ulimit -f 1; KOT_DRIVES= LC_ALL=C " + std::string(KOT_BINARY) +
                                      " -f " + full + " -L " + log + keywords + " >/dev/null 2>&1; echo $?");
  EXPECT_EQ(result, "1\n");
  // What fitted below the limit stays in the log; the failure does not empty or remove it.
  EXPECT_GT(testing_support::read_file(log).size(), 0u);
}

// A standard descriptor that is closed at start-up is opened on /dev/null before any file is
// opened, so that neither the image nor the log takes its place.
TEST_F(ProgramTest, ClosedStandardDescriptors) {
  std::string full = write_searchable(dir_.path() + "/full.img", true, true);
  std::string log = dir_.path() + "/kot.log";
  // A newly opened file gets the lowest free descriptor, so with one of the three closed the first
  // file opened would become the input, the output or the error stream. A closed output is an
  // error when there is something to show, with status 2 under --json; a closed input is just an
  // empty one.
  struct Case {
    const char* name;
    int closed;
    std::vector<std::string> args;
    std::string typed;
    int status;
    std::string err;
  } cases[] = {
      {"input: the image is not read as typed lines", 0, {"-f", full}, "", 0, ""},
      {"output", 1, {"-f", full, "apple"}, "", 1, "kot: standard output is closed\n"},
      {"output with --json", 1, {"--json", "-f", full, "apple"}, "", 2, "kot: standard output is closed\n"},
      {"error: messages stay out of the log", 2, {"-f", full, "-L", log}, "/bogus\napple\n", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what an earlier case may have left, so that the log read below was written by this
    // run.
    remove(log.c_str());
    testing_support::StandardDescriptors descriptors;
    descriptors.closed = c.closed;
    RunResult r = run_kot(c.args, c.typed, {}, descriptors);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    if (c.closed == 0) {
      EXPECT_EQ(r.out, "");
    }
    // The search must be in the log and the command error must not: had the log been given
    // descriptor 2, messages for standard error would have been written into it.
    if (c.closed == 2) {
      std::string logged = testing_support::read_file(log);
      EXPECT_EQ(logged.find("Command Error"), std::string::npos) << logged;
      EXPECT_NE(logged.find(sjis("ａｐｐｌｅ")), std::string::npos) << logged;
    }
  }
}

TEST_F(ProgramTest, OneShotActionsKeywordsAndTheLoopInOrder) {
  std::string full = write_searchable(dir_.path() + "/full.img", true, true);
  std::string bare = write_searchable(dir_.path() + "/bare.img", false, false);
  std::string notice = write_searchable(dir_.path() + "/notice.img", true, false);
  std::string written = dir_.path() + "/out.ekot";
  // An action that finds what it shows ends the run unless a keyword follows; one without its slot
  // falls through to the loop. The notice comes before the menu whatever the order of -C and -m.
  // -W ends the run before its keyword is searched, and its image of 10240 bytes is 5 sectors of
  // 2048.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    std::string err;  // "Command Error bogus\n" shows that the loop ran
    int status;
  } cases[] = {
      {"keywords and options mixed", {"-f", full, "apple", "-p", "banana"}, kApple + kBanana, "", 0},
      {"list alone ends", {"-f", full, "-A"}, " 1:" + full + "\n", "", 0},
      {"list, then the keyword", {"-A", "-f", full, "apple"}, " 1:" + full + "\n" + kApple, "", 0},
      {"copyright alone ends", {"-f", full, "-C"}, kNotice, "", 0},
      {"copyright and menu end after the menu", {"-f", full, "-m", "-C"}, kNotice + kMenu, "", 0},
      {"menu alone ends", {"-f", full, "-m"}, kMenu, "", 0},
      {"copyright, then the keyword", {"-f", full, "-C", "banana"}, kNotice + kBanana, "", 0},
      {"no copyright slot: the loop", {"-f", bare, "-C"}, "", "Command Error bogus\n", 0},
      {"no menu slot: the loop", {"-f", bare, "-m", "-C"}, "", "Command Error bogus\n", 0},
      {"no menu slot after the copyright: the loop",
       {"-f", notice, "-C", "-m"},
       kNotice,
       "Command Error bogus\n",
       0},
      {"non with a keyword still searches", {"-N", "-f", full, "apple"}, kApple, "", 0},
      {"image written completely",
       {"-f", full, "-W", written, "apple"},
       "Dictonary Size 10240 - 0 = 10240 Byte\ncompress   0%\rcompress 100%(  8%)\n",
       "",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case has the same line waiting on its input, so whether the loop ran can be read from
    // standard error alone.
    RunResult r = run_kot(c.args, "/bogus\n");
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  }
  EXPECT_EQ(run_kot({"-f", written, "banana"}).out, kBanana);  // -W wrote a whole image
}

TEST_F(ProgramTest, EnvironmentOptionsComeBeforeTheCommandLine) {
  std::string path = write_searchable(dir_.path() + "/d.img", false, false);
  // Both widths are read, first the 20 of the environment and then the 100 of the command line,
  // and the later one replaces the earlier.
  RunResult r = run_kot({"-c", "100", "-f", path, "long"}, "", {{"ZAVIZE", "-c 20"}});
  EXPECT_EQ(r.out, driver_testing::kLong);  // the command line's 100 columns win
  EXPECT_EQ(r.status, 0);
  r = run_kot({"-f", path, "long"}, "", {{"ZAVIZE", "-c 20"}});
  // The expected line holds nine letters of two columns each, 18 in all: the text is broken before
  // a tenth letter would bring it to 20.
  EXPECT_NE(r.out.find(sjis("\nａｂｃｄｅｆｇｈｉ\n")), std::string::npos) << r.out;  // 20 columns wrap
  r = run_kot({"-f", path}, "/bogus\n", {{"ZAVIZE", "-N"}});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST_F(ProgramTest, DriveOptionDoesNotChangeTheQueriedDrive) {
  // The disc holds one dictionary without any entries, since listing the catalogue needs only its
  // title.
  std::vector<disc_builder::DiscDictionary> dictionaries(1);
  dictionaries[0].title = "辞書";
  dictionaries[0].contents = disc_builder::Dictionary().bytes();
  std::string disc = dir_.path() + "/disc.img";
  ASSERT_EQ(disc_builder::build_disc(dictionaries).write(disc), 0);
  // The environment names an image for drive 3 only. The list still appears with -d 5, so the
  // option does not decide which drive is looked up.
  RunResult r = run_kot({"-d", "5", "-A"}, "", {{"KOT_DRIVES", "3=" + disc}});
  EXPECT_EQ(r.out, sjis(" 1:辞書\n"));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST_F(ProgramTest, InteractiveLines) {
  std::string path = write_searchable(dir_.path() + "/d.img", false, false);
  // The ">" in the first case is the prompt for the second line, the only one read while prompts
  // are on. /prompt and /pause without a word print the state and leave it. A return before the
  // line feed is no part of the line, so the error ends in "bogus" alone, and commands are known
  // in capitals too.
  struct Case {
    const char* name;
    std::string typed;
    std::string out;
    std::string err;
  } cases[] = {
      {"the prompt turned on and off again", "/prompt on\n/prompt off\n/prompt\n",
       "Prompt Flag On\n>Prompt Flag Off\nPrompt Flag Off\n", ""},
      {"a command in capitals", "/KOTLIST\n", " 1:" + path + "\n", ""},
      {"the search kinds", "/indexlist\n", sjis("完全英字検索\n"), ""},
      {"search lines and an empty line", "apple\n\nbanana\n", kApple + kBanana, ""},
      {"lines ended by a return and a line feed", "/pause on\r\n/bogus\r\napple\r\n",
       "Pause Flag On\n" + kApple, "Command Error bogus\n"},
      {"the loop ends at quit", "/pause\n/QUIT\napple\n", "Pause Flag Off\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = run_kot({"-f", path}, c.typed);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 0);
  }
}

TEST_F(ProgramTest, SecondLogOptionLeavesTheFirstLogEmpty) {
  std::string path = write_searchable(dir_.path() + "/d.img", false, false);
  std::string first = dir_.path() + "/first.log";
  std::string second = dir_.path() + "/second.log";
  // The later -L wins for what is written, but the first file is still opened when its option is
  // read, so it exists and stays empty.
  RunResult r = run_kot({"-L", first, "-L", second, "-f", path, "apple"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kApple);
  EXPECT_EQ(testing_support::read_file(first), "");
  EXPECT_NE(testing_support::read_file(second).find(sjis("ａｐｐｌｅ")), std::string::npos);
}

// The locale's character set decides the terminal's encoding; -u forces UTF-8 in any locale.
TEST_F(ProgramTest, LocaleDecidesTheEncodingUnlessUtf8IsAsked) {
  std::string path = write_searchable(dir_.path() + "/d.img", false, false);
  const std::string utf8_apple = "\nａｐｐｌｅ\nｒｅｄ\n";
  // LC_ALL goes before LC_CTYPE and LC_CTYPE before LANG, and an empty value counts as not set.
  // With LANG=C.UTF-8 and LC_CTYPE=no_SUCH.SJIS the result is therefore not UTF-8. In a name the
  // machine lacks, the part after the dot decides, in capitals or not, without a modifier such as
  // @euro.
  struct Case {
    testing_support::Environment env;
    std::vector<std::string> options;
    bool utf8;
  } cases[] = {
      {{}, {}, false},  // the runner's LC_ALL=C
      {{{"LC_ALL", ""}, {"LANG", "C.UTF-8"}}, {}, true},
      {{{"LC_ALL", "C.UTF-8"}}, {}, true},
      {{{"LC_ALL", ""}, {"LANG", "C"}, {"LC_CTYPE", "C.UTF-8"}}, {}, true},
      {{{"LC_ALL", "C"}, {"LANG", "C.UTF-8"}}, {}, false},
      {{{"LC_ALL", ""}, {"LANG", "POSIX"}}, {}, false},
      // A locale the machine lacks is judged by its name, as the terminal it names speaks it.
      {{{"LC_ALL", ""}, {"LANG", "no_SUCH.UTF-8"}}, {}, true},
      {{{"LC_ALL", ""}, {"LANG", "no_SUCH.utf8@euro"}}, {}, true},
      {{{"LC_ALL", ""}, {"LANG", "no_SUCH.ISO-8859-1"}}, {}, false},
      {{{"LC_ALL", ""}, {"LANG", "no_SUCH"}}, {}, false},
      {{{"LC_ALL", ""}, {"LANG", "C.UTF-8"}, {"LC_CTYPE", "no_SUCH.SJIS"}}, {}, false},
      {{}, {"-u"}, true},
      {{{"ZAVIZE", "-u"}}, {}, true},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.options;
    for (const char* a : {"-f", path.c_str(), "apple"}) args.push_back(a);
    RunResult r = run_kot(args, "", c.env);
    std::string shown;
    for (const auto& [name, value] : c.env) shown += name + "=" + value + " ";
    EXPECT_EQ(r.status, 0) << shown;
    EXPECT_EQ(r.out, c.utf8 ? utf8_apple : kApple) << shown;
  }
}

// SIGTERM while kot waits for a line of piped input ends the run as /quit does, with 143, in the
// interactive loop and in a --json batch alike.
TEST_F(ProgramTest, EndRequestWhileWaitingForPipedInput) {
  for (const char* mode : {"-n", "--json"}) {
    // The parent keeps the writing end open and writes nothing, so kot finds neither a line nor
    // the end of its input and has to wait.
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    std::vector<std::string> environment = testing_support::kot_environment();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(input[0], 0);
      close(input[0]);
      // The child has to give up its copy of the writing end; with that open in kot itself,
      // closing the parent's copy could never end the input.
      close(input[1]);
      int null_fd = open("/dev/null", O_WRONLY);
      dup2(null_fd, 1);
      dup2(null_fd, 2);
      std::vector<char*> envp;
      // The pointers lead into the strings of environment, which must stay unchanged until
      // execve() has copied them.
      for (std::string& e : environment) envp.push_back(e.data());
      envp.push_back(nullptr);
      const char* argv[] = {KOT_BINARY, "-f", dictionary_.c_str(), mode, nullptr};
      execve(KOT_BINARY, const_cast<char**>(argv), envp.data());
      // Reached only if execve() fails. _exit() leaves without running the exit handlers the child
      // inherited from the test program.
      _exit(127);
    }
    close(input[0]);
    // The input stays open and empty: kot waits for its first line.
    bool waiting = wait_until_reading_input(child);
    // The signal is sent only once kot waits, because before its handler is set SIGTERM would
    // simply kill it. A child that never gets that far is killed outright, so that waitpid() below
    // cannot hang.
    kill(child, waiting ? SIGTERM : SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Closed only after the child has ended: an earlier close would be an end of input, which ends
    // the run normally. The checks that can leave the test come after it.
    close(input[1]);
    ASSERT_TRUE(waiting) << mode << " never waited for its input";
    // kot has to catch the signal and leave through exit(); a process killed by SIGTERM would have
    // no exit status at all. The status is 128 + 15 = 143.
    ASSERT_TRUE(WIFEXITED(status)) << mode << " ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << mode;
  }
}

// The name kot gives itself comes from its own path, whatever that looks like.
TEST_F(ProgramTest, DosPathOfTheProgramGivesTheNameKot) {
  for (const char* args : {"-y", "--bogus", "-c", "-V", "-L /no/such/folder/log"}) {
    // "exec -a" is a bash feature that sets the program's name for itself, hence the explicit
    // bash. Standard error is joined to the output because the messages and the banner go there.
    std::string line = std::string("exec -a 'A:\\KOT.EXE' '") + KOT_BINARY + "' " + args + " 2>&1 </dev/null";
    std::string out = testing_support::command_output("bash -c \"" + line + "\"");
    EXPECT_EQ(out.rfind("kot", 0), 0u) << args << ": " << out;
    // A name taken from the path would bring "KOT" into the text, be it the whole path or just its
    // last part.
    EXPECT_EQ(out.find("KOT"), std::string::npos) << args << ": " << out;
  }
}

}  // namespace
