#include "display/menu_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display_test_support.h"

namespace {

using namespace display_test_support;
using disc_builder::TextWriter;
using testing_support::sjis;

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

}  // namespace
