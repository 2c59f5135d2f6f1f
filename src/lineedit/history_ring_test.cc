/*
 * Tests the history ring through its public functions and by reading its raw bytes and positions.
 * Small cases pin down which lines are refused and how the walks behave at both ends; a longer run
 * compares the ring with a plain list of lines after each append, often enough to wrap it several
 * times. The helpers add the line feed on the way in and expect it gone on the way out, except in
 * the raw text.
 */
#include "lineedit/history_ring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/all_units.h"

namespace {

// The ring is one global, so a test that counts its lines needs the units reset before it.
class HistoryRingTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_units(); }
  void TearDown() override { reset_all_units(); }
};

int remember(const std::string& text) {
  std::string line = text + "\n";
  return remember_line(line.data(), static_cast<int>(line.size()));
}

// The ring's bytes from start to end.
std::string ring_text() {
  std::string text;
  for (int at = line_history.start; at != line_history.end; at = (at + 1) % LineHistory::kBytes) {
    text += static_cast<char>(line_history.ring[at]);
  }
  return text;
}

std::string line_at(int a) {
  char bytes[LineHistory::kLongestLine];
  // The copy writes no NUL, so the string is built from the returned length.
  return std::string(bytes, copy_history_line(a, bytes, sizeof bytes));
}

// The stored lines walking backwards from end, newest first.
std::vector<std::string> lines_newest_first() {
  std::vector<std::string> lines;
  int a = line_history.end;
  // Ends because each step back from a position other than start lands on an earlier line start,
  // and the oldest line's is start itself.
  while (a != line_history.start) {
    a = previous_history_line(a);
    lines.push_back(line_at(a));
  }
  return lines;
}

TEST_F(HistoryRingTest, RefusesOnlyEmptyLinesAndImmediateRepeats) {
  EXPECT_EQ(remember(""), -1);
  EXPECT_EQ(remember("x"), 0);
  EXPECT_EQ(remember("x"), -1);
  EXPECT_EQ(remember("y"), 0);
  EXPECT_EQ(remember("x"), 0);   // a repeat further back is stored again
  EXPECT_EQ(remember("xx"), 0);  // a longer line that begins like the last is no repeat
  EXPECT_EQ(remember("x"), 0);
  EXPECT_EQ(ring_text(), "x\ny\nx\nxx\nx\n");
}

TEST_F(HistoryRingTest, RefusedLineLeavesTheRingUnchanged) {
  remember("abc");
  int start = line_history.start, end = line_history.end, last = line_history.last;
  EXPECT_EQ(remember("abc"), -1);
  // 128 characters and the line feed make 129 bytes, one over the limit.
  std::string too_long(LineHistory::kLongestLine, 'z');
  EXPECT_EQ(remember(too_long), -1);
  EXPECT_EQ(line_history.start, start);
  EXPECT_EQ(line_history.end, end);
  EXPECT_EQ(line_history.last, last);
}

TEST_F(HistoryRingTest, StepsBetweenLinesBothWays) {
  remember("one");
  remember("two");
  remember("three");
  EXPECT_EQ(lines_newest_first(), (std::vector<std::string>{"three", "two", "one"}));
  int a = line_history.start;
  EXPECT_EQ(line_at(a), "one");
  a = next_history_line(a);
  EXPECT_EQ(line_at(a), "two");
  // Two steps: from two to three, then past the last line feed, which is end.
  a = next_history_line(next_history_line(a));
  EXPECT_EQ(a, line_history.end);
  EXPECT_EQ(line_at(a), "");
  EXPECT_EQ(next_history_line(a), line_history.end);
  EXPECT_EQ(previous_history_line(line_history.start), line_history.start);
}

TEST_F(HistoryRingTest, EmptyRingHasNoLines) {
  EXPECT_EQ(next_history_line(line_history.end), line_history.end);
  EXPECT_EQ(previous_history_line(line_history.end), line_history.start);
  EXPECT_TRUE(lines_newest_first().empty());
}

// Against a model: after every append the ring holds the longest run of newest lines that fits
// in 1023 bytes, whole, and both walks find exactly them across the wrap.
TEST_F(HistoryRingTest, FullRingDropsOldestWholeLines) {
  // Twelve of these are stored, 1,003 bytes a round, so six rounds append 6,018 bytes and carry
  // end round the ring five times.
  const int lengths[] = {126, 125, 2, 60, 1, 126, 30, 99, 126, 7, 126, 126, 50};
  std::vector<std::string> appended;
  unsigned serial = 0;
  for (int round = 0; round < 6; ++round) {
    for (int length : lengths) {
      // length counts the line feed; a serial number keeps neighbours different
      std::string text(length - 1, static_cast<char>('a' + serial % 26));
      // The capital marks where a line begins, so a line that lost its front would not compare
      // equal.
      if (length > 1) text[0] = static_cast<char>('A' + serial % 26);
      ++serial;
      if (length == 1) {
        // Length 1 is a bare line feed: it is refused and stays out of the model.
        EXPECT_EQ(remember(text), -1);
        continue;
      }
      ASSERT_EQ(remember(text), 0) << "length " << length;
      appended.push_back(text);

      std::vector<std::string> expected;  // newest first
      size_t bytes = 0;
      for (size_t i = appended.size(); i-- > 0;) {
        // The ring holds kBytes - 1 bytes at most. The model stops at the first line that does not
        // fit and does not try shorter, older ones, as the ring drops strictly from the oldest
        // end.
        if (bytes + appended[i].size() + 1 > LineHistory::kBytes - 1) break;
        bytes += appended[i].size() + 1;
        expected.push_back(appended[i]);
      }
      ASSERT_EQ(lines_newest_first(), expected) << "after " << appended.size() << " lines";
      std::string joined;
      for (size_t i = expected.size(); i-- > 0;) joined += expected[i] + "\n";
      ASSERT_EQ(ring_text(), joined);
      // last has to follow the newest line across the wrap, or the check for repeats would compare
      // with the wrong bytes.
      ASSERT_EQ(line_at(line_history.last), appended.back());
    }
  }
}

// A full buffer ends the copy before the line feed is reached, and no NUL is added: abcdef gives
// the four bytes abcd.
TEST_F(HistoryRingTest, CopyStopsAtCapacity) {
  remember("abcdef");
  char bytes[4];
  EXPECT_EQ(copy_history_line(line_history.start, bytes, 4), 4);
  EXPECT_EQ(std::string(bytes, 4), "abcd");
}

}  // namespace
