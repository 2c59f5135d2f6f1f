#include "display/full_screen_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display_test_support.h"

namespace {

using namespace display_test_support;
using disc_builder::TextWriter;
using testing_support::sjis;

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
