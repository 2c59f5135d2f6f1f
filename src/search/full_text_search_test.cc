/*
 * Runs full_text_search over dictionaries built in memory, over a committed fixture and, when it
 * is there, over a real file. In most tests load() writes texts one after another into a body
 * area, opens the image and returns where each text begins; found() then parses a line, searches,
 * and turns each reported start back into a text number. Comparing numbers thus checks the starts
 * along with the matching. The open source and the index table are shared state, so the fixture
 * resets all units around each test, and a dictionary must be loaded before a search.
 */
#include "search/full_text_search.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dictionary/index_table.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "disc_builder/body_text_writer.h"
#include "disc_builder/disc_builder.h"
#include "driver/all_units.h"
#include "full_text_fixture.h"
#include "gaiji/gaiji_map.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace {

using disc_builder::Bytes;
using disc_builder::TextWriter;
using testing_support::sjis;

// An entry as the dictionaries write it: heading start, heading, line end, then its lines at
// indentation level 2.
TextWriter entry(const std::string& heading) {
  // The first indentation lies before the heading start yet belongs to the entry: the scan steps
  // back over it, so the start it reports is the position load() recorded. The argument 0x0100 is
  // not the 0x0201 of an unrecorded heading, which would begin no entry.
  return TextWriter().indent(1).unit(0x1F41).unit(0x0100).text(heading).unit(0x1F61).line_end().indent(2);
}

class FullTextSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_units();
    init_sector_cache();
  }
  void TearDown() override { reset_all_units(); }

  // Makes a dictionary of the texts (one after another in the body area) the open one; returns
  // the position of each text.
  std::vector<TextPosition> load(const std::vector<TextWriter>& texts, const Bytes& lead = {}) {
    disc_builder::Dictionary dictionary;
    // The area is given its first sector before any text is added, so the positions add() returns
    // can be compared directly with those the scan reports.
    disc_builder::BodyArea body(dictionary.next_sector());
    // The lead stands before the first text and gets no number, as its position is not kept.
    if (!lead.empty()) body.add(lead);
    std::vector<TextPosition> positions;
    for (const TextWriter& text : texts) positions.push_back(body.add(text));
    dictionary.add_indexed_area(0x00, body.data());
    image_ = dictionary.bytes();
    EXPECT_EQ(open_memory_source(image_.data(), image_.size(), 0), 0);
    // The last sector counted from zero: an image of 10 sectors gives 9.
    disc_file.last = static_cast<uint32_t>(image_.size() / kSectorSize) - 1;
    // The search takes its areas from the index table, so this has to come before any call of
    // found().
    EXPECT_EQ(load_index_table(), 0);
    return positions;
  }

  // The numbers of the texts (in load order) that line finds.
  std::vector<int> found(const std::vector<TextPosition>& positions, const std::string& line) {
    FullTextQuery query;
    EXPECT_EQ(parse_full_text_query(sjis(line).c_str(), &query), 0) << line;
    EXPECT_EQ(full_text_search(query, FullTextHooks(), &result_), 0);
    std::vector<int> numbers;
    for (int k = 0; k < result_.shown; ++k) {
      // A start that is no text's position stays -1 and so fails the caller's comparison instead
      // of dropping out of the list.
      int number = -1;
      for (size_t n = 0; n < positions.size(); ++n) {
        if (positions[n] == result_.entries[k]) number = static_cast<int>(n);
      }
      numbers.push_back(number);
      // The scan steps through the area in 2-byte units, so an odd offset would be a place inside
      // a unit.
      EXPECT_EQ(result_.first_matches[k].offset % 2, 0);
    }
    return numbers;
  }

  // The source is opened on a pointer into these bytes; as a member they are still there when
  // found() searches after load() has returned.
  Bytes image_;
  // Kept after found() returns, so that a test can also look at the counts and the first matches
  // of the last search.
  FullTextResult result_;
};

// One search over freshly loaded texts; expected holds the numbers, from 0 in load order, of the
// texts that line must find.
struct FindCase {
  const char* name;
  std::vector<TextWriter> texts;
  const char* line;
  std::vector<int> expected;
};

TEST_F(FullTextSearchTest, FindsTheEntriesThatHoldEveryWord) {
  // The scan steps over a reference's codes without following them, so nothing has to stand at
  // this position.
  const TextPosition target = {9, 0};
  // Two rows turn on line ends. In "a line end is one blank", text b fails because its two line
  // ends give two blanks where the word has one. In "no match across the end of an entry", no line
  // end follows cold, but the one after heading a lies between the two heading starts, so the
  // second begins an entry and ends the match.
  const FindCase cases[] = {
      {"Latin letters whatever their case and width",
       {entry("a").text("Water"), entry("b").text("WATER"), entry("c").text("ｗａｔｅｒ"),
        entry("d").text("wat er")},
       "water",
       {0, 1, 2}},
      {"a full-width word finds the same",
       {entry("a").text("Water"), entry("b").text("wader")},
       "ＷＡＴＥＲ",
       {0}},
      {"hiragana and katakana find each other",
       {entry("a").text("みず"), entry("b").text("ミズ"), entry("c").text("みそ")},
       "ミズ",
       {0, 1}},
      {"half-width katakana with a voicing mark",
       {entry("a").text("みず"), entry("b").text("みす")},
       "ﾐｽﾞ",
       {0}},
      {"emphasis, indentation and a reference inside a word",
       {entry("a").text("wa").emphasis("te").text("r"), entry("b").text("wat").indent(3).text("er"),
        entry("c").reference("water", target), entry("d").text("wa").unit(0x1F04).text("ter").unit(0x1F05)},
       "water",
       {0, 1, 2, 3}},
      {"a line end is one blank",
       {entry("a").text("cold").line_end().indent(2).text("water"),
        entry("b").text("cold").line_end().line_end().text("water"), entry("c").text("cold water"),
        entry("d").text("coldwater")},
       "\"cold water\"",
       {0, 2}},
      {"no match across the end of an entry",
       {entry("a").text("cold"), entry("water").text("x")},
       "\"cold water\"",
       {}},
      {"the heading is the entry's text", {entry("a").text("x"), entry("water").text("x")}, "water", {1}},
      {"several words, each anywhere in the entry",
       {entry("a").text("cold").line_end().text("some water"), entry("b").text("cold"),
        entry("c").text("water")},
       "cold water",
       {0}},
      {"a quoted part keeps its order",
       {entry("a").text("water cold"), entry("b").text("so cold water")},
       "\"cold water\"",
       {1}},
      {"one kanji",
       {entry("a").text("冷たい水"), entry("水").text("x"), entry("c").text("氷")},
       "水",
       {0, 1}},
      {"kanji and kana words",
       {entry("a").text("水を飲む"), entry("b").text("水"), entry("c").text("飲む")},
       "水 飲む",
       {0}},
      {"a single letter", {entry("a").text("x"), entry("b").text("y")}, "x", {0}},
      {"a heading start without a line end before it is no new entry",
       {TextWriter()
            .unit(0x1F41)
            .unit(0x0100)
            .text("cold")
            .unit(0x1F41)
            .unit(0x0100)
            .text("water")
            .unit(0x1F61)
            .line_end()},
       "\"coldwater\"",
       {0}},
      {"an unrecorded heading start is markup",
       {entry("a").text("cold").line_end().unit(0x1F41).unit(0x0201).text("water")},
       "\"cold water\"",
       {0}},
  };
  for (const FindCase& c : cases) {
    std::vector<TextPosition> positions = load(c.texts);
    EXPECT_EQ(found(positions, c.line), c.expected) << c.name;
    // The count is kept apart from the list of entries, so both are checked.
    EXPECT_EQ(result_.matched, static_cast<int>(c.expected.size())) << c.name;
  }
}

// The committed fixture: a few dozen entries written to be found by known words.
TEST_F(FullTextSearchTest, FindsTheKnownMatchesOfTheFixture) {
  const testing_support::FullTextFixture& fixture = testing_support::full_text_fixture();
  testing_support::TempDir dir;
  std::string map = dir.path() + "/gaiji.map";
  FILE* file = fopen(map.c_str(), "w");
  ASSERT_NE(file, nullptr);
  fputs(testing_support::kFullTextFixtureMap, file);
  // The file is closed before it is loaded by name, since buffered text might not have reached it
  // yet.
  fclose(file);
  // The mappings must be in place before the searches, because the scan asks for a gaiji's text
  // while it matches.
  ASSERT_EQ(load_map_file(map.c_str()), 0);
  image_ = fixture.image;
  ASSERT_EQ(open_memory_source(image_.data(), image_.size(), 0), 0);
  disc_file.last = static_cast<uint32_t>(image_.size() / kSectorSize) - 1;
  ASSERT_EQ(load_index_table(), 0);
  for (const testing_support::FullTextExpectation& e : testing_support::full_text_expectations()) {
    std::vector<std::string> headings;
    for (int n : found(fixture.positions, e.words)) {
      // A start that is no fixture entry's shows as "?" in the failure message, and -1 is not used
      // as an index.
      headings.push_back(n >= 0 ? fixture.headings[static_cast<size_t>(n)] : "?");
    }
    EXPECT_EQ(headings, e.headings) << e.words;
  }
}

// The bytes of "#w#a#t#e#r" (WATER in JIS) at an odd offset, in units that are other characters,
// and WATER inside the arguments of control codes: neither is text.
TEST_F(FullTextSearchTest, FindsNothingAtOddOffsetsOrInArguments) {
  // Read from their second byte, these units give 0x2377, 0x2361, 0x2374, 0x2365 and 0x2372, the
  // five letters of the word; at even offsets they are other characters.
  TextWriter odd = entry("a").unit(0x2123).unit(0x7723).unit(0x6123).unit(0x7423).unit(0x6523).unit(0x7221);
  TextWriter arguments =
      entry("b").unit(0x1F44).unit(0x2377).unit(0x2361).unit(0x2374).unit(0x2365).unit(0x2372);
  std::vector<TextPosition> positions = load({odd, arguments});
  EXPECT_EQ(found(positions, "water"), std::vector<int>{});
  // This word would begin at the third argument unit, 6 bytes after the control code, so looking
  // back over one unit alone would not show that it is an argument.
  EXPECT_EQ(found(positions, "ter"), std::vector<int>{});
}

TEST_F(FullTextSearchTest, MatchesAGaijiThroughItsMappedText) {
  ASSERT_EQ(set_gaiji_mapping(0xA121, "o"), 0);
  // In half-width text the scan sets bit 0x0080 before it looks a gaiji up. The 0xA122 of entry c,
  // after 0x1F04, is thus looked up as 0xA1A2 and reads as u, while the same code in entry b, in
  // full width, has no mapping and matches nothing.
  ASSERT_EQ(set_gaiji_mapping(0xA1A2, "u"), 0);
  std::vector<TextPosition> positions = load({
      entry("a").text("T").gaiji(0xA121).text("ky").gaiji(0xA121),
      entry("b").text("T").gaiji(0xA122).text("ky"),
      entry("c").unit(0x1F04).text("J").gaiji(0xA122).text("do").unit(0x1F05),
  });
  EXPECT_EQ(found(positions, "tokyo"), std::vector<int>{0});
  // Entry a holds the letter only through its gaiji, entry c as the plain o of "do".
  EXPECT_EQ(found(positions, "o"), std::vector<int>({0, 2}));
  EXPECT_EQ(found(positions, "judo"), std::vector<int>{2});
}

// Starts come from the text's own heading codes, after the last line end before them: where the
// indexes point.
TEST_F(FullTextSearchTest, GivesEachEntryItsStartAndItsFirstMatch) {
  // The lead text moves entry a away from the area's start, so a scan that fell back on that start
  // would report a wrong position.
  std::vector<TextPosition> positions = load({entry("a").text("x water"), entry("b").text("water water")},
                                             TextWriter().text("lead").line_end().data());
  // Entry b holds the word twice and is still listed once.
  EXPECT_EQ(found(positions, "water"), std::vector<int>({0, 1}));
  ASSERT_EQ(result_.shown, 2);
  // Entry a: its opening codes (indentation 4 bytes, heading start 4, "a", emphasis off, line
  // end, indentation 4), then "x ".
  EXPECT_EQ(result_.first_matches[0].sector, positions[0].sector);
  // The terms add up to 22 bytes; the last 4 are the x and the blank, two bytes each.
  EXPECT_EQ(result_.first_matches[0].offset, positions[0].offset + 4 + 4 + 2 + 2 + 2 + 4 + 4);
}

TEST_F(FullTextSearchTest, KeepsFourHundredAndCountsAll) {
  std::vector<TextWriter> texts;
  // Every third text is dry, which leaves 300 of 450 to be found: below the capacity, so shown and
  // matched agree.
  for (int n = 0; n < 450; ++n) texts.push_back(entry("e").text(n % 3 == 2 ? "dry" : "water"));
  std::vector<TextPosition> positions = load(texts);
  std::vector<int> numbers = found(positions, "water");
  EXPECT_EQ(result_.matched, 300);
  EXPECT_EQ(result_.shown, 300);
  texts.clear();
  for (int n = 0; n < 450; ++n) texts.push_back(entry("e").text("water"));
  positions = load(texts);
  numbers = found(positions, "water");
  EXPECT_EQ(result_.matched, 450);
  ASSERT_EQ(result_.shown, kFullTextResultCapacity);
  // Past the capacity the scan goes on counting but keeps the first 400 in text order, so result k
  // must be text k.
  for (int k = 0; k < kFullTextResultCapacity; ++k) ASSERT_EQ(numbers[static_cast<size_t>(k)], k);
}

// Enough entries for several blocks, with matches running across each block's end.
std::vector<TextWriter> many_entries(int n) {
  std::vector<TextWriter> texts;
  for (int k = 0; k < n; ++k) {
    TextWriter text = entry("heading");
    // A line is 24 characters of two bytes and a line end, 50 bytes; eight of them make 400 bytes
    // an entry, or 800,000 for 2000 entries.
    for (int line = 0; line < 8; ++line) text.text("filler text of the entry").line_end();
    // The phrase runs over a line end, an indentation and emphasis markup, so a block's end can
    // cut it between characters or between codes.
    text.text("cold").line_end().indent(2).emphasis("wa").text("ter");
    texts.push_back(text);
  }
  return texts;
}

TEST_F(FullTextSearchTest, FindsMatchesAcrossTheEndsOfBlocks) {
  std::vector<TextPosition> positions = load(many_entries(2000));
  // Guards the premise: in an image of a single block no match would be carried over, and the test
  // would pass without trying it.
  ASSERT_GT(image_.size(), 3 * kFullTextBlockSectors * kSectorSize);
  std::vector<int> numbers = found(positions, "\"cold water\"");
  // A match lost at a block's end would lower this count, and an entry counted again in the next
  // block would raise it.
  EXPECT_EQ(result_.matched, 2000);
  for (int k = 0; k < result_.shown; ++k) ASSERT_EQ(numbers[static_cast<size_t>(k)], k);
}

// Entries longer than a block: their words in different blocks, a first match far from the
// heading start.
TEST_F(FullTextSearchTest, KeepsEntriesLongerThanABlockWhole) {
  auto long_entry = [](const char* first, const char* last) {
    TextWriter text = entry("long");
    text.text(first).line_end();
    // Each line is 24 bytes, so the filler alone takes 288,000 between the first words and the
    // last.
    for (int line = 0; line < 12000; ++line) text.text("filler text").line_end();
    return text.text(last).line_end();
  };
  std::vector<TextPosition> positions = load({entry("a").text("water"), long_entry("cold", "water"),
                                              long_entry("dry", "ice water"), entry("b").text("cold")});
  ASSERT_GT(image_.size(), 2 * kFullTextBlockSectors * kSectorSize);
  // Entry 1 alone holds both words, so what was found in one block must last into a later one. The
  // water that ends entry 2 stands close before the cold of entry 3, and the two must not be put
  // together.
  EXPECT_EQ(found(positions, "cold water"), std::vector<int>{1});
  EXPECT_EQ(found(positions, "water"), std::vector<int>({0, 1, 2}));
  // The match is at the far end of its entry; once the heading start has left the buffer, the
  // entry's start has to come from what the scan kept of the earlier blocks.
  EXPECT_EQ(found(positions, "\"ice water\""), std::vector<int>{2});
  EXPECT_EQ(found(positions, "cold"), std::vector<int>({1, 3}));
}

// The hooks are plain function pointers with no argument for the caller's data, so what they note
// goes into these variables. A test sets progress_calls to 0 before each search.
uint32_t progress_calls = 0;
uint32_t last_done = 0;
uint32_t last_total = 0;
void note_progress(uint32_t done, uint32_t total) {
  ++progress_calls;
  last_done = done;
  last_total = total;
}
// Relies on the scan calling progress before it asks whether to stop: after the second block the
// count is already 2.
bool stop_at_second_block() { return progress_calls >= 2; }

TEST_F(FullTextSearchTest, ReportsProgressAndStopsWhenAsked) {
  std::vector<TextPosition> positions = load(many_entries(2000));
  FullTextQuery query;
  ASSERT_EQ(parse_full_text_query("water", &query), 0);
  FullTextHooks hooks;
  hooks.progress = note_progress;
  progress_calls = 0;
  ASSERT_EQ(full_text_search(query, hooks, &result_), 0);
  EXPECT_EQ(last_done, last_total);
  // The dictionary has one body area, so the total is the length in its index entry.
  EXPECT_EQ(last_total, index_table.entries[0].length);
  EXPECT_GE(progress_calls, 3u);
  EXPECT_EQ(result_.matched, 2000);

  hooks.stop_requested = stop_at_second_block;
  // The first search left at least 3 here, which would stop the second after its first block.
  progress_calls = 0;
  EXPECT_EQ(full_text_search(query, hooks, &result_), -1);
  EXPECT_TRUE(result_.stopped);
  EXPECT_EQ(progress_calls, 2u);
  // A stopped search keeps its counts so far: some entries of the first two blocks, but not all
  // 2000.
  EXPECT_GT(result_.matched, 0);
  EXPECT_LT(result_.matched, 2000);
}

// The heading of the entry at position of the file bytes: the JIS codes after its heading start,
// up to the emphasis end that closes it. Read from the bytes themselves, not through the scan.
std::vector<uint16_t> raw_heading(const std::string& file, TextPosition position) {
  // Sectors count from 1, so sector 1 with offset 0 is byte 0 of the file. The position may point
  // at codes that open the entry, so the heading start is looked for from there on.
  size_t at = static_cast<size_t>(position.sector - 1) * kSectorSize + position.offset;
  auto unit = [&](size_t i) {
    return static_cast<uint16_t>(static_cast<uint8_t>(file[i]) << 8 | static_cast<uint8_t>(file[i + 1]));
  };
  while (at + 4 <= file.size() && !(unit(at) == 0x1F41 && unit(at + 2) != 0x0201)) at += 2;
  std::vector<uint16_t> heading;
  // The first 4 bytes passed over are the heading start and its argument.
  for (at += 4; at + 2 <= file.size() && unit(at) != 0x1F61; at += 2) heading.push_back(unit(at));
  return heading;
}

// The heading the generator of the real file wrote for an EDICT line (EUC-JP: JIS with the high
// bits set): READING【HEADWORD】, or the headword alone.
std::vector<uint16_t> edict_heading(const std::string& line) {
  // Clearing the high bit of both bytes gives the JIS code: 水 is 0xBF 0xE5 in EUC-JP and becomes
  // 0x3F65.
  auto jis = [](const std::string& euc) {
    std::vector<uint16_t> codes;
    for (size_t i = 0; i + 1 < euc.size(); i += 2) {
      codes.push_back(static_cast<uint16_t>((static_cast<uint8_t>(euc[i]) & 0x7F) << 8 |
                                            (static_cast<uint8_t>(euc[i + 1]) & 0x7F)));
    }
    return codes;
  };
  size_t blank = line.find(' ');
  std::string headword = line.substr(0, blank);
  std::vector<uint16_t> heading;
  if (line.compare(blank + 1, 1, "[") == 0) {
    size_t close = line.find(']', blank);
    // For 水 [みず] the blank is at byte 2 and the closing bracket at 8, so the reading is the 8 - 2
    // - 2 = 4 bytes from byte 4 on.
    heading = jis(line.substr(blank + 2, close - blank - 2));
    heading.push_back(0x215A);
    std::vector<uint16_t> word = jis(headword);
    heading.insert(heading.end(), word.begin(), word.end());
    heading.push_back(0x215B);
  } else {
    heading = jis(headword);
  }
  return heading;
}

// On the real file: the entries that hold "water" are exactly those whose EDICT line has it in
// a gloss (in any case), each shown under its own heading.
TEST_F(FullTextSearchTest, FindsOnTheRealFileTheEntriesWhoseGlossesHoldTheWord) {
  std::string path = testing_support::real_data_file("honmon");
  std::string edict = testing_support::real_data_file("edict.txt");
  if (path.empty() || edict.empty()) GTEST_SKIP() << "the real dictionary file is not there";
  std::string file = testing_support::read_file(path);
  std::string lines = testing_support::read_file(edict);
  // A multiset, because two lines may give the same heading and each must then be matched by an
  // entry of its own.
  std::multiset<std::vector<uint16_t>> expected;
  size_t at = lines.find('\n') + 1;  // after the header line
  while (at < lines.size()) {
    size_t end = lines.find('\n', at);
    std::string line = lines.substr(at, end - at);
    at = end + 1;
    // From the first slash on, so the headword and the reading are left out.
    std::string gloss = line.substr(line.find('/'));
    // The cast matters for EUC-JP bytes: tolower is undefined for the negative values they have
    // where char is signed.
    for (char& c : gloss) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (gloss.find("water") != std::string::npos) expected.insert(edict_heading(line));
  }
  // Keeps the comparison from passing with next to nothing expected.
  ASSERT_GT(expected.size(), 10u);

  ASSERT_EQ(open_source(SourceKind::file, path.c_str()), 0);
  ASSERT_EQ(load_index_table(), 0);
  FullTextQuery query;
  ASSERT_EQ(parse_full_text_query("water", &query), 0);
  ASSERT_EQ(full_text_search(query, FullTextHooks(), &result_), 0);
  std::multiset<std::vector<uint16_t>> headings;
  for (int k = 0; k < result_.shown; ++k) headings.insert(raw_heading(file, result_.entries[k]));
  EXPECT_EQ(result_.matched, static_cast<int>(expected.size()));
  // Only kept entries give headings, so this can hold only while the file has no more than 400
  // matches.
  EXPECT_EQ(headings, expected);
}

TEST(FullTextQueryTest, SplitsWordsAndQuotes) {
  struct Case {
    const char* line;
    int result;
    std::vector<std::string> words;  // UTF-8 of the folded words
  };
  // The words are spelled as folding leaves them, in full-width capitals and hiragana. The last
  // line has nine words, one over the capacity.
  const Case cases[] = {
      {"water", 0, {"ＷＡＴＥＲ"}},
      {"  cold \t water ", 0, {"ＣＯＬＤ", "ＷＡＴＥＲ"}},
      {"\"cold  water\" ice", 0, {"ＣＯＬＤ　ＷＡＴＥＲ", "ＩＣＥ"}},
      {"\"cold water", 0, {"ＣＯＬＤ　ＷＡＴＥＲ"}},
      {"ミズ ﾐｽﾞ", 0, {"みず", "みず"}},
      {"", -1, {}},
      {"   ", -1, {}},
      {"\"\" \" \"", -1, {}},
      {"a b c d e f g h i", -1, {}},
  };
  for (const Case& c : cases) {
    FullTextQuery query;
    EXPECT_EQ(parse_full_text_query(sjis(c.line).c_str(), &query), c.result) << c.line;
    // A refused line may still leave words in the query, as the nine letters do; they are not
    // compared.
    if (c.result != 0) continue;
    ASSERT_EQ(query.word_count, static_cast<int>(c.words.size())) << c.line;
    for (int w = 0; w < query.word_count; ++w) {
      std::vector<uint16_t> expected = disc_builder::jis_codes_from_utf8(c.words[static_cast<size_t>(w)]);
      std::vector<uint16_t> codes(query.words[w].codes, query.words[w].codes + query.words[w].length);
      EXPECT_EQ(codes, expected) << c.line << " word " << w;
    }
  }
}

}  // namespace
