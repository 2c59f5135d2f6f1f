/*
 * Runs the entry list and the single block on numbered texts with scripted keys, and compares the
 * text written, the log and the number of keys taken. Each test adds its texts before open(), then
 * sets what it needs of settings and keys before running the display. plain(a, b) covers lines a
 * to b, both included, so add_numbered(3, 6) appears as plain(3, 8).
 */
#include "display/pager.h"

#include <gtest/gtest.h>

#include <string>

#include "display/display_test_support.h"

namespace {

using namespace display_test_support;
using disc_builder::TextWriter;
using testing_support::sjis;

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

// With line at 1, 0 or -5 no line fits before a pause, so the three lines take exactly three keys.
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

}  // namespace
