/*
 * Checks the line store on real input: texts are encoded with TextWriter, packed into a disc image
 * in memory, opened in the decoder and read back through next_display_line and stored_line. Store,
 * decoder and settings are global, so a test loads a text, then resets the store, then builds
 * lines. The writers are checked separately, by the exact bytes they send to the console or a
 * stream. The tests of cut_to_columns need no open text and run without the fixture.
 */
#include "display/line_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/settings.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "disc_builder/body_text_writer.h"
#include "disc_builder/disc_builder.h"
#include "driver/all_units.h"
#include "platform/sjis_utf8.h"
#include "run_kot.h"
#include "text/decoder.h"

namespace {

using disc_builder::TextWriter;
using testing_support::sjis;

class LineStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_units();
    init_sector_cache();
  }

  void TearDown() override { reset_all_units(); }

  // Opens a text of n lines "0", "1", ... (full-width digits, one line end after each).
  void load_numbered_lines(int n) {
    TextWriter text;
    for (int i = 0; i < n; ++i) text.text(std::to_string(i)).line_end();
    load(text.end());
  }

  // Replaces the image and the open text, so a test can load the same text again to read it from
  // its start.
  void load(const TextWriter& text) {
    disc_builder::Dictionary dictionary;
    dictionary.add_indexed_area(0x00, text.data());
    disc_builder::Bytes image = dictionary.bytes();
    ASSERT_EQ(open_memory_source(image.data(), image.size(), 0), 0);
    ASSERT_EQ(open_text({2, 0}), 0);
  }
};

// Line i of load_numbered_lines: its number in full-width digits.
std::string numbered(int i) { return sjis(testing_support::full_width_number(i) + "\n"); }

TEST_F(LineStoreTest, StoredLinesAreFoundFromTheCurrentOne) {
  load_numbered_lines(5);
  reset_line_store(1);
  for (int i = 0; i < 5; ++i) {
    char* line = next_display_line();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line, numbered(i));
  }
  EXPECT_EQ(next_display_line(), nullptr);
  // The order makes the walk go both ways and recover from a miss at either end: past the last
  // line with 5, before the first with -1.
  EXPECT_EQ(stored_line(3), numbered(3));
  EXPECT_EQ(stored_line(5), nullptr);
  EXPECT_EQ(stored_line(0), numbered(0));
  EXPECT_EQ(stored_line(-1), nullptr);
  EXPECT_EQ(stored_line(4), numbered(4));
  EXPECT_EQ(stored_line(2), numbered(2));
  EXPECT_TRUE(line_store_storing());
}

TEST_F(LineStoreTest, ResetEmptiesTheStoreAndRestartsTheNumbering) {
  load_numbered_lines(3);
  reset_line_store(1);
  next_display_line();
  next_display_line();
  reset_line_store(1);
  EXPECT_EQ(stored_line(0), nullptr);
  EXPECT_EQ(next_display_line(), numbered(2));
  EXPECT_EQ(stored_line(0), numbered(2));
  reset_line_store(0);
  EXPECT_FALSE(line_store_storing());
  EXPECT_EQ(stored_line(0), nullptr);
}

TEST_F(LineStoreTest, LinesAreNumberedOnlyWhileStoring) {
  // Candidates on lines 0 and 2 record the number the store gave their line.
  TextWriter text;
  text.candidate("あ", {3, 0}).line_end().text("い").line_end().candidate("う", {4, 0}).end();
  for (int keep : {1, 0}) {
    SCOPED_TRACE(keep);
    load(text);
    reset_line_store(keep);
    while (next_display_line()) {
    }
    ASSERT_EQ(candidate_count(), 2);
    EXPECT_EQ(candidate(1).start_line, keep ? 2 : 0);
  }
}

TEST_F(LineStoreTest, FailedAllocationTurnsStoringOff) {
  load_numbered_lines(150);
  reset_line_store(1);
  fail_line_allocation_after(100);
  int built = 0;
  while (char* line = next_display_line()) {
    EXPECT_EQ(line, numbered(built));
    ++built;
  }
  EXPECT_EQ(built, 150);
  EXPECT_FALSE(line_store_storing());
  EXPECT_EQ(stored_line(0), nullptr);
  EXPECT_EQ(stored_line(98), nullptr);
}

TEST_F(LineStoreTest, TextsLongerThanSixteenBitLineNumbersAreStillFound) {
  // The full-screen view reads a whole result list into the store; its numbers must not wrap.
  const int n = 33000;
  load_numbered_lines(n);
  reset_line_store(1);
  int built = 0;
  while (next_display_line()) ++built;
  ASSERT_EQ(built, n);
  auto stored = [](int k) {
    const char* line = stored_line(k);
    return std::string(line ? line : "none");
  };
  // 32768 is the first number a signed 16-bit integer cannot hold; the later lookups cross it in
  // both directions.
  EXPECT_EQ(stored(32768), numbered(32768));
  EXPECT_EQ(stored(5), numbered(5));
  EXPECT_EQ(stored(n - 1), numbered(n - 1));
  EXPECT_EQ(stored(n), "none");
}

TEST_F(LineStoreTest, EndOfTextDropsOpenCandidates) {
  load(TextWriter().candidate("あ", {3, 0}).unit(0x1F43).text("い").end());
  reset_line_store(0);
  EXPECT_NE(next_display_line(), nullptr);
  // The unclosed candidate still counts after its line is returned. The call that finds the end
  // drops it, so the count is read on both sides of that call.
  EXPECT_EQ(candidate_count(), 2);
  EXPECT_EQ(next_display_line(), nullptr);
  EXPECT_EQ(candidate_count(), 1);
}

TEST_F(LineStoreTest, WidthIsColumnsLessOne) {
  // Width 6 holds three characters of two columns each; the fourth would need columns 7 and 8 and
  // moves to the next line.
  settings.cols = 7;
  load(TextWriter().text("あいうえ").end());
  reset_line_store(0);
  EXPECT_EQ(next_display_line(), sjis("あいう\n"));
  EXPECT_EQ(next_display_line(), sjis("え\n"));
}

struct WriteCase {
  const char* name;
  bool console;
  bool extcolor;
  bool tex;
  std::string line;
  std::string expected;
};

std::string write_line(const WriteCase& c) {
  settings.extcolor = c.extcolor;
  settings.tex = c.tex;
  if (c.console) {
    testing::internal::CaptureStdout();
    write_display_line(c.line.c_str(), nullptr);
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
  char* data = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&data, &size);
  write_display_line(c.line.c_str(), stream);
  // open_memstream makes data and size valid only on a flush or close, so the stream is closed
  // before they are read; the buffer is then the caller's to free.
  fclose(stream);
  std::string out(data, size);
  free(data);
  return out;
}

TEST_F(LineStoreTest, WritesEachDestinationByItsRules) {
  // In colour, byte 1 becomes the green code and byte 2 the default colour; with tex they open and
  // close the bold markup; plain output drops both.
  const std::string line = sjis("\x01あ\x02い\n");
  const std::string all_markers = sjis("\x01あ\x02\x03い\x04\n");
  const std::string tab = sjis("あ\tい\n");
  const WriteCase cases[] = {
      {"console in colour", true, true, false, line, sjis("\x1b[32mあ\x1b[39mい\x1b[0K\n")},
      {"console in colour, references", true, true, false, all_markers,
       sjis("\x1b[32mあ\x1b[39m\x1b[36mい\x1b[39m\x1b[0K\n")},
      {"console in colour keeps a tab", true, true, false, tab, sjis("あ\tい\x1b[0K\n")},
      {"plain console", true, false, false, line, sjis("あい\x1b[0K\n")},
      {"plain console drops a tab", true, false, false, tab, sjis("あい\x1b[0K\n")},
      {"plain console ignores tex", true, false, true, all_markers, sjis("あい\x1b[0K\n")},
      {"stream with tex", false, false, true, line, sjis("\\bold{あ}い\n")},
      {"stream with tex, references", false, true, true, all_markers, sjis("\\bold{あ}\\slide{い}\n")},
      {"stream with tex keeps a tab", false, false, true, tab, tab},
      {"plain stream", false, false, false, line, sjis("あい\n")},
      {"plain stream drops a tab", false, false, false, tab, sjis("あい\n")},
      {"plain stream ignores extcolor", false, true, false, all_markers, sjis("あい\n")},
      {"empty line on the console", true, true, false, "\n", "\x1b[0K\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(write_line(c), c.expected);
  }
}

TEST_F(LineStoreTest, HighlightedLinesReverseTheirSpanOnTheConsole) {
  // あ, then a reference い from byte 2 (its marker) to byte 5 (its end marker), then う.
  const std::string line = sjis("あ\x03い\x04う\n");
  // Positions count marker bytes: い fills bytes 3 and 4, its end marker is 5, and う fills 6 and 7.
  // A span from 2 to 5 thus stops before the end marker, and 99 lies past the line feed at 8.
  const std::string on = "\x1b[7m", off = "\x1b[0m";
  struct Case {
    const char* name;
    bool extcolor;
    int from, to;
    std::string expected;
  };
  const Case cases[] = {
      {"the reference", false, 2, 5, sjis("あ") + on + sjis("い") + off + sjis("う\x1b[0K\n")},
      {"in colour", true, 2, 5, sjis("あ") + on + sjis("\x1b[36mい") + off + sjis("\x1b[39mう\x1b[0K\n")},
      // A span that runs on past the line ends before the erase, which would fill the row.
      {"to the end", false, 5, 99, sjis("あい") + on + sjis("う") + off + sjis("\x1b[0K\n")},
      {"nothing", false, 3, 3, sjis("あいう\x1b[0K\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.extcolor = c.extcolor;
    testing::internal::CaptureStdout();
    write_highlighted_line(line.c_str(), c.from, c.to);
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
  }
}

// A line built for a wider window is cut to whole characters; markers and the line feed stay.
TEST(CutToColumns, Cases) {
  // In the double-byte case the first character takes columns 1 and 2 and the second would need 3
  // and 4, so with 3 columns it goes entirely. The end marker behind it stays, or the colour it
  // closes would run on.
  struct Case {
    const char* name;
    std::string line;
    int columns;
    std::string cut;
  } cases[] = {
      {"fits", "abc\n", 3, "abc\n"},
      {"cut", "abcdef\n", 4, "abcd\n"},
      {"a double-byte character is not split", "\x01\x82\xa0\x82\xa2\x02\n", 3, "\x01\x82\xa0\x02\n"},
      {"markers take no column", "\x03xy\x04z\n", 2, "\x03xy\x04\n"},
      {"no line feed", "abc", 1, "a"},
      {"a lead byte at the end is one column", "a\x82", 2, "a\x82"},
  };
  for (const Case& c : cases) {
    char buffer[kLineBufferBytes];
    EXPECT_EQ(std::string(cut_to_columns(c.line.c_str(), c.columns, buffer)), c.cut) << c.name;
  }
  const char fits[] = "ab\n";
  char buffer[kLineBufferBytes];
  EXPECT_EQ(cut_to_columns(fits, 80, buffer), fits);  // nothing copied when nothing is cut
}

// A character Shift-JIS lacks, carried in two bytes, takes the one column ō takes on the terminal.
TEST(CutToColumns, CarriedCharactersTakeTheirOwnColumns) {
  // The codes of carried characters are assigned at run time and kept in global state, hence the
  // line built from o and the resets on both sides.
  reset_sjis_utf8_state();
  char o[2];
  ASSERT_EQ(carried_character_code(0x014D, o), 2);
  std::string line = "a" + std::string(o, 2) + "b\n";
  char buffer[kLineBufferBytes];
  // The line has four bytes but three columns. Counted as an ordinary double-byte character, ō
  // would make it four columns wide and b would be cut here.
  EXPECT_EQ(std::string(cut_to_columns(line.c_str(), 3, buffer)), line);
  EXPECT_EQ(std::string(cut_to_columns(line.c_str(), 2, buffer)), "a" + std::string(o, 2) + "\n");
  reset_sjis_utf8_state();
}

}  // namespace
