/*
 * Drives edit_line with a scripted string of keys and compares both the line it returns and the
 * exact bytes it draws. The fixture puts a key source and a byte sink in the console's place; edit
 * loads the script, runs one line and checks the form of the result. History and the second buffer
 * outlast a call, so tests build them up with earlier edits and reset the state where a case must
 * start empty. The last test sets no hooks and reads a file put in place of the standard input.
 */
#include "lineedit/line_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/all_units.h"
#include "lineedit/history_ring.h"
#include "platform/console.h"
#include "run_kot.h"
#include "temp_dir.h"

using namespace std::string_literals;

namespace {

// Keys as the console gives them.
const std::string kUp = "\0\x48"s;
// The s suffix keeps the leading zero byte; a plain literal would end there and give an empty
// string. An extended key takes two script bytes: read_key fetches the code after the 0 at once
// and returns it on its next call.
const std::string kDown = "\0\x50"s;
const std::string kLeft = "\0\x4b"s;
const std::string kRight = "\0\x4d"s;
const std::string kDelete = "\0\x53"s;
const std::string kF1 = "\0\x3b"s;
const std::string kHome = "\0\x47"s;
const std::string kEnd = "\0\x4f"s;
const std::string kScreenChange = "\0\xfe"s;
const std::string kCtrlL = "\x0c";
const std::string kEsc = "\x1b";
const std::string kCtrlA = "\x01";
const std::string kCtrlD = "\x04";
const std::string kCtrlE = "\x05";
const std::string kCtrlR = "\x12";
const std::string kCtrlX = "\x18";
const std::string kBackspace = "\b";
const std::string kEnter = "\r";
// The editor has to step over, delete and cut these two bytes together, and it writes one \b for
// each byte.
const std::string kA = "\x82\xa0";  // あ in Shift-JIS

// The source takes no argument and the sink only a byte, so the script, the place in it and the
// captured output are shared here. edit sets all three afresh for each line.
std::string scripted;
size_t scripted_at = 0;
std::string screen;

int next_scripted_key() {
  if (scripted_at >= scripted.size()) {
    ADD_FAILURE() << "key script ran out";
    // Enter ends the line, so a script that is too short fails the test and does not leave
    // edit_line asking for keys for ever.
    return 0x0D;
  }
  // The cast keeps bytes from 0x80 up positive. With a signed char 0x82 would arrive as -126, and
  // the console turns any negative key from a source into ESC.
  return static_cast<unsigned char>(scripted[scripted_at++]);
}

// put_console_byte returns right after calling the sink, before any UTF-8 conversion, so the
// expected screens are in raw Shift-JIS bytes.
void capture_console_byte(int byte) { screen += static_cast<char>(byte); }

class LineEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the hooks are set, since resetting the console state puts both back
    // to null.
    reset_all_units();
    set_scripted_keys(true);
    set_key_source(next_scripted_key);
    set_console_sink(capture_console_byte);
  }
  // The hooks belong to the whole process. They are taken out here so that a test without this
  // fixture gets the real input and output.
  void TearDown() override {
    set_key_source(nullptr);
    set_console_sink(nullptr);
    reset_all_units();
  }
};

// Runs one edit_line over keys; the bytes written go to screen. Checks the shape of out: one line
// feed, at its end, within 127 bytes.
std::string edit(const std::string& keys, int w = 78) {
  scripted = keys;
  scripted_at = 0;
  screen.clear();
  char out[200];
  // The filler is not zero, so a missing NUL shows: strnlen then runs on past the text, up to 200
  // if no zero byte follows, and the length check fails.
  memset(out, 0x55, sizeof out);
  EXPECT_EQ(edit_line(out, w), out);
  // A line that ended too early would leave keys behind, even if its text happened to be right.
  EXPECT_EQ(scripted_at, keys.size()) << "keys left unread";
  size_t length = strnlen(out, sizeof out);
  // The length counts the line feed but not the NUL, hence the + 1: at most 126 bytes of text and
  // line feed.
  EXPECT_LE(length + 1, 127u);
  EXPECT_GE(length, 1u);
  // A failed EXPECT does not stop the function, so an empty result must be kept from length - 1,
  // which would wrap round to a huge size.
  if (length >= 1) {
    EXPECT_EQ(out[length - 1], '\n');
    EXPECT_EQ(memchr(out, '\n', length - 1), nullptr) << "early line feed";
  }
  return std::string(out, length);
}

// The wide setting lets a history line be longer than the width of the case under test: 80 bytes
// go in whole here and come back cut to 77 at width 78. What these edits draw is cleared by the
// next edit.
void enter_lines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) edit(line + kEnter, 200);
}

// One row of the table: the history to build, the keys with their final Enter, and what must come
// back and be drawn.
struct EditCase {
  const char* name;
  std::vector<std::string> before;  // lines typed and entered first (width 200)
  std::string keys;
  std::string out;
  // Holds the bytes of the last edit only, not those of the lines in before.
  std::string screen;
  // Width 78 gives a limit of 77, and typing stops one byte below it. Of 80 typed characters 76
  // are kept and the other 4 each sound the bell (\a).
  int w = 78;
};

// The lines, the cursor and the exact bytes that put each edit on the screen.
TEST_F(LineEditorTest, EditsTheLineAndDrawsIt) {
  // An insertion prints the new character and the tail, then steps back over the tail: "ac", Left,
  // "b" gives ac \b bc \b, and Enter prints the remaining c before \n\r. A deletion prints the
  // tail, blanks the columns left over and steps back over both. Replacing the text steps back,
  // blanks it, steps back again and prints the new line. Literals such as "\x82" "1" are split
  // because a hex escape would take the 1 as a further digit.
  const EditCase cases[] = {
      {"typing", {}, "ab" + kEnter, "ab\n", "ab\n\r"},
      {"insert inside", {}, "ac" + kLeft + "b" + kEnter, "abc\n", "ac\bbc\bc\n\r"},
      {"backspace at end", {}, "ab" + kBackspace + kEnter, "a\n", "ab\b \b\n\r"},
      {"backspace inside", {}, "abc" + kLeft + kBackspace + kEnter, "ac\n", "abc\b\bc \b\bc\n\r"},
      {"backspace at start does nothing", {}, "a" + kLeft + kBackspace + kEnter, "a\n", "a\ba\n\r"},
      {"delete at cursor", {}, "abc" + kLeft + kLeft + kDelete + kEnter, "ac\n", "abc\b\bc \b\bc\n\r"},
      {"delete at end does nothing", {}, "ab" + kDelete + kEnter, "ab\n", "ab\n\r"},
      {"clear", {}, "abc" + kLeft + kCtrlX + "z" + kEnter, "z\n", "abc\b\b\b   \b\b\bz\n\r"},
      {"right arrow prints the character",
       {},
       "ab" + kLeft + kLeft + kRight + "x" + kEnter,
       "axb\n",
       "ab\b\baxb\bb\n\r"},
      {"right arrow at end does nothing", {}, "a" + kRight + kEnter, "a\n", "a\n\r"},
      {"left over a double-byte character",
       {},
       kA + kLeft + "x" + kEnter,
       "x" + kA + "\n",
       kA + "\b\bx" + kA + "\b\b" + kA + "\n\r"},
      {"backspace deletes both bytes",
       {},
       "a" + kA + kBackspace + kEnter,
       "a\n",
       "a" + kA + "\b\b  \b\b\n\r"},
      {"delete takes both bytes",
       {},
       kA + "b" + kLeft + kLeft + kDelete + kEnter,
       "b\n",
       kA + "b\b\b\bb  \b\b\bb\n\r"},
      {"lead byte before a non-trail key goes in alone",
       {},
       "\x82"
       "1" +
           kEnter,
       "\x82"
       "1\n",
       "\x82"
       "1\n\r"},
      {"lead byte before Enter", {}, "\x82" + kEnter, "\x82\n", "\x82\n\r"},
      {"lead byte before an arrow", {}, "a\x82" + kLeft + "b" + kEnter, "ab\x82\n", "a\x82\bb\x82\b\x82\n\r"},
      {"extended key without action types nothing", {}, kF1 + "a" + kEnter, "a\n", "a\n\r"},
      {"Home to the start, End to the end",
       {},
       "ab" + kA + kHome + "x" + kEnd + "y" + kEnter,
       "xab" + kA + "y\n",
       "ab" + kA + "\b\b\b\bxab" + kA + "\b\b\b\bab" + kA + "y\n\r"},
      {"End takes nothing back from an earlier line",
       {"abcdef"},
       "ab" + kLeft + kEnd + kEnter,
       "ab\n",
       "ab\bb\n\r"},
      {"Ctrl-L draws the row again, the cursor where it was",
       {},
       "ab" + kLeft + kCtrlL + "x" + kEnter,
       "axb\n",
       "ab\b\r\x1b[0Kab\bxb\bb\n\r"},
      {"so does a change of the screen", {}, "a" + kScreenChange + kEnter, "a\n", "a\r\x1b[0Ka\n\r"},
      {"ESC and a letter inserts the letter", {}, kEsc + "A" + kEnter, "A\n", "A\n\r"},
      {"ESC and an extended key is that key",
       {},
       "ab" + kEsc + kLeft + "x" + kEnter,
       "axb\n",
       "ab\bxb\bb\n\r"},
      {"tab and line feed type nothing", {}, "a\tb\nc" + kEnter, "abc\n", "abc\n\r"},
      {"nor do other control bytes",
       {},
       "a\x07" + kEsc + "\r" + kEsc + "\b" + kEsc + kEsc +
           "\x7f"
           "b" +
           kEnter,
       "ab\n",
       "ab\n\r"},
      {"typing stops below the limit",
       {},
       std::string(80, 'x') + kEnter,
       std::string(76, 'x') + "\n",
       std::string(76, 'x') + "\a\a\a\a\n\r"},
      {"a double-byte character needs room for both bytes",
       {},
       std::string(75, 'x') + kA + kEnter,
       std::string(75, 'x') + "\n",
       std::string(75, 'x') + "\a\n\r"},
      {"narrow width still leaves room to type",
       {},
       std::string(14, 'x') + kEnter,
       std::string(12, 'x') + "\n",
       std::string(12, 'x') + "\a\a\n\r",
       0},
      {"width 200 is cut at 126",
       {},
       std::string(130, 'x') + kEnter,
       std::string(124, 'x') + "\n",
       std::string(124, 'x') + "\a\a\a\a\a\a\n\r",
       200},
      {"Ctrl-A takes back the last line", {"ab"}, kCtrlA + kEnter, "ab\n", "ab\n\r"},
      {"Ctrl-A takes back what backspace removed",
       {},
       "ab" + kBackspace + kCtrlA + kEnter,
       "ab\n",
       "ab\b \bb\n\r"},
      {"Ctrl-A stops at the end of the earlier line", {"abcdef", "xy"}, kCtrlA + kEnter, "xy\n", "xy\n\r"},
      {"Ctrl-A after typing over an earlier line", {"abc"}, "x" + kCtrlA + kEnter, "xbc\n", "xbc\n\r"},
      {"up arrow searches by the text before the cursor",
       {"abc", "abd", "xyz"},
       "ab" + kUp + kUp + kUp + kEnter,
       "abc\n",
       "ab\b\b  \b\babd\b\b\b   \b\b\babc\a\n\r"},
      {"up arrow from an empty line steps newest first",
       {"one", "two", "three"},
       kUp + kUp + kUp + kUp + kEnter,
       "one\n",
       "three\b\b\b\b\b     \b\b\b\b\btwo\b\b\b   \b\b\bone\a\n\r"},
      {"down past the newest line shows an empty line",
       {"one", "two"},
       kUp + kUp + kDown + kDown + kDown + kEnter,
       "\n",
       "two\b\b\b   \b\b\bone\b\b\b   \b\b\btwo\b\b\b   \b\b\b\a\n\r"},
      {"down with a prefix stops at the newest match",
       {"ab1", "ab2"},
       "ab" + kUp + kUp + kDown + kDown + kEnter,
       "ab2\n",
       "ab\b\b  \b\bab2\b\b\b   \b\b\bab1\b\b\b   \b\b\bab2\a\n\r"},
      {"down below the newest line sounds the bell", {"one"}, "x" + kDown + kEnter, "x\n", "x\a\n\r"},
      {"a line shorter than the prefix does not match",
       {"abcd", "ab"},
       "abc" + kUp + kEnter,
       "abcd\n",
       "abc\b\b\b   \b\b\babcd\n\r"},
      {"another key between arrows starts a new prefix",
       {"xa", "abc", "xb"},
       "x" + kUp + kLeft + kLeft + kUp + kEnter,
       "abc\n",
       "x\b \bxb\b\b  \b\babc\n\r"},
      {"Ctrl-R refills from the cursor",
       {"abcdef"},
       "abZZ" + kLeft + kLeft + kCtrlR + kEnter,
       "abcdef\n",
       "abZZ\b\b  \b\bcdef\b\b\b\bcdef\n\r"},
      {"Ctrl-R with a shorter history line cuts the line at the cursor",
       {"a"},
       "xyz" + kLeft + kCtrlR + kEnter,
       "xy\n",
       "xyz\b \b\n\r"},
      {"half of a straddling double-byte character becomes a space",
       {"a" + kA + "b"},
       "xy" + kCtrlR + kEnter,
       "xy b\n",
       "xy b\b\b b\n\r"},
      {"Ctrl-R and Ctrl-E step through whole lines at the start",
       {"one", "two"},
       kCtrlR + kCtrlR + kCtrlE + kEnter,
       "two\n",
       "two\b\b\b   \b\b\bone\b\b\b   \b\b\btwo\b\b\btwo\n\r"},
      {"Ctrl-E past the newest line empties the rest",
       {"one"},
       kCtrlR + kCtrlE + kEnter,
       "\n",
       "one\b\b\b   \b\b\b\n\r"},
      {"Ctrl-R at the oldest line sounds the bell", {}, kCtrlR + kEnter, "\n", "\a\n\r"},
      {"Ctrl-E below the newest line sounds the bell", {"one"}, kCtrlE + kEnter, "\n", "\a\n\r"},
      {"swapping shows the other buffer and back",
       {},
       "abc" + kCtrlD + "xy" + kCtrlD + kEnter,
       "abc\n",
       "abc\b\b\b   \b\b\bxy\b\b  \b\babc\n\r"},
      {"a history line may fill the limit",
       {std::string(77, 'h')},
       kUp + kEnter,
       std::string(77, 'h') + "\n",
       std::string(77, 'h') + "\n\r"},
      {"a longer history line is cut at the limit",
       {std::string(80, 'h')},
       kUp + kEnter,
       std::string(77, 'h') + "\n",
       std::string(77, 'h') + "\n\r"},
      {"a history cut never splits a double-byte character",
       {std::string(76, 'h') + kA},
       kUp + kEnter,
       std::string(76, 'h') + "\n",
       std::string(76, 'h') + "\n\r"},
      {"Enter inside the line prints the rest", {}, "abc" + kLeft + kLeft + kEnter, "abc\n", "abc\b\bbc\n\r"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Otherwise history from one case would reach the next, and cases that expect a bell from an
    // empty history would find a line.
    reset_line_editor_state();
    set_scripted_keys(true);
    enter_lines(c.before);
    EXPECT_EQ(edit(c.keys, c.w), c.out);
    // This has to follow the call to edit, which clears and fills the captured output.
    EXPECT_EQ(screen, c.screen);
  }
}

// The width is first cut to 126, then lessened by one, and never goes below the minimum: 200
// becomes 126 and gives 125, while 2, 0 and -3 all give the same lowest limit.
TEST(LineLimit, IsTheWidthLessOneWithinBounds) {
  const struct {
    int w;
    int limit;
  } cases[] = {{78, 77},
               {125, 124},
               {126, 125},
               {127, 125},
               {200, 125},
               {kMinimumEditWidth, kMinimumEditWidth - 1},
               {2, kMinimumEditWidth - 1},
               {0, kMinimumEditWidth - 1},
               {-3, kMinimumEditWidth - 1}};
  for (const auto& c : cases) EXPECT_EQ(line_limit(c.w), c.limit) << "w " << c.w;
}

// Each key with two codes does the same as its first one.
TEST_F(LineEditorTest, AliasKeysActAlike) {
  struct Alias {
    std::string first;
    std::string second;
  };
  const Alias aliases[] = {
      {kCtrlA, kEsc + "U"}, {kCtrlD, "\x0b"}, {kCtrlE, "\x17"}, {kCtrlR, "\x16"},      {kRight, "\x1c"},
      {kLeft, "\x1d"},      {kUp, "\x1e"},    {kDown, "\x1f"},  {kDelete, kEsc + "V"},
  };
  // Exercises every action: history lines, text to take back, a second buffer.
  auto run = [](const std::string& key) {
    reset_line_editor_state();
    set_scripted_keys(true);
    enter_lines({"abc", "abd"});
    // The key is pressed twice running because an arrow pressed after another arrow keeps the
    // search prefix, while any other key between them starts a new one. It is then tried after a
    // Left and in the second buffer.
    std::string out = edit("abx" + kLeft + kBackspace + kCtrlR + kCtrlE + key + key + kCtrlA + kLeft + key +
                           kCtrlD + "q" + key + kCtrlD + kEnter);
    // edit must be done before screen is read, so its result is stored first. Joining the two
    // compares the returned line and the drawing at once.
    return out + "|" + screen;
  };
  for (const Alias& alias : aliases) {
    // The last byte tells the keys apart in the message, as the extended ones all begin with 0.
    EXPECT_EQ(run(alias.second), run(alias.first)) << "alias of " << int(alias.first.back());
  }
}

// Only a repeat of the line just before is dropped, so the history becomes same, x, y, x. Five Ups
// show x, y, x and same, and the fifth finds nothing older and sounds the bell.
TEST_F(LineEditorTest, StoresAcceptedLinesButNotEmptyOnesOrRepeats) {
  enter_lines({"same", "same", "", "x", "y", "x"});
  EXPECT_EQ(edit(kUp + kUp + kUp + kUp + kUp + kEnter), "same\n");
  EXPECT_EQ(screen, "x\b \by\b \bx\b \bsame\a\n\r");
}

TEST_F(LineEditorTest, HistorySurvivesAcrossCallsAndSwapsKeepLengths) {
  EXPECT_EQ(edit("left" + kCtrlD + "right" + kEnter), "right\n");
  // The next call starts in the buffer that was current: swapping back brings "left".
  EXPECT_EQ(edit(kCtrlD + kEnter), "left\n");
  // Nothing is blanked before "left" is drawn: the current buffer started this call empty,
  // although "right" had been entered in it.
  EXPECT_EQ(screen, "left\n\r");
  // The history now holds "right" and then "left", so the second Up reaches the line from the
  // first call.
  EXPECT_EQ(edit(kUp + kUp + kEnter), "right\n");
}

// The longest line that can come back (125 bytes) fills out to 127 bytes with its line feed
// and NUL, at the widest width.
TEST_F(LineEditorTest, LongestLineFillsOut) {
  // Typing stops at 124 bytes even at the widest setting, so a line of 125 can only get into the
  // history by being stored directly.
  std::string longest = std::string(125, 'L') + "\n";
  ASSERT_EQ(remember_line(longest.data(), static_cast<int>(longest.size())), 0);
  EXPECT_EQ(edit(kUp + kEnter, 200), longest);
  EXPECT_EQ(edit(std::string(130, 't') + kEnter, 200), std::string(124, 't') + "\n");
}

}  // namespace

namespace {

// Without a terminal on the standard input (as after the command "history on" in a piped run)
// the lines are read plainly, and the end of the input shows as a null result.
TEST(LineEditorWithoutTerminal, ReadsPlainLinesAndReportsTheEnd) {
  // No hooks and no scripted keys are set here, so edit_line reads the real standard input, which
  // the test replaces with its own file.
  reset_line_editor_state();
  testing_support::TempDir folder;
  std::string path = folder.path() + "/input.txt";
  std::string long_line(200, 'y');
  FILE* file = fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  fputs(("abc\n" + long_line + "\nnext\ntail").c_str(), file);
  fclose(file);
  ASSERT_NE(freopen(path.c_str(), "r", stdin), nullptr);
  char out[200];
  // The long line comes back as 125 bytes, not cut to the width of 78, and its rest is dropped:
  // the next read gives "next", not more of the y's. The last line has no line feed in the file
  // and gains one.
  const std::string expected[] = {"abc\n", std::string(125, 'y') + "\n", "next\n", "tail\n"};
  for (const std::string& line : expected) {
    ASSERT_EQ(edit_line(out, 78), out);
    EXPECT_EQ(std::string(out), line);
  }
  EXPECT_EQ(edit_line(out, 78), nullptr);
  // Besides returning null, the end leaves an empty line in the buffer. The call after it must
  // report the end again.
  EXPECT_EQ(std::string(out), "\n");
  EXPECT_EQ(edit_line(out, 78), nullptr);
  // Moves the standard input off the test's file for whatever runs later in the same process.
  EXPECT_NE(freopen("/dev/null", "r", stdin), nullptr);
}

}  // namespace
