// The displays and entry texts through the real binary with its input and output not a
// terminal: where each destination gets its markers (colours, TeX-like markup, nothing), the
// start-up copyright and menu displays with keys taken from the pipe, the decoder's messages in
// the output stream; and entry texts as a search prints them: headings with emphasis, where an
// entry ends, indentation and wrapping, half-width mode, gaiji placeholders and mapped gaiji,
// references, and the same lines in colour, in the TeX-like markup and in the log.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "disc_builder/body_text_writer.h"
#include "disc_builder/disc_builder.h"
#include "disc_builder/index_tree_writer.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace {

using disc_builder::BodyArea;
using disc_builder::IndexRecord;
using disc_builder::IndexTreeOptions;
using disc_builder::TextWriter;
using testing_support::run_kot;
using testing_support::RunResult;
using testing_support::sjis;

const std::string kGreen = "\x1b[32m", kCyan = "\x1b[36m", kDefaultColour = "\x1b[39m", kErase = "\x1b[0K";

// The entry "apple": heading あ, a line with a reference い, then the next entry's heading.
// The menu: a title and two candidates leading to the items か and き. The copyright notice
// carries an unknown code.
std::string write_display_dictionary(const std::string& folder) {
  disc_builder::Dictionary dictionary;
  BodyArea body(dictionary.next_sector());
  TextPosition item_ka = body.add(TextWriter().text("か").line_end().end());
  TextPosition item_ki = body.add(TextWriter().text("き").line_end().end());
  TextPosition apple = body.add(TextWriter()
                                    .unit(0x1F41)
                                    .unit(0x0100)
                                    .text("あ")
                                    .unit(0x1F61)
                                    .line_end()
                                    .text("う")
                                    .reference("い", item_ka)
                                    .line_end()
                                    .heading("next")
                                    .end());
  dictionary.add_indexed_area(0x00, body.data());
  TextWriter menu;
  menu.text("め").line_end().candidate("か", item_ka).line_end().candidate("き", item_ki).line_end().end();
  dictionary.add_indexed_area(0x01, menu.data());
  dictionary.add_indexed_area(0x02, TextWriter().text("こ").unit(0x1F08).text("ぴ").line_end().end().data());
  std::vector<IndexRecord> records = {IndexRecord{"apple", apple, apple}};
  for (uint8_t id : {0x40, 0x92})
    disc_builder::add_index_tree(dictionary, records, IndexTreeOptions{.id = id});
  std::string path = folder + "/displays.img";
  EXPECT_EQ(disc_builder::write_file(path, dictionary.bytes()), 0);
  return path;
}

// Entries found under the English keys: "head" and "next" follow each other, the others stand
// alone; "bare", which has no heading, is followed by two entries. "head" also has a second entry, "other",
// far from it in the body.
std::string write_entry_dictionary(const std::string& folder) {
  disc_builder::Dictionary dictionary;
  BodyArea body(dictionary.next_sector());
  TextPosition head = body.add(TextWriter().heading("見出し").text("本文").line_end());
  TextPosition next = body.add(TextWriter().heading("次").text("続き").line_end().end());
  TextPosition indent =
      body.add(TextWriter().indent(3).text("あいうえおか").line_end().line_end().text("き").end());
  TextPosition wide = body.add(TextWriter().emphasis("あいうえおかき").line_end().end());
  TextPosition half = body.add(TextWriter()
                                   .half_width(true)
                                   .text("ＡＢカナ")
                                   .gaiji(0xA121)
                                   .gaiji(0xA122)
                                   .half_width(false)
                                   .text("Ａ")
                                   .gaiji(0xA121)
                                   .gaiji(0xA122)
                                   .line_end()
                                   .end());
  TextPosition ref = body.add(TextWriter()
                                  .text("あ")
                                  .reference("", head)
                                  .text("い")
                                  .line_end()
                                  .reference("う", next)
                                  .line_end()
                                  .end());
  TextPosition other = body.add(TextWriter().heading("別").end());
  TextPosition bare = body.add(TextWriter().text("素").line_end());
  body.add(TextWriter().heading("後").text("文").line_end());
  body.add(TextWriter().heading("終").end());
  dictionary.add_indexed_area(0x00, body.data());
  std::vector<IndexRecord> records = {
      {"head", head, head}, {"head", other, other}, {"indent", indent, indent}, {"next", next, next},
      {"half", half, half}, {"ref", ref, ref},      {"wide", wide, wide},       {"bare", bare, bare},
  };
  disc_builder::add_index_tree(dictionary, records, IndexTreeOptions{.id = 0x40});
  std::string path = folder + "/entries.img";
  EXPECT_EQ(disc_builder::write_file(path, dictionary.bytes()), 0);
  return path;
}

// Both dictionaries, a gaiji map and the place for a log in a folder of the test's own.
class DisplayThroughBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    displays_ = write_display_dictionary(folder_.path());
    entries_ = write_entry_dictionary(folder_.path());
    log_ = folder_.path() + "/kot.log";
    map_ = folder_.path() + "/gaiji.map";
    std::FILE* f = std::fopen(map_.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("A121z=G\nA121h=g\n", f);
    std::fclose(f);
  }
  // Runs kot -f dictionary with args, keys on its standard input.
  RunResult run(const std::string& dictionary, std::vector<std::string> args, const std::string& keys = "") {
    args.insert(args.begin(), {"-f", dictionary});
    return run_kot(args, keys);
  }
  testing_support::TempDir folder_;
  std::string displays_, entries_, log_, map_;
};

TEST_F(DisplayThroughBinary, EachDestinationWritesTheMarkersByItsOwnRules) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;  // after the blank line that comes before the entries
    std::string log;  // the log file, when -L is given
  };
  const Case cases[] = {
      {"plain stream", {"apple"}, sjis("あ\nうい\n"), ""},
      {"colours on the console",
       {"-x", "apple"},
       sjis("\x1b[32mあ\x1b[39m\x1b[0K\nう\x1b[36mい\x1b[39m\x1b[0K\n"),
       ""},
      {"markup on the standard output without colours",
       {"-t", "apple"},
       sjis("\\bold{あ}\nう\\slide{い}\n"),
       ""},
      {"colours win on the standard output; the log gets the markup",
       {"-x", "-t", "-L", log_, "apple"},
       sjis("\x1b[32mあ\x1b[39m\x1b[0K\nう\x1b[36mい\x1b[39m\x1b[0K\n"),
       sjis("\\bold{あ}\nう\\slide{い}\n")},
      {"plain log beside colours",
       {"-x", "-L", log_, "apple"},
       sjis("\x1b[32mあ\x1b[39m\x1b[0K\nう\x1b[36mい\x1b[39m\x1b[0K\n"),
       sjis("あ\nうい\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(log_.c_str());
    RunResult r = run(displays_, c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "\n" + c.out);
    if (!c.log.empty()) {
      EXPECT_EQ(testing_support::read_file(log_), c.log);
    }
  }
}

std::string at(int row) { return "\x1b[" + std::to_string(row) + ";1H"; }

// The menu on a screen of 24 lines with candidate k (0 or 1) in reverse video, drawn whole.
std::string menu_screen(int k) {
  const std::string on = "\x1b[7m", off = "\x1b[0m", erase = "\x1b[0K";
  std::string s = at(1) + sjis("め") + erase;
  s += at(2) + (k == 0 ? on + sjis("か") + off : sjis("か")) + erase;
  s += at(3) + (k == 1 ? on + sjis("き") + off : sjis("き")) + erase;
  for (int row = 4; row <= 23; ++row) s += at(row) + erase;
  return s + at(24) + erase;
}

TEST_F(DisplayThroughBinary, StartUpDisplaysOfTheCopyrightNoticeAndTheMenu) {
  const std::string unknown = "???????? Unkown Code 0x1f08 ????????\n";
  const std::string copyright = unknown + sjis("こ?ぴ\n");
  // "j" moves to the second candidate: only its row and the first one's are drawn again.
  const std::string second =
      at(2) + sjis("か") + "\x1b[0K" + at(3) + "\x1b[7m" + sjis("き") + "\x1b[0m\x1b[0K" + at(24) + "\x1b[0K";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string keys;  // from the pipe; its end reads as ESC
    std::string out;
  };
  const Case cases[] = {
      {"copyright notice, no pause without a terminal", {"-C"}, "", copyright},
      {"menu left at the end of the keys", {"-m"}, "", menu_screen(0)},
      {"chosen item, then the menu again from its first candidate",
       {"-m"},
       "j\r",
       menu_screen(0) + second + sjis("き\n") + menu_screen(0)},
      {"copyright notice before the menu", {"-C", "-m"}, "q", copyright + menu_screen(0)},
      {"debug bytes as they are read, the line after them",
       {"-Z", "-C"},
       "",
       "DEBUG 0x24\nDEBUG 0x33\nDEBUG 0x1f\nDEBUG 0x08\n" + unknown +
           "DEBUG 0x24\nDEBUG 0x54\nDEBUG 0x1f\nDEBUG 0x0a\n" + sjis("こ?ぴ\n") + "DEBUG 0x1f\nDEBUG 0x03\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = run(displays_, c.args, c.keys);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.out);
  }
}

// Outside the C locale a menu written into a pipe is its text, without the selection and its
// cursor codes, whatever keys follow; in the C locale it stays the selection above.
TEST_F(DisplayThroughBinary, AMenuIntoAPipeIsPlainTextOutsideTheCLocale) {
  for (const char* locale : {"C.UTF-8", "en_US.UTF-8", "ja_JP.SJIS"}) {
    SCOPED_TRACE(locale);
    RunResult r = run_kot({"-f", displays_, "-m"}, "j\r", {{"LC_ALL", locale}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    bool utf8 = std::string(locale).find("UTF-8") != std::string::npos;
    EXPECT_EQ(r.out, utf8 ? "め\nか\nき\n" : sjis("め\nか\nき\n"));
  }
  for (const char* locale : {"C", "POSIX"}) {
    SCOPED_TRACE(locale);
    EXPECT_EQ(run_kot({"-f", displays_, "-m"}, "", {{"LC_ALL", locale}}).out, menu_screen(0));
  }
}

TEST_F(DisplayThroughBinary, EntryLinesAsPrinted) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // after -f path
    std::string out;
  };
  const std::string two = sjis("<<< 2項目 >>\n\n");
  const Case cases[] = {
      {"an entry ends where the next heading begins", {"head"}, two + sjis("見出し\n本文\n別\n")},
      // Its first line end stands where a heading's would, so the next heading does not end it.
      {"an entry without a heading runs on through the next one", {"bare"}, sjis("\n素\n後\n文\n")},
      {"without separation the text runs on to its end code",
       {"-S", "head"},
       two + sjis("見出し\n本文\n次\n続き\n別\n")},
      {"headings in green, each line erased to its end",
       {"-x", "head"},
       two + kGreen + sjis("見出し") + kDefaultColour + kErase + "\n" + sjis("本文") + kErase + "\n" +
           kGreen + sjis("別") + kDefaultColour + kErase + "\n"},
      {"headings in markup", {"-t", "head"}, two + sjis("\\bold{見出し}\n本文\n\\bold{別}\n")},
      {"indentation begins every line but an empty one", {"indent"}, sjis("\n    あいうえおか\n\n    き\n")},
      // A line filled to the width ends before the line end code is read, so that code gives a
      // line of its own.
      {"wrapped lines keep the indentation",
       {"-c", "11", "indent"},
       sjis("\n    あいう\n    えおか\n\n\n    き\n")},
      {"markers take room in the line; emphasis reopens on every wrapped line",
       {"-c", "7", "-t", "wide"},
       sjis("\n\\bold{あい}\n\\bold{うえ}\n\\bold{おか}\n\\bold{き}\n")},
      {"half-width letters, kana and gaiji placeholders", {"half"}, sjis("\nABｶﾅ__Ａ＿＿\n")},
      {"mapped gaiji of each width, unmapped ones as their codes",
       {"-M", map_, "half"},
       sjis("\nABｶﾅg[A1A2]ＡG[A122]\n")},
      {"an empty reference shows as #", {"ref"}, sjis("\nあ#い\nう\n")},
      {"references in cyan",
       {"-x", "ref"},
       "\n" + sjis("あ") + kCyan + "#" + kDefaultColour + sjis("い") + kErase + "\n" + kCyan + sjis("う") +
           kDefaultColour + kErase + "\n"},
      {"references in markup", {"-t", "ref"}, sjis("\nあ\\slide{#}い\n\\slide{う}\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = run(entries_, c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.out);
  }
}

// On a UTF-8 terminal a gaiji mapped to characters Shift-JIS lacks shows them, each in the one
// column the terminal gives it (two bytes inside), so lines wrap at the width as ever.
TEST_F(DisplayThroughBinary, CharactersShiftJisLacksTakeTheirColumnsInWrappedLines) {
  std::string map = folder_.path() + "/escapes.map";
  std::FILE* f = std::fopen(map.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("A121h=\\u014D\\u014D\n", f);
  std::fclose(f);
  RunResult r = run(entries_, {"-u", "-c", "8", "-M", map, "half"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "\nABｶﾅōō[\nA1A2]Ａ\n[A121][\nA122]\n");
}

// The log gets the entry lines only, by the stream rules, whatever the standard output gets.
TEST_F(DisplayThroughBinary, LogGetsTheEntryLinesOnly) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string log;
  };
  const Case cases[] = {
      {"plain", {"head"}, sjis("見出し\n本文\n別\n")},
      {"colours on the standard output, plain log", {"-x", "head"}, sjis("見出し\n本文\n別\n")},
      {"markup",
       {"-t", "head", "ref"},
       sjis("\\bold{見出し}\n本文\n\\bold{別}\nあ\\slide{#}い\n\\slide{う}\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(log_.c_str());
    std::vector<std::string> args = {"-L", log_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = run(entries_, args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(testing_support::read_file(log_), c.log);
  }
}

}  // namespace
