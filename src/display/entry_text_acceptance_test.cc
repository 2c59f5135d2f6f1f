// Entry texts as a search through the real binary prints them: headings with emphasis, where an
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

const std::string kGreen = "\x1b[32m", kCyan = "\x1b[36m", kWhite = "\x1b[37m", kErase = "\x1b[0K";

// Entries found under the English keys: "head" and "next" follow each other, the others stand
// alone; "bare", which has no heading, is followed by two entries. "head" also has a second entry, "other",
// far from it in the body.
std::string write_dictionary(const std::string& folder) {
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
  std::string path = folder + "/dictionary.img";
  EXPECT_EQ(disc_builder::write_file(path, dictionary.bytes()), 0);
  return path;
}

class EntryTextThroughBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = write_dictionary(folder_.path());
    log_ = folder_.path() + "/kot.log";
    map_ = folder_.path() + "/gaiji.map";
    std::FILE* f = std::fopen(map_.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("A121z=G\nA121h=g\n", f);
    std::fclose(f);
  }
  testing_support::TempDir folder_;
  std::string path_, log_, map_;
};

TEST_F(EntryTextThroughBinary, LinesAsPrinted) {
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
       two + kGreen + sjis("見出し") + kWhite + kErase + "\n" + sjis("本文") + kErase + "\n" + kGreen +
           sjis("別") + kWhite + kErase + "\n"},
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
       "\n" + sjis("あ") + kCyan + "#" + kWhite + sjis("い") + kErase + "\n" + kCyan + sjis("う") + kWhite +
           kErase + "\n"},
      {"references in markup", {"-t", "ref"}, sjis("\nあ\\slide{#}い\n\\slide{う}\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-f", path_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = run_kot(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.out);
  }
}

// The log gets the entry lines only, by the stream rules, whatever the standard output gets.
TEST_F(EntryTextThroughBinary, LogGetsTheEntryLinesOnly) {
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
    std::vector<std::string> args = {"-f", path_, "-L", log_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = run_kot(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(testing_support::read_file(log_), c.log);
  }
}

}  // namespace
