#include "display/pager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/settings.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "disc_builder/body_text_writer.h"
#include "disc_builder/disc_builder.h"
#include "display/line_store.h"
#include "driver/all_units.h"
#include "platform/console.h"
#include "run_kot.h"
#include "temp_dir.h"
#include "text/decoder.h"
#include "text/reference_record.h"

namespace {

using disc_builder::BodyArea;
using disc_builder::TextWriter;
using testing_support::sjis;

// Keys the displays read, in order; past the end every read is ESC and is counted.
std::vector<int> keys;
size_t keys_read = 0;
int extra_reads = 0;

int scripted_key() {
  if (keys_read < keys.size()) return keys[keys_read++];
  ++extra_reads;
  return 0x1B;
}

// Line i of a numbered text, as the decoder gives it: full-width digits and a line feed.
std::string numbered(int i) { return sjis(testing_support::full_width_number(i)); }

const std::string kMore = "--- more ---\r            \r";
const std::string kHitReturn = "Hit Return Key >\r                 \r";

std::string at(int row) { return "\x1b[" + std::to_string(row) + ";1H"; }

class PagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_units();
    init_sector_cache();
    keys.clear();
    keys_read = 0;
    extra_reads = 0;
    set_key_source(scripted_key);
    body_ = BodyArea(dictionary_.next_sector());
  }

  void TearDown() override { reset_all_units(); }

  // A text of n numbered lines, counting from first.
  TextPosition add_numbered(int first, int n) {
    TextWriter text;
    for (int i = first; i < first + n; ++i) text.text(std::to_string(i)).line_end();
    return body_.add(text.end());
  }
  TextPosition add(const TextWriter& text) { return body_.add(text); }

  // Makes the dictionary the current source.
  void open() {
    dictionary_.add_indexed_area(0x00, body_.data());
    disc_builder::Bytes image = dictionary_.bytes();
    ASSERT_EQ(open_memory_source(image.data(), image.size(), 0), 0);
  }

  // Runs a display with standard output and standard error caught (only while it runs, so that
  // the test's own messages are seen) and adds what it wrote to out() and err().
  template <class Display>
  int run(Display display) {
    FILE* saved_out = stdout;
    FILE* saved_err = stderr;
    char* out = nullptr;
    char* err = nullptr;
    size_t out_size = 0, err_size = 0;
    stdout = open_memstream(&out, &out_size);
    stderr = open_memstream(&err, &err_size);
    int result = display();
    fclose(stdout);
    fclose(stderr);
    stdout = saved_out;
    stderr = saved_err;
    out_.append(out, out_size);
    err_.append(err, err_size);
    free(out);
    free(err);
    return result;
  }
  int run_entries(const TextPosition* positions, int count) {
    return run([&] { return show_entries(positions, count); });
  }
  int run_block(TextPosition position) {
    return run([&] { return show_block(position, settings.menu); });
  }
  void run_view(const TextPosition* positions, int count, int lines_ready) {
    run([&] {
      full_screen_view(positions, count, lines_ready);
      return 0;
    });
  }

  // The keys of the next display, and "q" after them; the output so far is dropped.
  void script_keys_then_q(const std::vector<int>& script) {
    keys = script;
    keys.push_back('q');
    keys_read = 0;
    clear_output();
  }

  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  void clear_output() {
    out_.clear();
    err_.clear();
  }

  std::string open_log() {
    std::string path = folder_.path() + "/kot.log";
    settings.log = fopen(path.c_str(), "w");
    return path;
  }
  std::string log_contents(const std::string& path) {
    fflush(settings.log);
    return testing_support::read_file(path);
  }

  disc_builder::Dictionary dictionary_;
  BodyArea body_{2};
  testing_support::TempDir folder_;
  std::string out_;
  std::string err_;
};

// Plain lines on the standard output (colours off): the text and a line feed.
std::string plain(int first, int last) {
  std::string s;
  for (int i = first; i <= last; ++i) s += numbered(i) + "\n";
  return s;
}

TEST_F(PagerTest, EntriesPauseAfterEachScreenOfLineMinusOneNewLines) {
  TextPosition entries[] = {add_numbered(0, 3), add_numbered(3, 6)};
  open();
  settings.line = 5;
  settings.pause = true;
  keys = {' ', 'x'};
  EXPECT_EQ(run_entries(entries, 2), 0);
  // The line written after a pause counts for the new screen: no line scrolls away unseen.
  EXPECT_EQ(out(), plain(0, 3) + kMore + plain(4, 7) + kMore + plain(8, 8));
  EXPECT_EQ(keys_read, 2u);
  EXPECT_EQ(extra_reads, 0);
}

TEST_F(PagerTest, EscapeAtAPauseEndsTheEntriesAndTheLogHasOnlyWhatWasShown) {
  TextPosition entries[] = {add_numbered(0, 6), add_numbered(6, 2)};
  open();
  std::string log = open_log();
  settings.line = 5;
  settings.pause = true;
  keys = {0x1B};
  EXPECT_EQ(run_entries(entries, 2), -1);
  EXPECT_EQ(out(), plain(0, 3) + kMore);
  EXPECT_EQ(log_contents(log), plain(0, 3));
}

TEST_F(PagerTest, EntriesWithoutPauseOrWithColours) {
  TextPosition entries[] = {add_numbered(0, 30)};
  open();
  settings.line = 5;
  EXPECT_EQ(run_entries(entries, 1), 0);
  EXPECT_EQ(out(), plain(0, 29));
  EXPECT_EQ(keys_read + extra_reads, 0u);
}

TEST_F(PagerTest, EntriesStopAtATextThatCannotBeOpened) {
  TextPosition entries[] = {add_numbered(0, 2), {9999, 0}, add_numbered(2, 2)};
  open();
  EXPECT_EQ(run_entries(entries, 3), -1);
  EXPECT_EQ(out(), plain(0, 1));
}

TEST_F(PagerTest, ATinyScreenPausesBeforeEveryLineWithoutLooping) {
  TextPosition entries[] = {add_numbered(0, 3)};
  open();
  settings.pause = true;
  for (int line : {1, 0, -5}) {
    SCOPED_TRACE(line);
    settings.line = static_cast<int16_t>(line);
    keys = {' ', ' ', ' '};
    keys_read = 0;
    EXPECT_EQ(run_entries(entries, 1), 0);
    EXPECT_EQ(extra_reads, 0);
  }
  EXPECT_EQ(keys_read, 3u);
}

TEST_F(PagerTest, BlockEndsWithTheReturnPromptWhenPausing) {
  TextPosition block = add_numbered(0, 3);
  open();
  EXPECT_EQ(run_block(block), 0);
  EXPECT_EQ(out(), plain(0, 2));
  EXPECT_EQ(keys_read + extra_reads, 0u);
  settings.pause = true;
  keys = {'z'};
  EXPECT_EQ(run_block(block), 0);
  EXPECT_EQ(out(), plain(0, 2) + plain(0, 2) + kHitReturn);
  EXPECT_EQ(extra_reads, 0);
}

TEST_F(PagerTest, BlockLogsTheLineAboutToBeWrittenBeforeThePause) {
  TextPosition block = add_numbered(0, 10);
  open();
  std::string log = open_log();
  settings.line = 4;
  settings.pause = true;
  keys = {0x1B};
  EXPECT_EQ(run_block(block), -1);
  EXPECT_EQ(out(), plain(0, 2) + kMore);
  EXPECT_EQ(log_contents(log), plain(0, 3));
}

TEST_F(PagerTest, BlockShowsAtMostAThousandLines) {
  TextPosition block = add_numbered(0, 1005);
  open();
  for (bool menu : {false, true}) {  // built as it goes, or read back from the store
    SCOPED_TRACE(menu);
    settings.menu = menu;
    EXPECT_EQ(run_block(block), 0);
    EXPECT_EQ(out(), plain(0, 999));
    clear_output();
  }
}

TEST_F(PagerTest, BlockCannotBeOpened) {
  add_numbered(0, 1);
  open();
  EXPECT_EQ(run_block({9999, 0}), -1);
  EXPECT_EQ(out(), "");
}

// A menu: a title line, then one candidate a line, each leading to an item text.
// With references, the items are references instead of candidates.
class MenuTest : public PagerTest {
 protected:
  TextPosition add_menu(const std::vector<std::string>& labels, bool references = false) {
    std::vector<TextPosition> items;
    for (size_t i = 0; i < labels.size(); ++i)
      items.push_back(add(TextWriter().text("item" + std::to_string(i)).line_end().end()));
    TextWriter menu;
    menu.text("M").line_end();
    for (size_t i = 0; i < labels.size(); ++i) {
      if (references)
        menu.reference(labels[i], items[i]).line_end();
      else
        menu.candidate(labels[i], items[i]).line_end();
    }
    return add(menu.end());
  }
};

const std::string kTitle = sjis("\uff2d");  // Ｍ
std::string wide(const char* utf8) { return sjis(utf8); }
const std::string kOn = "\x1b[7m", kOff = "\x1b[0m", kErase = "\x1b[0K";
// The view ends with the cursor on its status row, the row erased for the prompt that follows.
std::string view_end(int row) { return at(row) + kErase; }

// The rows of the menu a, b, c on a screen of 5 lines with candidate k highlighted.
std::string menu_row(int r, int k) {
  const char* labels[] = {"\uff41", "\uff42", "\uff43"};  // ａ ｂ ｃ
  if (r == 0) return at(1) + kTitle + kErase;
  std::string label = wide(labels[r - 1]);
  return at(r + 1) + (r - 1 == k ? kOn + label + kOff : label) + kErase;
}
std::string menu_screen(int k) {
  std::string s;
  for (int r = 0; r < 4; ++r) s += menu_row(r, k);
  return s + at(5) + kErase;
}

TEST_F(MenuTest, SelectionWrapsRedrawsOnlyChangedRowsAndShowsTheChosenItem) {
  // A menu of references is a menu like one of candidates: the reference markers keep their
  // places but print nothing, so the screens are the same.
  TextPosition menus[] = {add_menu({"a", "b", "c"}), add_menu({"a", "b", "c"}, true)};
  open();
  settings.menu = true;
  settings.line = 5;
  for (TextPosition menu : menus) {
    keys = {'p', 'n', '\r', 'q'};
    keys_read = 0;
    clear_output();
    EXPECT_EQ(run_block(menu), -1);
    std::string expected = menu_screen(0);
    expected += menu_row(1, 2) + menu_row(3, 2) + at(5) + kErase;  // "p" on the first: the last
    expected += menu_row(1, 0) + menu_row(3, 0) + at(5) + kErase;  // "n" on the last: the first
    expected += wide("\uff49\uff54\uff45\uff4d\uff10") + "\n";     // ｉｔｅｍ０
    expected += menu_screen(0);                                    // read again, from the first item
    EXPECT_EQ(out(), expected);
    EXPECT_EQ(extra_reads, 0);
  }
}

TEST_F(MenuTest, AMenuItemThatIsAMenuOpensAFurtherSelectionAndEscapeReturnsToTheFirst) {
  TextPosition leaf = add(TextWriter().text("z").line_end().end());
  TextPosition inner = add(TextWriter().text("N").line_end().candidate("y", leaf).line_end().end());
  TextPosition outer = add(TextWriter().text("M").line_end().candidate("x", inner).line_end().end());
  open();
  settings.menu = true;
  settings.line = 5;
  keys = {'\r', 0x1B, 'q'};
  EXPECT_EQ(run_block(outer), -1);
  // Title, the one candidate highlighted, two empty rows, the status row.
  auto screen = [](const char* title, const char* label) {
    return at(1) + wide(title) + kErase + at(2) + kOn + wide(label) + kOff + kErase + at(3) + kErase + at(4) +
           kErase + at(5) + kErase;
  };
  const std::string first = screen("\uff2d", "\uff58");          // Ｍ ｘ
  EXPECT_EQ(out(), first + screen("\uff2e", "\uff59") + first);  // Ｎ ｙ, then Ｍ ｘ again
  EXPECT_EQ(extra_reads, 0);
}

TEST_F(MenuTest, ReferencesAreItemsOnlyWhenTheSelectionsLinesHoldNoCandidate) {
  TextPosition first = add(TextWriter().text("x").line_end().end());
  TextPosition second = add(TextWriter().text("y").line_end().end());
  struct Case {
    const char* name;
    TextWriter text;
    int shown;  // the item "n" and Enter show: 1 (x) or 2 (y), or 0 when the text is shown as it is
  };
  TextWriter thirty;
  for (int i = 0; i < 30; ++i) thirty.text(std::to_string(i)).line_end();
  const Case cases[] = {
      {"references", TextWriter().reference("a", first).line_end().reference("b", second).end(), 2},
      {"a candidate beside references: the one item",
       TextWriter().candidate("a", first).line_end().reference("b", second).line_end().end(), 1},
      {"a candidate further on",
       TextWriter(thirty).reference("a", first).line_end().candidate("b", second).line_end().end(), 0},
      {"a reference beyond the first thirty lines", TextWriter(thirty).reference("a", first).end(), 0},
      {"a reference left open", TextWriter().unit(0x1F42).text("a").end(), 0},
  };
  std::vector<TextPosition> texts;
  for (const Case& c : cases) texts.push_back(add(TextWriter(c.text)));
  open();
  settings.menu = true;
  for (size_t i = 0; i < texts.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    keys = {'n', '\r', 'q'};
    keys_read = 0;
    clear_output();
    EXPECT_EQ(run_block(texts[i]), c.shown ? -1 : 0);
    EXPECT_EQ(keys_read, c.shown ? 3u : 0u);
    EXPECT_EQ(out().find(wide("\uff58\n")) != std::string::npos, c.shown == 1);
    EXPECT_EQ(out().find(wide("\uff59\n")) != std::string::npos, c.shown == 2);
  }
}

TEST_F(MenuTest, BackTabIsNoKeyAtThePromptsOrInTheMenu) {
  // Only the full-screen view has a use for back-tab; elsewhere it is passed over, as it was
  // before it meant anything: a pause goes on waiting, the menu draws nothing.
  TextPosition entries[] = {add_numbered(0, 6)};
  TextPosition block = add_numbered(0, 3);
  TextPosition menu = add_menu({"a", "b", "c"});
  open();
  settings.line = 5;
  settings.pause = true;
  keys = {0, kScanBackTab, ' '};
  EXPECT_EQ(run_entries(entries, 1), 0);
  EXPECT_EQ(out(), plain(0, 3) + kMore + plain(4, 5));
  EXPECT_EQ(keys_read, 3u);
  script_keys_then_q({0, kScanBackTab});
  EXPECT_EQ(run_block(block), 0);
  EXPECT_EQ(out(), plain(0, 2) + kHitReturn);
  EXPECT_EQ(keys_read, 3u);
  settings.menu = true;
  script_keys_then_q({0, kScanBackTab});
  EXPECT_EQ(run_block(menu), -1);
  EXPECT_EQ(out(), menu_screen(0));
  EXPECT_EQ(extra_reads, 0);
}

TEST_F(MenuTest, KeyTable) {
  struct Case {
    std::vector<int> keys;
    int chosen;  // the item shown, or -1
  };
  const Case cases[] = {
      {{'j', '\r'}, 1},
      {{0x1F, 0x1F, '\n'}, 2},
      {{' ', 'D', 'N', '\r'}, 0},
      {{'k', '\r'}, 2},
      {{0x1E, 'u', '\r'}, 1},
      {{0x08, 'P', 'U', 'K', '\r'}, 2},
      {{'x', 0, 0x50, '\r'}, 0},  // other keys and extended keys do nothing
      {{'Q'}, -1},
      {{0x11}, -1},
      {{0x1B}, -1},
  };
  TextPosition menu = add_menu({"a", "b", "c"});
  open();
  settings.menu = true;
  for (const Case& c : cases) {
    script_keys_then_q(c.keys);
    EXPECT_EQ(run_block(menu), -1);
    std::string shown = out();
    for (int i = 0; i < 3; ++i) {
      std::string item = wide("\uff49\uff54\uff45\uff4d") + numbered(i) + "\n";
      EXPECT_EQ(shown.find(item) != std::string::npos, i == c.chosen) << "key " << c.keys[0] << " item " << i;
    }
    EXPECT_EQ(extra_reads, 0);
  }
}

TEST_F(MenuTest, CandidateSpanningTwoLinesIsReversedFromStartToEnd) {
  TextPosition target = add(TextWriter().text("t").end());
  TextWriter menu;
  menu.text("0").line_end().text("1").line_end().text("2").line_end();
  menu.text("x")
      .unit(0x1F43)
      .text("あ")
      .line_end()
      .text("い")
      .unit(0x1F63)
      .position(target)
      .text("y")
      .line_end();
  TextPosition position = add(menu.end());
  open();
  settings.menu = true;
  settings.line = 8;
  keys = {0x1B};
  EXPECT_EQ(run_block(position), -1);
  std::string shown = out();
  EXPECT_NE(shown.find(at(4) + wide("\uff58") + kOn + wide("あ") + kOff + kErase), std::string::npos);
  EXPECT_NE(shown.find(at(5) + kOn + wide("い") + kOff + wide("\uff59") + kErase), std::string::npos);
}

TEST_F(MenuTest, CandidatesAfterTheFirstThirtyLinesLeaveThePlainText) {
  TextPosition target = add(TextWriter().text("t").end());
  TextWriter text;
  for (int i = 0; i < 30; ++i) text.text(std::to_string(i)).line_end();
  text.candidate("a", target).line_end();
  TextPosition position = add(text.end());
  open();
  settings.menu = true;
  EXPECT_EQ(run_block(position), 0);
  EXPECT_EQ(out(), plain(0, 29) + wide("\uff41") + "\n");
  EXPECT_EQ(keys_read + extra_reads, 0u);
}

TEST_F(MenuTest, MemoryRunningOutWhileAMenuIsStored) {
  TextPosition menu = add_menu({"a", "b"});
  open();
  settings.menu = true;
  fail_line_allocation_after(2);
  EXPECT_EQ(run_block(menu), -1);
  EXPECT_EQ(err(), "Menu Memory Alloc Error\n");
  EXPECT_EQ(out(), "");
}

TEST_F(MenuTest, TallScreensUseAtMostTheRowsOfTheCache) {
  TextPosition menu = add_menu({"a", "b"});
  open();
  settings.menu = true;
  settings.line = 100;
  keys = {'j', 'q'};
  EXPECT_EQ(run_block(menu), -1);
  std::string shown = out();
  EXPECT_NE(shown.find(at(64) + kErase), std::string::npos);
  EXPECT_EQ(shown.find(at(65)), std::string::npos);
}

TEST_F(MenuTest, TinyScreensDrawOnlyTheStatusRow) {
  TextPosition menu = add_menu({"a", "b"});
  open();
  settings.menu = true;
  for (int line : {1, 0, -3}) {
    settings.line = static_cast<int16_t>(line);
    keys = {'j', 'j', 'q'};
    keys_read = 0;
    EXPECT_EQ(run_block(menu), -1);
    EXPECT_EQ(extra_reads, 0);
  }
}

// The full-screen view over numbered lines.
class ViewTest : public PagerTest {
 protected:
  // The whole screen of a redraw with line top first, on a screen of settings.line rows, for a
  // text of total lines.
  std::string screen(int top, int total) {
    std::string s;
    for (int r = 0; r < settings.line - 1; ++r) {
      int n = top + r;
      s += at(r + 1) + (n < total ? numbered(n) : "") + kErase + "\n";
    }
    return s + at(settings.line) + kErase;
  }
};

TEST_F(ViewTest, WithoutColoursLinesAreDeletedAndInserted) {
  TextPosition text = add_numbered(0, 10);
  open();
  settings.line = 5;
  keys = {'j', 'k', 'k', 'q'};
  run_view(&text, 1, 0);
  std::string expected = screen(0, 10);
  expected += "\x1b[1;1H\x1b[1M" + at(4) + numbered(4) + kErase + "\n";
  expected += "\x1b[1;1H\x1b[1L" + at(1) + numbered(0) + kErase + "\n" + at(5) + kErase;
  expected += view_end(5);  // "k" at the top does nothing; "q" leaves
  EXPECT_EQ(out(), expected);
  EXPECT_EQ(err(), "");
}

TEST_F(ViewTest, KeysMoveTheTop) {
  struct Case {
    std::vector<int> keys;
    int top;
  };
  // A screen of 6 lines: 5 text rows, pages of 3.
  const Case cases[] = {
      {{'j'}, 1},
      {{0x0D, 0x0A, 'J', 'u', 'X'}, 5},
      {{0x1F}, 1},
      {{'f'}, 3},
      {{' ', 'N', 'c'}, 9},
      {{0, 0x51}, 3},  // PgDn
      {{'f', 'f', 'b'}, 3},
      {{'f', 'b', 'b'}, 0},
      {{'f', 'f', 0, 0x49}, 3},  // PgUp
      {{'j', 'j', 'k'}, 1},
      {{'j', 'K', 'e', 'd', 0x1E}, 0},
      {{'f', 'f', 'f', 'f', 'f'}, 15},    // beyond the end: blank rows
      {{'f', 0, 0x47, 0, 0x4F, 'z'}, 3},  // other keys do nothing
  };
  TextPosition text = add_numbered(0, 12);
  open();
  settings.line = 6;
  settings.extcolor = true;
  for (const Case& c : cases) {
    script_keys_then_q(c.keys);
    run_view(&text, 1, 0);
    std::string shown = out();
    std::string last = screen(c.top, 12) + view_end(6);
    ASSERT_GE(shown.size(), last.size());
    EXPECT_EQ(shown.substr(shown.size() - last.size()), last)
        << "first key " << c.keys[0] << " top " << c.top;
    EXPECT_EQ(extra_reads, 0);
  }
}

TEST_F(ViewTest, SeveralTextsAreOneNumberingReadAsFarAsNeeded) {
  TextPosition texts[] = {add_numbered(0, 2), add_numbered(2, 3), add_numbered(5, 10)};
  open();
  settings.line = 5;
  settings.extcolor = true;
  keys = {'j', 'q'};
  run_view(texts, 3, 0);
  EXPECT_EQ(out(), screen(0, 15) + screen(1, 15) + view_end(5));
  // Only what the screen reached was read: the last text is not yet in the store.
  EXPECT_EQ(stored_line(5), nullptr);
}

// Ctrl-L, and the screen after a stop or a change of the window, draw every row again where the
// view stands; without colours too, where moves otherwise scroll the rows.
TEST_F(ViewTest, CtrlLAndAScreenChangeDrawTheScreenAgain) {
  TextPosition text = add_numbered(0, 10);
  open();
  settings.line = 5;
  keys = {'j', 0x0C, 0, kScanScreenChange, 'q'};
  run_view(&text, 1, 0);
  std::string scrolled = "\x1b[1;1H\x1b[1M" + at(4) + numbered(4) + kErase + "\n";
  EXPECT_EQ(out(), screen(0, 10) + scrolled + screen(1, 10) + screen(1, 10) + view_end(5));
}

TEST_F(ViewTest, CopyKeyWritesTheScreenToTheLog) {
  TextPosition text = add_numbered(0, 10);
  open();
  settings.line = 5;
  keys = {'s', 'q'};
  run_view(&text, 1, 0);
  EXPECT_EQ(out(), screen(0, 10) + view_end(5));  // no log: nothing happens
  std::string log = open_log();
  keys = {'j', 'S', 'q'};
  keys_read = 0;
  run_view(&text, 1, 0);
  EXPECT_EQ(log_contents(log), plain(1, 4));
}

TEST_F(ViewTest, NothingToShow) {
  TextPosition text = add_numbered(0, 3);
  open();
  run_view(&text, 0, 0);
  TextPosition missing = {9999, 0};
  run_view(&missing, 1, 0);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(keys_read + extra_reads, 0u);
}

TEST_F(ViewTest, MemoryRunningOutEndsTheView) {
  TextPosition text = add_numbered(0, 10);
  open();
  settings.line = 5;
  fail_line_allocation_after(3);
  run_view(&text, 1, 0);
  EXPECT_EQ(out(), at(1) + numbered(0) + kErase + "\n" + at(2) + numbered(1) + kErase + "\n" + view_end(5));
  EXPECT_EQ(err(), "Memory Alloc Error\n");
  EXPECT_EQ(keys_read + extra_reads, 0u);
}

TEST_F(ViewTest, SmallScreensStillMoveAndNeverLoop) {
  TextPosition text = add_numbered(0, 10);
  open();
  settings.extcolor = true;
  settings.line = 3;  // pages of at least one line
  keys = {'f', 'q'};
  run_view(&text, 1, 0);
  EXPECT_EQ(out(), screen(0, 10) + screen(1, 10) + view_end(3));
  for (int line : {1, 0, -2}) {
    settings.line = static_cast<int16_t>(line);
    keys = {'f', 'j', 'b', 'q'};
    keys_read = 0;
    clear_output();
    run_view(&text, 1, 0);
    EXPECT_EQ(out(), at(1) + kErase + view_end(1));
    EXPECT_EQ(extra_reads, 0);
  }
}

TEST_F(ViewTest, BlockWithPagerUsesTheView) {
  TextPosition text = add_numbered(0, 10);
  open();
  settings.line = 5;
  settings.pager = true;
  for (bool menu : {false, true}) {  // with the menu on, the view goes on from the stored lines
    settings.menu = menu;
    keys = {'j', 'q'};
    keys_read = 0;
    clear_output();
    EXPECT_EQ(run_block(text), 0);
    EXPECT_EQ(out(), screen(0, 10) + "\x1b[1;1H\x1b[1M" + at(4) + numbered(4) + kErase + "\n" + view_end(5));
  }
}

// The view over two texts of six numbered lines each (0-5 and 6-11), the first referring to the
// text "x" in line 2 and the second to "y" in line 8.
class ViewReferenceTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    TextPosition x = add(TextWriter().text("x").line_end().end());
    TextPosition y = add(TextWriter().text("y").line_end().end());
    texts_[0] = add(lines(0, 2, x));
    texts_[1] = add(lines(6, 8, y));
    open();
    settings.line = 5;  // four text rows, pages of two lines
  }
  static TextWriter lines(int first, int with_reference, TextPosition target) {
    TextWriter text;
    for (int i = first; i < first + 6; ++i) {
      text.text(std::to_string(i));
      if (i == with_reference) text.text("=").reference("a", target);
      text.line_end();
    }
    return text.end();
  }
  int count(const std::string& text) {
    int n = 0;
    for (size_t at = out().find(text); at != std::string::npos; at = out().find(text, at + 1)) ++n;
    return n;
  }
  TextPosition texts_[2];
};

TEST_F(ViewReferenceTest, TabBackTabEnterAndLeft) {
  constexpr int kBackTab = kExtendedKey + kScanBackTab;
  struct Case {
    std::vector<int> keys;
    int x, y;  // how often the target texts were shown
  };
  const Case cases[] = {
      {{'\t', '\r'}, 1, 0},
      {{'\t', '\t', '\r'}, 0, 1},  // into the second text, not yet read, scrolling to it
      {{'\t', '\t', '\t', '\n'}, 0, 1},
      {{'\t', '\t', kBackTab, '\r'}, 1, 0},
      {{kBackTab, '\r'}, 1, 0},  // with none highlighted: the last on the screen or above
      {{'f', 'f', kBackTab, '\r'}, 1, 0},
      {{'f', '\t', '\r'}, 1, 0},         // with none highlighted: the first on the screen or below
      {{'f', 'f', '\t', '\r'}, 0, 1},    // below the screen
      {{'\t', 'f', 'f', '\r'}, 0, 0},    // scrolled off the screen, the highlight is let go
      {{'\t', 'j', '\r'}, 1, 0},         // still on the screen
      {{'\r', '\t', '\r'}, 1, 0},        // Enter without a highlight goes one line on
      {{'\t', '\r', 0x1D, '\r'}, 2, 0},  // back with the highlight as it was
      {{'\t', '\r', 0x1D, 0x1D, 0x1D, '\t', '\r'}, 1, 1},  // a Left too many does nothing
      {{0x1D, 0x1C, '\t', 0x08, '\r'}, 1, 0},              // Backspace still pages back
  };
  for (bool colours : {false, true}) {
    settings.extcolor = colours;
    for (const Case& c : cases) {
      script_keys_then_q(c.keys);
      run_view(texts_, 2, 0);
      std::string label = "colours " + std::to_string(colours) + " case " + std::to_string(&c - cases);
      EXPECT_EQ(count(wide("\uff58") + kErase), c.x) << label;  // ｘ
      EXPECT_EQ(count(wide("\uff59") + kErase), c.y) << label;  // ｙ
      EXPECT_EQ(extra_reads, 0) << label;
    }
  }
}

TEST_F(ViewReferenceTest, OnlyTheRowsOfReferencesWhoseHighlightChangedAreDrawnAgain) {
  keys = {'\t', '\t', 'q'};
  run_view(texts_, 2, 0);
  auto row = [](int n, bool highlighted) {
    std::string text = numbered(n);
    if (n == 2 || n == 8)
      text += wide("\uff1d") + (highlighted ? kOn + wide("\uff41") + kOff : wide("\uff41"));
    return text + kErase + "\n";
  };
  std::string expected;
  for (int r = 0; r < 4; ++r) expected += at(r + 1) + row(r, false);
  expected += at(5) + kErase;
  expected += at(3) + row(2, true) + at(5);   // the first reference, on the screen
  expected += at(3) + row(2, false) + at(5);  // the second, below: the first let go, then scrolling
  for (int n = 4; n <= 8; ++n) expected += "\x1b[1;1H\x1b[1M" + at(4) + row(n, n == 8);
  EXPECT_EQ(out(), expected + view_end(5));
}

TEST_F(ViewTest, ATargetThatCannotBeOpenedLeavesTheViewWhereItWas) {
  TextPosition text = add(TextWriter().text("0").reference("a", {9999, 0}).line_end().end());
  open();
  settings.line = 3;
  keys = {'\t', '\r', 'j', 'q'};
  run_view(&text, 1, 0);
  const std::string plain_row = at(1) + numbered(0) + wide("\uff41") + kErase + "\n";
  const std::string highlighted = at(1) + numbered(0) + kOn + wide("\uff41") + kOff + kErase + "\n";
  const std::string rest = at(2) + kErase + "\n" + at(3) + kErase;
  std::string expected = plain_row + rest;
  expected += highlighted + at(3);
  expected += highlighted + rest;  // read again, as it was
  // "j" moves the reference off the screen: it is let go, then the rows move.
  expected += plain_row + at(3) + "\x1b[1;1H\x1b[1M" + at(2) + kErase + "\n";
  EXPECT_EQ(out(), expected + view_end(3));
}

TEST_F(ViewTest, LeftGoesBackThirtyTwoSteps) {
  // Texts 0 to 39, each referring to the next.
  std::vector<TextPosition> texts(40);
  texts[39] = add(TextWriter().text("39").line_end().end());
  for (int i = 38; i >= 0; --i)
    texts[i] = add(TextWriter().text(std::to_string(i)).reference("a", texts[i + 1]).line_end().end());
  open();
  settings.line = 3;
  keys.clear();
  for (int i = 0; i < 39; ++i) keys.insert(keys.end(), {'\t', '\r'});
  keys.insert(keys.end(), 40, 0x1D);
  keys.push_back('q');
  run_view(&texts[0], 1, 0);
  // The last step back reached text 39 - 32, with its reference highlighted as it was.
  const std::string last = at(1) + numbered(7) + kOn + wide("\uff41") + kOff + kErase + "\n" + at(2) +
                           kErase + "\n" + at(3) + kErase + view_end(3);
  ASSERT_GE(out().size(), last.size());
  EXPECT_EQ(out().substr(out().size() - last.size()), last);
  EXPECT_EQ(extra_reads, 0);
}

}  // namespace
