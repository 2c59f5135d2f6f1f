/*
 * Feeds small hand-built texts through the decoder and checks the codes, display lines and link
 * records that come out. Each test composes bytes with TextWriter, and load() wraps them in an
 * in-memory dictionary, makes it the current source and opens the text at the body sector. From
 * there next_text_code() hands out single codes, while build_display_line(), called with line
 * numbers rising from 0, wraps them to a width and fills the candidate and reference tables on the
 * way. Those tables are therefore read after the lines have been built. Source, settings and
 * decoder state are shared globals, so the fixture resets them around each test.
 */
#include "text/decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/settings.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "disc_builder/body_text_writer.h"
#include "disc_builder/disc_builder.h"
#include "driver/all_units.h"
#include "gaiji/gaiji_map.h"
#include "run_kot.h"

namespace {

using disc_builder::Bytes;
using disc_builder::TextWriter;
using testing_support::sjis;

// Sector numbers in a TextPosition count from one, so 2 means absolute sector 1 of the file.
constexpr uint32_t kBodySector = 2;
// Size of the buffer a caller hands to build_display_line. Text width is capped at 156, which
// leaves six bytes for a late marker, the line feed and the terminator.
constexpr int kLineBytes = 162;  // the dictionary's first area follows the index table

class DecoderTest : public ::testing::Test {
 protected:
  // The reset comes first so that the cache is set up on fresh state, whatever an earlier test
  // left behind.
  void SetUp() override {
    reset_all_units();
    init_sector_cache();
  }

  void TearDown() override { reset_all_units(); }

  // Makes a dictionary whose body area holds text (padded with zeros to whole sectors) the
  // current source, with the file ending at its last sector, and opens the text.
  void load(const Bytes& text, uint16_t offset = 0) {
    disc_builder::Dictionary dictionary;
    Bytes body(offset, 0);
    disc_builder::append(body, text);
    dictionary.add_indexed_area(0x00, body);
    Bytes file = dictionary.bytes();
    ASSERT_EQ(open_memory_source(file.data(), file.size(), 0), 0);
    // Absolute number of the last sector, counted from zero: a file of two sectors gives 1. The
    // decoder's end-of-file checks depend on it, so it is set before the text is opened.
    disc_file.last = static_cast<uint32_t>(file.size() / kSectorSize) - 1;
    ASSERT_EQ(open_text({kBodySector, offset}), 0);
  }

  void load(const TextWriter& writer) { load(writer.data()); }

  // Every line of the open text, at most limit of them.
  std::vector<std::string> lines(int w, int limit = 2000) {
    std::vector<std::string> out;
    char buffer[162];
    for (int n = 0; n < limit; ++n) {
      if (!build_display_line(buffer, w, n)) break;
      out.push_back(buffer);
    }
    return out;
  }
};

// The Shift-JIS of a UTF-8 text with the marker bytes and line feeds passed through.
std::string s(const std::string& utf8) { return sjis(utf8); }

// In the text a position is six bytes of packed decimal digits, so this one is written 00 00 01 23
// 00 10.
const TextPosition kTarget = {123, 10};

struct LineCase {
  const char* name;
  TextWriter text;
  // Width in bytes: a two-byte character takes two, and a marker byte already written counts as
  // well.
  int w;
  bool noseparate;
  std::vector<std::string> expected;
};

TEST_F(DecoderTest, BuildsTheLinesOfATable) {
  // The argument 0x0100 is what makes this a heading: it is shown emphasised, and a second one
  // ends the entry unless noseparate is set. With 0x0201 the same code has neither effect.
  auto heading = [](const char* h) { return TextWriter().unit(0x1F41).unit(0x0100).text(h).unit(0x1F61); };
  // In the expected lines, bytes 1 and 2 open and close emphasis, 3 and 4 a reference. Indentation
  // level n gives 2 * (n - 1) blanks: level 3 at width 10 writes four, leaving six bytes, so あいうえお
  // breaks after う. An attribute still on at a wrap is closed before the line feed and opened
  // again on the next line.
  const LineCase cases[] = {
      {"ignored code then end", TextWriter().unit(0x1F02).text("あ").end(), 78, false, {s("あ\n")}},
      {"next heading ends the entry",
       TextWriter(heading("あ")).line_end().text("い").line_end().bytes(heading("う").data()).end(),
       78,
       false,
       {s("\x01あ\x02\n"), s("い\n")}},
      {"noseparate runs into the next entry",
       TextWriter(heading("あ")).line_end().text("い").line_end().bytes(heading("う").data()).end(),
       78,
       true,
       {s("\x01あ\x02\n"), s("い\n"), s("\x01う\x02\n")}},
      {"heading argument 0x0201 does nothing",
       TextWriter().unit(0x1F41).unit(0x0201).text("あ").line_end().bytes(heading("い").data()).end(),
       78,
       false,
       {s("あ\n"), s("\x01い\x02\n")}},
      {"indentation begins wrapped lines too",
       TextWriter().indent(3).text("あいうえお").end(),
       10,
       false,
       {s("    あいう\n"), s("    えお\n")}},
      {"line end at the start of a line is empty",
       TextWriter().indent(3).line_end().text("あ").end(),
       10,
       false,
       {"\n", s("    あ\n")}},
      {"indentation 1 and 0 give none",
       TextWriter().indent(1).text("あ").indent(0).line_end().text("い").end(),
       10,
       false,
       {s("あ\n"), s("い\n")}},
      {"half width fills the line with one-byte characters",
       TextWriter().half_width(true).text("ＡＡＡＡＡＡＡＡＡＡＡ").end(),
       10,
       false,
       {"AAAAAAAAAA\n", "A\n"}},
      {"a two-byte character that does not fit wraps",
       TextWriter().half_width(true).text("ＡＡＡＡＡＡＡＡＡ亜").end(),
       10,
       false,
       {"AAAAAAAAA\n", s("亜\n")}},
      {"half width off again",
       TextWriter().half_width(true).text("Ａ").half_width(false).text("Ａ").end(),
       10,
       false,
       {s("AＡ\n")}},
      {"emphasis reopens on a wrapped line",
       TextWriter().emphasis("あいう").text("え").end(),
       5,
       false,
       {s("\x01あい\x02\n"), s("\x01う\x02え\n")}},
      {"emphasis codes 0x1FE0 and 0x1FE1",
       TextWriter().unit(0x1FE0).bcd(0, 2).text("あ").unit(0x1FE1).text("い").end(),
       78,
       false,
       {s("\x01あ\x02い\n")}},
      {"emphasis with no character writes no marker",
       TextWriter().text("あ").unit(0x1F12).unit(0x1F13).end(),
       78,
       false,
       {s("あ\n")}},
      {"reference shows in its attribute",
       TextWriter().reference("あ", kTarget).text("い").end(),
       78,
       false,
       {s("\x03あ\x04い\n")}},
      {"empty reference shows #",
       TextWriter().text("あ").unit(0x1F42).unit(0x1F62).position(kTarget).text("い").end(),
       78,
       false,
       {s("あ\x03#\x04い\n")}},
      {"empty candidate shows a diamond",
       TextWriter().text("あ").candidate("", kTarget).end(),
       78,
       false,
       {s("あ◇\n")}},
      {"run of pairs is skipped",
       TextWriter().unit(0x1F14).bytes({0x1E, 0x12, 0x1E, 0x34}).line_end().text("あ").end(),
       78,
       false,
       {"\n", s("あ\n")}},
      {"second run code",
       TextWriter().text("あ").unit(0x1F67).bytes({0x1E, 0x99}).text("い").end(),
       78,
       false,
       {s("あい\n")}},
      {"unknown code stands as ?",
       TextWriter().text("あ").unit(0x1F08).text("い").end(),
       78,
       false,
       {s("あ?い\n")}},
      {"gaiji without text is the placeholder", TextWriter().gaiji(0xA121).end(), 78, false, {s("＿\n")}},
      {"half-width gaiji placeholder", TextWriter().half_width(true).gaiji(0xA121).end(), 78, false, {"_\n"}},
      {"zero unit ends the text",
       TextWriter().text("あ").unit(0x0000).text("い").end(),
       78,
       false,
       {s("あ\n")}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    settings.noseparate = c.noseparate;
    // Unknown codes print a message. Capturing keeps it out of the test log; its wording is
    // checked in MessagesOnTheStandardOutput. Each capture has to be ended before the next case
    // starts one.
    testing::internal::CaptureStdout();
    load(c.text);
    EXPECT_EQ(lines(c.w), c.expected);
    testing::internal::GetCapturedStdout();
  }
}

TEST_F(DecoderTest, IgnoredCodesConsumeTheirArgumentBytes) {
  // Arguments made of あ units would show if they were not read as arguments.
  const struct {
    uint16_t code;
    // Length of the argument that follows the code, 0 for codes without one.
    int bytes;
  } cases[] = {{0x1F44, 10}, {0x1F45, 2}, {0x1F48, 10}, {0x1F52, 6}, {0x1F53, 8},
               {0x1F64, 6},  {0x1F66, 6}, {0x1FE2, 2},  {0x1F06, 0}, {0x1FFF, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    TextWriter text;
    text.unit(c.code);
    // One あ is a two-byte unit, so 10 bytes make five of them. Reading too few would show an あ,
    // and reading too many would swallow the い that must remain.
    for (int i = 0; i < c.bytes / 2; ++i) text.text("あ");
    load(text.text("い").end());
    EXPECT_EQ(lines(78), std::vector<std::string>{s("い\n")});
  }
}

TEST_F(DecoderTest, EndedTextStaysEndedUntilReopened) {
  load(TextWriter().text("あ").end().text("い"));
  // The text stores あ as the JIS unit 24 22, and the decoder returns it as Shift-JIS 82 A0.
  EXPECT_EQ(next_text_code(), 0x82A0);
  EXPECT_EQ(next_text_code(), -1);
  EXPECT_EQ(next_text_code(), -1);
  // At the end of the text the null return is the whole answer: the buffer must keep its old
  // contents, so callers may not read a line from it.
  char buffer[162] = "untouched";
  EXPECT_EQ(build_display_line(buffer, 78, 0), nullptr);
  EXPECT_STREQ(buffer, "untouched");
  // Opening the same position again clears the ended state and starts from the first unit.
  ASSERT_EQ(open_text({kBodySector, 0}), 0);
  EXPECT_EQ(next_text_code(), 0x82A0);
}

TEST_F(DecoderTest, PushedBackCodeComesFirst) {
  load(TextWriter().text("あ").end());
  // The code pushed back need not have come from the text. It is returned once, ahead of the
  // stream, and the あ that was next is not lost.
  push_back_code(0x1F43);
  EXPECT_EQ(next_text_code(), 0x1F43);
  EXPECT_EQ(next_text_code(), 0x82A0);
}

TEST_F(DecoderTest, OpenTextOutsideTheDictionaryFails) {
  load(TextWriter().text("あ").end());
  EXPECT_EQ(open_text({disc_file.last + 2, 0}), -1);  // absolute sector last + 1
  // With sectors counted from one, 0 would lie before the start of the file.
  EXPECT_EQ(open_text({0, 0}), -1);
}

TEST_F(DecoderTest, TextStartsAtItsOffset) {
  // あ fills bytes 2046 and 2047, the last two of the first body sector, and い starts the next
  // sector, so decoding has to carry on across the boundary.
  load(TextWriter().text("あい").end().data(), 2046);  // straddles a sector boundary
  EXPECT_EQ(lines(78), std::vector<std::string>{s("あい\n")});
}

TEST_F(DecoderTest, TextWithoutEndStopsAtTheEndOfTheFile) {
  // One whole sector of あ with no end code: the stream runs out after 1024 characters.
  TextWriter text;
  // The text has to fill the 2048-byte sector exactly. A shorter one would be padded with zeros,
  // and a zero unit ends a text by itself, so the end of the file would not be reached.
  for (int i = 0; i < 1024; ++i) text.text("あ");
  load(text);
  std::vector<std::string> all = lines(78);
  ASSERT_EQ(all.size(), 27u);  // 26 lines of 39 and one of 10
  size_t characters = 0;
  // Takes off the line feed and halves the rest, since each character here is two bytes and no
  // markers are present.
  for (const std::string& line : all) characters += (line.size() - 1) / 2;
  EXPECT_EQ(characters, 1024u);
  EXPECT_EQ(next_text_code(), -1);
}

TEST_F(DecoderTest, TruncatedTextsEndWithWhatWasBuilt) {
  // Texts placed so that they run into the end of the file.
  struct Case {
    const char* name;
    Bytes tail;
    std::vector<std::string> expected;
  };
  // Each tail stops inside a unit, an argument or a run. What came before the cut must still be
  // shown, and the incomplete piece must add nothing to the line.
  const Case cases[] = {
      {"half a unit", {0x24, 0x22, 0x24}, {s("あ\n")}},
      {"position argument cut short", {0x1F, 0x43, 0x24, 0x22, 0x1F, 0x63, 0x00, 0x00}, {s("あ\n")}},
      {"indentation argument cut short", {0x24, 0x22, 0x1F, 0x09, 0x00}, {s("あ\n")}},
      {"run cut short", {0x24, 0x22, 0x1F, 0x14, 0x1E}, {s("あ\n")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the last byte of the tail on the last byte of the sector, leaving no zero padding
    // behind it: a tail of three bytes starts at 2045.
    load(c.tail, static_cast<uint16_t>(disc_builder::kSector - c.tail.size()));
    EXPECT_EQ(lines(78), c.expected);
    EXPECT_EQ(next_text_code(), -1);
  }
}

TEST_F(DecoderTest, WidthAndIndentationAreLimited) {
  // Emphasis on, then a run of あ: the marker byte counts as written.
  struct Case {
    const char* name;
    int w;
    uint32_t indent;
    size_t first_line;  // length of the first line
  };
  // At width 156 the line holds an opening marker, 77 characters (154 bytes), a closing marker and
  // the line feed: 157. Room is checked before a pending marker is written, so width 2 still takes
  // one character: 1 + 2 + 1 + 1 = 5. Indentation is capped at w - 2: at width 10, level 100 gives
  // eight blanks, then 1 + 2 + 1 + 1, which makes 13.
  const Case cases[] = {
      {"width above the buffer is cut to 156", 400, 1, 157},
      {"width 156 is kept", 156, 1, 157},
      {"width 1 is raised to 2", 1, 1, 5},
      {"width 0 is raised to 2", 0, 1, 5},
      {"negative width is raised to 2", -5, 1, 5},
      {"indentation wider than the line leaves two bytes", 10, 100, 13},
      {"indentation of w - 2 is kept", 10, 5, 13},
      {"indentation below w - 2", 10, 4, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextWriter text;
    text.indent(c.indent).unit(0x1F12);
    for (int i = 0; i < 200; ++i) text.text("あ");
    load(text.end());
    std::vector<std::string> all = lines(c.w, 1000);
    ASSERT_FALSE(all.empty());
    // Even at one character a line the 200 characters need about 200 lines, so reaching 1000 means
    // that decoding made no progress.
    EXPECT_LT(all.size(), 1000u);
    EXPECT_EQ(all[0].size(), c.first_line) << all[0];
  }
}

TEST_F(DecoderTest, MarkersNeverOverrunTheLineBuffer) {
  // Every character changes both attributes: the most marker bytes a line can carry.
  TextWriter text;
  for (int i = 0; i < 300; ++i) {
    text.unit(0x1F12).text("あ").unit(0x1F13).unit(0x1F42).unit(0x1F62).position(kTarget);
    text.unit(0x1F42).text("A").unit(0x1F62).position(kTarget);
  }
  load(text.end());
  // The widest width kept, one that is cut down to it, an odd one where a two-byte character
  // cannot end flush, and a very narrow one.
  for (int w : {156, 400, 155, 3}) {
    SCOPED_TRACE(w);
    // The previous width has read the text to its end, so it is opened afresh and line numbers
    // start at 0 again.
    ASSERT_EQ(open_text({kBodySector, 0}), 0);
    // The 32 extra bytes are a guard area filled with 0x55. The length check sees overlong
    // strings, and the final loop also finds stray writes behind the terminator.
    char buffer[kLineBytes + 32];
    memset(buffer, 0x55, sizeof buffer);
    int count = 0;
    while (build_display_line(buffer, w, count) && count < 5000) {
      ++count;
      ASSERT_LE(strlen(buffer) + 1, static_cast<size_t>(kLineBytes));
    }
    EXPECT_LT(count, 5000);
    for (size_t i = kLineBytes; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0x55);
  }
}

TEST_F(DecoderTest, RecordsMenuCandidates) {
  // Line 0: "あ" [い] [] ; line 1: [う line end え] over two lines.
  load(TextWriter()
           .text("あ")
           .candidate("い", {5, 6})
           .candidate("", {7, 8})
           .line_end()
           .unit(0x1F43)
           .text("う")
           .line_end()
           .text("え")
           .unit(0x1F63)
           .position({9, 10})
           .end());
  EXPECT_EQ(lines(78), (std::vector<std::string>{s("あい◇\n"), s("う\n"), s("え\n")}));
  ASSERT_EQ(candidate_count(), 3);
  const struct {
    int start_column, start_line, end_column, end_line;
    TextPosition target;
  } expected[] = {{2, 0, 4, 0, {5, 6}}, {4, 0, 6, 0, {7, 8}}, {0, 1, 2, 2, {9, 10}}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const MenuCandidate& c = candidate(k);
    EXPECT_EQ(c.start_column, expected[k].start_column);
    EXPECT_EQ(c.start_line, expected[k].start_line);
    EXPECT_EQ(c.end_column, expected[k].end_column);
    EXPECT_EQ(c.end_line, expected[k].end_line);
    EXPECT_EQ(c.target, expected[k].target);
    EXPECT_EQ(c.enclosing, -1);
  }
  EXPECT_EQ(candidate(3).start_line, 0);  // out of range: an empty record
}

TEST_F(DecoderTest, NestedCandidatesAndDroppedOpenOnes) {
  load(TextWriter()
           .unit(0x1F43)
           .text("あ")
           .candidate("い", {1, 2})
           .unit(0x1F63)
           .position({3, 4})
           .unit(0x1F43)
           .text("う")
           .end());
  // The lines themselves do not matter here; building them is what fills the candidate table.
  lines(78);
  // Candidates are numbered by where they start, so the outer one is 0 although it ends after the
  // inner one. The third has no end code and still counts until drop_open_marks() removes it.
  ASSERT_EQ(candidate_count(), 3);
  EXPECT_EQ(candidate(1).enclosing, 0);
  EXPECT_EQ(candidate(0).target, (TextPosition{3, 4}));
  EXPECT_EQ(candidate(0).end_column, 4);
  drop_open_marks();
  EXPECT_EQ(candidate_count(), 2);
}

TEST_F(DecoderTest, CandidatesAndReferencesBeyondTheTables) {
  TextWriter text;
  // Target sectors run from 1, so the last record kept must hold the capacity itself. That shows
  // the surplus candidates were dropped and did not overwrite earlier ones.
  for (int i = 0; i < kCandidateCapacity + 2; ++i) text.candidate("あ", {static_cast<uint32_t>(i + 1), 0});
  text.line_end();
  for (int i = 0; i < kReferenceCapacity + 1; ++i) text.reference("い", kTarget);
  load(text.end());
  std::vector<std::string> all = lines(78);
  // Four lines of candidates, then four of references. A reference line loses one byte to its
  // marker and holds 38 characters: 1 + 76 = 77, and another would need 79. The 129 references
  // thus fill three lines and leave 15 characters.
  ASSERT_EQ(all.size(), 8u);
  EXPECT_EQ(candidate_count(), kCandidateCapacity);
  EXPECT_EQ(candidate(kCandidateCapacity - 1).target.sector, static_cast<uint32_t>(kCandidateCapacity));
  EXPECT_EQ(reference_count(), kReferenceCapacity);
  EXPECT_EQ(kept_reference_count(), kReferenceCapacity);
  // Adjacent references share one marker pair on each line; the one beyond the table shows
  // without the attribute.
  std::string references;
  for (int i = 0; i < 38; ++i) references += s("い");
  EXPECT_EQ(all[4], "\x03" + references + "\x04\n");
  // The last line ends with the 128th reference, the closing marker, and then the surplus い as
  // ordinary text.
  const std::string last = s("い") + "\x04" + s("い\n");
  EXPECT_EQ(all.back().substr(all.back().size() - last.size()), last);
}

TEST_F(DecoderTest, ReferenceRecordsAndPositionArguments) {
  load(TextWriter()
           .text("あ")
           .unit(0x1F42)
           .text("い")
           .unit(0x1F62)
           .bytes({0x00, 0x00, 0x01, 0x23, 0x00, 0x10})
           .unit(0x1F42)
           .unit(0x1F62)
           .bytes({0x00, 0x00, 0x00, 0xAB, 0x00, 0x0F})  // no decimal digits: no target
           .end());
  lines(78);
  ASSERT_EQ(reference_count(), 2);
  EXPECT_EQ(reference(0).start_column, 2);
  // Unlike candidates, references put marker bytes in the line: あ takes 0 to 2, the opening marker
  // 2 to 3, い 3 to 5.
  EXPECT_EQ(reference(0).end_column, 5);
  EXPECT_EQ(reference(1).start_column, 5);  // after the marker byte of the first one
  EXPECT_EQ(reference(1).end_column, 6);    // the empty one's mark
  // A position that is not decimal replaces the earlier target with an empty one, so the target of
  // the first reference does not linger.
  EXPECT_EQ(last_target(), TextPosition{});
  EXPECT_FALSE(has_target(last_target()));
  // Each finished reference is kept with its end and target for the displays that follow them.
  ASSERT_EQ(kept_reference_count(), 2);
  EXPECT_EQ(kept_reference(0).target, (TextPosition{123, 10}));
  EXPECT_EQ(kept_reference(0).end_column, 5);
  EXPECT_EQ(kept_reference(1).target, TextPosition{});
  ASSERT_EQ(open_text({kBodySector, 0}), 0);
  // The target can be read as soon as the end code has been returned, before any later code is
  // taken.
  for (int i = 0; i < 4; ++i) next_text_code();  // あ, start, い, end with its position
  EXPECT_EQ(last_target(), (TextPosition{123, 10}));
}

TEST_F(DecoderTest, GaijiTextsAreHandedOutCharacterByCharacter) {
  ASSERT_EQ(set_gaiji_mapping(0xA122, sjis("漢a").c_str()), 0);
  // The half-width form of a gaiji has its own map entry, with bit 7 of the low byte set: 0x23 |
  // 0x80 = 0xA3, so 0xA123 is looked up as 0xA1A3.
  ASSERT_EQ(set_gaiji_mapping(0xA1A3, "h"), 0);
  ASSERT_EQ(set_gaiji_mapping(0xA123, ""), 0);
  load(TextWriter().gaiji(0xA122).gaiji(0xA123).text("あ").half_width(true).gaiji(0xA123).end());
  EXPECT_EQ(next_text_code(), 0x8ABF);  // 漢
  EXPECT_EQ(next_text_code(), 'a');
  EXPECT_EQ(next_text_code(), 0x82A0);  // the empty text gives nothing
  EXPECT_EQ(next_text_code(), 'h');     // half width asks for the code with bit 7 set
  EXPECT_EQ(next_text_code(), -1);
}

TEST_F(DecoderTest, MessagesOnTheStandardOutput) {
  struct Case {
    const char* name;
    TextWriter text;
    bool debug;
    std::string expected;
  };
  // The byte after the run is read, given back and read again.
  const std::string debug_bytes =
      "DEBUG 0x1f\nDEBUG 0x14\nDEBUG 0x1e\nDEBUG 0x12\nDEBUG 0x1f\nDEBUG 0x1f\nDEBUG 0x03\n";
  const Case cases[] = {
      {"unknown code", TextWriter().unit(0x1F08).end(), false, "???????? Unkown Code 0x1f08 ????????\n"},
      {"unknown low code", TextWriter().unit(0x0123).end(), false, "???????? Unkown Code 0x0123 ????????\n"},
      {"debug prints every byte taken", TextWriter().unit(0x1F14).bytes({0x1E, 0x12}).end(), true,
       debug_bytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.debug = c.debug;
    testing::internal::CaptureStdout();
    load(c.text);
    // Draining the codes is enough to produce the messages; no display line has to be built.
    while (next_text_code() != -1) {
    }
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
  }
}

}  // namespace
